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
    const CliRun made = cli(generate);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    const QString db = made.lines().value(0);
    ASSERT_TRUE(db.endsWith(QLatin1String("2010/KESO.mdb"))) << db.toStdString();

    const CliRun again = cli(generate);
    EXPECT_NE(again.exitCode, 0);
    EXPECT_TRUE(again.err.contains(QDir(data.path()).filePath(QStringLiteral("2010"))))
        << again.err.toStdString();

    auto year = *Database::open(db);
    auto sql = [&](const char *text) { return year.scalar(QString::fromLatin1(text))->toString(); };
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
    for (const auto &c : cases) {
        const CliRun run = cli(c.args);
        EXPECT_NE(run.exitCode, 0) << c.args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
    }
}

} // namespace
