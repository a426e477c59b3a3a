/*
 * Checks the code-table rules beneath the editors on a fresh copy of the yearly database: which
 * code is proposed next, what an add refuses, when a remove is refused, and the wording of the
 * messages. CodeLibraryTest runs each of its tests once per row of kTables, that is, for descz and
 * for typez. The fixtures seed and read through their own Database, while each CodeLibrary is
 * built from the path, so its writes are checked from another connection.
 */
#include "setup/code_library.h"

#include "fresh_year.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <optional>

// Readable failures for texts.
static void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace lumo;
using lumo::test::freshYear;
using lumo::test::TempFiles;

namespace {

// One parameter row holds the table under test, the suffix for the test name, an insert whose two
// placeholders take code and text, and the labels that begin refusal messages.
struct Table {
    CodeTable table;
    const char *name;
    const char *insert; // code, text
    const char *codeLabel;
    const char *textLabel;
};

const Table kTables[] = {
    {CodeTable::Descriptions, "Descriptions", "INSERT INTO descz (desccode, descdesc) VALUES (?,?)",
     "Desc. Code", "Desc. Description"},
    {CodeTable::Types, "Types", "INSERT INTO typez (typecode, typedesc) VALUES (?,?)", "Type Code",
     "Type Description"},
};

class CodeLibraryTest : public ::testing::TestWithParam<Table> {
protected:
    // Dereferencing assumes the open succeeds. path is a fresh copy for each fixture, so no test
    // sees another's rows.
    void SetUp() override { db = *Database::open(path); }
    void add(const QString &code, const QString &text = QStringLiteral("X")) {
        ASSERT_TRUE(db.exec(GetParam().insert, {code, text}));
    }
    // Refusals about the code start with its label, e.g. "Type Code" + " 05 already exists.
    // Re-check entries.".
    QString label(const char *rest) const { return QString(GetParam().codeLabel) + rest; }

    TempFiles files;
    QString path = freshYear(files);
    Database db;
};

// The cases cover an empty table (01), an inner gap (03), no gap (05), a gap at the start (01),
// only 99 free, and all 99 taken, where 99 is still the answer.
TEST_P(CodeLibraryTest, NextFreeCodeIsTheLowestGap) {
    struct Case {
        QStringList taken;
        const char *next;
    };
    QStringList all;
    // all holds 01 through 99, and mid(0, 98) leaves out only 99.
    for (int n = 1; n <= 99; ++n)
        all << QString::number(n).rightJustified(2, '0');
    const Case cases[] = {
        {{}, "01"},           {{"01", "02", "04"}, "03"}, {{"01", "02", "03", "04"}, "05"},
        {{"02", "03"}, "01"}, {all.mid(0, 98), "99"},     {all, "99"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.taken.join(',').toStdString());
        // Each case empties the table and refills it inside one UnitOfWork, and the commit must
        // succeed before nextFreeCode reads the table.
        UnitOfWork fill(db);
        ASSERT_TRUE(db.exec(QString("DELETE FROM ") +
                            (GetParam().table == CodeTable::Types ? "typez" : "descz")));
        for (const QString &code : c.taken)
            add(code);
        ASSERT_TRUE(fill.commit());
        EXPECT_EQ(*nextFreeCode(db, GetParam().table), c.next);
    }
}

// Each case breaks one rule and gives the field the refusal must point at, 0 for the code and 1
// for the text. The code 05 is seeded so that a duplicate can be tried. The final case is
// accepted, which shows quotes are stored as typed. No case may end as a failure.
TEST_P(CodeLibraryTest, AddChecksCodeThenTextThenThatTheCodeIsNew) {
    add("05", "LIPSTICK");
    struct Case {
        const char *code;
        const char *text;
        std::optional<QString> refusal;
        int field;
    };
    const Case cases[] = {
        {"", "CREAMS", label(" should not be empty or 000000. Re-check entries."), 0},
        {"00", "CREAMS", label(" should not be empty or 000000. Re-check entries."), 0},
        {"06", "", QString(GetParam().textLabel) + " field should not be empty. Re-check entries.",
         1},
        {"06", "UNKNOWN",
         QString(GetParam().textLabel) + " field should not be empty. Re-check entries.", 1},
        {"05", "CREAMS", label(" 05 already exists. Re-check entries."), 0},
        // what the command line could hand in and the editor's field never takes
        {"123", "CREAMS", label(" should be a number of up to 2 digits. Re-check entries."), 0},
        {"1A", "CREAMS", label(" should be a number of up to 2 digits. Re-check entries."), 0},
        {"07", "CREAMS\r\nLOTIONS",
         QString(GetParam().textLabel) +
             " should be at most 50 characters on one line. Re-check entries.",
         1},
        {"06", "CREAM'S \"BEST\"", std::nullopt, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code + std::string("/") + c.text);
        const Outcome result = CodeLibrary(GetParam().table, path).add(c.code, c.text);
        ASSERT_FALSE(result.isFailed()) << result.message().toStdString();
        EXPECT_EQ(result.isRefused(), c.refusal.has_value());
        // Both conditions are needed so that an unexpected acceptance fails only the isRefused
        // check and never dereferences an empty optional.
        if (c.refusal && result.isRefused()) {
            EXPECT_EQ(result.message(), *c.refusal);
            EXPECT_EQ(result.field(), c.field);
        }
    }
    // Afterwards 06 holds the quoted text, 05 still reads LIPSTICK despite the duplicate attempt,
    // and the refused 07 was never stored, so codeName gives UNKNOWN for it.
    EXPECT_EQ(*codeName(db, GetParam().table, "06"), "CREAM'S \"BEST\"");
    EXPECT_EQ(*codeName(db, GetParam().table, "05"), "LIPSTICK");
    EXPECT_EQ(*codeName(db, GetParam().table, "07"), "UNKNOWN");
}

// The name lambda gives the suites the readable suffixes Descriptions and Types.
INSTANTIATE_TEST_SUITE_P(Tables, CodeLibraryTest, ::testing::ValuesIn(kTables),
                         [](const auto &info) { return std::string(info.param.name); });

class DeleteCodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = *Database::open(path);
        ASSERT_TRUE(db.exec("INSERT INTO descz (desccode, descdesc) VALUES ('01','CREAMS'), "
                            "('02','LOTIONS')"));
        ASSERT_TRUE(db.exec("INSERT INTO typez (typecode, typedesc) VALUES ('01','SKIN'), "
                            "('02','HAIR')"));
        // description 01 with type 02: each check must look at its own column
        ASSERT_TRUE(db.exec("INSERT INTO items (itemcode, desccode, typecode) "
                            "VALUES ('00000001','01','02')"));
    }
    TempFiles files;
    QString path = freshYear(files);
    Database db;
};

