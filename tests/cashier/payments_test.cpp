/*
 * Tests the payment rules without any window. proposePayment turns a due row and an O.R. date into
 * a status, balance, surcharge rate, surcharge and prompt discount. checkPayment and postPayment
 * validate a PaymentEntry against that proposal in a fixed order and write one ofr row, and
 * asksOrDate and overrideDatePrompt decide the date question. A local PayYear, separate from the
 * shared header's, copies an empty year and adds two surcharge brackets and two T.R.A.s for dealer
 * 000200. A proposal must exist before a post, and the post refuses if the stored payments changed
 * since the proposal was made.
 */
#include "cashier/payments.h"

#include "../stock/year_copy.h"
#include "store/formats.h"

#include <gtest/gtest.h>

#include <QSet>

#include <atomic>
#include <thread>

using namespace lumo;
using lumo::test::TempFiles;

namespace {

const QString kDealer = QStringLiteral("000200");
const QDate kSunday(2026, 3, 1);
// The posting time; it is stored as "12:00:00 PM".
const QTime kNoon(12, 0, 0);

struct PayYear {
    TempFiles files;
    // Relies on declaration order: files exists before the copy is made inside it, and db opens
    // the copy only after path is set.
    QString path = test::copyOfEmptyYear(files);
    Database db = *Database::open(path);

    PayYear() {
        // One bracket up to 10,000 at 3%, another above it at 5%.
        exec(QStringLiteral("INSERT INTO surcharge (minn, maxx, surpercent) VALUES (0, 10000, "
                            "0.03), (10000.01, 99999999, 0.05)"));
        tra(kDealer, QStringLiteral("000001"), QStringLiteral("2026-01-20"),
            QStringLiteral("09:00:00 AM"), QStringLiteral("1"));
        // The newest T.R.A. (later in the day, across noon) gives the receipt its record.
        tra(kDealer, QStringLiteral("000002"), QStringLiteral("2026-01-20"),
            QStringLiteral("01:30:00 PM"), QStringLiteral("2"));
    }
    // Fails the test with the engine's error text, so a bad seed shows why.
    void exec(const QString &sql, const QVariantList &params = {}) {
        Status s = db.exec(sql, params);
        ASSERT_TRUE(s) << s.error().toStdString();
    }
    // Builds reccode, recdesc, outcode and outdesc from the T.R.A. number, so a posted receipt
    // shows which T.R.A. it copied. For example, 000002 gives reccode P000002 and outcode A000002,
    // which reappears as the receipt's areacode.
    void tra(const QString &member, const QString &no, const QString &date, const QString &time,
             const QString &statcode) {
        exec(
            QStringLiteral("INSERT INTO tra (TRANo, Dates, times, NameCode, namedesc, statcode, "
                           "tratype, reccode, recdesc, outcode, outdesc) VALUES (?, ?, ?, ?, ?, "
                           "?, 'OTC', 'P' || ?, 'CLERK ' || ?, 'A' || ?, 'TOWN ' || ?)"),
            {no, date, time, member, QStringLiteral("DEALER ") + member, statcode, no, no, no, no});
    }
    QSqlRecord receipt(const QString &orno) {
        return *db.firstRow(QStringLiteral("SELECT * FROM ofr WHERE ORNo = ?"), {orno});
    }
    int receipts() { return db.scalar(QStringLiteral("SELECT count(*) FROM ofr"))->toInt(); }
};

// month is fixed at 1; the tests vary only the date and the three amounts.
DueRow dueRow(const QDate &due, double credits, double payment, double prompt) {
    DueRow r;
    r.month = 1;
    r.dueDate = due;
    r.credits = credits;
    r.payment = payment;
    r.promptDisc = prompt;
    return r;
}

// The last field of the entry is left empty in every case.
PaymentEntry entry(const QString &amount, const QString &surcharge = QStringLiteral("0.00"),
                   const QString &type = QStringLiteral("CASH")) {
    return {amount, surcharge, type, QString()};
}

TEST(PaymentProposal, SundayDueDatesArePaidOnTimeOnMondayAndLateOnTuesday) {
    PayYear year;
    struct Case {
        const char *name;
        QDate due;
        QDate orDate;
        PaymentStatus status;
        double balance;
        double surcharge;
        double prompt;
    };
    // Credits 1,500.00, paid 500.00, prompt discount 20.00 left.
    const Case cases[] = {
        {"Sunday due, paid Monday", kSunday, kSunday.addDays(1), PaymentStatus::OnTime, 980, 0, 20},
        {"Sunday due, paid Tuesday", kSunday, kSunday.addDays(2), PaymentStatus::PastDue, 1000, 30,
         0},
        {"Sunday due, paid that Sunday", kSunday, kSunday, PaymentStatus::Advance, 980, 0, 20},
        {"Friday due, paid that Friday", QDate(2026, 2, 27), QDate(2026, 2, 27),
         PaymentStatus::OnTime, 980, 0, 20},
        {"Friday due, paid Saturday", QDate(2026, 2, 27), QDate(2026, 2, 28),
         PaymentStatus::PastDue, 1000, 30, 0},
    };
    // Worked through: 1,500 - 500 = 1,000. On time or in advance, the 20.00 prompt discount is
    // taken off, giving 980 with no surcharge. Past due, no discount is given and 3% of 1,000 adds
    // 30. A Sunday due date gets the Monday as grace; a Friday one gets no day.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto p = proposePayment(year.db, kDealer, dueRow(c.due, 1500, 500, 20), c.orDate, false);
        ASSERT_TRUE(p) << p.error().toStdString();
        EXPECT_EQ(p->status, c.status);
        EXPECT_DOUBLE_EQ(p->totalBalance, c.balance);
        EXPECT_DOUBLE_EQ(p->surcharge, c.surcharge);
        EXPECT_DOUBLE_EQ(p->promptToGrant, c.prompt);
        EXPECT_DOUBLE_EQ(p->rate, 0.03);
    }
}

