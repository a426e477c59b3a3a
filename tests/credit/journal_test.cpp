/*
 * Tests the member journal that buildJournal makes from a member's T.R.A.s and receipts as of a
 * date and, optionally, a time: its due-date rows with credits, payments, prompt discount and paid
 * flag, the unpaid total, the past-due flag and the printed dues. Each JournalCase in the table is
 * seeded through fill into a fresh CreditYear and checked against dueList(). Separate tests cover
 * the payjournal rows, the tables storeJournal writes to a scratch file, PutDuePayments and the
 * journal command.
 */
#include "credit/journal.h"

#include "cli_run.h"
#include "credit_year.h"

#include "store/formats.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace lumo;
using lumo::test::CreditYear;

namespace {

// Every seeded T.R.A. and receipt belongs to this one member.
const char *const kMember = "000001";
const char *const kCosmetics = "00000001"; // type "02": group 1

// A T.R.A. as a statement left it: its stored net and discount, and one group 1 line.
struct Tra {
    const char *number;
    const char *date;
    const char *time;
    const char *due;
    double nets;
    double prompt = 0;
    double line = 0; // group 1 line amount the month discount reads
    const char *type = "OTC";
    const char *outlet = "000001";
    const char *recdesc = "CLERK";
};

struct Receipt {
    const char *date;
    const char *time;
    const char *due;
    double amount;
    // promptz is the prompt discount the receipt takes; it counts with amount toward the due date
    // in due, as 1,480.00 + 20.00 settling 1,500.00 shows.
    double promptz = 0;
};

struct Row {
    int month;
    const char *due;
    double credits;
    double payment;
    double prompt;
    bool paid;
};

struct Due {
    const char *due;
    double balance;
    double prompt;
};

// asOfTime nullptr means the whole day. Leaving dues as nullopt skips the check of printed dues,
// while an empty vector demands that none be printed.
struct JournalCase {
    const char *name;
    std::vector<Tra> tras;
    std::vector<Receipt> receipts;
    const char *asOf;
    const char *asOfTime; // nullptr: the whole day
    JournalOptions options;
    std::vector<Row> rows; // in the payments window's order
    double unpaid;
    std::optional<std::vector<Due>> dues = std::nullopt;
    bool pastDue = false;
};

// gtest prints a parameter through PrintTo in failure messages; printing only the name keeps the
// vectors out of the output.
void PrintTo(const JournalCase &c, std::ostream *os) {
    *os << c.name;
}

// Group 1 earns 4 % from 1,600.00 up.
void fill(CreditYear &year, const JournalCase &c) {
    year.item(QLatin1String(kCosmetics), QStringLiteral("02"));
    year.tier(1600, 99999999, 1, 4);
    for (const Tra &t : c.tras) {
        year.exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, NameCode, recdesc, "
                                 "statcode, tratype, times, duedate, nets, prompt) "
                                 "VALUES (?, ?, ?, ?, ?, '1', ?, ?, ?, ?, ?)"),
                  {t.number, t.date, t.outlet, kMember, t.recdesc, t.type, t.time, t.due, t.nets,
                   t.prompt});
        // Without a detail line a T.R.A. adds nothing to the month discount base.
        if (t.line != 0)
            year.line(QLatin1String(t.number), QLatin1String(kCosmetics), t.line);
    }
    // Receipts are numbered from 1 in the order each case lists them.
    int n = 0;
    for (const Receipt &r : c.receipts)
        year.exec(
            QStringLiteral("INSERT INTO ofr (ORNo, Dates, times, paycode, amount, surcharge, "
                           "charpay, duedate, promptz) VALUES (?, ?, ?, ?, ?, 0, 'CASH', ?, ?)"),
            {padNumber(++n, 8), r.date, r.time, kMember, r.amount, r.due, r.promptz});
}

class JournalTest : public testing::TestWithParam<JournalCase> {};

