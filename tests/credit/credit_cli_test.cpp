/*
 * Runs the credit commands of the command-line tool end to end against a temporary yearly
 * database: schedule setup and due dates, invoice and month discounts, discount-tier CSV import
 * and export, and saving and deleting T.R.A.s. Each test seeds rows through a CreditYear or
 * TraCliYear helper, calls runCli, and reads standard output as one JSON object through json().
 * Across the tests, exit code 0 goes with success, 1 with a refusal whose message is on standard
 * error, and 2 with missing or malformed arguments.
 */
#include "cli_run.h"
#include "credit_year.h"

#include "credit/schedules.h"
#include "store/settings.h"
#include "users_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CreditYear;
using lumo::test::runCli;

namespace {

// Output that is not a JSON object parses to an empty object, so a failed run shows up as an
// unequal comparison rather than an error here.
QJsonObject json(const test::CliRun &run) {
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

// The user's settings store of the commands run meanwhile: a file of the test's own.
struct OwnSettings {
    // Read while the members are initialised, before the constructor body replaces the variable,
    // so the destructor can put the caller's value back.
    QByteArray old = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME decides where the commands run meanwhile find the user's settings store,
    // which keeps their reads and writes inside the test's temporary files.
    explicit OwnSettings(const QString &dir) { qputenv("XDG_CONFIG_HOME", dir.toUtf8()); }
    ~OwnSettings() { qputenv("XDG_CONFIG_HOME", old); }
};

// Setup starts the schedules on 01/04/2010 with a 30-day MonthInterval; the first due date
// checked, 2010-02-09, is 30 days after 2010-01-10. A date before the first window comes back
// unchanged with window_found false, a non-date is refused with exit 1, and due-date without a
// date is an argument error, exit 2.
TEST(CreditCli, ScheduleSetupThenDueDates) {
    CreditYear year;
    // Held for the whole test so every runCli below sees the redirected directory.
    const OwnSettings own(year.files.dir());
    {
        // This object is gone at the closing brace, before schedule-setup opens the same file.
        Settings settings(year.files.path("VIZARED/VIZARED.ini"));
        settings.setInterval("MonthInterval", 30);
    }
    const auto setup = runCli({"--db", year.path, "schedule-setup", "01/04/2010"});
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();
    EXPECT_EQ(setup.lines().value(0), "Schedule successfully updated.");
    Settings stored(year.files.path("VIZARED/VIZARED.ini"));
    EXPECT_EQ(stored.value("Repetition", "Value"), "500") << "a missing setting is stored";

    // due-date takes ISO dates as well as the MM/DD/YYYY form given to schedule-setup.
    const auto first = runCli({"--db", year.path, "due-date", "2010-01-10"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(
        json(first),
        (QJsonObject{{"date", "2010-01-10"}, {"due_date", "2010-02-09"}, {"window_found", true}}));
    const auto second = runCli({"--db", year.path, "due-date", "01/11/2010", "--schedule", "2"});
    EXPECT_EQ(json(second).value("due_date").toString(), "2010-03-18");

    const auto outside = runCli({"--db", year.path, "due-date", "2009-12-31"});
    EXPECT_EQ(
        json(outside),
        (QJsonObject{{"date", "2009-12-31"}, {"due_date", "2009-12-31"}, {"window_found", false}}));

    const auto notADate = runCli({"--db", year.path, "schedule-setup", "SOON"});
    EXPECT_EQ(notADate.exitCode, 1);
    EXPECT_TRUE(notADate.err.trimmed().endsWith("Only date values are allowed here."))
        << notADate.err.toStdString();
    EXPECT_EQ(runCli({"--db", year.path, "due-date"}).exitCode, 2);
}

// Item type "02" falls in group 1, which gets tiers of 5 % from 1,500.00 and 10 % from 5,000.00.
// Member 000007's two March T.R.A.s total 4,000.00 + 1,002.68 = 5,002.68, which reaches the 10 %
// tier; each array holds one slot per group, group 1 first, and rates is null where a group has no
// tier. The lowercase "12345a" finds T.R.A. 12345A.
TEST(CreditCli, InvoiceAndMonthDiscounts) {
    CreditYear year;
    year.item("00000001", "02");
    year.tier(1500, 4999.99, 1, 5);
    year.tier(5000, 9999.99, 1, 10);
    year.tra("000001", "000007", "2010-03-01", "10:00:00 AM");
    year.line("000001", "00000001", 4000);
    year.tra("12345A", "000007", "2010-03-05", "01:05:00 PM");
    year.line("12345A", "00000001", 1002.68);

    const auto invoice = runCli({"--db", year.path, "invoice-discount", "12345a"});
    ASSERT_EQ(invoice.exitCode, 0) << invoice.err.toStdString();
    const QJsonObject d = json(invoice);
    EXPECT_EQ(d.value("month_to_date").toArray(), (QJsonArray{5002.68, 0, 0, 0, 0}));
    EXPECT_EQ(d.value("year_to_date").toArray(), (QJsonArray{5002.68, 0, 0, 0, 0}));
    EXPECT_EQ(d.value("rates").toArray(),
              (QJsonArray{10, QJsonValue(), QJsonValue(), QJsonValue(), QJsonValue()}));
    EXPECT_EQ(d.value("invoice").toArray(), (QJsonArray{1002.68, 0, 0, 0, 0}));
    EXPECT_EQ(d.value("total").toDouble(), 1002.68);
    // The rate applies to the amount divided by 1.12: 1,002.68 / 1.12 = 895.25, times 10 % is
    // 89.525, rounded to 89.53; net is 1,002.68 − 89.53 = 913.15.
    EXPECT_EQ(d.value("discount").toDouble(), 89.53);
    EXPECT_EQ(d.value("net").toDouble(), 913.15);

    const auto month = runCli({"--db", year.path, "month-discount", "7", "3", "2010"});
    ASSERT_EQ(month.exitCode, 0) << month.err.toStdString();
    // The month discount works the same way on the month's group 1 total: 5,002.68 / 1.12 =
    // 4,466.68, times 10 % gives 446.67. Member "7" and "000007" name the same member.
    EXPECT_EQ(json(month).value("amount").toDouble(), 446.67);
    const auto none =
        runCli({"--db", year.path, "month-discount", "000007", "3", "2010", "--no-discount"});
    EXPECT_EQ(json(none).value("amount").toDouble(), 0.0);

    EXPECT_EQ(runCli({"--db", year.path, "invoice-discount", "999999"}).exitCode, 1);
}

TEST(CreditCli, DiscountTiersImportAndExportRoundTrip) {
    CreditYear year;
    const QString csv = year.files.path("tiers.csv");
    {
        QFile f(csv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The rows mix CRLF and LF endings and quote a field that holds a comma; the import has to
        // read both, and the export checked below writes them back with LF endings and the same
        // quoting.
        f.write("min,Max,orders,types,discount\n"
                "1500,4999.99,1,COSMETICS,5\r\n"
                "2000,99999999,2,\"SKIN, HAIR & BODY CARE\",8\n");
    }
    const auto in = runCli({"--db", year.path, "discount-tiers", "import", csv});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(year.value("SELECT types FROM discount WHERE orders = 2").toString(),
              "SKIN, HAIR & BODY CARE");

    const QString back = year.files.path("back.csv");
    ASSERT_EQ(runCli({"--db", year.path, "discount-tiers", "export", back}).exitCode, 0);
    QFile f(back);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()), "min,Max,orders,types,discount\n"
                                              "1500,4999.99,1,COSMETICS,5\n"
                                              "2000,99999999,2,\"SKIN, HAIR & BODY CARE\",8\n");

    // A bad row refuses the whole file and keeps the stored tiers.
    {
        QFile bad(csv);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly | QIODevice::Truncate));
        bad.write("min,Max,orders,types,discount\n0,999,1,A,5\n1000,ALL,1,B,10\n");
    }
    const auto refused = runCli({"--db", year.path, "discount-tiers", "import", csv});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains("Line 3")) << refused.err.toStdString();
    // The two tiers from the first import are still the only rows, so the refused import neither
    // replaced nor partly added tiers.
    EXPECT_EQ(year.value("SELECT count(*) FROM discount").toInt(), 2);
}

} // namespace