TEST(PaymentProposal, ThePastDueSurchargeTakesTheBracketOfTheBalanceWithoutPromptDiscount) {
    PayYear year;
    // 12,000 - 1,000 = 11,000 lies in the 5% bracket; less the 300.00 prompt discount it would
    // not matter, as a late payment earns none.
    auto p = proposePayment(year.db, kDealer, dueRow(QDate(2026, 2, 2), 12000, 1000, 300),
                            QDate(2026, 2, 10), false);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->status, PaymentStatus::PastDue);
    EXPECT_DOUBLE_EQ(p->rate, 0.05);
    // 11,000 × 0.05 = 550.
    EXPECT_DOUBLE_EQ(p->surcharge, 550);
    EXPECT_DOUBLE_EQ(p->promptToGrant, 0);
    // The time is shown on a 12-hour clock and the rate with three decimals.
    EXPECT_EQ(paymentInformation(*p, QTime(14, 5, 9)),
              QStringLiteral("Date Due: February 2, 2026\n"
                             "Date Today: February 10, 2026 (02:05:09 PM)\n"
                             "Status: Past Due\n\n"
                             "Credit Balance: 12,000.00\n"
                             "Less Payment: 1,000.00\n"
                             "Less Prompt Disc: 0.00\n"
                             "Total Balance: 11,000.00\n\n"
                             "Percent Surcharge: 0.050"));
}

TEST(PaymentOrDate, PopDateCashGivesLevelThreeTodayButStillAsksLevelFour) {
    struct Case {
        int level;
        bool popDateCash;
        bool asks;
    };
    // Levels 1 and 2 are never asked, level 3 is asked unless PopDateCash is set, and levels 4 and
    // 5 are always asked.
    const Case cases[] = {{1, false, false}, {2, true, false}, {3, false, true}, {3, true, false},
                          {4, true, true},   {4, false, true}, {5, true, true}};
    for (const Case &c : cases)
        EXPECT_EQ(asksOrDate(c.level, c.popDateCash), c.asks)
            << "level " << c.level << " PopDateCash " << c.popDateCash;
    // Both dates use the abbreviated month with a period.
    EXPECT_EQ(overrideDatePrompt(QDate(2026, 3, 3), kSunday),
              QStringLiteral("Today's Date: Mar. 3, 2026\n\nDue Date is Mar. 1, 2026.\n\n"
                             "Do you want to override O.R. Date?\n\n"
                             "(Press Cancel or ESC to use today's date)"));
}