TEST_P(JournalTest, GivesTheDuesOfTheMoment) {
    const JournalCase &c = GetParam();
    CreditYear year;
    fill(year, c);
    // A null QTime stands for the whole day of asOf.
    const QTime time = c.asOfTime ? parseTime(QLatin1String(c.asOfTime)) : QTime();
    auto journal = buildJournal(year.db, QLatin1String(kMember), parseDate(QLatin1String(c.asOf)),
                                time, c.options, false);
    ASSERT_TRUE(journal) << journal.error().toStdString();

    const auto list = journal->dueList();
    // Sizes are asserted first so the loop's c.rows[i] stays in range.
    ASSERT_EQ(list.size(), c.rows.size());
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        EXPECT_EQ(list[i].month, c.rows[i].month);
        EXPECT_EQ(storedDate(list[i].dueDate), QLatin1String(c.rows[i].due));
        EXPECT_DOUBLE_EQ(list[i].credits, c.rows[i].credits);
        EXPECT_DOUBLE_EQ(list[i].payment, c.rows[i].payment);
        EXPECT_DOUBLE_EQ(list[i].promptDisc, c.rows[i].prompt);
        EXPECT_EQ(list[i].paid, c.rows[i].paid);
    }
    EXPECT_DOUBLE_EQ(journal->unpaid, c.unpaid);
    EXPECT_EQ(journal->pastDue, c.pastDue);
    if (c.dues) {
        ASSERT_EQ(journal->dues.size(), c.dues->size());
        for (size_t i = 0; i < c.dues->size(); ++i) {
            SCOPED_TRACE(testing::Message() << "due " << i);
            EXPECT_EQ(storedDate(journal->dues[i].dueDate), QLatin1String((*c.dues)[i].due));
            EXPECT_DOUBLE_EQ(journal->dues[i].balance, (*c.dues)[i].balance);
            EXPECT_DOUBLE_EQ(journal->dues[i].prompt, (*c.dues)[i].prompt);
        }
    }
}

// Each builder sets one flag on default options so a case can name its mode inline.
JournalOptions allPayments() {
    JournalOptions o;
    o.countAllPayments = true;
    return o;
}
JournalOptions cashTra() {
    JournalOptions o;
    o.cashTra = true;
    return o;
}
JournalOptions receiptStatement() {
    JournalOptions o;
    o.receiptStatement = true;
    return o;
}

// A and B fall due together: 1,000.00 + 500.00. Their lines (1,120.00 + 560.00) earn 4 % of
// 1,680.00 / 1.12 = 60.00 for March; 30.00 + 10.00 were given, so 20.00 remains.
const Tra kA{"000101", "2010-03-02", "09:00:00 AM", "2010-04-01", 1000, 30, 1120};
const Tra kB{"000102", "2010-03-05", "10:00:00 AM", "2010-04-01", 500, 10, 560};
// The same T.R.A.s with no prompt discount given, which leaves March with none to give.
const Tra kANoDiscount{"000101", "2010-03-02", "09:00:00 AM", "2010-04-01", 1000, 0, 1120};
const Tra kBNoDiscount{"000102", "2010-03-05", "10:00:00 AM", "2010-04-01", 500, 0, 560};

// The cases show a marked T.R.A. counted in a default statement but left out when counting all
// payments, for a cash T.R.A. statement and for a receipt statement.
Tra marked(Tra t) {
    t.recdesc = "CLERK*";
    return t;
}

