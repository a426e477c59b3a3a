/*
 * Checks the `Database` wrapper's transactions, attachments and file locking. It covers nested
 * `UnitOfWork`s as savepoints, rollbacks that fail and so drop the connection, and `Attachment`
 * detaching or dropping its connection. It also covers the global write-transaction flag that
 * holds window events back, and a second writer waiting for a lock held by another process.
 * `NumbersFile` gives each test a fresh one-table file and probes it through second connections.
 * `refuseStatement` installs a SQLite authorizer on the raw handle so that one chosen statement
 * fails on demand.
 */
#include "store/database.h"

#include "temp_files.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDriver>
#include <QStandardPaths>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <optional>

using namespace lumo;

namespace {

// Another workstation's writer: the sqlite3 shell in its own process, so that this process's
// connection really has to wait on the file lock.
bool waitForOutput(QProcess &process, const QByteArray &text, int timeoutMs) {
    // Output is collected across reads because the text may arrive split over several chunks. The
    // loop polls in 100 ms steps until the text appears, the process exits, or time runs out.
    QByteArray seen;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (process.waitForReadyRead(100))
            seen += process.readAllStandardOutput();
        if (seen.contains(text))
            return true;
        // This is tested after the text check, so output written just before the process exits
        // still counts.
        if (process.state() == QProcess::NotRunning)
            return false;
    }
    return false;
}

// A file with one table of numbers, and a second connection that does not wait for locks: it
// tells at once whether the first connection still holds the file.
struct NumbersFile {
    // Members are initialised in declaration order, so `files` exists before `path` is built from
    // it, and `path` exists before the constructor uses it.
    test::TempFiles files;
    QString path = files.path("numbers.mdb");
    Database db;
    NumbersFile() {
        auto made = Database::create(path);
        EXPECT_TRUE(made) << made.error().toStdString();
        db = *made;
        EXPECT_TRUE(db.exec("CREATE TABLE t (n INTEGER)"));
    }
    // Opens a fresh connection each time, so it sees only committed rows, never the first
    // connection's open work.
    QList<int> stored() {
        auto other = Database::open(path);
        QList<int> values;
        auto rows = other->query("SELECT n FROM t ORDER BY n");
        while (rows && rows->next())
            values << rows->value(0).toInt();
        return values;
    }
    // With `busy_timeout` 0, the second connection fails at once instead of waiting when the file
    // is locked. The insert and delete leave the table as it was when both succeed.
    bool anotherCanWrite() {
        auto other = Database::open(path);
        return other && other->exec("PRAGMA busy_timeout = 0") &&
               other->exec("INSERT INTO t VALUES (99)") &&
               other->exec("DELETE FROM t WHERE n = 99");
    }
};

sqlite3 *rawHandle(Database &db) {
    // The QSQLITE driver's handle is a QVariant holding the `sqlite3` pointer; `data()` points at
    // that pointer, which is then read.
    return *static_cast<sqlite3 *const *>(db.handle().driver()->handle().data());
}

// The engine refuses one kind of statement from now on, as a full disk or a lost share would.
void refuseStatement(Database &db, int action, const char *operation) {
    struct Refusal {
        int action;
        const char *operation;
    };
    // The struct is static so the pointer passed to SQLite outlives this call. Each call
    // overwrites it, so every connection given a refusal sees the newest one.
    static Refusal refusal;
    refusal = {action, operation};
    sqlite3_set_authorizer(
        rawHandle(db),
        [](void *data, int action, const char *a, const char *, const char *, const char *) {
            const auto *r = static_cast<Refusal *>(data);
            // For transaction and savepoint actions, the third argument names the operation, such
            // as "ROLLBACK". Returning `SQLITE_DENY` makes the matching statement fail to prepare,
            // while everything else is allowed.
            return action == r->action && a && qstrcmp(a, r->operation) == 0 ? SQLITE_DENY
                                                                             : SQLITE_OK;
        },
        &refusal);
}

} // namespace

