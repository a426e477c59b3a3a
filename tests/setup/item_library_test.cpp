/*
 * Tests ItemLibrary and the price-cell cleaner against a fresh copy of the yearly database. The
 * fixture opens a Database on the copy for seeding and counting. Each ItemLibrary is built from
 * the path, or once from that Database, and its effects are checked by counting rows. The item
 * tests cover the order of checks on add, codes that change before an add, prices for missing
 * items, and removal along with its prices, its refusal when a document line uses the item, and
 * its failure on a locked file. PriceCellTest feeds priceCell one typed value per case.
 */
#include "setup/item_library.h"

#include "fresh_year.h"
#include "setup/grid_rules.h"
#include "store/field_checks.h"
#include "temp_files.h"

#include <QFile>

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

// These expected refusals for a malformed code or name are shared by several cases.
const QString kCodeDigits =
    QStringLiteral("Item Code should be a number of up to 8 digits. Re-check entries.");
const QString kNameRule =
    QStringLiteral("Item Name should be at most 50 characters on one line. Re-check entries.");

class ItemLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = freshYear(files);
        db = *Database::open(path);
    }
    // Every query passed here is a count(*) that yields a single value.
    int count(const QString &sql) { return db.scalar(sql)->toInt(); }
    TempFiles files;
    QString path;
    Database db;
};

// Each case changes the valid row good in one field (two in NoName) and must be refused with its
// message and the field to focus: 0 for the code, 1 for the name, 2 for the description code, 4
// for the type code. The seeded item 00000123 is what makes CodeTaken collide. No refusal may
// store a row, so one item remains; good itself is then added and read back with all six fields as
// given.
TEST_F(ItemLibraryTest, AddChecksTheFieldsInOrder) {
    ASSERT_TRUE(db.exec("INSERT INTO items (itemcode, itemname) VALUES ('00000123','OLD')"));
    ASSERT_TRUE(db.exec("INSERT INTO descz VALUES ('01','LIPSTICKS')"));
    ASSERT_TRUE(db.exec("INSERT INTO typez VALUES ('02','COSMETICS')"));
    const ItemRow good{"00000124", "ROSE LIPSTICK", "01", "LIPSTICKS", "02", "COSMETICS"};
    struct Case {
        const char *name;
        ItemRow row;
        std::optional<QString> refusal;
        int field;
    };
    // Copies good and applies one change, so each case differs from a valid row in a known way.
    auto with = [&](auto change) {
        ItemRow r = good;
        change(r);
        return r;
    };
    const Case cases[] = {
        {"EmptyCode", with([](ItemRow &r) { r.itemcode.clear(); }),
         "Item Code should not be empty or 000000. Re-check entries.", 0},
        {"ZeroCode", with([](ItemRow &r) { r.itemcode = "00000000"; }),
         "Item Code should not be empty or 000000. Re-check entries.", 0},
        // name and type both wrong: the name is named first
        {"NoName", with([](ItemRow &r) {
             r.itemname.clear();
             r.itemtype = "UNKNOWN";
         }),
         "Item Name field should not be empty. Re-check entries.", 1},
        {"UnknownDescription", with([](ItemRow &r) { r.itemdesc = "UNKNOWN"; }),
         "Desc. Code not found in Library Database. Re-check entries.", 2},
        {"EmptyDescription", with([](ItemRow &r) { r.itemdesc.clear(); }),
         "Desc. Code not found in Library Database. Re-check entries.", 2},
        {"UnknownType", with([](ItemRow &r) { r.itemtype = "UNKNOWN"; }),
         "Type Code not found in Library Database. Re-check entries.", 4},
        {"CodeTaken", with([](ItemRow &r) { r.itemcode = "00000123"; }),
         "Item Code 00000123 already exists. Re-check entries.", 0},
        // what the command line could hand in and the editor's field never takes
        {"NineDigits", with([](ItemRow &r) { r.itemcode = "123456789"; }), kCodeDigits, 0},
        {"Letters", with([](ItemRow &r) { r.itemcode = "0000012A"; }), kCodeDigits, 0},
        {"LongName", with([](ItemRow &r) { r.itemname = QString(51, 'N'); }), kNameRule, 1},
        {"TwoLineName", with([](ItemRow &r) { r.itemname = "ROSE\nLIPSTICK"; }), kNameRule, 1},
    };
    // ASSERT stops at the first case that is not refused and prints the message it got instead.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome result = ItemLibrary(path).add(c.row);
        ASSERT_TRUE(result.isRefused()) << result.message().toStdString();
        EXPECT_EQ(result.message(), *c.refusal);
        EXPECT_EQ(result.field(), c.field);
    }
    EXPECT_EQ(count("SELECT count(*) FROM items"), 1);

    // good passes every check because its code 00000124 is new and codes 01 and 02 exist in descz
    // and typez.
    const Outcome added = ItemLibrary(path).add(good);
    ASSERT_TRUE(added.isDone()) << added.message().toStdString();
    // findItem must both succeed and find a row before the row is read.
    auto stored = findItem(db, "00000124");
    ASSERT_TRUE(stored.ok() && stored->has_value());
    const ItemRow &r = **stored;
    EXPECT_EQ(QStringList({r.itemcode, r.itemname, r.desccode, r.itemdesc, r.typecode, r.itemtype}),
              QStringList({"00000124", "ROSE LIPSTICK", "01", "LIPSTICKS", "02", "COSMETICS"}));
}

