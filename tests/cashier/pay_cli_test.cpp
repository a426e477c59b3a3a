/*
 * Runs the pay command through runCli against a prepared year, then checks its exit code, its
 * stderr, its JSON stdout and the ofr rows it writes. PayCliYear adds a users file with a cashier
 * and a viewer and points the settings store at the test's own directory. pay() then builds each
 * command line.
 */
#include "pay_year.h"

#include "cli_run.h"
#include "users_fixture.h"

#include "store/settings.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::PayYear;
using lumo::test::runCli;

namespace {

// The user's settings store of the commands run meanwhile: a file of the test's own.
struct OwnSettings {
    // Read as a field initializer, before the constructor body overwrites the variable, so the
    // destructor can put the earlier value back.
    QByteArray old = qgetenv("XDG_CONFIG_HOME");
    explicit OwnSettings(const QString &dir) { qputenv("XDG_CONFIG_HOME", dir.toUtf8()); }
    ~OwnSettings() { qputenv("XDG_CONFIG_HOME", old); }
};

struct PayCliYear : PayYear {
    QString users = test::copyUsersFile(files, "cashier", "KVX",
                                        {{"CASHIER1", "CARLA", "CASHIER1", "000009", 3},
                                         {"VIEWER1", "VINA", "VIEWER1", "000008", 2}},
                                        "WIN98NEW.DLL");
    // Declared last, so it takes effect after the base and the users file are set up, and it is
    // undone before they are destroyed.
    const OwnSettings own{files.dir()};

    test::CliRun pay(const QString &today, const QStringList &more,
                     const QString &user = QStringLiteral("cashier1")) {
        // A fixed time makes the stored times column predictable. The caller's arguments go
        // between the command and --user, and the user defaults to the cashier.
        return runCli(QStringList{"--db", path, "--users", users, "--today", today, "--time",
                                  "10:15:00 AM", "pay"} +
                      more + QStringList{"--user", user});
    }
};

QJsonObject json(const test::CliRun &run) {
    // Output that is not a JSON object yields an empty object, so the comparison fails rather than
    // crashing.
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

TEST(PayCli, EveryRefusalExitsOneWithTheWindowsMessageAndWritesNothing) {
    PayCliYear year;
    struct Case {
        QStringList args;
        const char *user;
        QString message;
    };
    // Each case has one bad input: a non-numeric amount or surcharge, 1500.01 against the 1500 the
    // member owes, zero, February 30, a date override by the level-2 viewer, and a member without
    // a T.R.A.
    const Case cases[] = {
        {{"200", "abc"}, "cashier1", "Only numeric values are allowed here."},
        {{"200", "100", "--surcharge", "x"}, "cashier1", "Only numeric values are allowed here."},
        {{"200", "1500.01"},
         "cashier1",
         "Payment should not be greater than the Total Balance amount."},
        {{"200", "0"}, "cashier1", "Payment should be greater than zero."},
        {{"200", "100", "--date", "02/30/2026"}, "cashier1", "Only date values are allowed here."},
        {{"200", "100", "--date", "03/01/2026"},
         "viewer1",
         "The O.R. date of this user is always today's date."},
        {{"999", "100"}, "cashier1", "Member 000999 has no T.R.A."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const auto run = year.pay("2026-03-02", c.args, QLatin1String(c.user));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err.trimmed(), c.message);
        EXPECT_TRUE(run.out.isEmpty());
    }
    // Checked once after the loop: no refusal may leave a receipt behind.
    EXPECT_EQ(year.receipts(), 0);
}

TEST(PayCli, PaysTheEarliestDueDateOnTimeThenLateWithItsSurchargeUntilSettled) {
    PayCliYear year;
    // Sunday's due date paid on Monday: on time.
    const auto first = year.pay("2026-03-02", {"200", "1,000.00"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    // O.R. numbers start at 00000001; the amount accepts grouping commas, and member 200 is padded
    // to 000200.
    EXPECT_EQ(json(first), (QJsonObject{{"or_number", "00000001"},
                                        {"due_date", "2026-03-01"},
                                        {"status", "On Time"},
                                        {"amount", 1000},
                                        {"surcharge", 0},
                                        {"prompt_granted", 0}}));
    // The rest on Tuesday: past due, 3% of the 500.00 left.
    const auto second = year.pay("2026-03-03", {"200", "500", "--check"});
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_EQ(json(second), (QJsonObject{{"or_number", "00000002"},
                                         {"due_date", "2026-03-01"},
                                         {"status", "Past Due"},
                                         {"amount", 500},
                                         {"surcharge", 15},
                                         {"prompt_granted", 0}}));
    // --check stores CHECK in charpay, and the fixed --time lands in times unchanged.
    EXPECT_EQ(year.value("SELECT charpay || ' ' || times || ' ' || tracode || ' ' || areacode "
                         "FROM ofr WHERE ORNo = '00000002'")
                  .toString(),
              "CHECK 10:15:00 AM 1 000001");
    // The 1500 is now fully paid, so even a payment of 1 is refused with exit code 1.
    const auto third = year.pay("2026-03-03", {"200", "1"});
    EXPECT_EQ(third.exitCode, 1);
    EXPECT_EQ(third.err.trimmed(), "Member 000200 has no unpaid due date.");
    // An overridden date by a cashier: the adjustment remark unless one is given.
    const auto early = year.pay("2026-03-12", {"300", "800", "--date", "03/10/2026"});
    ASSERT_EQ(early.exitCode, 0) << early.err.toStdString();
    EXPECT_EQ(json(early)["status"].toString(), "On Time");
    // --date takes month/day/year and is stored in Dates as 2026-03-10.
    EXPECT_EQ(
        year.value("SELECT remarks || '|' || Dates FROM ofr WHERE paycode = '000300'").toString(),
        "* Adjustment O.R. *|2026-03-10");
}

} // namespace
