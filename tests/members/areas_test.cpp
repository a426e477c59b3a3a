/*
 * Tests the area and T.R.A. range code against a fresh year database. The fixture opens its own
 * connection in SetUp for seeding and checking. AreaRegister and TraRangeRegister are mostly built
 * from the file path, and each reports an Outcome that is done, refused with a message and a field
 * index, in use, or failed. The cases cover the area's display name and the checks made when an
 * area or range is added, in their order. They also cover which range a number falls in, deleting
 * rows that are absent, a write lock held by another connection, and which stored rows keep an
 * area from being deleted.
 */
#include "members/areas.h"
#include "members/tra_ranges.h"

#include "../setup/fresh_year.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Readable failures for texts.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace lumo;
using lumo::test::freshYear;
using lumo::test::TempFiles;

namespace {

class AreasTest : public ::testing::Test {
protected:
    // An ASSERT here stops the test before its body runs if the file cannot be opened.
    void SetUp() override {
        auto opened = Database::open(path);
        ASSERT_TRUE(opened.ok()) << opened.error().toStdString();
        db = *opened;
    }

    void addArea(const QString &code, const QString &town, const QString &province = {}) {
        ASSERT_TRUE(db.exec("INSERT INTO area (codes, Description, description2) VALUES (?,?,?)",
                            {code, town, province}));
    }
    void addRange(double low, double high, const QString &code, const QString &name) {
        ASSERT_TRUE(
            db.exec("INSERT INTO setuptra (tralow, trahigh, areacode, areadesc) VALUES (?,?,?,?)",
                    {low, high, code, name}));
    }
    // The table name is pasted into the query text, so only fixed names are passed.
    int count(const QString &table) { return db.scalar("SELECT count(*) FROM " + table)->toInt(); }

