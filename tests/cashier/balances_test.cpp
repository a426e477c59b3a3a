/*
 * Checks the dealer balance figures against hand-worked sums. Each test fills a copy of the empty
 * yearly database with tra, tradetails, ofr, rebates and rep rows for dealer 000200. Rows of
 * 000999 show that each figure keeps to the dealer asked for.
 */
#include "cashier/balances.h"

#include "store/money.h"
#include "../stock/year_copy.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

const QString kDealer = QStringLiteral("000200");

// Fields initialize in declaration order, so the files exist before the empty year is copied into
// them, and the copy exists before it is opened.
struct DealerYear {
    TempFiles files;
    QString path = test::copyOfEmptyYear(files);
    Database db = *Database::open(path);
    // Counter for T.R.A. numbers, formatted as six zero-padded digits with 000001 first, so each
    // call's detail rows join only their own header.
    int next = 1;

    void exec(const QString &sql, const QVariantList &params = {}) {
        Status s = db.exec(sql, params);
        // A failed ASSERT leaves only this helper; the test goes on, already marked failed with
        // the database's message.
        ASSERT_TRUE(s) << s.error().toStdString();
    }
    // A T.R.A. of the dealer with its rates and one line per net amount.
    void tra(const char *type, const QVariant &d1, const QVariant &d2, const QVariant &d3,
             const QVariantList &nets, const QString &outlet = QStringLiteral("TOWN A"),
             const QString &dealer = kDealer) {
        const QString no = QStringLiteral("%1").arg(next++, 6, 10, QLatin1Char('0'));
        exec(QStringLiteral("INSERT INTO tra (TRANo, NameCode, tratype, outdesc, discount, "
                            "discount2, discount3) VALUES (?, ?, ?, ?, ?, ?, ?)"),
             {no, dealer, QLatin1String(type), outlet, d1, d2, d3});
        // Each net becomes its own tradetails row under the same TRANo; a null QVariant gives a
        // row that the sums skip.
        for (const QVariant &n : nets)
            exec(QStringLiteral("INSERT INTO tradetails (TRANo, NetAmount) VALUES (?, ?)"),
                 {no, n});
    }
    void receipt(const char *kind, const char *payer, double amount, double surcharge) {
        // Every receipt reuses one O.R. number. The kind goes to charpay and the payer to tracode,
        // the two columns the tested figures pick receipts by.
        exec(QStringLiteral("INSERT INTO ofr (ORNo, paycode, charpay, tracode, amount, surcharge) "
                            "VALUES ('00000001', ?, ?, ?, ?, ?)"),
             {kDealer, QLatin1String(kind), QLatin1String(payer), amount, surcharge});
    }
};

TEST(Balances, TheOTCExampleLineLessItsRebateLeavesThreeHundred) {
    DealerYear year;
    // 500 less 25% is 375, then 375 / 1.10 x 20% = 68.18 more comes off, giving 306.82; the 6.82
    // rebate leaves a balance of 300.
    year.tra("OTC", 25, 1.10, 20, {500.0});
    year.exec(QStringLiteral("INSERT INTO rebates (fdcode, discamount, Monthz) VALUES (?, 6.82, "
                             "3)"),
              {kDealer});
    EXPECT_DOUBLE_EQ(roundAmount(*GetOTCTRA(year.db, kDealer)), 306.82);
    EXPECT_DOUBLE_EQ(roundAmount(*OTCBalance(year.db, kDealer)), 300.00);
}

TEST(Balances, EachOTCLineTakesItsOwnTRAsRatesAndPlainRatesCountTheNet) {
    DealerYear year;
    year.tra("OTC", 0, 1, 0, {100.0, 50.0});
    year.tra("OTC", 25, 1.10, 20, {500.0});
    // Another dealer at the same outlet, so its 10 stays out of the sum.
    year.tra("OTC", 50, 1, 0, {10.0}, QStringLiteral("TOWN A"), QStringLiteral("000999"));
    EXPECT_NEAR(*GetOTCTRA(year.db, kDealer), 150 + 375 - 375 / 1.10 * 0.20, 1e-9);
}

TEST(Balances, OnlyReceiptsOfKindPOrCCountAndCBCPaymentsAreNotOTCPayments) {
    DealerYear year;
    year.receipt("P", "1", 1000, 0);    // an F.D.'s O.T.C. payment
    year.receipt("P", "2", 700, 0);     // a C.B.C. payer's payment
    year.receipt("C", "1", 0, 55.5);    // a surcharge charged
    year.receipt("C", "2", 0, 4.5);     // charged whatever the payer
    year.receipt("CASH", "1", 300, 12); // the payments window's mode: neither
    year.receipt("P", "1", 200, 99);    // a payment's surcharge is not a charge
    EXPECT_DOUBLE_EQ(*GetPaidOTC(year.db, kDealer), 1200);
    EXPECT_DOUBLE_EQ(*GetChargeSurcharge(year.db, kDealer), 60);
    year.tra("OTC", 0, 1, 0, {2000.0});
    // Charged surcharges add and O.T.C. payments subtract: 2000 + 60 - 1200, with 1000 + 200 paid
    // and 55.5 + 4.5 charged.
    EXPECT_DOUBLE_EQ(*OTCBalance(year.db, kDealer), 2000 + 60 - 1200);
}