namespace {

// The T.R.A. library with a T.R.A. range for the outlet, and a users file where ENCODER1 is the
// encoder's member.
struct TraCliYear : CreditYear {
    // In the expected saves, recdesc is CRUZ, JUAN, the name of member 000002, which this users
    // entry ties to ENCODER1; the command is given "encoder1" in lower case.
    QString users = test::copyUsersFile(
        files, "credit", "KVX", {{"ENCODER1", "ENA", "ENCODER1", "000002", 3}}, "WIN98NEW.DLL");
    TraCliYear() {
        traLibrary();
        // T.R.A. numbers 12000 to 12999 belong to outlet 000001, so 12345 and 12001 find NAGA CITY
        // while 50000 finds no outlet.
        exec("INSERT INTO setuptra VALUES (12000, 12999, '000001', 'NAGA CITY')");
    }
    // Date, time and user are fixed so the stored times and due dates are known in advance; each
    // call's own arguments come after them.
    test::CliRun save(const QStringList &more) {
        return runCli(QStringList{"--db", path, "--users", users, "--time", "01:05:00 PM",
                                  "save-tra", "--date", "03/10/2010", "--user", "encoder1"} +
                      more);
    }
};

// The number 12345 is stored as 012345, and the outlet description joins the area's description
// and province. Saving 012345 again stores under the proposed 12345A with the CSH type asked.
// Member 000008 has status 3, and its save comes back as type XXX even though CSH was asked.
// delete-tra removes a T.R.A. without lines but refuses, exit 1, once 012345 has a detail line;
// "12345" names 012345.
TEST(CreditCli, SaveTraStoresUnderTheProposalWhenTheNumberIsTaken) {
    TraCliYear year;
    ASSERT_TRUE(setupSchedules(year.db, QDate(2010, 1, 4), ScheduleSettings{6, 35, 60, 20}));
    const auto first = year.save({"--number", "12345", "--member", "7"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_EQ(json(first), (QJsonObject{{"number", "012345"},
                                        {"type", "OTC"},
                                        {"due_date", "2010-05-13"},
                                        {"address", "PUROK 1, SAN ROQUE"}}));
    EXPECT_EQ(year.value("SELECT outdesc || '|' || times || '|' || recdesc || '|' || UpCode "
                         "FROM tra WHERE TRANo = '012345'")
                  .toString(),
              "NAGA CITY, CAMARINES SUR|01:05:00 PM|CRUZ, JUAN|000002");

    const auto again = year.save({"--number", "012345", "--member", "000007", "--type", "CSH"});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(json(again).value("number").toString(), "12345A");
    EXPECT_EQ(json(again).value("type").toString(), "CSH");
    EXPECT_EQ(json(again).value("address").toString(), "PUROK 1, SAN ROQUE - 00000001");

    const auto staff = year.save({"--number", "12346", "--member", "8", "--type", "CSH"});
    ASSERT_EQ(staff.exitCode, 0) << staff.err.toStdString();
    EXPECT_EQ(json(staff).value("type").toString(), "XXX");
    EXPECT_EQ(json(staff).value("due_date").toString(), "2010-04-18");

    const auto deleted = runCli({"--db", year.path, "delete-tra", "12345A"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(year.value("SELECT count(*) FROM tra WHERE TRANo = '12345A'").toInt(), 0);
    year.line("012345", "00000001", 100);
    const auto withLines = runCli({"--db", year.path, "delete-tra", "12345"});
    EXPECT_EQ(withLines.exitCode, 1);
}

// The cases follow the order of the checks: the zero number is reported although outlet 99 is
// wrong too, 50000 lies in no outlet range before the unknown member is looked at, and consultant
// 000009 has no upline row. None of them stores a row, as the count of 1 after the one successful
// save shows.
TEST(CreditCli, SaveTraRefusesWithTheScreensMessagesInOrder) {
    TraCliYear year;
    const struct {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"--number", "000000", "--member", "7", "--outlet", "99"},
         "T.R.A. No. field should not be empty or 000000. Re-check entries."},
        {{"--number", "50000", "--member", "404"},
         "Outlet Code not found in library database. Re-check entries."},
        {{"--number", "12001", "--member", "404"},
         "Trustee Name not found in library database. Re-check entries."},
        {{"--number", "12001", "--member", "9"},
         "Upline Code for GARCIA, ROSA not found in library database. Please input at least one "
         "upline in the Library Database."},
    };
    for (const auto &c : cases) {
        const auto run = year.save(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.message;
        EXPECT_TRUE(run.err.trimmed().endsWith(c.message)) << run.err.toStdString();
    }
    // No schedule holds the date: the warning, and the T.R.A. falls due on its own date.
    const auto unscheduled = year.save({"--number", "12002", "--member", "7"});
    ASSERT_EQ(unscheduled.exitCode, 0) << unscheduled.err.toStdString();
    EXPECT_EQ(json(unscheduled).value("due_date").toString(), "2010-03-10");
    EXPECT_TRUE(
        unscheduled.err.contains("Please setup Due Date library for new set of Schedules."));
    EXPECT_EQ(year.value("SELECT count(*) FROM tra").toInt(), 1);

    // IOU is not an accepted --type, and a save without --number is an argument error; both exit
    // 2.
    EXPECT_EQ(year.save({"--number", "12003", "--member", "7", "--type", "IOU"}).exitCode, 2);
    EXPECT_EQ(year.save({"--member", "7"}).exitCode, 2);
}

} // namespace
