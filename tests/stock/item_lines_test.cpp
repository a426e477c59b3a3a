/*
 * Checks how item lines of stock documents are typed, priced, checked, stored, removed and
 * totalled, against a small test year built by StockYear. The free functions turn typed codes into
 * padded codes and compute rounded amounts. resolveLine turns typed values into a LineEntry looked
 * up in the library tables for a date, so tests resolve first and add second. addLine then checks
 * that entry against the document's header, each field and the stock on hand before writing it.
 * documentLines reads back what was stored, removeLine and removeAllLines delete it, and PutTotals
 * sums a document's lines.
 */
#include "stock/item_lines.h"

#include "stock_year.h"
#include "store/formats.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::StockYear;

namespace {

TEST(ItemLines, CodesArePaddedAsThePanelPadsThem) {
    // Each typed entry with the code it must become: digits are left-padded with zeros to eight
    // and surrounding spaces are trimmed. A leading '$' is dropped and what follows is cut to
    // eight characters, so "$0000012399" gives 00000123, while an unprefixed code longer than
    // eight is kept whole.
    const struct {
        const char *typed;
        const char *code;
    } cases[] = {{"123", "00000123"},
                 {"$00000123", "00000123"},
                 {"$0000012399", "00000123"},
                 {" 45 ", "00000045"},
                 {"123456789", "123456789"}};
    for (const auto &c : cases)
        EXPECT_EQ(itemCodeFromEntry(QLatin1String(c.typed)).toStdString(), c.code) << c.typed;
    // Price codes pad to three digits, so 7 becomes 007.
    EXPECT_EQ(priceCodeFromEntry(QStringLiteral("7")).toStdString(), "007");
    // Any all-zero price code of one to three characters marks an override, but a nonzero code
    // such as 001 does not.
    for (const char *code : {"0", "00", "000"})
        EXPECT_TRUE(isPriceOverride(QLatin1String(code))) << code;
    EXPECT_FALSE(isPriceOverride(QStringLiteral("001")));
}

TEST(ItemLines, GrossAndNetAreRoundedWhereTheyAreShown) {
    // 12.333 x 3 = 36.999 shows and stores 37.00; net 37.00 - 3.6999 = 33.3001 stores 33.30.
    const LineAmounts a = lineAmounts(12.333, 3, 10);
    EXPECT_DOUBLE_EQ(a.gross, 37.00);
    EXPECT_DOUBLE_EQ(a.net, 33.30);
    // 1.005 is held as a double just under 1.005, yet the gross must still round the half up to
    // 1.01.
    const LineAmounts halves = lineAmounts(1.005, 1, 0);
    EXPECT_DOUBLE_EQ(halves.gross, 1.01);
    // A quantity of -1 gives a negative gross and net of the same size, with no discount taken.
    const LineAmounts deduction = lineAmounts(193.18, -1, 0);
    EXPECT_DOUBLE_EQ(deduction.gross, -193.18);
    EXPECT_DOUBLE_EQ(deduction.net, -193.18);
}

// A year with one saved document of each kind at outlet A (the S.T.R. sends from A) and
// 4.6 pieces of lipstick there.
struct Documents : StockYear {
    // Every kind is saved under number 000010 on March 1, the date entry() resolves for, so a test
    // can add to any kind by that number.
    Documents() {
        header("dr", "DRNo", "000010", "2010-03-01", kOutletA, kOutletB);
        header("str", "STRNo", "000010", "2010-03-01", kOutletB, kOutletA);
        header("rep", "drno", "000010", "2010-03-01", kOutletA, kDealer);
        tra("000010", "2010-03-01", kOutletA);
        // The January D.R. with its 4.6-piece line gives outlet A its stock; its number differs,
        // so removals and totals on 000010 leave it alone.
        header("dr", "DRNo", "000001", "2010-01-01", kOutletA, kOutletB);
        line("drdetails", "DRNo", "000001", kLipstick, 4.6);
    }