// The DeleteOK checks return false only for codes the item uses. Removing type 02 reports it as in
// use and leaves HAIR in place. Description 02 is removed and reads UNKNOWN afterwards, while 01
// is untouched.
TEST_F(DeleteCodeTest, ACodeThatAnItemHasStays) {
    EXPECT_FALSE(*DeleteOKDesc(db, "01"));
    EXPECT_TRUE(*DeleteOKDesc(db, "02"));
    EXPECT_TRUE(*DeleteOKType(db, "01"));
    EXPECT_FALSE(*DeleteOKType(db, "02"));

    const Outcome refused = CodeLibrary(CodeTable::Types, path).remove("02");
    ASSERT_TRUE(refused.isInUse());
    EXPECT_EQ(refused.message(),
              "You can not delete Type Code 02. It is being used by the system already.");
    EXPECT_EQ(*codeName(db, CodeTable::Types, "02"), "HAIR");

    ASSERT_TRUE(CodeLibrary(CodeTable::Descriptions, path).remove("02"));
    EXPECT_EQ(*codeName(db, CodeTable::Descriptions, "02"), "UNKNOWN");
    EXPECT_EQ(*codeName(db, CodeTable::Descriptions, "01"), "CREAMS");
}

// A code with no row is refused with a not-found message; it is neither done nor failed.
TEST_F(DeleteCodeTest, ACodeThatIsNotThereSaysSo) {
    const Outcome removed = CodeLibrary(CodeTable::Descriptions, path).remove("97");
    EXPECT_TRUE(removed.isRefused());
    EXPECT_EQ(removed.message(), "Desc. Code 97 not found.");
}

// The message builders put the list's label, Desc. Code or Type Code, in front of the code.
TEST(CodeMessages, NameTheList) {
    EXPECT_EQ(codeInUseMessage(CodeTable::Descriptions, "03"),
              "You can not delete Desc. Code 03. It is being used by the system already.");
    EXPECT_EQ(codeDeleteQuestion(CodeTable::Descriptions, "03"),
              "Do you really want to delete Desc. Code 03 permanently?");
    EXPECT_EQ(codeDeleteQuestion(CodeTable::Types, "03"),
              "Do you really want to delete Type Code 03 permanently?");
}

} // namespace
