/*
 * Tests WorkTableLock, a row in the worktablelock table that lets one build of the report work
 * tables run at a time. While another user holds it, a build from the command line or from
 * buildWorkTables is refused. The refusal names the holder, workstation and date, and the build
 * changes nothing. Racing command-line builds leave one month's rows whole. A row is taken over
 * once it goes stale or its process is gone, and the displaced holder learns of this at its next
 * heartbeat.
 */
#include "cli_run.h"
#include "work_year.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSysInfo>

using namespace lumo;
using test::WorkYear;

namespace {

const QString O = QString::fromLatin1(WorkYear::kOutlet);

// Forty D.R.s alternate between March (even i) and April (odd i) on days 1 to 28, over items
// 00000001 to 00000003, with quantity i + 1. For example, i = 1 gives number 000002 on 2010-04-02
// for item 00000002, quantity 2. Twenty of them fall in March.
void stockMonths(WorkYear &y) {
    for (int i = 0; i < 40; ++i)
        y.stock("dr", QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')),
                QStringLiteral("2010-%1-%2")
                    .arg(3 + i % 2, 2, 10, QLatin1Char('0'))
                    .arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                "000001", O, QStringLiteral("%1").arg(1 + i % 3, 8, 10, QLatin1Char('0')), 1 + i);
}

TEST(WorkTableLock, ASecondBuildIsToldWhoIsBuildingAndSinceWhenAndTouchesNothing) {
    WorkYear y;
    stockMonths(y);
    // MARKER shows that the refused build leaves the table as it was and that the later build
    // clears it.
    y.exec("INSERT INTO inventory (itemcode) VALUES ('MARKER')");
    auto held = WorkTableLock::take(y.db, "CLERK");
    ASSERT_TRUE(held.isDone()) << held.message().toStdString();

    const test::CliRun refused =
        test::runCli({"--db", y.path, "--today", "2010-04-05", "build", "inventory", "--month", "3",
                      "--area", O, "--user", "CHIEF"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty()) << refused.out.toStdString();
    // The start date is the real clock's, not the --today given to the command line.
    const QString since = QDateTime::currentDateTime().toString("MM/dd/yyyy");
    EXPECT_TRUE(refused.err.startsWith(
        QStringLiteral(
            "The report work tables are being built by CLERK on workstation %1 since %2 ")
            .arg(QSysInfo::machineHostName(), since)))
        << refused.err.toStdString();
    EXPECT_EQ(y.text("SELECT group_concat(itemcode) FROM inventory"), "MARKER");

    // The same through the core, for the window.
    const WorkTableRun core = buildWorkTables(y.db, "CHIEF", {WorkTableSet::Otc, 3, O, 1, "", 2010});
    EXPECT_TRUE(core.outcome.isRefused());
    EXPECT_TRUE(core.outcome.message().contains("CLERK"));

    // Once the lock is released, the command line takes and frees the lock itself, so no lock row
    // remains after its build.
    ASSERT_TRUE(held.value().release());
    const test::CliRun done = test::runCli({"--db", y.path, "--today", "2010-04-05", "build",
                                            "inventory", "--month", "3", "--area", O});
    EXPECT_EQ(done.exitCode, 0) << done.err.toStdString();
    EXPECT_EQ(done.out.trimmed(), R"({"tables":{"inventory":20,"inventory2":0}})");
    EXPECT_EQ(y.text("SELECT count(*) FROM inventory WHERE itemcode = 'MARKER'"), "0");
    EXPECT_EQ(y.count("worktablelock"), 0);
}

TEST(WorkTableLock, TwoBuildsStartedTogetherNeverMixTheirRows) {
    WorkYear y;
    stockMonths(y);
    auto alone = [&](const char *month) {
        y.build(WorkTableSet::Inventory, QString::fromLatin1(month).toInt(), O);
        return y.rows("SELECT * FROM inventory");
    };
    // Each month built alone gives a reference. The two must differ for a mixed table to be told
    // apart below.
    const std::string march = alone("3"), april = alone("4");
    ASSERT_NE(march, april);
    for (int round = 0; round < 3; ++round) {
        QProcess a, b;
        const QString cli = QCoreApplication::applicationDirPath() + "/lumo-cli";
        auto args = [&](const char *month) {
            return QStringList{"--db",      y.path,    "--today", "2010-04-05", "build",
                               "inventory", "--month", month,     "--area",     O};
        };
        // Each round starts both builds on the same file. The loser may only be refused by the
        // lock and must never leave a mixture.
        a.start(cli, args("3"));
        b.start(cli, args("4"));
        ASSERT_TRUE(a.waitForFinished(60000) && b.waitForFinished(60000));
        const QString errA = QString::fromUtf8(a.readAllStandardError());
        const QString errB = QString::fromUtf8(b.readAllStandardError());
        for (const auto &[code, err] :
             {std::pair{a.exitCode(), errA}, std::pair{b.exitCode(), errB}})
            EXPECT_TRUE(code == 0 || (code == 1 && err.contains("are being built by")))
                << code << " " << err.toStdString();
        EXPECT_TRUE(a.exitCode() == 0 || b.exitCode() == 0);
        const std::string now = y.rows("SELECT * FROM inventory");
        EXPECT_TRUE(now == march || now == april) << now;
    }
}

TEST(WorkTableLock, AHolderThatStoppedLivingNoLongerBlocks) {
    QProcess gone;
    gone.start("true");
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    const QString here = QSysInfo::machineHostName();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Each case plants a row started ten minutes ago. Another workstation's row is taken over when
    // its heartbeat is older than kStaleSeconds, but not ten seconds after a heartbeat. This
    // workstation's row is taken over when its pid no longer runs, here the pid of the finished
    // process above, but not while the pid runs.
    const struct {
        const char *name;
        QString workstation;
        qint64 pid;
        QDateTime heartbeat;
        bool taken;
    } cases[] = {
        {"another workstation, alive", "OTHER-PC", 1, now.addSecs(-10), false},
        {"another workstation, silent past the stale time", "OTHER-PC", 1,
         now.addSecs(-WorkTableLock::kStaleSeconds - 5), true},
        {"this workstation, its process gone", here, deadPid, now, true},
        {"this workstation, its process alive", here, QCoreApplication::applicationPid(), now,
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WorkYear y;
        y.exec("INSERT INTO worktablelock (token, username, workstation, pid, started, heartbeat) "
               "VALUES ('t', 'CLERK', ?, ?, ?, ?)",
               {c.workstation, c.pid, now.addSecs(-600).toString(Qt::ISODateWithMs),
                c.heartbeat.toString(Qt::ISODateWithMs)});
        auto holder = WorkTableLock::holder(y.db);
        ASSERT_TRUE(holder);
        // holder() reports nobody exactly in the cases where take succeeds, and the taken lock
        // leaves only CHIEF's row.
        EXPECT_EQ(holder->has_value(), !c.taken);
        auto lock = WorkTableLock::take(y.db, "CHIEF");
        EXPECT_EQ(lock.isDone(), c.taken) << lock.message().toStdString();
        if (c.taken) {
            EXPECT_EQ(y.text("SELECT group_concat(username) FROM worktablelock"), "CHIEF");
        }
    }
}

TEST(WorkTableLock, AHolderWhoseLockWasTakenOverFailsItsNextHeartbeatAndLetsGo) {
    WorkYear y;
    auto ours = WorkTableLock::take(y.db, "CLERK");
    ASSERT_TRUE(ours.isDone()) << ours.message().toStdString();
    // Went silent past the stale time; another workstation took the tables.
    y.exec("UPDATE worktablelock SET heartbeat = ?",
           {QDateTime::currentDateTimeUtc()
                .addSecs(-WorkTableLock::kStaleSeconds - 5)
                .toString(Qt::ISODateWithMs)});
    auto theirs = WorkTableLock::take(y.db, "CHIEF");
    ASSERT_TRUE(theirs.isDone()) << theirs.message().toStdString();

    // CLERK's handle learns of the takeover only at this heartbeat, which fails and clears its
    // held state.
    const Status beat = ours.value().heartbeat();
    EXPECT_FALSE(beat.ok());
    EXPECT_EQ(beat.error(), WorkTableLock::lostMessage());
    EXPECT_FALSE(ours.value().held());
    EXPECT_TRUE(theirs.value().held());
    EXPECT_EQ(y.text("SELECT group_concat(username) FROM worktablelock"), "CHIEF");
}

TEST(WorkTableLock, AYearMadeBeforeTheLockGetsItsTableOnFirstUse) {
    WorkYear y;
    // Dropping the table stands for a year file made before the lock. holder() answers nobody
    // rather than failing, and the build creates the table and leaves it empty.
    y.exec("DROP TABLE worktablelock");
    auto holder = WorkTableLock::holder(y.db);
    ASSERT_TRUE(holder);
    EXPECT_FALSE(holder->has_value());
    const WorkTableRun run = y.build(WorkTableSet::Cash, 3, O);
    EXPECT_TRUE(run.ok());
    EXPECT_EQ(y.count("worktablelock"), 0);
}

} // namespace
