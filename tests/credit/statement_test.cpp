/*
 * Exercises the statement builder that fills the scratch tables TRA1 to TRA5 from a year database.
 * It covers previewTra for a T.R.A., PutStatementTRA with PutORReceipt for a receipt reprint,
 * clearStatement for the blank form, and the command line's statement command. StatementYear seeds
 * one dealer with a credit line of 5,000.00 and two items in different discount groups, and adds
 * helpers for T.R.A.s and their lines. Results are read back from the returned preview (state,
 * warning, report number, printing flag), from the scratch tables and from the tra row. That row's
 * recdesc gains a º when previewed and a * while held.
 */
#include "credit/statement.h"

#include "cli_run.h"
#include "credit_year.h"

#include "reports/engine/text_dump.h"
#include "reports/report_engine.h"
#include "store/clock.h"
#include "store/formats.h"
#include "store/scratch_file.h"

#include <QCoreApplication>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CreditYear;

namespace {

const QString kMember = QStringLiteral("000007");
const QString kCosmetics = QStringLiteral("00000001"); // "02": group 1, 5 % from 2,000.00
const QString kSkinCare = QStringLiteral("00000002");  // "10": group 2, no tier
// A fixed time of 2010-03-31 17:00, so a due date of 2010-03-03 is already past and one of
// 2010-04-15 is not.
const QDateTime kNow(QDate(2010, 3, 31), QTime(17, 0));

// A dealer with a credit line of 5,000.00 at outlet 000001.
struct StatementYear : CreditYear {
    // pad must be declared after scratch, since it opens scratch's path. Both creation results are
    // dereferenced directly.
    std::unique_ptr<ScratchFile> scratch = std::move(*ScratchFile::create());
    Database pad = *Database::open(scratch->path());

    StatementYear() {
        area("000001", "NAGA CITY");
        // Member 000007 with status "1" and the 5,000.00 credit line.
        member(kMember, "SANTOS", "MARIA", "1", 5000, "LOPEZ", "PUROK 2, TABUCO");
        exec(QStringLiteral("INSERT INTO items (itemcode, itemname, itemdesc, typecode, itemtype) "
                            "VALUES (?, 'LIPSTICK', 'lipstick red', '02', 'COSMETICS'), "
                            "(?, 'TONER', 'toner', '10', 'SKIN CARE')"),
             {kCosmetics, kSkinCare});
        // Cosmetics earn 5 % once the group reaches 2,000.00. The skin-care tier starts at
        // 999,999.00, which no test reaches.
        exec(QStringLiteral("INSERT INTO discount (\"min\", \"Max\", orders, types, discount) "
                            "VALUES (2000, 99999999, 1, 'COSMETICS', 5), "
                            "(999999, 99999999, 2, 'SKIN CARE', 8)"));
    }
    // Every T.R.A. belongs to the one dealer at outlet 000001. Leaving nets empty means no net is
    // stored yet, and the address ends in the number a cash receipt number is built from.
    void tra(const QString &number, const QString &date, const QString &time, const QString &due,
             const QString &type = QStringLiteral("OTC"), std::optional<double> nets = {},
             const QString &recdesc = QStringLiteral("CLERK")) {
        exec(
            QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, "
                           "nameadd, recdesc, statcode, tratype, times, duedate, nets) "
                           "VALUES (?, ?, '000001', 'NAGA CITY', ?, 'SANTOS, MARIA L.', "
                           "'PUROK 2 - 00000042', ?, '1', ?, ?, ?, ?)"),
            {number, date, kMember, recdesc, type, time, due, nets ? QVariant(*nets) : QVariant()});
    }
    // Adds count separate one-piece lines of the same item, described item 00, item 01 and so on,
    // so their order and page split can be checked.
    void lines(const QString &number, const QString &item, int count, double each) {
        for (int i = 0; i < count; ++i)
            exec(QStringLiteral("INSERT INTO tradetails (ItemCode, ItemDesc, QTY, Price, "
                                "GrossAmount, Discount, NetAmount, TRANo) "
                                "VALUES (?, ?, 1, ?, ?, 0, ?, ?)"),
                 {item, QStringLiteral("item %1").arg(i, 2, 10, QLatin1Char('0')), each, each, each,
                  number});
    }
    // Reads the single TRA4 totals row. A missing row is recorded as a test failure and yields an
    // empty record.
    QSqlRecord tra4() {
        auto r = pad.firstRow(QStringLiteral("SELECT * FROM TRA4"));
        EXPECT_TRUE(r);
        return r ? *r : QSqlRecord();
    }
    QString recdesc(const QString &number) {
        return value(QStringLiteral("SELECT recdesc FROM tra WHERE TRANo = ?"), {number})
            .toString();
    }
};