TEST(UnitOfWork, AUnitOpenedInsideAnotherIsASavepointOfIt) {
    const struct {
        const char *name;
        bool innerCommits;
        bool outerCommits;
        QList<int> stored;
    } cases[] = {
        {"both commit", true, true, {1, 2, 3}},
        {"inner rolled back: only its own row goes", false, true, {1, 3}},
        {"inner committed, outer rolled back: nothing stays", true, false, {}},
    };
    // Each case gets its own file, so the rows and locks of one case cannot leak into the next.
    for (const auto &c : cases) {
        NumbersFile file;
        {
            UnitOfWork outer(file.db);
            ASSERT_TRUE(outer.started()) << c.name;
            // Only a unit opened while no transaction runs is the outer one; the inner unit below
            // reports `nested()`.
            EXPECT_FALSE(outer.nested());
            ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (1)"));
            {
                UnitOfWork inner(file.db);
                ASSERT_TRUE(inner.started())
                    << c.name << ": " << inner.started().error().toStdString();
                EXPECT_TRUE(inner.nested());
                ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (2)"));
                if (c.innerCommits) {
                    ASSERT_TRUE(inner.commit()) << c.name;
                }
            }
            // Whether the inner unit committed or rolled back, ending it must not end the outer
            // transaction.
            EXPECT_TRUE(file.db.inTransaction()) << c.name << ": the outer work is still open";
            ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (3)"));
            if (c.outerCommits) {
                ASSERT_TRUE(outer.commit()) << c.name;
            }
        }
        EXPECT_EQ(file.stored(), c.stored) << c.name;
        // After each case no lock may remain, even when nothing was committed.
        EXPECT_TRUE(file.anotherCanWrite()) << c.name;
    }
}

TEST(UnitOfWork, AFailedRollbackDropsTheConnectionAndWithItTheLock) {
    NumbersFile file;
    {
        UnitOfWork work(file.db);
        ASSERT_TRUE(work.started());
        ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (1)"));
        refuseStatement(file.db, SQLITE_TRANSACTION, "ROLLBACK");
        // While the unit is open, a second connection that will not wait cannot write.
        EXPECT_FALSE(file.anotherCanWrite()) << "the work holds the file";
    }
    // With ROLLBACK refused, ending the unit has to close the connection, since that is the only
    // way left to let go of the write lock.
    EXPECT_FALSE(file.db.isOpen());
    EXPECT_FALSE(file.db.exec("SELECT 1")) << "no statement runs on a dropped connection";
    EXPECT_TRUE(file.anotherCanWrite()) << "the write lock went with the connection";
    EXPECT_EQ(file.stored(), QList<int>()) << "what the work wrote was never committed";
}

TEST(UnitOfWork, AnInnerRollbackThatFailsUndoesTheOuterWorkSoThatItCannotCommit) {
    NumbersFile file;
    {
        UnitOfWork outer(file.db);
        ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (1)"));
        {
            UnitOfWork inner(file.db);
            ASSERT_TRUE(inner.started());
            ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (2)"));
            // The inner unit's savepoint rollback is refused, so its row 2 cannot be undone on its
            // own.
            refuseStatement(file.db, SQLITE_SAVEPOINT, "ROLLBACK");
        }
        // The outer commit must then fail, so row 1 cannot be committed together with the inner
        // unit's row 2.
        EXPECT_FALSE(outer.commit());
    }
    EXPECT_EQ(file.stored(), QList<int>());
    EXPECT_TRUE(file.anotherCanWrite());
}