TEST(PaymentPost, EachRefusalInItsOrderWithItsFieldAndNothingWritten) {
    PayYear year;
    auto p = proposePayment(year.db, kDealer, dueRow(QDate(2026, 3, 10), 1500, 500, 20),
                            QDate(2026, 3, 10), false); // balance 980.00
    ASSERT_TRUE(p);
    const QString numeric = QStringLiteral("Only numeric values are allowed here.");
    const QString greater =
        QStringLiteral("Payment should not be greater than the Total Balance amount.");
    const QString zero = QStringLiteral("Payment should be greater than zero.");
    const QString cash = QStringLiteral("Only CASH or CHECK values are allowed here.");
    struct Case {
        const char *amount;
        const char *surcharge;
        const char *type;
        QString message;
        int field;
    };
    // The checks run in this order: amount numeric, surcharge numeric, amount not above the
    // balance, amount above zero, then type CASH or CHECK. The first failure wins. "abc" with a
    // bad surcharge and type reports only the amount, and "0" with CARD reports zero, not the
    // type. An empty amount counts as non-numeric, and "1,000.00" is parsed with its separator
    // before being compared with the 980.00 balance.
    const Case cases[] = {
        {"abc", "x", "CARD", numeric, AmountField},
        {"", "0", "CASH", numeric, AmountField},
        {"100", "1..5", "CARD", numeric, SurchargeField},
        {"980.01", "0", "CARD", greater, AmountField},
        {"1,000.00", "0", "CASH", greater, AmountField},
        {"0", "0.00", "CARD", zero, AmountField},
        {"-5", "5", "CASH", zero, AmountField},
        {"100", "0", "CARD", cash, TypeOfPaymentField},
        {"100", "0", "", cash, TypeOfPaymentField},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.amount);
        auto posted = postPayment(
            year.db, *p,
            entry(QLatin1String(c.amount), QLatin1String(c.surcharge), QLatin1String(c.type)),
            kNoon);
        ASSERT_TRUE(posted.isRefused());
        EXPECT_EQ(posted.message(), c.message);
        // Each refusal names the field the form should focus.
        EXPECT_EQ(posted.field(), c.field);
    }
    EXPECT_EQ(year.receipts(), 0);
    // Thousands separators, a lower-case mode and a surcharge alone are accepted.
    EXPECT_TRUE(checkPayment(
        *p, entry(QStringLiteral("980.00"), QStringLiteral("0"), QStringLiteral(" check "))));
    EXPECT_TRUE(checkPayment(*p, entry(QStringLiteral("0"), QStringLiteral("1,000.00"))));
}

