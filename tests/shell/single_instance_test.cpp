/*
 * Tests the per-name lock that lets only one copy run at a time. A second holder of the same name
 * is refused while the first holds the lock, whatever the lock file's age, and a different name is
 * not blocked. Release lets the waiting copy take over. A lock file whose recorded process has
 * exited is taken over by a new copy.
 */
#include "shell/single_instance.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lumo;

TEST(SingleInstance, SecondCopyIsRefusedUntilTheFirstEnds) {
    QTemporaryDir dir;
    SingleInstance first(QStringLiteral("lumo-anna"), dir.path());
    SingleInstance second(QStringLiteral("lumo-anna"), dir.path());
    SingleInstance otherUser(QStringLiteral("lumo-ben"), dir.path());

    ASSERT_TRUE(first.acquire());
    EXPECT_FALSE(second.acquire());
    // A copy that has run for hours keeps its lock: only a dead owner makes a lock stale.
    QFile held(first.lockPath());
    ASSERT_TRUE(held.open(QIODevice::ReadWrite));
    // Back-dated six hours through the lock file's modification time.
    ASSERT_TRUE(held.setFileTime(QDateTime::currentDateTime().addSecs(-6 * 3600),
                                 QFileDevice::FileModificationTime));
    held.close();
    EXPECT_FALSE(second.acquire());
    EXPECT_TRUE(otherUser.acquire()) << "another user's copy is not blocked";
    EXPECT_FALSE(second.acquire()) << "asking again changes nothing while the first runs";

    first.release();
    EXPECT_TRUE(second.acquire());
    // Once released, the first copy is refused like any other while the second holds the lock.
    EXPECT_FALSE(first.acquire());
}

TEST(SingleInstance, LockLeftByACrashedCopyIsTakenOver) {
    QTemporaryDir dir;
    // A process that has ended stands for the copy that crashed while holding the lock.
    QProcess gone;
    // The "true" command exits at once, so after waitForFinished its process id belongs to no
    // running copy.
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_GT(deadPid, 0);
    ASSERT_TRUE(gone.waitForFinished());

    SingleInstance fresh(QStringLiteral("lumo-anna"), dir.path());
    QFile stale(fresh.lockPath());
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // The lock file is written by hand: the process id, a program name line and this machine's
    // host name, one per line. acquire then sees a lock owned on this machine by a process that
    // has ended.
    stale.write(QByteArray::number(deadPid) + "\nlumo\n" + QSysInfo::machineHostName().toUtf8() +
                "\n");
    stale.close();

    EXPECT_TRUE(fresh.acquire());
}
