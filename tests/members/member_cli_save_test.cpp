/*
 * Runs the lumo-cli save-member and delete-member commands as a separate process against a fresh
 * year database and users file. It checks the JSON printed on success, the exit codes and the
 * reasons written to standard error. Each test builds a CliYear, seeds rows through its
 * MemberYear, runs commands through CliYear::run and reads the database back with text or dump.
 * Exit code 0 means done, 1 a refusal the command reports, and 2 a usage error. Every refusal is
 * expected to print nothing on standard output and to leave the database dump unchanged.
 */
#include "cli_run.h"
#include "member_year.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// A year and the starter users file: CUSTODIANS (level 4) and SUPERVISOR (level 5, super-user).
struct CliYear {
    // A fresh year database for this test; its path is what --db points at.
    test::MemberYear year;
    // Members are initialized in declaration order, so year already exists when its file helper
    // writes the users file here.
    QString users = year.files.makeUsers();

    test::CliRun run(const QStringList &words) {
        // Every command gets the database and users file first, so tests pass only the command
        // words; a global option such as --today can still lead those words.
        return test::runCli(QStringList{"--db", year.path, "--users", users} + words);
    }
};

// The reason lumo-cli gave: standard error without the lines Qt itself may write before it.
QString reason(const test::CliRun &run) {
    // Lines are dropped only while they lead, so the first line left is the command's own reason.
    QStringList lines = run.err.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.first().startsWith(QLatin1String("QStandardPaths:")))
        lines.removeFirst();
    // Trimming removes the final newline, which lets the delete tests compare the reason exactly.
    return lines.join(QLatin1Char('\n')).trimmed();
}

QJsonObject json(const test::CliRun &run) {
    // Output that is not one JSON object gives an empty QJsonObject, which then fails the equality
    // checks below.
    return QJsonDocument::fromJson(run.out.toUtf8()).object();
}

TEST(MemberCli, SaveMemberAddsThenUpdatesWithTheRename) {
    CliYear cli;
    // A T.R.A. row already names 000123 under an old name; the add leaves it alone and the later
    // update rewrites it, hence documents_renamed 0 and then 1.
    cli.year.row("tra", {"TRANo", "namecode", "namedesc"}, {"000001", "000123", "OLD"});
    // --id 123 comes back padded to 000123, the apostrophe is stored as a backquote, the names are
    // upper-cased, and sex m becomes MALE. The supervisor is a level 5 super-user, so the credit
    // line of 1500 is accepted.
    const test::CliRun added =
        cli.run({"save-member", "--id", "123", "--last", "d'angelo", "--first", "rosa",
                 "--registered", "03/05/2010", "--credit", "1500", "--sex", "m", "--user",
                 "supervisor"});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    EXPECT_EQ(json(added), QJsonObject({{"id", "000123"},
                                        {"name", "D`ANGELO, ROSA"},
                                        {"updated", false},
                                        {"documents_renamed", 0}}));
    // Status code 1, its description and actives YES were not given, so they come from the
    // defaults; --registered is read as month/day/year, so 03/05/2010 is stored as 2010-03-05.
    EXPECT_EQ(cli.year.text("SELECT sex || '|' || statcode || '|' || statdesc || '|' || datereg "
                            "|| '|' || actives || '|' || credits FROM members"),
              "MALE|1|FRANCHISE DEALER|2010-03-05|YES|1500.0");

    // The I.D. is given already padded this time. The middle name lim adds the initial L. to the
    // display name, and that name is carried into the T.R.A. row.
    const test::CliRun updated = cli.run({"save-member", "--id", "000123", "--last", "d'angelo",
                                          "--first", "rosa", "--middle", "lim", "--user",
                                          "supervisor"});
    ASSERT_EQ(updated.exitCode, 0) << updated.err.toStdString();
    EXPECT_EQ(json(updated), QJsonObject({{"id", "000123"},
                                          {"name", "D`ANGELO, ROSA L."},
                                          {"updated", true},
                                          {"documents_renamed", 1}}));
    EXPECT_EQ(cli.year.text("SELECT namedesc FROM tra"), "D`ANGELO, ROSA L.");
    // What was not given kept its stored value.
    EXPECT_EQ(cli.year.text("SELECT sex || '|' || credits FROM members"), "MALE|1500.0");

    // A new member takes the window's defaults, registered on the run's day.
    const test::CliRun other = cli.run({"--today", "07/04/2011", "save-member", "--id", "124",
                                        "--last", "cruz", "--first", "ana", "--user",
                                        "custodians"});
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    // A level 4 user without super-user rights may still add. No --sex or --credit was given, so
    // the member gets FEMALE and 0.0, and --today supplies the registration date.
    EXPECT_EQ(cli.year.text("SELECT sex || '|' || statcode || '|' || datereg || '|' || actives || "
                            "'|' || credits FROM members WHERE idno = '000124'"),
              "FEMALE|1|2011-07-04|YES|0.0");
}