TEST(Balances, CashSalesTakeTheRatesOfTheRowReadLastForTheWholeSum) {
    DealerYear year;
    year.tra("CSH", 50, 1, 0, {100.0});
    year.tra("CSH", 10, 2, 50, {200.0, 100.0});
    // S = 400; 400 - 40 = 360; 360 - 360 / 2 x 50% = 270.
    EXPECT_DOUBLE_EQ(*GetCASHTRA(year.db, kDealer), 270);
    EXPECT_DOUBLE_EQ(*GetCASHTRA(year.db, QStringLiteral("000999")), 0);
}

TEST(Balances, UnreadableRowsAreSkippedAndUnreadableRatesKeepThePreviousRows) {
    DealerYear year;
    year.tra("OTC", 10, 1, 0, {100.0});                             // 90
    year.tra("OTC", QStringLiteral("abc"), 1, 0, {200.0, QVariant()}); // 10 kept: 180, NULL skipped
    year.tra("OTC", 0, 0, 0, {1000.0});                             // divisor 0 adds nothing
    year.tra("OTC", 0, QStringLiteral("?"), 50, {40.0});            // divisor 0 kept: nothing
    // 90 + 180 + 0 + 0 = 270. An unreadable rate keeps the previous row's value, so the bad
    // discount2 keeps the zero divisor before it.
    EXPECT_DOUBLE_EQ(*GetOTCTRA(year.db, kDealer), 270);

    DealerYear cash;
    cash.tra("CSH", 0, 2, 50, {100.0});
    cash.tra("CSH", 0, 0, 50, {100.0});
    // The last row's divisor 0 applies to the whole 200, so nothing is added.
    EXPECT_DOUBLE_EQ(*GetCASHTRA(cash.db, kDealer), 0);
}

TEST(Balances, AReplacementLowersTheIOUByItsNetLessItsDiscount) {
    DealerYear year;
    year.tra("IOU", 20, 5, 50, {1000.0, 500.0}); // only the first rate: 1,200
    year.exec(QStringLiteral("INSERT INTO rep (drno, FromCode, Discount) VALUES ('000001', ?, "
                             "10)"),
              {kDealer});
    // The rep header has no detail rows yet, so it lowers nothing.
    const double before = *IOUBalance(year.db, kDealer);
    EXPECT_DOUBLE_EQ(before, 1200);
    year.exec(QStringLiteral("INSERT INTO repdetails (drno, NetAmount) VALUES ('000001', 600), "
                             "('000001', 400)"));
    // 600 + 400 = 1000, less the header's 10% discount, gives 900.
    EXPECT_DOUBLE_EQ(*GetIOURep(year.db, kDealer), 900);
    EXPECT_DOUBLE_EQ(*IOUBalance(year.db, kDealer), before - 900);
}

TEST(Balances, AllFiguresAtOnceWithTheOutletsWhereTheDealerBuys) {
    DealerYear year;
    year.tra("OTC", 0, 1, 0, {100.0}, QStringLiteral("TOWN B"));
    year.tra("CSH", 0, 1, 0, {50.0}, QStringLiteral("TOWN A"));
    year.tra("OTC", 0, 1, 0, {25.0}, QStringLiteral("TOWN B"));
    year.tra("IOU", 0, 1, 0, {70.0}, QStringLiteral("TOWN C"));
    year.receipt("P", "1", 30, 0);
    // Purchases are the two TOWN B rows, 100 + 25, and 125 - 30 leaves 95; with no replacement,
    // the IOU balance equals the IOU.
    auto b = dealerBalances(year.db, kDealer);
    ASSERT_TRUE(b) << b.error().toStdString();
    EXPECT_DOUBLE_EQ(b->otcPurchases, 125);
    EXPECT_DOUBLE_EQ(b->otcPaid, 30);
    EXPECT_DOUBLE_EQ(b->otcBalance, 95);
    EXPECT_DOUBLE_EQ(b->cashSales, 50);
    EXPECT_DOUBLE_EQ(b->iou, 70);
    EXPECT_DOUBLE_EQ(b->iouBalance, 70);
    // Each outlet appears once, TOWN A before TOWN B although TOWN B was inserted first; TOWN C,
    // reached only by an IOU, is left out.
    EXPECT_EQ(b->outlets.toStdString(), "TOWN A; TOWN B");

    // A dealer with no rows still gets a result, with all figures zero and no outlets.
    auto nobody = dealerBalances(year.db, QStringLiteral("000999"));
    EXPECT_DOUBLE_EQ(nobody->otcBalance, 0);
    EXPECT_TRUE(nobody->outlets.isEmpty());
}

} // namespace
