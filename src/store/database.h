#pragma once

#include "store/result.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace lumo {

// One connection to one SQLite file. Each routine opens its own and lets it go when done;
// the connection closes with the last copy of this object.
class Database {
public:
    // Opens an existing file; a missing path fails and is never created by accident.
    static Result<Database> open(const QString &path);
    // Creates a new, empty file; refuses a path where a file already exists.
    static Result<Database> create(const QString &path);
    // Opens an existing file for reading only: no statement on it can change the file.
    static Result<Database> openReadOnly(const QString &path);

    Database() = default;
    bool isOpen() const;
    QString path() const;

    // Runs one statement with bound values; a failure changes nothing and says why.
    Status exec(const QString &sql, const QVariantList &params = {});
    // Runs several statements separated by ';' (schema text). No values allowed.
    Status execScript(const QString &sql);
    // A forward-only cursor over a SELECT.
    Result<QSqlQuery> query(const QString &sql, const QVariantList &params = {});
    // Like query(), but refuses any statement that SQLite does not call read-only, before it runs.
    Result<QSqlQuery> readOnlyQuery(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    Result<QVariant> scalar(const QString &sql, const QVariantList &params = {});
    // First row, or an empty record when there is none.
    Result<QSqlRecord> firstRow(const QString &sql, const QVariantList &params = {});

    // Another file for cross-file writes: "INSERT INTO alias.table ...". Hold it with an
    // Attachment, which always detaches; these two are the steps it takes.
    Status attach(const QString &path, const QString &alias);
    Status detach(const QString &alias);

    // Whether this connection is inside a transaction (a unit of work or a plain BEGIN).
    bool inTransaction() const;
    // Lets the file go at once: an open transaction is rolled back by the engine and every
    // lock released. Every copy of this object then says that no database is open.
    void drop();

    // Column names of a table in their stored order.
    QStringList columns(const QString &table);
    // Declared types of a table's columns, in order (upper-case: TEXT, DATE, REAL, ...).
    QStringList columnTypes(const QString &table);
    bool hasTable(const QString &table);

    QSqlDatabase &handle();
    QString lastError() const;

    static constexpr int kBusyTimeoutMs = 10000;

private:
    friend class UnitOfWork;
    struct Connection;
    explicit Database(std::shared_ptr<Connection> connection);
    static Result<Database> connect(const QString &path, bool mustExist, bool readOnly = false);
    std::shared_ptr<Connection> m_connection;
};

// Runs `fn` on a connection of its own to the file, for the routines that are given a path.
template <class Fn> auto withDatabase(const QString &path, Fn &&fn) {
    auto db = Database::open(path);
    using Answer = decltype(fn(*db));
    if (!db)
        return Answer(db.status());
    return fn(*db);
}

// An identifier (table, column, alias) as SQL text: always quoted, inner quotes doubled. Names
// reach SQL only through this, and only from code constants or the file's own schema.
QString quoteIdentifier(const QString &name);

// Whether any connection of this thread holds a write transaction. While one does, no window
// event may be handled: a click could start another write on the same file or read half of one.
bool writeTransactionOpen();
// Runs the pending window events of a long loop, unless a write transaction is open: then they
// wait for the loop's next call outside one. Returns whether they ran. Long runs let events
// through only here.
bool letEventsThrough();

// One transaction started with BEGIN IMMEDIATE so that a second writer waits at the start
// instead of failing halfway. Rolled back unless commit() succeeds. Opened while its connection
// is already inside a transaction it becomes a savepoint of that transaction: its commit keeps
// its changes for the outer commit, its rollback undoes only its own. A rollback that fails
// drops the connection, so that the write lock never outlives the unit of work.
class UnitOfWork {
public:
    explicit UnitOfWork(Database &db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    const Status &started() const { return m_started; }
    bool nested() const { return !m_savepoint.isEmpty(); }
    Status commit();

private:
    void rollback();
    Database &m_db;
    Status m_started;
    QString m_savepoint; // empty for the outermost unit
    bool m_open = false;
};

// A file attached to a connection for as long as this object lives. It detaches even when the
// work in between failed; a file that cannot be detached takes the connection with it, so that
// no later routine finds a stray alias on a reused connection. Declare it before the unit of
// work that writes through it (a file cannot be detached inside a transaction).
class Attachment {
public:
    Attachment(Database &db, const QString &path, const QString &alias);
    ~Attachment();
    Attachment(const Attachment &) = delete;
    Attachment &operator=(const Attachment &) = delete;

    const Status &status() const { return m_status; }
    explicit operator bool() const { return m_status.ok(); }

private:
    Database &m_db;
    QString m_alias;
    Status m_status;
};

} // namespace lumo