// 4,000.00 owed on an earlier T.R.A. not yet due; the new one adds 1,500.00.
void overTheLimit(StatementYear &y, const QString &type = QStringLiteral("OTC")) {
    y.tra("000100", "2010-03-01", "09:00:00 AM", "2010-04-15", "OTC", 4000);
    // type lets the same setup serve as a cash sale.
    y.tra("000101", "2010-03-10", "10:00:00 AM", "2010-04-15", type);
    y.lines("000101", kSkinCare, 3, 500);
}

TEST(Statement, OverTheCreditLimitHoldsThePrintAndMarksTheTra) {
    StatementYear y;
    overTheLimit(y);
    auto p = previewTra(y.db, y.scratch->path(), "000101", false, "ANA CRUZ", kNow);
    ASSERT_TRUE(p) << p.message().toStdString();
    const QSqlRecord t = y.tra4();
    // Worked totals: pab is 4,000.00 owed before and ati 1,500.00 added, so cab = 4,000 + 1,500 =
    // 5,500.00 and aclao = 5,000 - 5,500 = -500.00, the negative room that holds the print.
    EXPECT_DOUBLE_EQ(t.value("ycl").toDouble(), 5000);
    EXPECT_DOUBLE_EQ(t.value("total").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(t.value("invoiceamt").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(t.value("pab").toDouble(), 4000);
    EXPECT_DOUBLE_EQ(t.value("ati").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(t.value("cab").toDouble(), 5500);
    EXPECT_DOUBLE_EQ(t.value("aclao").toDouble(), -500);
    // Both T.R.A.s fall due on 2010-04-15, so the first due-date slot carries the whole 5,500.00
    // and the second stays empty.
    EXPECT_EQ(t.value("sop1").toString(), "2010-04-15");
    EXPECT_DOUBLE_EQ(t.value("sop11").toDouble(), 5500);
    EXPECT_TRUE(t.value("sop2").isNull());
    EXPECT_EQ(p.value().state, kCreditCheckOverLimit);
    EXPECT_TRUE(p.value().printingDisabled);
    EXPECT_EQ(p.value().warning, kCreditLimitReached);
    EXPECT_EQ(p.value().report, 34);
    // Previewed and held, the º comes first and then the *.
    EXPECT_EQ(y.recdesc("000101"), QStringLiteral("CLERK\u00BA*"));
    EXPECT_DOUBLE_EQ(y.value("SELECT nets FROM tra WHERE TRANo = '000101'").toDouble(), 1500);

    // Paid down to within the limit: the next preview clears the "*" and keeps one "º".
    y.exec(QStringLiteral("INSERT INTO ofr (ORNo, Dates, times, paycode, amount, duedate) "
                          "VALUES ('00000001', '2010-03-12', '09:00:00 AM', ?, 1000, "
                          "'2010-04-15')"),
           {kMember});
    // Moving the T.R.A. after the 09:00 payment makes the payment count before it. That leaves
    // 5,000 - (5,500 - 1,000) = 500.00, so the hold lifts.
    y.exec(QStringLiteral("UPDATE tra SET Dates = '2010-03-12', times = '10:00:00 AM' "
                          "WHERE TRANo = '000101'"));
    auto again = previewTra(y.db, y.scratch->path(), "000101", false, "ANA CRUZ", kNow);
    ASSERT_TRUE(again);
    EXPECT_EQ(again.value().state, kCreditCheckNone);
    EXPECT_FALSE(again.value().printingDisabled);
    EXPECT_DOUBLE_EQ(y.tra4().value("aclao").toDouble(), 500);
    EXPECT_EQ(y.recdesc("000101"), QStringLiteral("CLERK\u00BA"));
}

// The credit check of a cash sale counts only while the supervisor option is on.
TEST(Statement, ACashSaleIsHeldOnlyUnderTheCashLimitOption) {
    StatementYear y;
    // Due 2010-03-03, already past at kNow, so this 800.00 gives the past-due state in both runs.
    y.tra("000100", "2010-02-01", "09:00:00 AM", "2010-03-03", "OTC", 800); // past due
    y.tra("000102", "2010-03-10", "10:00:00 AM", "2010-04-15", "CSH");
    y.lines("000102", kCosmetics, 2, 250);
    for (bool cashLimit : {false, true}) {
        SCOPED_TRACE(cashLimit ? "CashLimit on" : "CashLimit off");
        // Only the printing flag and the warning depend on cashLimit. The state and report 340 are
        // the same either way.
        auto p = previewTra(y.db, y.scratch->path(), "000102", cashLimit, "ANA CRUZ", kNow);
        ASSERT_TRUE(p) << p.message().toStdString();
        EXPECT_EQ(p.value().state, kCreditCheckPastDue);
        EXPECT_EQ(p.value().report, 340);
        EXPECT_EQ(p.value().printingDisabled, cashLimit);
        EXPECT_EQ(p.value().warning, cashLimit ? QString(kArDuesDetected) : QString());
        const QSqlRecord t = y.tra4();
        EXPECT_DOUBLE_EQ(t.value("pab").toDouble(), 800) << "a cash sale adds nothing";
        EXPECT_DOUBLE_EQ(t.value("ati").toDouble(), 0);
        // The cash sale adds nothing to the balance, so 5,000 - 800 = 4,200.00 is left.
        EXPECT_DOUBLE_EQ(t.value("aclao").toDouble(), 4200);
        auto receipt =
            y.pad.firstRow(QStringLiteral("SELECT ReceiptNo, AmtPaid, Cashier, form1 FROM TRA5"));
        ASSERT_TRUE(receipt);
        // The receipt number is the number after " - " in the T.R.A.'s address plus -CSH, and the
        // header T.R.A. number gets the same suffix.
        EXPECT_EQ(receipt->value(0).toString(), "00000042-CSH");
        EXPECT_DOUBLE_EQ(receipt->value(1).toDouble(), 500);
        EXPECT_EQ(y.pad.scalar(QStringLiteral("SELECT TRANo FROM TRA1"))->toString(), "000102-CSH");
    }
}

TEST(Statement, LinesFillPagesOfTheCallersLength) {
    StatementYear y;
    y.tra("000103", "2010-03-10", "10:00:00 AM", "2010-04-15");
    y.lines("000103", kCosmetics, 25, 10);
    // No cashier name is given. With 25 lines, the split below shows 20 lines a page.
    auto p = previewTra(y.db, y.scratch->path(), "000103", false, {}, kNow);
    ASSERT_TRUE(p);
    auto pages = y.pad.query(
        QStringLiteral("SELECT Pages, COUNT(*), MIN(Description), MAX(Description) FROM TRA2 "
                       "GROUP BY Pages ORDER BY Pages"));
    ASSERT_TRUE(pages);
    ASSERT_TRUE(pages->next());
    EXPECT_EQ(pages->value(0).toInt(), 1);
    EXPECT_EQ(pages->value(1).toInt(), 20);
    // The two-digit numbering makes MIN and MAX follow line order, so page 1 ends at ITEM 19 and
    // page 2 starts at ITEM 20. Descriptions come out upper-cased.
    EXPECT_EQ(pages->value(3).toString(), "ITEM 19") << "descriptions cleaned, in order";
    ASSERT_TRUE(pages->next());
    EXPECT_EQ(pages->value(0).toInt(), 2);
    EXPECT_EQ(pages->value(1).toInt(), 5);
    EXPECT_EQ(pages->value(2).toString(), "ITEM 20");
    EXPECT_FALSE(pages->next());
    EXPECT_EQ(y.pad.scalar(QStringLiteral("SELECT Types FROM TRA2 LIMIT 1"))->toString(),
              "COSMETICS");
}

// The balance before the invoice relies on the nets the first run stores: one run alone shows
// a balance without this invoice's own credit; every preview shows the same.
TEST(Statement, PreviewingTwiceGivesTheSameTotals) {
    StatementYear y;
    overTheLimit(y);
    int state = 0;
    StatementRequest once{
        kMember, "000101", QDate(2010, 3, 10), {}, StatementOptions::traPreview("OTC")};
    ASSERT_TRUE(PutStatementTRA(y.db, y.scratch->path(), once, kNow, state));
    EXPECT_DOUBLE_EQ(y.tra4().value("pab").toDouble(), 2500) << "the unstored net counts 0";

    auto columns = [&] {
        QVariantList values;
        const QSqlRecord r = y.tra4();
        for (int i = 0; i < r.count(); ++i)
            values << r.value(i);
        return values;
    };
    // Once the first preview has stored the net, a second preview must reproduce every TRA4
    // column, with pab at 4,000.00.
    ASSERT_TRUE(previewTra(y.db, y.scratch->path(), "000101", false, {}, kNow));
    const QVariantList first = columns();
    ASSERT_TRUE(previewTra(y.db, y.scratch->path(), "000101", false, {}, kNow));
    EXPECT_EQ(columns(), first);
    EXPECT_DOUBLE_EQ(first.at(5).toDouble(), 4000); // pab
}

TEST(Statement, DiscountGroupsShowTheMonthTheYearAndTheInvoice) {
    StatementYear y;
    // Cosmetics sales are 1,000.00 in February, 1,000.00 on 2 March and 1,120.00 on this invoice.
    // So the month to date is 1,000 + 1,120 = 2,120.00 and the year to date is 3,120.00.
    y.tra("000104", "2010-02-10", "10:00:00 AM", "2010-03-12", "OTC", 1000);
    y.lines("000104", kCosmetics, 1, 1000);
    y.tra("000105", "2010-03-02", "10:00:00 AM", "2010-04-01", "OTC", 1000);
    y.lines("000105", kCosmetics, 1, 1000);
    y.tra("000106", "2010-03-10", "10:00:00 AM", "2010-04-15");
    y.lines("000106", kCosmetics, 1, 1120);
    y.lines("000106", kSkinCare, 1, 300);
    auto p = previewTra(y.db, y.scratch->path(), "000106", false, {}, kNow);
    ASSERT_TRUE(p);
    auto rows = y.pad.query(QStringLiteral(
        "SELECT orders, types, ctddps, ytddps, discount, invoice FROM TRA3 ORDER BY orders"));
    ASSERT_TRUE(rows);
    ASSERT_TRUE(rows->next());
    EXPECT_EQ(rows->value(1).toString(), "COSMETICS");
    EXPECT_DOUBLE_EQ(rows->value(2).toDouble(), 2120);
    EXPECT_DOUBLE_EQ(rows->value(3).toDouble(), 3120);
    // Both sums pass 2,000.00, so the 5 % cosmetics tier applies.
    EXPECT_DOUBLE_EQ(rows->value(4).toDouble(), 5);
    EXPECT_DOUBLE_EQ(rows->value(5).toDouble(), 1120);
    ASSERT_TRUE(rows->next());
    EXPECT_TRUE(rows->value(4).isNull()) << "no tier: no rate";
    EXPECT_DOUBLE_EQ(rows->value(5).toDouble(), 300);
    const Statement &s = p.value().statement;
    EXPECT_DOUBLE_EQ(s.totals.discount, 50); // 1,120.00 / 1.12 x 5 %
    // The net is 1,120 + 300 - 50 = 1,370.00, and the discount is also stored in the tra row's
    // prompt column.
    EXPECT_DOUBLE_EQ(s.nets, 1370);
    EXPECT_DOUBLE_EQ(y.value("SELECT prompt FROM tra WHERE TRANo = '000106'").toDouble(), 50);
    auto header = y.pad.firstRow(QStringLiteral("SELECT * FROM TRA1"));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->value("FDName").toString(), "SANTOS, MARIA L.");
    EXPECT_EQ(header->value("Address").toString(), "PUROK 2, TABUCO");
    EXPECT_EQ(header->value("Location").toString(), "NAGA CITY");
    EXPECT_EQ(header->value("TRANo").toString(), "000106");
}

// One receipt timing: the payment date and the one TRA5 column that should hold the amount.
struct ReceiptCase {
    const char *name;
    const char *orDate;
    const char *column;
};

class ReceiptBlockTest : public testing::TestWithParam<ReceiptCase> {};

TEST_P(ReceiptBlockTest, PutsThePaymentUnderItsTiming) {
    const ReceiptCase &c = GetParam();
    StatementYear y;
    y.tra("000100", "2010-03-01", "09:00:00 AM", "2010-04-15", "OTC", 4000);
    // An adjustment receipt of 3,980.00 plus a 5.00 surcharge against a 2010-04-15 due date. The
    // block shows 3,980 + 5 = 3,985.00 as paid, and promptz appears as copamt3.
    y.exec(QStringLiteral("INSERT INTO ofr (ORNo, Dates, times, paycode, paydesc, amount, "
                          "surcharge, remarks, areadesc, charpay, duedate, promptz) VALUES "
                          "('00000009', ?, '09:00:00 AM', ?, 'SANTOS, MARIA L.', 3980, 5, "
                          "'* Adjustment O.R. *', 'NAGA CITY', 'CASH', '2010-04-15', 20)"),
           {c.orDate, kMember});
    int state = 0;
    // A receipt reprint, with no T.R.A. number and the receipt's own date and number.
    StatementRequest r{
        kMember, {}, parseDate(c.orDate), "00000009", StatementOptions::receiptReprint()};
    ASSERT_TRUE(PutStatementTRA(y.db, y.scratch->path(), r, kNow, state));
    ASSERT_TRUE(PutORReceipt(y.db, y.scratch->path(), kMember, "00000009", parseDate(c.orDate),
                             QDate(2010, 4, 15), "ANA CRUZ"));
    auto block = y.pad.firstRow(QStringLiteral("SELECT * FROM TRA5"));
    ASSERT_TRUE(block);
    for (const char *column : {"aopamt1", "aopamt2", "aopamt3"}) {
        // Exactly one of the three timing columns carries the amount, and the others stay null.
        if (QLatin1String(column) == QLatin1String(c.column))
            EXPECT_DOUBLE_EQ(block->value(column).toDouble(), 3985) << column;
        else
            EXPECT_TRUE(block->value(column).isNull()) << column;
    }
    EXPECT_DOUBLE_EQ(block->value("AmtPaid").toDouble(), 3985);
    EXPECT_DOUBLE_EQ(block->value("copamt3").toDouble(), 20);
    EXPECT_EQ(block->value("Cashier").toString(), "ANA CRUZ");
    EXPECT_EQ(block->value("form1").toString(), "CASH");
    EXPECT_EQ(block->value("cop2").toString(), "Less Payment:");

    auto header = y.pad.firstRow(QStringLiteral("SELECT FDName, TRANo, Location FROM TRA1"));
    ASSERT_TRUE(header);
    // For a receipt, the header joins the name and the receipt's remarks with "-", shows NONE as
    // the T.R.A. number and has one blank TRA2 line.
    EXPECT_EQ(header->value(0).toString(), "SANTOS, MARIA L.-* Adjustment O.R. *");
    EXPECT_EQ(header->value(1).toString(), "NONE");
    EXPECT_EQ(y.pad.scalar(QStringLiteral("SELECT COUNT(*) FROM TRA2 WHERE FSCode = ''"))->toInt(),
              1);
    EXPECT_EQ(y.recdesc("000100"), "CLERK") << "an O.R. statement marks no T.R.A.";
}

// Three days before the due date counts as advance, the due date itself as on time, and the day
// after as past due.
const ReceiptCase kReceiptCases[] = {
    {"ThreeDaysEarlyIsAnAdvancePayment", "2010-04-12", "aopamt3"},
    {"OnTheDueDateIsOnTime", "2010-04-15", "aopamt2"},
    {"AfterTheDueDateIsPastDue", "2010-04-16", "aopamt1"},
};
INSTANTIATE_TEST_SUITE_P(Statement, ReceiptBlockTest, testing::ValuesIn(kReceiptCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(Statement, MarksStayOneOfEachWithTheHeldMarkLast) {
    struct Case {
        QString before;
        QString previewed;
        QString held;
        QString cleared;
    };
    // Each case gives the recdesc before, after withPreviewMark, after withHeldMark true and after
    // withHeldMark false. A mark already present is not doubled, a * found before the º is moved
    // after it, and clearing the hold keeps the º.
    const QString o = QStringLiteral("\u00BA");
    for (const Case &c :
         {Case{"CLERK", "CLERK" + o, "CLERK*", "CLERK"},
          Case{"CLERK" + o + "*", "CLERK" + o + "*", "CLERK" + o + "*", "CLERK" + o},
          Case{"CLERK*" + o, "CLERK" + o + "*", "CLERK" + o + "*", "CLERK" + o},
          Case{"", o, "*", ""}}) {
        SCOPED_TRACE(c.before.toStdString());
        EXPECT_EQ(withPreviewMark(c.before), c.previewed);
        EXPECT_EQ(withHeldMark(c.before, true), c.held);
        EXPECT_EQ(withHeldMark(c.before, false), c.cleared);
    }
}

TEST(Statement, AMissingTraIsRefusedAndChangesNothing) {
    StatementYear y;
    // A leftover TRA1 row shows that the refusal happens before the scratch tables are touched.
    y.pad.exec(QStringLiteral("INSERT INTO TRA1 (FID, TRANo) VALUES (1, '000001')"));
    auto p = previewTra(y.db, y.scratch->path(), "000999", false, {}, kNow);
    EXPECT_TRUE(p.isRefused());
    EXPECT_EQ(p.message(), "T.R.A. No. 000999 not found.");
    EXPECT_EQ(y.pad.scalar(QStringLiteral("SELECT TRANo FROM TRA1"))->toString(), "000001");
}

TEST(StatementCli, PreviewsAndPrintsTheStatement) {
    StatementYear y;
    overTheLimit(y);
    // The short number 101 is padded to 000101, and --as-printed adds the printed block checked
    // below.
    const auto run = test::runCli({"--db", y.path, "statement", "101", "--as-printed"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(o.value("tra").toObject().value("TRANo").toString(), "000101");
    EXPECT_EQ(o.value("tra").toObject().value("Dates").toString(), "2010-03-10");
    EXPECT_EQ(o.value("lines").toInt(), 3);
    EXPECT_EQ(o.value("groups").toArray().size(), 2);
    EXPECT_EQ(o.value("groups").toArray().at(1).toObject().value("invoice").toDouble(), 1500);
    const QJsonObject t = o.value("totals").toObject();
    EXPECT_EQ(t.value("pab").toDouble(), 4000);
    EXPECT_EQ(t.value("cab").toDouble(), 5500);
    EXPECT_EQ(t.value("aclao").toDouble(), -500);
    EXPECT_EQ(o.value("dues").toArray().at(0).toObject().value("balance").toDouble(), 5500);
    // The over-limit case reports state 2, with the same º* mark the preview writes.
    EXPECT_EQ(o.value("state").toInt(), 2);
    EXPECT_EQ(o.value("nets").toDouble(), 1500);
    EXPECT_EQ(o.value("mark").toString(), QStringLiteral("\u00BA*"));
    const QJsonObject printed = o.value("printed").toObject();
    EXPECT_EQ(printed.value("warning").toString(), kCreditLimitReached);
    EXPECT_EQ(printed.value("printing_disabled").toBool(), true);
    EXPECT_EQ(printed.value("lines").toArray().size(), 3);

    const auto missing = test::runCli({"--db", y.path, "statement", "999"});
    // A missing T.R.A. exits with 1 and only the refusal message on standard error.
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.trimmed(), "T.R.A. No. 000999 not found.");
}

} // namespace

namespace {

// Past due and over the limit at once: the higher state stands, with its own warning.
TEST(Statement, OverTheLimitOutranksPastDue) {
    StatementYear y;
    y.tra("000099", "2010-02-01", "09:00:00 AM", "2010-03-03", "OTC", 800); // past due
    overTheLimit(y);
    auto p = previewTra(y.db, y.scratch->path(), "000101", false, {}, kNow);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.value().state, kCreditCheckOverLimit);
    EXPECT_EQ(p.value().warning, kCreditLimitReached);
    // Both earlier debts count: 800 + 4,000 = 4,800.00.
    EXPECT_DOUBLE_EQ(y.tra4().value("pab").toDouble(), 4800);
}

// The blank form: every statement table emptied; the form still prints its captions, once.
TEST(Statement, TheBlankFormPrintsCaptionsOnly) {
    StatementYear y;
    overTheLimit(y);
    ASSERT_TRUE(previewTra(y.db, y.scratch->path(), "000101", false, {}, kNow));
    // Filling all five tables first, with a preview and a receipt, shows that clearStatement
    // empties each one.
    ASSERT_TRUE(PutORReceipt(y.db, y.scratch->path(), kMember, "00000001", QDate(2010, 3, 1),
                             QDate(2010, 3, 1), {}));
    ASSERT_TRUE(clearStatement(y.scratch->path()));
    for (const char *table : {"TRA1", "TRA2", "TRA3", "TRA4", "TRA5"})
        EXPECT_EQ(y.pad.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table)->toInt(), 0)
            << table;

    Clock clock;
    ReportEngine engine(QCoreApplication::applicationDirPath(), clock);
    engine.setWorkingDatabase(y.path);
    engine.setScratchDatabase(y.scratch->path());
    engine.setPreprintedTra(false);
    // Report 34 rendered from the empty tables still gives one page with its fixed captions and
    // none of the earlier member or totals.
    auto doc = engine.render(engine.prepare(34, {}, {}));
    ASSERT_TRUE(doc) << doc.error().toStdString();
    ASSERT_EQ(doc->pages.size(), 1);
    const QString text = textDump(*doc);
    EXPECT_TRUE(text.contains("TRUST RECEIPT AGREEMENT"));
    EXPECT_TRUE(text.contains("Schedule of Unpaid Due Dates"));
    EXPECT_FALSE(text.contains("SANTOS"));
    EXPECT_FALSE(text.contains("5,500.00"));
}

} // namespace
