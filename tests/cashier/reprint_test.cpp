/*
 * Tests the reprint builders against the shared PayYear. prepareReceiptReprint and
 * prepareCashReprint fill the tables of a fresh scratch database for one receipt of CRUZ, and
 * scratchText opens that file on a separate connection to read a single value back. Each case
 * creates its own ScratchFile, so no case sees another's tables.
 */
#include "cashier/payments.h"

#include "pay_year.h"

#include "store/scratch_file.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::PayYear;

namespace {

// The print time handed to the builders: March 5, 2026, 11:00.
const QDateTime kNow(QDate(2026, 3, 5), QTime(11, 0));

// Returns the open error in place of a value, so a failed comparison shows why.
QString scratchText(const QString &path, const QString &sql) {
    auto db = Database::open(path);
    return db ? db->scalar(sql)->toString() : db.error();
}

TEST(PaymentReprint, AReceiptReprintFillsTheReceiptBlockOfThatReceipt) {
    PayYear year;
    year.exec("INSERT INTO ofr (ORNo, Dates, times, paycode, amount, surcharge, charpay, duedate, "
              "promptz) VALUES ('00000005', '2026-03-03', '09:00:00 AM', '000200', 500, 15, "
              "'CASH', '2026-03-01', 0)");
    auto scratch = ScratchFile::create();
    ASSERT_TRUE(scratch);
    // Lists CRUZ's O.R. receipts, here only the inserted 00000005.
    auto receipts = memberReceipts(year.db, PayYear::kCruz);
    ASSERT_TRUE(receipts);
    ASSERT_EQ(receipts->size(), 1);
    Status built = prepareReceiptReprint(year.db, (*scratch)->path(), PayYear::kCruz,
                                         receipts->first(), "CARLA", kNow);
    ASSERT_TRUE(built) << built.error().toStdString();
    // Paid two days after the (Sunday) due date: under "Past Due", with its surcharge.
    EXPECT_EQ(scratchText((*scratch)->path(),
                          "SELECT ReceiptNo || '|' || AmtPaid || '|' || aopamt1 || '|' || Cashier "
                          "FROM TRA5"),
              "00000005|515.0|515.0|CARLA");
    EXPECT_EQ(scratchText((*scratch)->path(), "SELECT FDNumber FROM TRA1"), "000200");
}

TEST(PaymentReprint, ACashSalesCreditCheckCountsOnlyUnderTheCashLimitOption) {
    PayYear year;
    // CRUZ's March 1 dues are unpaid when he buys for cash on March 5: past due.
    year.exec("INSERT INTO tra (TRANo, Dates, outcode, NameCode, namedesc, nameadd, recdesc, "
              "statcode, tratype, times) VALUES ('000010', '2026-03-05', '000001', '000200', "
              "'CRUZ, ANA', 'NAGA - 00000042', 'CLERK', '1', 'CSH', '10:00:00 AM')");
    // One line of 250 for the cash sale.
    year.line("000010", "00000001", 250);
    auto cash = cashReceipts(year.db, PayYear::kCruz);
    ASSERT_TRUE(cash);
    ASSERT_EQ(cash->size(), 1);
    // The receipt number is the one carried in the sale's nameadd text.
    EXPECT_EQ(cash->first().receiptNumber, "00000042");
    struct Case {
        bool cashLimit;
        QString warning;
    };
    // Without the cash-limit option there is no warning; with it, the unpaid March 1 dues give a
    // warning and disable printing.
    for (const Case &c : {Case{false, ""}, Case{true, "A/R Dues detected. Printing disabled."}}) {
        SCOPED_TRACE(c.cashLimit);
        auto scratch = ScratchFile::create();
        ASSERT_TRUE(scratch);
        auto r = prepareCashReprint(year.db, (*scratch)->path(), PayYear::kCruz, cash->first(),
                                    c.cashLimit, "CARLA", kNow);
        ASSERT_TRUE(r) << r.error().toStdString();
        EXPECT_EQ(r->state, 1);
        EXPECT_EQ(r->warning, c.warning);
        EXPECT_EQ(r->printingDisabled, !c.warning.isEmpty());
        // A cash receipt number is written with a "-CSH" suffix.
        EXPECT_EQ(scratchText((*scratch)->path(), "SELECT ReceiptNo FROM TRA5"), "00000042-CSH");
    }
}

} // namespace
