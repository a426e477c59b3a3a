/*
 * Checks the stock-on-hand sums for one item at one outlet against a fixed year of documents. The
 * Traffic fixture fills a StockYear with D.R., S.T.R., replacement and T.R.A. documents. Each
 * parameterized case asks AvailableQty for one outlet and item, compares all five sums, and
 * requires the four single-sum functions to agree. Further tests check that a transfer shifts
 * stock between outlets, how availability is rounded, that the query plan uses the item and number
 * indexes, and the text shown to the user.
 */
#include "stock/stock_on_hand.h"

#include "stock_year.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::StockYear;

namespace {

// Two outlets, two items, every kind of document on both sides, and a T.R.A. of another year.
struct Traffic : StockYear {
    // Taking header arguments as destination then source, the cases below bear out these rules: a
    // D.R. or S.T.R. counts as delivered at its ToCode, an S.T.R. counts as transferred at its
    // FromCode, a replacement counts as replaced at its ToCode, and a T.R.A. counts as sold at its
    // outcode.
    Traffic() {
        header("dr", "DRNo", "000001", "2010-02-01", kOutletA, kOutletB);
        line("drdetails", "DRNo", "000001", kLipstick, 10);
        line("drdetails", "DRNo", "000001", kPowder, 7);
        header("dr", "DRNo", "000002", "2010-02-01", kOutletB, kOutletA);
        line("drdetails", "DRNo", "000002", kLipstick, 100);

        header("str", "STRNo", "000001", "2010-02-02", kOutletA, kOutletB);
        line("strdetails", "STRNo", "000001", kLipstick, 5);
        line("strdetails", "STRNo", "000001", kPowder, 3);
        header("str", "STRNo", "000002", "2010-02-02", kOutletB, kOutletA);
        line("strdetails", "STRNo", "000002", kLipstick, 2);
        line("strdetails", "STRNo", "000002", kPowder, 9);

        header("rep", "drno", "000001", "2010-02-03", kOutletA, kDealer);
        line("repdetails", "drno", "000001", kLipstick, 4);
        line("repdetails", "drno", "000001", kPowder, 6);
        header("rep", "drno", "000002", "2010-02-03", kOutletB, kDealer);
        line("repdetails", "drno", "000002", kLipstick, 40);

        tra("000001", "2010-03-01", kOutletA);
        line("tradetails", "TRANo", "000001", kLipstick, 3);
        line("tradetails", "TRANo", "000001", kPowder, 1);
        // Dated in 2009, so asking for 2010 keeps these 50 out of outlet A's sold sum.
        tra("000002", "2009-12-31", kOutletA);
        line("tradetails", "TRANo", "000002", kLipstick, 50);
        tra("000003", "2010-03-01", kOutletB);
        line("tradetails", "TRANo", "000003", kLipstick, 30);
    }
};

// The expected braces list delivered, replaced, transferred, sold and available in that order, as
// the traced cases confirm.
struct StockCase {
    const char *name;
    const char *outlet;
    const char *item;
    StockOnHand expected;
};

// gtest prints a parameter through this overload, so failure messages show the case's name rather
// than the struct's bytes.
void PrintTo(const StockCase &c, std::ostream *os) {
    *os << c.name;
}

class StockOnHandTest : public testing::TestWithParam<StockCase> {};

TEST_P(StockOnHandTest, EverySumIsOfTheOneItemAtTheOneOutlet) {
    const StockCase &c = GetParam();
    Traffic year;
    const QString outlet = QLatin1String(c.outlet), item = QLatin1String(c.item);

    // Only the sold sum is limited to 2010; GetDRItem, GetRepItem and GetSTRItem take no year.
    auto got = AvailableQty(year.db, outlet, item, 2010);
    ASSERT_TRUE(got) << got.error().toStdString();
    EXPECT_DOUBLE_EQ(got->delivered, c.expected.delivered);
    EXPECT_DOUBLE_EQ(got->replaced, c.expected.replaced);
    EXPECT_DOUBLE_EQ(got->transferred, c.expected.transferred);
    EXPECT_DOUBLE_EQ(got->sold, c.expected.sold);
    EXPECT_DOUBLE_EQ(got->available, c.expected.available);

    // The four functions of the panel give the same sums one by one.
    EXPECT_DOUBLE_EQ(*GetDRItem(year.db, outlet, item), c.expected.delivered);
    EXPECT_DOUBLE_EQ(*GetRepItem(year.db, outlet, item), c.expected.replaced);
    EXPECT_DOUBLE_EQ(*GetSTRItem(year.db, outlet, item), c.expected.transferred);
    EXPECT_DOUBLE_EQ(*GetTRAItem(year.db, outlet, item, 2010), c.expected.sold);
}

// Lipstick at B: D.R. 000002 brings 100 and S.T.R. 000002 brings 2, so 102 delivered; 40 replaced;
// S.T.R. 000001 sends 5 to A; T.R.A. 000003 sells 30; 102 + 40 - 5 - 30 = 107. Powder at A: 7 + 3
// delivered, 6 replaced, 9 sent to B, 1 sold, giving 6. Powder at B: 9 delivered by S.T.R., 3 sent
// out, giving 6. An unknown item yields zeros rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, StockOnHandTest,
    testing::Values(
        // 10 delivered + 5 transferred in; 2 transferred out; 3 sold this year (50 last year).
        StockCase{"lipstick at A", StockYear::kOutletA, StockYear::kLipstick, {15, 4, 2, 3, 14}},
        StockCase{"lipstick at B", StockYear::kOutletB, StockYear::kLipstick,
                  {102, 40, 5, 30, 107}},
        StockCase{"powder at A", StockYear::kOutletA, StockYear::kPowder, {10, 6, 9, 1, 6}},
        StockCase{"powder at B", StockYear::kOutletB, StockYear::kPowder, {9, 0, 3, 0, 6}},
        StockCase{"an item nobody moved", StockYear::kOutletA, "00000999", {0, 0, 0, 0, 0}}));