TEST(MemberCli, SaveMemberRefusesWithTheWindowsMessages) {
    CliYear cli;
    cli.year.member("000123", "SANTOS", "MARIA");
    // The dump is taken once, so the check after the loop covers all eight refusals together.
    const QString before = cli.year.dump();
    const struct {
        QStringList words;
        int exitCode;
        QString message; // the start of standard error
    } cases[] = {
        {{"--id", "5", "--last", "*CRUZ", "--first", "ANA"},
         1,
         "Asterisk in filename error. (*) character is reserved for rebates notation."},
        {{"--id", "0", "--last", "CRUZ", "--first", "ANA"},
         1,
         "I.D. No. field should not be empty or 000000. Re-check entries."},
        {{"--id", "123", "--last", "SANTOS", "--first", "MARIA", "--credit", "50"},
         1,
         "Only the super-user with level access of 4 or more can change the Credit Line"},
        {{"--id", "5", "--last", "CRUZ", "--first", "ANA", "--credit", "-1"},
         1,
         "Only numeric values from 0.00 up to 99,999,999.00 are allowed here."},
        {{"--id", "5", "--last", "CRUZ", "--first", "ANA", "--registered", "02/30/2010"},
         1,
         "You entered an invalid date format."},
        {{"--id", "5", "--last", "CRUZ", "--first", "ANA", "--upline", "999"},
         1,
         "Upline I.D. No. 000999 not found in database. Re-check entries."},
        {{"--id", "5", "--last", "CRUZ", "--first", "ANA", "--sex", "X"}, 2, "Usage:"},
        {{"--id", "5", "--last", "CRUZ"}, 2, "Usage:"},
    };
    // custodians is level 4 without super-user rights. That is why the credit case on the existing
    // 000123 is refused by rights, while -1 on the new I.D. 5 is refused by range. A bad --sex
    // value and a missing --first are usage errors with exit 2.
    for (const auto &c : cases) {
        const test::CliRun run =
            cli.run(QStringList{"save-member"} + c.words + QStringList{"--user", "custodians"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.words.join(' ').toStdString();
        // Only the start is compared, so the asterisk case matches even though the full reason
        // goes on past its first sentence.
        EXPECT_TRUE(reason(run).startsWith(c.message))
            << c.words.join(' ').toStdString() << ": " << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_EQ(cli.year.dump(), before);

    // A user name absent from the users file is a refusal with exit 1, not a usage error, and it
    // writes nothing.
    const test::CliRun stranger = cli.run({"save-member", "--id", "5", "--last", "CRUZ",
                                           "--first", "ANA", "--user", "nobody"});
    EXPECT_EQ(stranger.exitCode, 1);
    EXPECT_EQ(cli.year.dump(), before);
}

TEST(MemberCli, DeleteMemberRefusesWhatTheWindowRefuses) {
    CliYear cli;
    cli.year.member("000123", "SANTOS", "MARIA");
    cli.year.member("000124", "CRUZ", "ANA");
    // A rebate row naming 000123 links it, so deleting that member is refused.
    cli.year.row("rebates", {"fdcode"}, {"000123"});

    // The I.D. 123 is given unpadded; the reason names it as 000123.
    const test::CliRun used = cli.run({"delete-member", "123", "--user", "custodians"});
    EXPECT_EQ(used.exitCode, 1);
    EXPECT_EQ(reason(used), "I.D. No. 000123 is being used by the system. You can not delete "
                                  "this I.D. number unless you remove its links. Thank you.");

    const test::CliRun done = cli.run({"delete-member", "000124", "--user", "custodians"});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    // The second delete of the same I.D. finds nothing and is a refusal, not a success.
    const test::CliRun again = cli.run({"delete-member", "000124", "--user", "custodians"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(reason(again), "I.D. No. 000124 not found in database. Re-check entries.");
    // Only the linked member remains after both delete attempts.
    EXPECT_EQ(cli.year.text("SELECT group_concat(idno) FROM members"), "000123");

    // With no I.D. at all the command stops with a usage error.
    EXPECT_EQ(cli.run({"delete-member", "--user", "custodians"}).exitCode, 2);
}

} // namespace