// Worked cases: paying 1,480.00 plus the 20.00 remaining discount settles 1,500.00, while with no
// discount given that month 1,480.00 leaves 20.00 unpaid. At 10:30 AM only the 10:29 T.R.A. and
// receipt count, so 1,000.00 − 100.00 + 200.00 = 1,100.00; 10:00 AM precedes 01:00 PM though its
// text sorts later. With 800.00 twice, the 20.00 goes to the earlier due date. As of 2010-02-25
// the 2010-02-19 due still owes 200.00, so pastDue holds and unpaid is 200.00 + 400.00. Eight
// unpaid dues print only seven.
const JournalCase kCases[] = {
    {"TwoTrasOfOneWindowAreOneRow",
     {kA, kB},
     {},
     "2010-03-20",
     nullptr,
     {},
     {{3, "2010-04-01", 1500, 0, 20, false}},
     1500,
     std::vector<Due>{{"2010-04-01", 1500, 20}}},
    {"PaymentWithTheRemainingPromptDiscountSettles",
     {kA, kB},
     {{"2010-03-30", "02:00:00 PM", "2010-04-01", 1480, 20}},
     "2010-03-31",
     nullptr,
     {},
     {{3, "2010-04-01", 1500, 1500, 0, true}},
     0,
     std::vector<Due>{}},
    {"NoPromptDiscountWhenNoneWasGivenThatMonth",
     {kANoDiscount, kBNoDiscount},
     {{"2010-03-30", "02:00:00 PM", "2010-04-01", 1480}},
     "2010-03-31",
     nullptr,
     {},
     {{3, "2010-04-01", 1500, 1480, 0, false}},
     20,
     std::vector<Due>{{"2010-04-01", 20, 0}}},
    {"ABalanceOfFortyCentavosPrintsAsNothingButStaysUnpaid",
     {kANoDiscount, kBNoDiscount},
     {{"2010-03-30", "02:00:00 PM", "2010-04-01", 1499.60}},
     "2010-03-31",
     nullptr,
     {},
     {{3, "2010-04-01", 1500, 1499.60, 0, false}},
     0.40,
     std::vector<Due>{{"2010-04-01", 0, 0}}},
    {"CashIouAndOpeningStockOutletNeverEnter",
     {kANoDiscount,
      {"000103", "2010-03-06", "08:00:00 AM", "2010-04-01", 300, 0, 0, "CSH"},
      {"000104", "2010-03-06", "08:00:00 AM", "2010-04-01", 200, 0, 0, "IOU"},
      {"000105", "2010-03-06", "08:00:00 AM", "2010-04-01", 100, 0, 0, "OTC", "000099"}},
     {},
     "2010-03-20",
     nullptr,
     {},
     {{3, "2010-04-01", 1000, 0, 0, false}},
     1000},
    {"OneMinuteTimeRule",
     {kANoDiscount,
      {"000106", "2010-03-20", "10:29:00 AM", "2010-04-15", 200},
      {"000107", "2010-03-20", "10:31:00 AM", "2010-04-15", 400}},
     {{"2010-03-20", "10:29:00 AM", "2010-04-01", 100},
      {"2010-03-20", "10:31:00 AM", "2010-04-01", 50}},
     "2010-03-20",
     "10:30:00 AM",
     {},
     {{3, "2010-04-01", 1000, 100, 0, false}, {3, "2010-04-15", 200, 0, 0, false}},
     1100},
    {"TimesCompareAsTimesNotAsText",
     {{"000106", "2010-03-20", "09:00:00 PM", "2010-04-15", 200},
      {"000107", "2010-03-20", "10:00:00 AM", "2010-04-15", 400}},
     {},
     "2010-03-20",
     "01:00:00 PM",
     {},
     {{3, "2010-04-15", 400, 0, 0, false}},
     400},
    {"CountingAllPaymentsTakesLaterReceiptsAndLeavesOutMarkedTras",
     {kANoDiscount, marked({"000108", "2010-03-10", "08:00:00 AM", "2010-04-10", 700})},
     {{"2010-04-05", "08:00:00 AM", "2010-04-01", 600}},
     "2010-03-20",
     nullptr,
     allPayments(),
     {{3, "2010-04-01", 1000, 600, 0, false}},
     400},
    {"AMarkedTraCountsInATraStatement",
     {kANoDiscount, marked({"000108", "2010-03-10", "08:00:00 AM", "2010-04-10", 700})},
     {{"2010-04-05", "08:00:00 AM", "2010-04-01", 600}},
     "2010-03-20",
     nullptr,
     {},
     {{3, "2010-04-01", 1000, 0, 0, false}, {3, "2010-04-10", 700, 0, 0, false}},
     1700},
    {"ACashTraStatementLeavesOutMarkedTras",
     {kANoDiscount, marked({"000108", "2010-03-10", "08:00:00 AM", "2010-04-10", 700})},
     {},
     "2010-03-20",
     nullptr,
     cashTra(),
     {{3, "2010-04-01", 1000, 0, 0, false}},
     1000},
    {"AReceiptStatementLeavesOutMarkedTras",
     {kANoDiscount, marked({"000108", "2010-03-10", "08:00:00 AM", "2010-04-10", 700})},
     {},
     "2010-03-20",
     nullptr,
     receiptStatement(),
     {{3, "2010-04-01", 1000, 0, 0, false}},
     1000},
    {"EqualLargestRowsGiveTheDiscountToTheEarliestDueDate",
     {{"000101", "2010-03-02", "09:00:00 AM", "2010-04-20", 800, 30, 1120},
      {"000102", "2010-03-05", "10:00:00 AM", "2010-04-01", 800, 10, 560}},
     {},
     "2010-03-20",
     nullptr,
     {},
     {{3, "2010-04-01", 800, 0, 20, false}, {3, "2010-04-20", 800, 0, 0, false}},
     1600},
    {"ADueDateOfTwoMonthsKeepsTheEarlierMonth",
     {{"000101", "2010-02-26", "09:00:00 AM", "2010-03-28", 300},
      {"000102", "2010-03-01", "09:00:00 AM", "2010-03-28", 200}},
     {},
     "2010-03-05",
     nullptr,
     {},
     {{2, "2010-03-28", 500, 0, 0, false}},
     500},
    {"PaidRowsListLastAndAnEarlierUnpaidDueDateIsPastDue",
     {{"000101", "2010-01-05", "09:00:00 AM", "2010-02-04", 100},
      {"000102", "2010-01-20", "09:00:00 AM", "2010-02-19", 250},
      {"000103", "2010-02-10", "09:00:00 AM", "2010-03-12", 400}},
     {{"2010-02-03", "09:00:00 AM", "2010-02-04", 100},
      {"2010-02-18", "09:00:00 AM", "2010-02-19", 50}},
     "2010-02-25",
     nullptr,
     {},
     {{1, "2010-02-19", 250, 50, 0, false},
      {2, "2010-03-12", 400, 0, 0, false},
      {1, "2010-02-04", 100, 100, 0, true}},
     600,
     std::vector<Due>{{"2010-02-19", 200, 0}, {"2010-03-12", 400, 0}},
     true},
    {"OnlyTheFirstSevenUnpaidDueDatesArePrinted",
     {{"000101", "2010-03-01", "09:00:00 AM", "2010-04-01", 10},
      {"000102", "2010-03-01", "09:01:00 AM", "2010-04-02", 10},
      {"000103", "2010-03-01", "09:02:00 AM", "2010-04-03", 10},
      {"000104", "2010-03-01", "09:03:00 AM", "2010-04-04", 10},
      {"000105", "2010-03-01", "09:04:00 AM", "2010-04-05", 10},
      {"000106", "2010-03-01", "09:05:00 AM", "2010-04-06", 10},
      {"000107", "2010-03-01", "09:06:00 AM", "2010-04-07", 10},
      {"000108", "2010-03-01", "09:07:00 AM", "2010-04-08", 10}},
     {},
     "2010-03-02",
     nullptr,
     {},
     {{3, "2010-04-01", 10, 0, 0, false},
      {3, "2010-04-02", 10, 0, 0, false},
      {3, "2010-04-03", 10, 0, 0, false},
      {3, "2010-04-04", 10, 0, 0, false},
      {3, "2010-04-05", 10, 0, 0, false},
      {3, "2010-04-06", 10, 0, 0, false},
      {3, "2010-04-07", 10, 0, 0, false},
      {3, "2010-04-08", 10, 0, 0, false}},
     80,
     std::vector<Due>{{"2010-04-01", 10, 0},
                      {"2010-04-02", 10, 0},
                      {"2010-04-03", 10, 0},
                      {"2010-04-04", 10, 0},
                      {"2010-04-05", 10, 0},
                      {"2010-04-06", 10, 0},
                      {"2010-04-07", 10, 0}}},
};

