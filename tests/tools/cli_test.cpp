/*
 * Runs lumo-cli as a child process and checks its output, exit codes and error text. The tests
 * cover generating a year and answering look-ups against it, refusing bad arguments with usage
 * text, running non-drawing commands without a windowing platform, and keeping Qt's own notices
 * off stderr. Expected look-up answers come from SQL against the generated database, so they
 * follow its contents.
 */
#include "cli_run.h"
#include "store/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

using test::CliRun;

CliRun cli(const QStringList &args) {
    return test::runCli(args);
}

TEST(Cli, GeneratesAYearAndAnswersItsLookUps) {
    QTemporaryDir data;
    const QStringList generate = {"generate",  "--scale", "small", "--seed",  "4",         "--data",
                                  data.path(), "--year",  "2010",  "--until", "06/30/2010"};
    // The first output line is the path of the new year database.
    const CliRun made = cli(generate);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString db = made.lines().value(0);
    ASSERT_TRUE(db.endsWith(QLatin1String("2010/KESO.mdb"))) << db.toStdString();

    // A second identical run must fail and name the year folder it refuses.
    const CliRun again = cli(generate);
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QDir(data.path()).filePath(QStringLiteral("2010"))))
        << again.err.toStdString();

    auto year = *Database::open(db);
    auto sql = [&](const char *text) { return year.scalar(QString::fromLatin1(text))->toString(); };
    // Each case pairs arguments with the first output line expected. Next numbers are one past the
    // current maximum, zero-padded, e.g. a highest T.R.A. number of 000041 gives 000042.
    const struct {
        QStringList args;
        QString expected;
    } cases[] = {
        {{"next-number", "tra"},
         sql("SELECT printf('%06d', max(CAST(TRANo AS INTEGER)) + 1) FROM tra")},
        {{"next-number", "OR"},
         sql("SELECT printf('%08d', max(CAST(ORNo AS INTEGER)) + 1) FROM ofr")},
        {{"next-number", "cash"},
         sql("SELECT printf('%08d', max(CAST(substr(nameadd, -8) AS INTEGER)) + 1) FROM tra "
             "WHERE tratype = 'CSH'")},
        {{"member-name", "5"},
         sql("SELECT lastname || ', ' || firstname || CASE WHEN middlename <> '' THEN ' ' || "
             "substr(middlename, 1, 1) || '.' ELSE '' END FROM members WHERE idno = '000005'")},
        {{"member-name", "999999"}, "UNKNOWN"},
        {{"surcharge-rate", "1,500.00"}, "0.04"},
        {{"surcharge-rate", "0"}, "0"},
    };
    // The database option is put before the command's own words.
    for (const auto &c : cases) {
        const CliRun run = cli(QStringList{"--db", db} + c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args.join(' ').toStdString() << run.err.toStdString();
        EXPECT_EQ(run.lines().value(0), c.expected) << c.args.join(' ').toStdString();
    }
}

TEST(Cli, RefusesWrongWords) {
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"--db", "x.mdb", "next-number", "dr"}, "next-number tra|or|cash"},
        {{"--db", "x.mdb", "surcharge-rate", "much"}, "surcharge-rate AMOUNT"},
        {{"--db", "x.mdb", "member-name"}, "member-name ID"},
        {{"next-number", "tra"}, "--db FILE"},
        {{"generate", "--scale", "huge", "--data", "d", "--year", "2010"}, "small|branch|large"},
    };
    // Only failure and the expected usage fragment on stderr are checked.
    for (const auto &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}

// The command names of the help list: the first word of each indented line.
QStringList commandNames() {
    const CliRun help = cli({"help"});
    QStringList names;
    // Indented lines whose third character is lower case are taken as commands, and help itself is
    // removed from the list.
    for (const QString &line : help.lines())
        if (line.startsWith(QLatin1String("  ")) && line.size() > 2 && line[2].isLower())
            names << line.trimmed().section(QLatin1Char(' '), 0, 0);
    names.removeAll(QStringLiteral("help"));
    return names;
}

TEST(Cli, EveryCommandRefusesAnUnknownOptionAndExtraWordsWithItsUsage) {
    const QStringList names = commandNames();
    // More than ten names shows that the help layout was actually matched.
    ASSERT_GT(names.size(), 10) << "the help list was not read";
    const QStringList nine(9, QStringLiteral("EXTRA"));
    for (const QString &name : names) {
        // Three misuses per command: an unknown option after it, nine extra words, and an unknown
        // option before it. Each must exit with 2, show that command's usage and print nothing on
        // stdout.
        for (const QStringList &args :
             {QStringList{name, "--frob"}, QStringList{name} + nine, QStringList{"--frob", name}}) {
            SCOPED_TRACE(args.join(' ').toStdString());
            const CliRun run = cli(args);
            EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("Usage: lumo-cli " + name)) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
    }
    // Extra words after a complete next-number call are refused as well, with its full usage.
    const CliRun extra = cli({"--db", "x.mdb", "next-number", "tra", "EXTRA"});
    EXPECT_EQ(extra.exitCode, 2);
    EXPECT_TRUE(extra.err.contains("Usage: lumo-cli next-number tra|or|cash"))
        << extra.err.toStdString();
    const CliRun unknown = cli({"no-such-command"});
    EXPECT_EQ(unknown.exitCode, 2);
}

// Only a command that draws starts Qt's GUI application: with no usable platform the others
// still run, and help ends its last line.
TEST(Cli, CommandsThatDoNotDrawNeedNoWindowingPlatform) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An unknown platform stops a Qt GUI application from starting, so success here shows these
    // commands never start one.
    env.insert("QT_QPA_PLATFORM", "no-such-platform");
    const CliRun help = test::runCli({"help"}, env);
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.endsWith('\n'));
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    QTemporaryDir data;
    const CliRun year = test::runCli({"create-year", "--data", data.path(), "--year", "2012"}, env);
    ASSERT_EQ(year.exitCode, 0) << year.err.toStdString();
    // The year's database path is create-year's first output line, and an empty year's first
    // number is 000001.
    const CliRun next = test::runCli({"--db", year.lines().value(0), "next-number", "tra"}, env);
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(next.lines().value(0), "000001");
}

// A report run starts the GUI application, whose platform has notices of its own (here the
// missing runtime folder): the user sees only the command's own message.
TEST(Cli, QtsOwnNoticesNeverReachTheTerminal) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without XDG_RUNTIME_DIR the platform has a notice to print, yet stderr must hold only the
    // missing database path.
    env.remove("XDG_RUNTIME_DIR");
    env.remove("QT_QPA_PLATFORM");
    QTemporaryDir data;
    const QString missing = QDir(data.path()).filePath("missing.mdb");
    const CliRun run = test::runCli({"--db", missing, "report", "13", "--text"}, env);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(run.err.contains("XDG_RUNTIME_DIR")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("QStandardPaths")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(missing)) << run.err.toStdString();
}

} // namespace