TEST(PaymentPost, AWholePaymentEarnsThePromptDiscountAndAPartOneDoesNot) {
    PayYear year;
    const QDate due(2026, 3, 10);
    // The balance is 1,500 - 20 = 1,480, so paying 1,480.00 in full earns the 20.00 discount.
    auto whole = proposePayment(year.db, kDealer, dueRow(due, 1500, 0, 20), due, false);
    ASSERT_TRUE(whole);
    auto first = postPayment(year.db, *whole, entry(QStringLiteral("1,480.00")), kNoon);
    ASSERT_TRUE(first) << first.message().toStdString();
    EXPECT_DOUBLE_EQ(first.value().promptGranted, 20);

    const QDate due2(2026, 4, 10);
    // A different due date keeps the second proposal clear of the first payment.
    auto part = proposePayment(year.db, kDealer, dueRow(due2, 1500, 0, 20), due2, false);
    ASSERT_TRUE(part);
    // One cent short of the 1,480.00 balance, so no prompt discount is granted.
    auto second = postPayment(year.db, *part, entry(QStringLiteral("1,479.99")), kNoon);
    ASSERT_TRUE(second) << second.message().toStdString();
    EXPECT_DOUBLE_EQ(second.value().promptGranted, 0);
    EXPECT_NE(first.value().orNumber, second.value().orNumber);

    const QSqlRecord r = year.receipt(first.value().orNumber);
    EXPECT_EQ(r.value("ORNo").toString(), QStringLiteral("00000001"));
    // The O.R. date, the posting date and the due date all come from the proposal, here the due
    // date itself.
    EXPECT_EQ(r.value("Dates").toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(r.value("dateposted").toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(r.value("duedate").toString(), QStringLiteral("2026-03-10"));
    EXPECT_DOUBLE_EQ(r.value("amount").toDouble(), 1480);
    EXPECT_DOUBLE_EQ(r.value("promptz").toDouble(), 20);
    EXPECT_EQ(r.value("charpay").toString(), QStringLiteral("CASH"));
    EXPECT_EQ(r.value("times").toString(), QStringLiteral("12:00:00 PM"));
    // The newest T.R.A. of the member (01:30 PM beats 09:00 AM) gives the record.
    EXPECT_EQ(r.value("tracode").toString(), QStringLiteral("2"));
    EXPECT_EQ(r.value("tradesc").toString(), QStringLiteral("OTC"));
    EXPECT_EQ(r.value("paycode").toString(), kDealer);
    EXPECT_EQ(r.value("reccode").toString(), QStringLiteral("P000002"));
    EXPECT_EQ(r.value("areacode").toString(), QStringLiteral("A000002"));
    EXPECT_EQ(r.value("areadesc").toString(), QStringLiteral("TOWN 000002"));
    EXPECT_DOUBLE_EQ(year.receipt(second.value().orNumber).value("promptz").toDouble(), 0);
}

TEST(PaymentPost, APaymentMadeMeanwhileElsewhereMakesTheProposalStale) {
    PayYear year;
    const QDate due(2026, 3, 10);
    auto p = proposePayment(year.db, kDealer, dueRow(due, 1500, 0, 20), due, false);
    ASSERT_TRUE(p);
    // Another workstation takes 1,000.00 against the same due date first.
    year.exec(QStringLiteral("INSERT INTO ofr (ORNo, paycode, duedate, amount) VALUES "
                             "('00000007', ?, '2026-03-10', 1000)"),
              {kDealer});
    // The proposal still sees 0 paid, but 1,000.00 has since been stored against that due date, so
    // the post is refused.
    auto posted = postPayment(year.db, *p, entry(QStringLiteral("1,480.00")), kNoon);
    ASSERT_TRUE(posted.isRefused());
    EXPECT_EQ(posted.message(), refreshFirstMessage());
    // The single row is the one inserted by hand.
    EXPECT_EQ(year.receipts(), 1);
}

TEST(PaymentPost, AFailedInsertShowsTheEnginesMessageAndWritesNothing) {
    PayYear year;
    year.exec(QStringLiteral("CREATE TRIGGER no_receipts BEFORE INSERT ON ofr BEGIN SELECT "
                             "RAISE(ABORT, 'receipts are closed'); END"));
    const QDate due(2026, 3, 10);
    auto p = proposePayment(year.db, kDealer, dueRow(due, 1500, 0, 20), due, false);
    ASSERT_TRUE(p);
    auto posted = postPayment(year.db, *p, entry(QStringLiteral("100")), kNoon);
    // A failed insert is reported apart from a refusal, carries the engine's message and leaves no
    // open transaction.
    ASSERT_TRUE(posted.isFailed());
    EXPECT_TRUE(posted.message().contains(QStringLiteral("receipts are closed")));
    EXPECT_EQ(year.receipts(), 0);
    EXPECT_FALSE(year.db.inTransaction());
}

TEST(PaymentPost, TwoCashiersPostingAtOnceNeverShareAnORNumber) {
    PayYear year;
    const QString other = QStringLiteral("000300");
    year.tra(other, QStringLiteral("000003"), QStringLiteral("2026-01-21"),
             QStringLiteral("10:00:00 AM"), QStringLiteral("1"));
    constexpr int kEach = 15;
    std::atomic<int> ready{0};
    QStringList numbers[2];
    QString errors[2];
    // Each thread opens its own connection and posts for its own member, so only the O.R.
    // numbering is shared.
    auto cashier = [&](int n, QString member) {
        auto db = Database::open(year.path);
        if (!db) {
            errors[n] = db.error();
            return;
        }
        ++ready;
        // Spins until both connections are open, so the two posting loops overlap.
        while (ready < 2) {
        }
        DueRow row = dueRow(QDate(2026, 3, 10), 100000, 0, 0);
        for (int i = 0; i < kEach; ++i) {
            auto p = proposePayment(*db, member, row, row.dueDate, false);
            auto posted = postPayment(*db, *p, entry(QStringLiteral("10")), kNoon);
            if (!posted) {
                errors[n] = posted.message();
                return;
            }
            numbers[n] << posted.value().orNumber;
            // Keeps the row in step with what has been stored; otherwise the next proposal would
            // be stale and refused.
            row.payment += 10;
        }
    };
    std::thread a(cashier, 0, kDealer);
    std::thread b(cashier, 1, other);
    a.join();
    b.join();
    ASSERT_TRUE(errors[0].isEmpty()) << errors[0].toStdString();
    ASSERT_TRUE(errors[1].isEmpty()) << errors[1].toStdString();
    const QStringList all = numbers[0] + numbers[1];
    // 30 receipts must carry 30 distinct numbers.
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 2 * kEach)
        << all.join(' ').toStdString();
    EXPECT_EQ(year.receipts(), 2 * kEach);
}

} // namespace