TEST(Attachment, DetachesWhenTheWorkBetweenFails) {
    NumbersFile file;
    NumbersFile other;
    {
        Attachment attached(file.db, other.path, "other");
        ASSERT_TRUE(attached) << attached.status().error().toStdString();
        // Declared after the attachment, so it is destroyed first: the work is rolled back before
        // the file is detached.
        UnitOfWork work(file.db);
        ASSERT_TRUE(file.db.exec("INSERT INTO other.t VALUES (5)"));
        EXPECT_FALSE(file.db.exec("INSERT INTO other.missing VALUES (5)"));
    }
    EXPECT_TRUE(file.db.isOpen());
    // The connection survives, but the alias no longer resolves, so a later attachment can reuse
    // the name.
    EXPECT_FALSE(file.db.exec("SELECT n FROM other.t")) << "the alias is gone";
    Attachment again(file.db, other.path, "other");
    EXPECT_TRUE(again) << "the alias is free for the next routine";
    // The row written into `other.t` before the failure was rolled back with the rest of the unit.
    EXPECT_EQ(other.stored(), QList<int>());
}

TEST(Attachment, AFileThatCannotBeDetachedTakesTheConnectionWithIt) {
    NumbersFile file;
    NumbersFile other;
    ASSERT_TRUE(other.db.exec("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(other.db.exec("INSERT INTO t VALUES (2)"));
    std::optional<QSqlQuery> reading;
    {
        Attachment attached(file.db, other.path, "other");
        ASSERT_TRUE(attached);
        // A cursor still reading the attached file keeps it from being detached.
        reading = *file.db.query("SELECT n FROM other.t");
        ASSERT_TRUE(reading->next());
    }
    EXPECT_FALSE(file.db.isOpen()) << "no later routine may find a stray alias on it";
    // The cursor is released only after the check, so it is still active when the attachment ends.
    reading.reset();
}

TEST(WriteTransaction, WindowEventsWaitWhileAWriteIsOpen) {
    NumbersFile file;
    // A posted event stands for a click queued while the write runs.
    struct Receiver : QObject {
        int delivered = 0;
        // Counts only `QEvent::User` events and passes every event on to `QObject`.
        bool event(QEvent *e) override {
            if (e->type() == QEvent::User)
                ++delivered;
            return QObject::event(e);
        }
    } receiver;

    EXPECT_FALSE(writeTransactionOpen());
    {
        UnitOfWork work(file.db);
        // Opening a unit sets the process-wide flag at once.
        EXPECT_TRUE(writeTransactionOpen());
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        // While the flag is set, `letEventsThrough` returns false and delivers nothing that was
        // posted.
        EXPECT_FALSE(letEventsThrough());
        EXPECT_EQ(receiver.delivered, 0);
        ASSERT_TRUE(work.commit());
    }
    EXPECT_FALSE(writeTransactionOpen());
    // Once the write has ended, the same call returns true and delivers the one queued event.
    EXPECT_TRUE(letEventsThrough());
    EXPECT_EQ(receiver.delivered, 1);

    // A plain BEGIN that has written is a write as well.
    ASSERT_TRUE(file.db.exec("BEGIN"));
    EXPECT_FALSE(writeTransactionOpen()) << "a deferred BEGIN only reads so far";
    ASSERT_TRUE(file.db.exec("INSERT INTO t VALUES (1)"));
    // The flag follows the connection's state rather than the statement that started the
    // transaction: it turns true on the first write.
    EXPECT_TRUE(writeTransactionOpen());
    ASSERT_TRUE(file.db.exec("ROLLBACK"));
    EXPECT_FALSE(writeTransactionOpen());
}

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
    // The sqlite3 shell runs in its own process and opens the same file, so the lock it takes is a
    // real file lock.
    holder.start(shell, {path});
    ASSERT_TRUE(holder.waitForStarted());
    // `BEGIN IMMEDIATE` takes the write lock at once, and "held" is printed only after the insert
    // has run under it.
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
        // `started()` had to block until the shell committed, which the shell delays by 0.4 s. At
        // least 200 ms shows the wait really happened.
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
    // Both the shell's row and this connection's row must be in the file, in order.
    EXPECT_EQ(values, QList<int>({1, 2})) << "both writers' rows are kept";
}