    TempFiles files;
    // Initialised after files, which it uses.
    QString path = freshYear(files);
    Database db;
};

TEST_F(AreasTest, DisplayNameJoinsTheProvinceOnlyWhenThereIsOne) {
    addArea("000001", "LIPA CITY", "BATANGAS");
    addArea("000002", "POBLACION");
    EXPECT_EQ(*GetAreaName(db, "000001"), "LIPA CITY, BATANGAS");
    EXPECT_EQ(*GetAreaName(db, "000002"), "POBLACION");
    // A code with no area gives the text UNKNOWN rather than an error.
    EXPECT_EQ(*GetAreaName(db, "000003"), "UNKNOWN");
}

struct AreaCase {
    const char *name;
    AreaRow row;
    std::optional<QString> refusal; // nullopt: the row is added
    // The index of the editor field the refusal points at: 0 for the code, 1 for the town.
    int field = 0;
};

class AddAreaTest : public AreasTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(AddAreaTest, RefusesWhatTheEditorRefusesAndStoresTheRest) {
    // Area 000012 exists before each case, and the CodeTakenMeanwhile case collides with it.
    addArea("000012", "TANAUAN");
    const AreaCase &c = GetParam();
    const Outcome result = AreaRegister(path).add(c.row);
    // A refusal is not a failure; only a failed outcome ends the case here.
    ASSERT_FALSE(result.isFailed()) << result.message().toStdString();
    if (c.refusal) {
        ASSERT_TRUE(result.isRefused());
        EXPECT_EQ(result.message(), *c.refusal);
        EXPECT_EQ(result.field(), c.field);
        // After a refusal, only the area seeded above remains.
        EXPECT_EQ(count("area"), 1);
        return;
    }
    EXPECT_TRUE(result.isDone());
    auto stored = findArea(db, c.row.codes);
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->description, c.row.description);
    EXPECT_EQ((*stored)->description2, c.row.description2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddAreaTest,
    ::testing::Values(
        AreaCase{"EmptyCode",
                 {"", "LIPA", ""},
                 "Area Code should not be empty or 000000. "
                 "Re-check entries.",
                 0},
        AreaCase{"ZeroCode",
                 {"000000", "LIPA", ""},
                 "Area Code should not be empty or 000000. "
                 "Re-check entries.",
                 0},
        AreaCase{"NoTown",
                 {"000013", "", "BATANGAS"},
                 "Barangay/Town/City field should not be empty. Re-check entries.",
                 1},
        AreaCase{"CodeTakenMeanwhile",
                 {"000012", "LIPA", ""},
                 "Area Code 000012 already exists. Re-check entries.",
                 0},
        AreaCase{"NoProvince", {"000013", "LIPA", ""}, std::nullopt},
        AreaCase{"QuotesAreWritten", {"000014", "STO. NI\"O ROSARIO`S", "D'S"}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

// -- T.R.A. ranges ---------------------------------------------------------------------------

struct RangeCase {
    const char *name;
    QString from;
    QString upTo;
    QString areaName;
    std::optional<QString> refusal; // nullopt: the range is added
    // Field index: 0 for From, 1 for Up To, 2 for the area.
    int field = 0;
};

class AddRangeTest : public AreasTest, public ::testing::WithParamInterface<RangeCase> {};

const QString kNotNumeric =
    QStringLiteral("Only numeric values up to 999999 are allowed here. Re-check entries.");
const QString kFromUsed =
    QStringLiteral("From value already being used by the system. Re-check entries.");
const QString kUpToUsed =
    QStringLiteral("Up To value already being used by the system. Re-check entries.");

TEST_P(AddRangeTest, ChecksInOrderAgainstTheStoredRange) {
    // The stored range is 100 to 199, and both ends count as used, as the cases on its top and
    // bottom show.
    addRange(100, 199, "000001", "LIPA CITY, BATANGAS");
    const RangeCase &c = GetParam();
    addArea("000012", "TANAUAN");
    // The area row is added after the stored range, and the new range always names code 000012
    // with the case's name.
    const Outcome result = TraRangeRegister(path).add({c.from, c.upTo, "000012", c.areaName});
    ASSERT_FALSE(result.isFailed()) << result.message().toStdString();
    if (c.refusal) {
        ASSERT_TRUE(result.isRefused());
        EXPECT_EQ(result.message(), *c.refusal);
        EXPECT_EQ(result.field(), c.field);
        EXPECT_EQ(count("setuptra"), 1);
        return;
    }
    EXPECT_TRUE(result.isDone());
    auto row = db.firstRow("SELECT tralow, trahigh, areacode, areadesc FROM setuptra "
                           "WHERE areacode = '000012'");
    ASSERT_TRUE(row.ok() && !row->isEmpty());
    // The six-digit texts are stored as numbers, so 000150 reads back as 150.
    EXPECT_DOUBLE_EQ(row->value(0).toDouble(), c.from.toDouble());
    EXPECT_DOUBLE_EQ(row->value(1).toDouble(), c.upTo.toDouble());
    EXPECT_EQ(row->value(3).toString(), c.areaName);
}

// Numbers must be whole, so 0001.5 and 00001A are refused alike, and an empty Up To is refused
// too. An area name of UNKNOWN or empty is refused as not found, naming code 000012 even though
// that area exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddRangeTest,
    ::testing::Values(
        RangeCase{"FromInsideStoredRange", "000150", "000300", "TANAUAN", kFromUsed, 0},
        RangeCase{"FromOnTheStoredTop", "000199", "000300", "TANAUAN", kFromUsed, 0},
        RangeCase{"UpToInsideStoredRange", "000050", "000150", "TANAUAN", kUpToUsed, 1},
        RangeCase{"UpToOnTheStoredBottom", "000050", "000100", "TANAUAN", kUpToUsed, 1},
        // neither end inside, but every number of the stored range inside the new one
        RangeCase{"AroundTheStoredRange", "000050", "000250", "TANAUAN", kUpToUsed, 1},
        RangeCase{"JustBelow", "000001", "000099", "TANAUAN", std::nullopt},
        RangeCase{"JustAbove", "000200", "000300", "TANAUAN", std::nullopt},
        RangeCase{"FromNotNumeric", "00001A", "000300", "TANAUAN", kNotNumeric, 0},
        RangeCase{"FromWithDecimals", "0001.5", "000300", "TANAUAN", kNotNumeric, 0},
        RangeCase{"UpToNotNumeric", "000200", "", "TANAUAN", kNotNumeric, 1},
        RangeCase{"UpToEqualsFrom", "000300", "000300", "TANAUAN",
                  "Up To value should be greater than the From Value. Re-check entries.", 1},
        RangeCase{"UpToBelowFrom", "000400", "000300", "TANAUAN",
                  "Up To value should be greater than the From Value. Re-check entries.", 1},
        // the order of the checks: a bad area is named before the overlap is looked at
        RangeCase{"AreaUnknown", "000150", "000300", "UNKNOWN",
                  "Area Code 000012 not found in database. Re-check entries.", 2},
        RangeCase{"AreaNameEmpty", "000200", "000300", "",
                  "Area Code 000012 not found in database. Re-check entries.", 2}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AreasTest, NumbersFindTheFirstRangeHoldingThem) {
    addRange(100, 199, "000001", "LIPA CITY, BATANGAS");
    addRange(500, 599, "000002", "TANAUAN");
    // an enclosing range stored later never wins over the first one
    addRange(50, 250, "000003", "ROSARIO");
    struct Case {
        double number;
        bool free;
        const char *code;
        const char *name;
    };
    // 49 and 600 lie outside every range, so CheckExistAreaTRA gives true for them and the area
    // comes back with an empty code and UNKNOWN. 200 is held only by the later 50 to 250 range.
    const Case cases[] = {
        {49, true, "", "UNKNOWN"},
        {50, false, "000003", "ROSARIO"},
        {100, false, "000001", "LIPA CITY, BATANGAS"},
        {199, false, "000001", "LIPA CITY, BATANGAS"},
        {200, false, "000003", "ROSARIO"},
        {599, false, "000002", "TANAUAN"},
        {600, true, "", "UNKNOWN"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(*CheckExistAreaTRA(db, c.number), c.free);
        auto area = PutAreaForTRA(db, c.number);
        ASSERT_TRUE(area.ok());
        EXPECT_EQ(area->code, c.code);
        EXPECT_EQ(area->description, c.name);
    }
}

TEST_F(AreasTest, ARangeOfAnAreaDeletedMeanwhileIsRefusedAndTheStoredNameIsCopied) {
    // the editor showed the name before another workstation deleted the area
    const Outcome gone = TraRangeRegister(path).add({"000100", "000199", "000012", "TANAUAN"});
    EXPECT_TRUE(gone.isRefused());
    EXPECT_EQ(gone.message(), "Area Code 000012 not found in database. Re-check entries.");
    EXPECT_EQ(gone.field(), int(RangeAreaField));
    EXPECT_EQ(count("setuptra"), 0);

    // renamed meanwhile: the range names the area as it is stored
    addArea("000012", "TANAUAN", "BATANGAS");
    ASSERT_TRUE(TraRangeRegister(path).add({"000100", "000199", "000012", "TANAUAN"}));
    EXPECT_EQ(db.scalar("SELECT areadesc FROM setuptra")->toString(), "TANAUAN, BATANGAS");
}

TEST_F(AreasTest, DeletingWhatIsNotThereSaysSo) {
    addArea("000012", "TANAUAN");
    const Outcome area = AreaRegister(path).remove("000013");
    EXPECT_TRUE(area.isRefused());
    EXPECT_EQ(area.message(), "Area Code 000013 not found.");

    addRange(100, 199, "000012", "TANAUAN");
    const Outcome range = TraRangeRegister(path).remove(100, 150, "000012");
    EXPECT_TRUE(range.isRefused());
    // Range numbers are printed with six digits, so 100 shows as 000100. A range is found only by
    // its stored ends, so 100 to 150 does not remove 100 to 199.
    EXPECT_EQ(range.message(), "T.R.A. Range (000100 up to 000150) not found.");
    EXPECT_TRUE(TraRangeRegister(path).remove(100, 199, "000012"));
    EXPECT_EQ(count("setuptra"), 0);
}

TEST_F(AreasTest, ARangeIsRefusedWhileAnotherWorkstationWrites) {
    addArea("000012", "TANAUAN");
    auto other = Database::open(path);
    ASSERT_TRUE(other.ok());
    // BEGIN IMMEDIATE holds the write lock on the other connection.
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(db.exec("PRAGMA busy_timeout = 50"));

    // This register is built from the fixture's connection, on which the 50 ms busy timeout was
    // set. The locked file gives a failed outcome, not a refusal.
    const Outcome result = TraRangeRegister(db).add({"000001", "000099", "000012", "TANAUAN"});
    EXPECT_TRUE(result.isFailed());
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_EQ(count("setuptra"), 0);
}

// -- deleting an area ------------------------------------------------------------------------

struct UseCase {
    const char *name;
    const char *insert; // names the area 000012 somewhere
    // Whether DeleteOKArea allows deleting 000012 once the row is stored.
    bool deletable;
};

class DeleteOKAreaTest : public AreasTest, public ::testing::WithParamInterface<UseCase> {};

TEST_P(DeleteOKAreaTest, DocumentsRangesAndSecretariesKeepAnAreaAlive) {
    addArea("000012", "TANAUAN");
    addArea("000013", "LIPA");
    ASSERT_TRUE(db.exec(GetParam().insert));
    EXPECT_EQ(*DeleteOKArea(db, "000012"), GetParam().deletable);
    // Area 000013 is named by no row, so it stays deletable in every case.
    EXPECT_TRUE(*DeleteOKArea(db, "000013"));

    const Outcome removed = AreaRegister(path).remove("000012");
    EXPECT_EQ(removed.isDone(), GetParam().deletable);
    if (!removed) {
        EXPECT_TRUE(removed.isInUse());
        EXPECT_EQ(removed.message(), "You can not delete Area Code 000012. It is being used by "
                                     "the system already.");
    }
    // After a refused delete the area's name still reads TANAUAN; after a completed one it reads
    // UNKNOWN.
    EXPECT_EQ(GetAreaName(db, "000012").value() == "UNKNOWN", GetParam().deletable);
    EXPECT_EQ(*GetAreaName(db, "000013"), "LIPA");
}

// An area is kept alive by dr and str rows naming it as sender or receiver, a TRA's outlet, a
// replacement's ToCode, its secretary row in dummy, or a range in setuptra. An official receipt
// naming it does not keep it.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteOKAreaTest,
    ::testing::Values(
        UseCase{"DrReceiving", "INSERT INTO dr (DRNo, ToCode) VALUES ('000001','000012')", false},
        UseCase{"DrSending", "INSERT INTO dr (DRNo, FromCode) VALUES ('000001','000012')", false},
        UseCase{"TraOutlet", "INSERT INTO tra (TRANo, outcode) VALUES ('000001','000012')", false},
        UseCase{"StrReceiving", "INSERT INTO str (STRNo, ToCode) VALUES ('000001','000012')",
                false},
        UseCase{"StrSending", "INSERT INTO str (STRNo, FromCode) VALUES ('000001','000012')",
                false},
        UseCase{"Replacement", "INSERT INTO rep (drno, ToCode) VALUES ('000001','000012')", false},
        // a replacement's FromCode is a dealer, not an area
        UseCase{"ReplacementDealer", "INSERT INTO rep (drno, FromCode) VALUES ('000001','000012')",
                true},
        UseCase{"OfficialReceipt", "INSERT INTO ofr (ORNo, areacode) VALUES ('00000001','000012')",
                true},
        // the area's own rows: its numbers and its secretary would pass to the next area given
        // the code
        UseCase{"SecretaryOnly", "INSERT INTO dummy (areacode, fdcode) VALUES ('000012','000001')",
                false},
        UseCase{"TraRangeOnly",
                "INSERT INTO setuptra (tralow, trahigh, areacode) VALUES (100, 199, '000012')",
                false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