    // Resolves the lipstick at price code 1 on March 1 with no override price, failing the test if
    // resolution fails, and returns only the entry.
    LineEntry entry(const char *qty, const char *discount = "0.00") {
        auto r = resolveLine(db, QLatin1String(kLipstick), QStringLiteral("1"), {},
                             QDate(2010, 3, 1), QLatin1String(qty), QLatin1String(discount));
        EXPECT_TRUE(r) << r.error().toStdString();
        return r->entry;
    }
};

TEST(ItemLines, AResolvedLineCarriesTheLibrarysNamePriceAndDescription) {
    Documents year;
    auto r = resolveLine(year.db, QStringLiteral("$00000123"), QStringLiteral("2"), {},
                         QDate(2010, 3, 1), QStringLiteral("2"), QStringLiteral("0"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->itemKnown);
    EXPECT_EQ(r->entry.itemName.toStdString(), "LIPSTICK RED");
    EXPECT_EQ(r->entry.priceCode.toStdString(), "002");
    EXPECT_EQ(r->entry.priceDesc.toStdString(), "DEALER");
    // The price comes back as text and is compared as a number.
    EXPECT_DOUBLE_EQ(parseNumber(r->entry.price), 120);

    // The dealer price has ended by August: the code is no longer found.
    auto late = resolveLine(year.db, QStringLiteral("123"), QStringLiteral("002"), {},
                            QDate(2010, 8, 1), QStringLiteral("1"), QStringLiteral("0"));
    // Past the price's end the lookup still succeeds, with UNKNOWN as the description.
    EXPECT_EQ(late->entry.priceDesc.toStdString(), "UNKNOWN");
    // Price code 0 takes the typed override price as typed, all three decimals kept, on the same
    // August date that no longer matched 002.
    auto override = resolveLine(year.db, QStringLiteral("123"), QStringLiteral("0"),
                                QStringLiteral("12.333"), QDate(2010, 8, 1), QStringLiteral("3"),
                                QStringLiteral("10"));
    EXPECT_EQ(override->entry.priceDesc.toStdString(), "PRICE OVERRIDE");
    EXPECT_EQ(override->entry.price.toStdString(), "12.333");
    auto unknown = resolveLine(year.db, QStringLiteral("999"), QStringLiteral("001"), {},
                               QDate(2010, 3, 1), QStringLiteral("1"), QStringLiteral("0"));
    // An item code absent from the library still resolves; it is flagged unknown and named
    // UNKNOWN, leaving the refusal to addLine.
    EXPECT_FALSE(unknown->itemKnown);
    EXPECT_EQ(unknown->entry.itemName.toStdString(), "UNKNOWN");
}

TEST(ItemLines, AnOverrideLineIsStoredWithTheRoundedAmounts) {
    Documents year;
    auto r = resolveLine(year.db, QStringLiteral("123"), QStringLiteral("000"),
                         QStringLiteral("12.333"), QDate(2010, 3, 1), QStringLiteral("3"),
                         QStringLiteral("10"));
    // Empty options are enough here because D.R. lines are not checked against stock.
    auto added = addLine(year.db, StockDoc::DR, QStringLiteral("000010"), r->entry, {});
    ASSERT_TRUE(added) << added.message().toStdString();
    auto lines = documentLines(year.db, StockDoc::DR, QStringLiteral("000010"));
    ASSERT_EQ(lines->size(), 1);
    const StoredLine &l = lines->first();
    // The stored code is padded although 123 was typed; gross and net are the rounded values from
    // lineAmounts, while price keeps 12.333.
    EXPECT_EQ(l.itemCode.toStdString(), "00000123");
    EXPECT_EQ(l.itemDesc.toStdString(), "LIPSTICK RED");
    EXPECT_EQ(l.priceCode.toStdString(), "000");
    EXPECT_DOUBLE_EQ(l.price, 12.333);
    EXPECT_EQ(l.priceDesc.toStdString(), "PRICE OVERRIDE");
    EXPECT_DOUBLE_EQ(l.qty, 3);
    EXPECT_DOUBLE_EQ(l.gross, 37.00);
    EXPECT_DOUBLE_EQ(l.discount, 10);
    EXPECT_DOUBLE_EQ(l.net, 33.30);
    EXPECT_EQ(l.number.toStdString(), "000010");
    // The id returned by addLine is the one documentLines reports, which is what removeLine takes.
    EXPECT_EQ(l.id, added.value().id);
}

struct QuantityCase {
    const char *name;
    StockDoc doc;
    const char *qty;
    bool allowNegative;
    const char *refusal; // "" when the line is added
};

// Googletest calls this to print a parameter, so a failing row is named instead of dumped as raw
// bytes.
void PrintTo(const QuantityCase &c, std::ostream *os) {
    *os << c.name;
}

class QuantityCheckTest : public testing::TestWithParam<QuantityCase> {};

TEST_P(QuantityCheckTest, AQuantityAboveTheWholeStockIsRefusedWhereTheAreaChecksIt) {
    const QuantityCase &c = GetParam();
    Documents year;
    // Options are built fresh per case so only allowNegativeStock varies between rows.
    LineOptions options;
    options.allowNegativeStock = c.allowNegative;
    options.year = 2010;
    auto added = addLine(year.db, c.doc, QStringLiteral("000010"), year.entry(c.qty), options);
    // A nonempty refusal means the line must be refused on the quantity field and nothing written
    // to the document.
    if (*c.refusal) {
        ASSERT_TRUE(added.isRefused()) << added.message().toStdString();
        EXPECT_EQ(added.message().toStdString(), c.refusal);
        EXPECT_EQ(added.field(), LineQty);
        EXPECT_TRUE(documentLines(year.db, c.doc, QStringLiteral("000010"))->isEmpty());
    } else {
        ASSERT_TRUE(added) << added.message().toStdString();
        EXPECT_EQ(documentLines(year.db, c.doc, QStringLiteral("000010"))->size(), 1);
    }
}

// The refusal shared by every row that asks for 6 when 4.6 is on hand.
const char *kOnly5 = "Sorry, only 5 left for this item. Add Delivery Receipt items to increase "
                     "inventory for this item.";

// A T.R.A. accepts any negative quantity as a return without the override, and a D.R., which adds
// stock, accepts 500.
INSTANTIATE_TEST_SUITE_P(
    Cases, QuantityCheckTest,
    testing::Values(
        // 4.6 on hand reads as 5.
        QuantityCase{"S.T.R. takes what is there", StockDoc::STR, "5", false, ""},
        QuantityCase{"S.T.R. one more is refused", StockDoc::STR, "6", false, kOnly5},
        QuantityCase{"replacement is checked too", StockDoc::Rep, "6", false, kOnly5},
        QuantityCase{"T.R.A. is checked", StockDoc::TRA, "6", false, kOnly5},
        QuantityCase{"T.R.A. takes a return", StockDoc::TRA, "-99999999", false, ""},
        QuantityCase{"D.R. is never checked", StockDoc::DR, "500", false, ""},
        QuantityCase{"AZI lifts the check", StockDoc::STR, "500", true, ""}));

TEST(ItemLines, TheStockThatCountsIsTheSendingOutletsForATransfer) {
    // The braced options below are allowNegativeStock false and year 2010, in that order.
    Documents year;
    // The S.T.R. 000010 sends from A; B has nothing, yet 5 pieces of A may go.
    auto added = addLine(year.db, StockDoc::STR, QStringLiteral("000010"), year.entry("5"),
                         {false, 2010});
    EXPECT_TRUE(added) << added.message().toStdString();
    // The second line is refused with 0 left, so the 5 pieces already on this S.T.R. count against
    // A's stock: 5 less 5 is 0.
    auto refused = addLine(year.db, StockDoc::STR, QStringLiteral("000010"), year.entry("1"),
                           {false, 2010});
    EXPECT_EQ(refused.message().toStdString(),
              "Sorry, only 0 left for this item. Add Delivery Receipt items to increase "
              "inventory for this item.");
}

// change breaks the entry from the checked field onward; field and message are what addLine must
// report.
struct CheckCase {
    const char *name;
    void (*change)(LineEntry &);
    int field;
    const char *message;
};

void PrintTo(const CheckCase &c, std::ostream *os) {
    *os << c.name;
}

class AddLineChecksTest : public testing::TestWithParam<CheckCase> {};

// Each case breaks one thing and everything after it, so the first check must win.
TEST_P(AddLineChecksTest, TheFirstFailedCheckIsTheOneShown) {
    const CheckCase &c = GetParam();
    Documents year;
    LineEntry e = year.entry("9"); // over the stock too
    // The change is applied after resolution, so the broken values reach addLine as if they had
    // been typed.
    c.change(e);
    auto added = addLine(year.db, StockDoc::STR, QStringLiteral("000010"), e, {false, 2010});
    ASSERT_TRUE(added.isRefused()) << added.message().toStdString();
    EXPECT_EQ(added.message().toStdString(), c.message);
    EXPECT_EQ(added.field(), c.field);
    EXPECT_TRUE(documentLines(year.db, StockDoc::STR, QStringLiteral("000010"))->isEmpty());
}

const char *kNumeric = "Only numeric values are allowed here. Re-check entries.";

INSTANTIATE_TEST_SUITE_P(
    Cases, AddLineChecksTest,
    testing::Values(
        CheckCase{"unknown item",
                  [](LineEntry &e) {
                      // The later fields are broken too, so the unknown item must be reported
                      // first; the message shows the code padded to eight.
                      e.itemCode = QStringLiteral("999");
                      e.priceDesc = QStringLiteral("UNKNOWN");
                      e.price = QStringLiteral("x");
                  },
                  LineItemCode,
                  "Item Code 00000999 not found in library database. Re-check entries."},
        CheckCase{"price code not found",
                  [](LineEntry &e) {
                      // A code the library lacks leaves UNKNOWN as its description, which is how
                      // the price code is refused.
                      e.priceCode = QStringLiteral("009");
                      e.priceDesc = QStringLiteral("UNKNOWN");
                      e.price = QStringLiteral("x");
                  },
                  LinePriceCode,
                  "Price Code 009 not found in library database. Re-check entries."},
        CheckCase{"empty price description",
                  [](LineEntry &e) {
                      // An empty description is refused like an unknown one and names the entry's
                      // own price code, 001.
                      e.priceDesc.clear();
                      e.price = QStringLiteral("x");
                  },
                  LinePriceCode,
                  "Price Code 001 not found in library database. Re-check entries."},
        CheckCase{"price no number",
                  [](LineEntry &e) {
                      // A letter O inside the digits must fail the numeric check.
                      e.price = QStringLiteral("1O");
                      e.qty = QStringLiteral("x");
                  },
                  LinePrice, kNumeric},
        CheckCase{"QTY no number",
                  [](LineEntry &e) {
                      // An empty quantity counts as not numeric.
                      e.qty = QString();
                      e.discount = QStringLiteral("x");
                  },
                  LineQty, kNumeric},
        CheckCase{"QTY below 0 outside T.R.A.s",
                  [](LineEntry &e) { e.qty = QStringLiteral("-1"); }, LineQty,
                  "Only numeric values from 0.00 up to 99,999,999.00 are allowed here.\nPlease "
                  "try again and be sure to enter a valid number, thank you."},
        CheckCase{"discount no number", [](LineEntry &e) { e.discount = QStringLiteral("%"); },
                  LineDiscount, kNumeric},
        CheckCase{"discount over 100", [](LineEntry &e) { e.discount = QStringLiteral("100.5"); },
                  LineDiscount,
                  "Only numeric values from 0.00 up to 100.00 are allowed here.\nPlease try "
                  "again and be sure to enter a valid number, thank you."},
        CheckCase{"quantity over the stock", [](LineEntry &) {}, LineQty,
                  "Sorry, only 5 left for this item. Add Delivery Receipt items to increase "
                  "inventory for this item."}));

TEST(ItemLines, NoLineIsWrittenToAPostedOrUnrecordedDocument) {
    Documents year;
    // The trailing true saves this D.R. as already posted.
    year.header("dr", "DRNo", "000020", "2010-03-01", StockYear::kOutletA, StockYear::kOutletB,
                true);
    year.line("drdetails", "DRNo", "000020", StockYear::kLipstick, 1);
    auto posted = addLine(year.db, StockDoc::DR, QStringLiteral("000020"), year.entry("1"), {});
    ASSERT_TRUE(posted.isRefused());
    EXPECT_EQ(posted.message().toStdString(),
              "D.R. No. 000020 is already posted. Only the developer can edit, update, add or "
              "delete values that are already posted for protection of data corruption.");
    // Removing all lines is refused on a posted document too, and its one line stays.
    EXPECT_TRUE(removeAllLines(year.db, StockDoc::DR, QStringLiteral("000020")).isRefused());
    EXPECT_EQ(documentLines(year.db, StockDoc::DR, QStringLiteral("000020"))->size(), 1);

    // A replacement that was never saved is refused under the D.R. No. label.
    auto missing = addLine(year.db, StockDoc::Rep, QStringLiteral("000099"), year.entry("1"), {});
    ASSERT_TRUE(missing.isRefused());
    EXPECT_EQ(missing.message().toStdString(),
              "D.R. No. 000099 is not recorded. Re-check entries.");
}

TEST(ItemLines, RemovingOneLineKeepsTheOthersAndRemovingNoneSaysSo) {
    Documents year;
    const QString dr = QStringLiteral("000010");
    auto first = addLine(year.db, StockDoc::DR, dr, year.entry("1"), {});
    auto second = addLine(year.db, StockDoc::DR, dr, year.entry("2"), {});
    ASSERT_TRUE(first && second);
    // Lines are removed by the id addLine returned.
    ASSERT_TRUE(removeLine(year.db, StockDoc::DR, dr, first.value().id));
    auto left = documentLines(year.db, StockDoc::DR, dr);
    ASSERT_EQ(left->size(), 1);
    EXPECT_DOUBLE_EQ(left->first().qty, 2);
    // A line of another document is not removed through this one.
    EXPECT_TRUE(removeLine(year.db, StockDoc::STR, QStringLiteral("000010"), second.value().id)
                    .isRefused());
    ASSERT_TRUE(removeAllLines(year.db, StockDoc::DR, dr));
    EXPECT_TRUE(documentLines(year.db, StockDoc::DR, dr)->isEmpty());
    // A second removal finds nothing and is refused rather than reported done.
    Outcome none = removeAllLines(year.db, StockDoc::DR, dr);
    ASSERT_TRUE(none.isRefused());
    EXPECT_EQ(none.message().toStdString(),
              "There's no more data left to delete or remove, thank you.");
    // The D.R. of January keeps its line.
    EXPECT_EQ(documentLines(year.db, StockDoc::DR, QStringLiteral("000001"))->size(), 1);
}

TEST(ItemLines, TotalsSumTheNetAmountsAndTakeTheHeaderDiscountOnTop) {
    Documents year;
    // A document without lines totals to zeros and still succeeds.
    auto empty = PutTotals(year.db, StockDoc::DR, QStringLiteral("000010"), 10);
    ASSERT_TRUE(empty);
    EXPECT_DOUBLE_EQ(empty->gross, 0);
    EXPECT_DOUBLE_EQ(empty->qty, 0);
    EXPECT_EQ(empty->entries, 0);
    EXPECT_DOUBLE_EQ(empty->lessDiscount, 0);

    // These lines are written directly, bypassing addLine; the last argument is each line's
    // amount, 600 and 400.
    year.line("repdetails", "drno", "000010", StockYear::kLipstick, 2, 600);
    year.line("repdetails", "drno", "000010", StockYear::kPowder, 3, 400);
    // Gross sums the amounts to 1000 and quantities to 5; the header discount of 10 percent takes
    // 100 off, giving 900.
    auto totals = PutTotals(year.db, StockDoc::Rep, QStringLiteral("000010"), 10);
    EXPECT_DOUBLE_EQ(totals->gross, 1000);
    EXPECT_DOUBLE_EQ(totals->qty, 5);
    EXPECT_EQ(totals->entries, 2);
    EXPECT_DOUBLE_EQ(totals->lessDiscount, 900);
}

} // namespace