TEST(StockOnHand, ATransferMovesItsQuantityFromOneOutletToTheOther) {
    StockYear year;
    year.header("dr", "DRNo", "000001", "2010-01-05", StockYear::kOutletA, StockYear::kOutletB);
    year.line("drdetails", "DRNo", "000001", StockYear::kLipstick, 20);
    const QString a = StockYear::kOutletA, b = StockYear::kOutletB, item = StockYear::kLipstick;
    const double beforeA = AvailableQty(year.db, a, item, 2010)->available;
    const double beforeB = AvailableQty(year.db, b, item, 2010)->available;

    // The S.T.R. goes to B from A, so A's transferred sum and B's delivered sum each grow by 5.
    year.header("str", "STRNo", "000001", "2010-01-06", b, a);
    year.line("strdetails", "STRNo", "000001", item, 5);

    EXPECT_DOUBLE_EQ(AvailableQty(year.db, a, item, 2010)->available, beforeA - 5);
    EXPECT_DOUBLE_EQ(AvailableQty(year.db, b, item, 2010)->available, beforeB + 5);
}

// 4.604 comes back as 4.6, rounded to the hundredth. wholeAvailable then rounds to a whole number
// with halves going up: 4.6 to 5, 4.4 to 4 and 4.5 to 5.
TEST(StockOnHand, TheAvailableQuantityIsToTheHundredthAndTheCheckReadsItWhole) {
    StockYear year;
    year.header("dr", "DRNo", "000001", "2010-01-05", StockYear::kOutletA, StockYear::kOutletB);
    year.line("drdetails", "DRNo", "000001", StockYear::kLipstick, 4.604);
    auto stock = AvailableQty(year.db, StockYear::kOutletA, StockYear::kLipstick, 2010);
    ASSERT_TRUE(stock);
    EXPECT_DOUBLE_EQ(stock->available, 4.6);
    EXPECT_DOUBLE_EQ(wholeAvailable(*stock), 5);
    stock->available = 4.4;
    EXPECT_DOUBLE_EQ(wholeAvailable(*stock), 4);
    stock->available = 4.5;
    EXPECT_DOUBLE_EQ(wholeAvailable(*stock), 5);
}

// Without table statistics the planner must still walk the item's lines through the item index
// and find each header by its number: starting from a busy outlet's headers reads every
// document of the outlet for one item.
TEST(StockOnHand, ThePlanWalksTheItemsLinesAndFindsHeadersByNumber) {
    // EXPLAIN QUERY PLAN returns one row per plan step instead of results, and SQLite puts the
    // step's description in column 3.
    StockYear year;
    auto plan = year.db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + availableQtyStatement(),
                              availableQtyParameters(StockYear::kOutletA, StockYear::kLipstick,
                                                     2010));
    ASSERT_TRUE(plan) << plan.error().toStdString();
    QStringList steps;
    while (plan->next())
        steps << plan->value(3).toString();
    const QString all = steps.join(QLatin1Char('\n'));
    // The T.R.A. entry stops at Dates, so it matches as a prefix however the date constraint is
    // written.
    for (const char *expected :
         {"SEARCH l USING COVERING INDEX ix_drdetails_ItemCode (ItemCode=?)",
          "SEARCH h USING COVERING INDEX ix_dr_DRNo (DRNo=? AND ToCode=?)",
          "SEARCH l USING COVERING INDEX ix_strdetails_ItemCode (ItemCode=?)",
          "SEARCH h USING COVERING INDEX ix_str_STRNo (STRNo=? AND ToCode=?)",
          "SEARCH h USING COVERING INDEX ix_str_STRNo (STRNo=?)", // FromCode is its third column
          "SEARCH l USING COVERING INDEX ix_repdetails_ItemCode (ItemCode=?)",
          "SEARCH h USING COVERING INDEX ix_rep_drno (drno=? AND ToCode=?)",
          "SEARCH l USING COVERING INDEX ix_tradetails_ItemCode (ItemCode=?)",
          "SEARCH h USING COVERING INDEX ix_tra_TRANo (TRANo=? AND outcode=? AND Dates"})
        EXPECT_TRUE(all.contains(QLatin1String(expected))) << expected << "\n" << all.toStdString();
    // A SCAN of either alias would mean reading every line or header row.
    EXPECT_FALSE(all.contains(QLatin1String("SCAN l")) || all.contains(QLatin1String("SCAN h")))
        << all.toStdString();
}

// 1234.5 + 2 - 3 - 4 = 1229.5, shown with thousands separators and two decimals. With true the
// formula is followed by a blank line and the closing Available QTY line. With false the blank
// line comes right after the outlet.
TEST(StockOnHand, TheAvailabilityTextShowsTheSumsAndOneLineMoreOutsideDREntry) {
    const StockOnHand s{1234.5, 2, 3, 4, 1229.5};
    EXPECT_EQ(availabilityText(QStringLiteral("LIPSTICK RED"), QStringLiteral("TOWN A"), s, true)
                  .toStdString(),
              "Item: LIPSTICK RED\nOutlet: TOWN A\n(D.R. + REPLACEMENT) - (S.T.R. + T.R.A.) = "
              "Available QTY\n(1,234.50 + 2.00) - (3.00 + 4.00) = 1,229.50\n\nAvailable QTY >>> "
              "1,229.50");
    EXPECT_TRUE(availabilityText(QStringLiteral("X"), QStringLiteral("Y"), s, false)
                    .startsWith(QLatin1String("Item: X\nOutlet: Y\n\n(D.R.")));
}

} // namespace