// gtest takes each test name from the case's name, so names must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Journal, JournalTest, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The payjournal keeps a remaining discount the journal drops as too small, and is never
// settled; the scratch file then holds both as built.
TEST(Journal, PayJournalKeepsSmallDiscountsAndTheScratchFileHoldsTheTables) {
    CreditYear year;
    // B's 29.70 leaves 60.00 − 30.00 − 29.70 = 0.30 of March's discount; the journal drops it
    // while the payjournal row keeps it. The 1,000.00 receipt leaves 500.00 of 1,500.00 unpaid.
    JournalCase c{"",
                  {kA, {"000102", "2010-03-05", "10:00:00 AM", "2010-04-01", 500, 29.70, 560}},
                  {{"2010-03-30", "02:00:00 PM", "2010-04-01", 1000}},
                  "2010-03-31",
                  nullptr,
                  {},
                  {},
                  0};
    fill(year, c);
    auto journal =
        buildJournal(year.db, QLatin1String(kMember), QDate(2010, 3, 31), QTime(), {}, false);
    ASSERT_TRUE(journal) << journal.error().toStdString();
    ASSERT_EQ(journal->rows.size(), 1u);
    EXPECT_FALSE(journal->rows[0].paid);
    EXPECT_DOUBLE_EQ(journal->rows[0].promptDisc, 0) << "60.00 - 59.70 is under 0.50";
    ASSERT_EQ(journal->payRows.size(), 1u);
    EXPECT_DOUBLE_EQ(journal->payRows[0].promptDisc, 0.30);
    EXPECT_DOUBLE_EQ(journal->unpaid, 500);

    // Paid in full: settled in the journal, never in the payjournal.
    year.exec(QStringLiteral("UPDATE ofr SET amount = 1500"));
    journal = buildJournal(year.db, QLatin1String(kMember), QDate(2010, 3, 31), QTime(), {}, false);
    ASSERT_TRUE(journal);
    EXPECT_TRUE(journal->rows[0].paid);
    EXPECT_FALSE(journal->payRows[0].paid);

    // The fresh scratch file already has the journal table; the stray row inserted below has to be
    // gone after storeJournal, leaving one row.
    const QString scratchPath = year.files.make(FileKind::Scratch);
    auto scratch = Database::open(scratchPath);
    ASSERT_TRUE(scratch);
    ASSERT_TRUE(scratch->exec(QStringLiteral("INSERT INTO journal (months, duedate, credits) "
                                             "VALUES (1, '2010-01-01', 99)")));
    // storeJournal fills journal, payjournal, PROMPT, journal2 and payment, as the queries below
    // read them.
    ASSERT_TRUE(storeJournal(*scratch, *journal));
    auto row = scratch->firstRow(
        QStringLiteral("SELECT months, duedate, credits, payment, promptdisc, paid FROM journal"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(1).toString(), "2010-04-01");
    EXPECT_DOUBLE_EQ(row->value(3).toDouble(), 1500);
    EXPECT_EQ(row->value(5).toInt(), 1);
    EXPECT_EQ(scratch->scalar(QStringLiteral("SELECT COUNT(*) FROM journal"))->toInt(), 1);
    EXPECT_DOUBLE_EQ(
        scratch->scalar(QStringLiteral("SELECT promptdisc FROM payjournal"))->toDouble(), 0.30);
    // 30.00 + 29.70, the prompt discounts stored on the two T.R.A.s.
    EXPECT_DOUBLE_EQ(scratch->scalar(QStringLiteral("SELECT SUM(prompts) FROM PROMPT"))->toDouble(),
                     59.70);
    EXPECT_EQ(scratch->scalar(QStringLiteral("SELECT COUNT(*) FROM journal2"))->toInt(), 2);
    EXPECT_DOUBLE_EQ(scratch->scalar(QStringLiteral("SELECT payment FROM payment"))->toDouble(),
                     1500);
}

TEST(Journal, PutDuePaymentsSumsEachReceiptMomentOfTheDueDate) {
    CreditYear year;
    // Four receipts go toward 2010-04-01 and one of 999.00 toward 2010-05-01, which appears in
    // neither result.
    JournalCase c{"",
                  {kA},
                  {{"2010-03-10", "09:00:00 AM", "2010-04-01", 100},
                   {"2010-03-10", "09:00:00 AM", "2010-04-01", 50},
                   {"2010-03-12", "09:00:00 AM", "2010-04-01", 70},
                   {"2010-03-12", "09:00:00 AM", "2010-05-01", 999},
                   {"2010-03-15", "09:00:00 AM", "2010-04-01", 30}},
                  "",
                  nullptr,
                  {},
                  {},
                  0};
    fill(year, c);
    // Up to 2010-03-12 at 8:00 AM only the two 2010-03-10 receipts count, summed as one moment,
    // 100 + 50 = 150; the 09:00 AM receipt of the 12th is later. With true, every moment of the
    // due date is listed: 150, 70 and 30.
    auto upTo12 = PutDuePayments(year.db, QLatin1String(kMember), QDate(2010, 4, 1),
                                 QDate(2010, 3, 12), QTime(8, 0), false);
    ASSERT_TRUE(upTo12);
    EXPECT_EQ(*upTo12, (std::vector<double>{150}));
    auto all = PutDuePayments(year.db, QLatin1String(kMember), QDate(2010, 4, 1),
                              QDate(2010, 3, 12), QTime(8, 0), true);
    ASSERT_TRUE(all);
    EXPECT_EQ(*all, (std::vector<double>{150, 70, 30}));
}

// Output that is not a JSON object parses as an empty one, which fails the comparisons below.
QJsonObject json(const test::CliRun &run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

TEST(JournalCli, PrintsTheEvaluatedRowsAndTheUnpaidBalance) {
    CreditYear year;
    JournalCase c{"", {kA, kB}, {{"2010-03-30", "02:00:00 PM", "2010-04-01", 1480, 20}},
                  "", nullptr,  {},
                  {}, 0};
    fill(year, c);
    const auto before = test::runCli(
        {"--db", year.path, "journal", "1", "--as-of", "03/30/2010", "--time", "01:59:00 PM"});
    ASSERT_EQ(before.exitCode, 0) << before.err.toStdString();
    const QJsonObject b = json(before);
    EXPECT_EQ(b.value("rows").toArray(), (QJsonArray{QJsonObject{{"month", 3},
                                                                 {"due_date", "2010-04-01"},
                                                                 {"credits", 1500},
                                                                 {"payment", 0},
                                                                 {"prompt", 20},
                                                                 {"paid", false}}}));
    EXPECT_EQ(b.value("unpaid").toDouble(), 1500);

    const auto after =
        test::runCli({"--db", year.path, "journal", "000001", "--as-of", "2010-03-30"});
    ASSERT_EQ(after.exitCode, 0) << after.err.toStdString();
    EXPECT_EQ(json(after).value("rows").toArray().at(0).toObject().value("paid"), true);
    EXPECT_EQ(json(after).value("unpaid").toDouble(), 0);

    EXPECT_EQ(test::runCli({"--db", year.path, "journal", "000001"}).exitCode, 2);
    EXPECT_EQ(test::runCli({"--db", year.path, "journal", "000001", "--as-of", "SOON"}).exitCode,
              2);
    const auto noFile = test::runCli(
        {"--db", year.files.path("none.mdb"), "journal", "000001", "--as-of", "2010-03-30"});
    EXPECT_EQ(noFile.exitCode, 1);
    EXPECT_TRUE(noFile.err.contains("none.mdb")) << noFile.err.toStdString();
}

} // namespace