// With only type 02 present, the description 01 in the row is refused with focus on
// ItemDescCodeField. Once description 01 is added and typez emptied, the type is refused instead,
// and no item was stored by either attempt. With type 02 back as MAKE-UP, the add stores LIP
// COLOURS and MAKE-UP, not the LIPSTICKS and COSMETICS the row carried.
TEST_F(ItemLibraryTest, CodesDeletedSinceTheEditorLookedThemUpAreRefused) {
    // the editor shows the texts it found; another workstation deletes a code before the add
    const ItemRow row{"00000124", "ROSE LIPSTICK", "01", "LIPSTICKS", "02", "COSMETICS"};
    ASSERT_TRUE(db.exec("INSERT INTO typez VALUES ('02','COSMETICS')"));
    Outcome result = ItemLibrary(path).add(row);
    EXPECT_TRUE(result.isRefused());
    EXPECT_EQ(result.message(), "Desc. Code not found in Library Database. Re-check entries.");
    EXPECT_EQ(result.field(), int(ItemDescCodeField));

    ASSERT_TRUE(db.exec("INSERT INTO descz VALUES ('01','LIP COLOURS')"));
    ASSERT_TRUE(db.exec("DELETE FROM typez"));
    result = ItemLibrary(path).add(row);
    EXPECT_TRUE(result.isRefused());
    EXPECT_EQ(result.message(), "Type Code not found in Library Database. Re-check entries.");
    EXPECT_EQ(result.field(), int(ItemTypeCodeField));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 0);

    // renamed meanwhile: the item carries the text as it is stored
    ASSERT_TRUE(db.exec("INSERT INTO typez VALUES ('02','MAKE-UP')"));
    ASSERT_TRUE(ItemLibrary(path).add(row));
    EXPECT_EQ(db.scalar("SELECT itemdesc || '|' || itemtype FROM items")->toString(),
              "LIP COLOURS|MAKE-UP");
}

// addPrice takes an item code and a map of column names to values. It stores the row when the item
// exists, and the price 12.5 reads back as the text 12.5 through concatenation. For a missing item
// it refuses with a not-found message and leaves the one earlier price row.
TEST_F(ItemLibraryTest, APriceBelongsToAnItemThatIsStillThere) {
    ASSERT_TRUE(db.exec("INSERT INTO items (itemcode) VALUES ('00000001')"));
    const ItemLibrary items(path);
    ASSERT_TRUE(items.addPrice("00000001", {{"PriceCode", "003"}, {"Price", 12.5}}));
    EXPECT_EQ(db.scalar("SELECT itemcode || '|' || pricecode || '|' || price FROM itemprices")
                  ->toString(),
              "00000001|003|12.5");

    // deleted by another workstation while its prices were open
    const Outcome gone = items.addPrice("00000002", {{"PriceCode", "001"}});
    EXPECT_TRUE(gone.isRefused());
    EXPECT_EQ(gone.message(), "Item Code 00000002 not found.");
    EXPECT_EQ(count("SELECT count(*) FROM itemprices"), 1);
}

// A missing item is refused with a not-found message; it is neither done nor failed.
TEST_F(ItemLibraryTest, DeletingAnItemThatIsNotThereSaysSo) {
    const Outcome removed = ItemLibrary(path).remove("01000002");
    EXPECT_TRUE(removed.isRefused());
    EXPECT_EQ(removed.message(), "Item Code 01000002 not found.");
}

// Only the removed item's prices go; 00000002 keeps its 001 row.
TEST_F(ItemLibraryTest, RemovingAnItemTakesItsPricesAlong) {
    ASSERT_TRUE(db.exec("INSERT INTO items (itemcode) VALUES ('00000001'), ('00000002')"));
    ASSERT_TRUE(db.exec("INSERT INTO itemprices (itemcode, pricecode) VALUES ('00000001','001'), "
                        "('00000001','002'), ('00000002','001')"));
    ASSERT_TRUE(ItemLibrary(path).remove("00000001"));
    EXPECT_EQ(count("SELECT count(*) FROM items WHERE itemcode = '00000001'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM itemprices WHERE itemcode = '00000001'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM itemprices WHERE itemcode = '00000002'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM items"), 1);
}

