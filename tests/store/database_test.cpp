#include "store/database.h"

#include "temp_files.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Another workstation's writer: the sqlite3 shell in its own process, so that this process's
// connection really has to wait on the file lock.
bool waitForOutput(QProcess &process, const QByteArray &text, int timeoutMs) {
    QByteArray seen;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process.waitForReadyRead(100))
            seen += process.readAllStandardOutput();
        if (seen.contains(text))
            return true;
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

} // namespace

TEST(DatabaseLocking, SecondWriterWaitsForTheFirstInsteadOfFailing) {
    test::TempFiles files;
    const QString path = files.path("shared.mdb");
    {
        auto db = Database::create(path);
        ASSERT_TRUE(db) << db.error().toStdString();
        ASSERT_TRUE(db->exec("CREATE TABLE t (n INTEGER)"));
    }

    const QString shell = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(shell.isEmpty()) << "the sqlite3 shell is one of the build dependencies";
    QProcess holder;
    holder.start(shell, {path});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("BEGIN IMMEDIATE;\nINSERT INTO t VALUES (1);\nSELECT 'held';\n");
    ASSERT_TRUE(holder.waitForBytesWritten(2000));
    ASSERT_TRUE(waitForOutput(holder, "held", 5000)) << "the other writer never took the lock";
    // The holder lets go by itself, while this thread is blocked in the busy wait.
    holder.write(".shell sleep 0.4\nCOMMIT;\n.quit\n");
    ASSERT_TRUE(holder.waitForBytesWritten(2000));

    QElapsedTimer waited;
    waited.start();
    auto db = Database::open(path);
    ASSERT_TRUE(db) << db.error().toStdString();
    {
        UnitOfWork work(*db);
        ASSERT_TRUE(work.started()) << work.started().error().toStdString();
        EXPECT_GE(waited.elapsed(), 200) << "the lock was not held while we started";
        ASSERT_TRUE(db->exec("INSERT INTO t VALUES (2)"));
        ASSERT_TRUE(work.commit());
    }
    ASSERT_TRUE(holder.waitForFinished(5000));
    EXPECT_EQ(holder.exitCode(), 0) << holder.readAllStandardError().toStdString();

    auto rows = db->query("SELECT n FROM t ORDER BY n");
    ASSERT_TRUE(rows);
    QList<int> values;
    while (rows->next())
        values << rows->value(0).toInt();
    EXPECT_EQ(values, QList<int>({1, 2})) << "both writers' rows are kept";
}