// A repdetails row naming the item makes remove report it as in use, and neither the item nor its
// price row is deleted.
TEST_F(ItemLibraryTest, AnItemOnADocumentLineStaysWithItsPrices) {
    ASSERT_TRUE(db.exec("INSERT INTO items (itemcode) VALUES ('00000001')"));
    ASSERT_TRUE(db.exec("INSERT INTO itemprices (itemcode, pricecode) VALUES ('00000001','001')"));
    ASSERT_TRUE(db.exec("INSERT INTO repdetails (ItemCode, drno) VALUES ('00000001','000001')"));
    const Outcome removed = ItemLibrary(path).remove("00000001");
    ASSERT_TRUE(removed.isInUse());
    EXPECT_EQ(removed.message(),
              "You can not delete Item Code 00000001. It is being used by the system already.");
    EXPECT_EQ(count("SELECT count(*) FROM items"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM itemprices"), 1);
}

// other holds a write lock through BEGIN IMMEDIATE, and the 50 ms busy timeout makes db give up
// quickly, so remove reports a failure rather than a refusal. This ItemLibrary is built on db, the
// connection that carries the timeout. After the rollback both rows are still there, so no partial
// delete was kept.
TEST_F(ItemLibraryTest, ALockedFileKeepsItemAndPrices) {
    ASSERT_TRUE(db.exec("INSERT INTO items (itemcode) VALUES ('00000001')"));
    ASSERT_TRUE(db.exec("INSERT INTO itemprices (itemcode, pricecode) VALUES ('00000001','001')"));
    auto other = Database::open(path);
    ASSERT_TRUE(other->exec("BEGIN IMMEDIATE"));
    ASSERT_TRUE(db.exec("PRAGMA busy_timeout = 50"));
    EXPECT_TRUE(ItemLibrary(db).remove("00000001").isFailed());
    ASSERT_TRUE(other->exec("ROLLBACK"));
    EXPECT_EQ(count("SELECT count(*) FROM items"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM itemprices"), 1);
}

// -- cells of the price grid -----------------------------------------------------------------

struct CellCase {
    const char *name;
    // Column names are given in mixed case in some cases (PriceCode, Date2), so priceCell must
    // match them regardless of case.
    const char *column;
    QString typed;
    QVariant stored; // invalid when refused
    QString refusal;
};

class PriceCellTest : public ::testing::TestWithParam<CellCase> {};

// A case whose stored value is invalid expects an error equal to refusal. Otherwise the cleaned
// value must equal stored, compared as a QVariant.
TEST_P(PriceCellTest, StoresTheCleanedValueOrRefusesIt) {
    const CellCase &c = GetParam();
    auto result = priceCell(c.column, c.typed);
    if (!c.stored.isValid()) {
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.refusal);
        return;
    }
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    EXPECT_EQ(*result, c.stored);
}

// kLong is 60 characters, ten x followed by fifty y, so keeping the last fifty and upper-casing
// them gives fifty Y.
const QString kLong = QString("x").repeated(10) + QString("y").repeated(50);

// Codes are trimmed, cut to their last three characters and zero-padded, so 7 becomes 007 and
// 12345 becomes 345. Descriptions are trimmed, upper-cased and cut to their last fifty characters.
// Dates are typed month first with / or - and become ISO, so 03/05/2010 becomes 2010-03-05, while
// impossible or empty dates are refused. Prices accept group separators, so 1,234.50 becomes
// 1234.5, and words or an empty entry are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, PriceCellTest,
    ::testing::Values(CellCase{"CodePadded", "pricecode", "7", "007", {}},
                      CellCase{"CodeLastThree", "PriceCode", "12345", "345", {}},
                      CellCase{"CodeTrimmed", "pricecode", "  12 ", "012", {}},
                      CellCase{
                          "DescUpperCased", "pricedesc", "  regular price ", "REGULAR PRICE", {}},
                      CellCase{"DescLastFifty", "pricedesc", kLong, QString("Y").repeated(50), {}},
                      CellCase{"DateSlashes", "date1", "03/05/2010", "2010-03-05", {}},
                      CellCase{"DateDashes", "Date2", "12-31-2010", "2010-12-31", {}},
                      CellCase{"DateImpossible", "date1", "13/40/2010", {}, kPriceDateMessage},
                      CellCase{"DateFebruary30", "date2", "02/30/2010", {}, kPriceDateMessage},
                      CellCase{"DateEmpty", "date1", "", {}, kPriceDateMessage},
                      CellCase{"PriceGrouped", "price", "1,234.50", 1234.5, {}},
                      CellCase{"PriceWord", "price", "ten", {}, numericValuesOnlyMessage()},
                      CellCase{"PriceEmpty", "price", "", {}, numericValuesOnlyMessage()}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
