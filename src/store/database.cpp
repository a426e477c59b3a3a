#include "store/database.h"

#include "store/sql_functions.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace lumo {

namespace {

// Prefers the engine's own message and falls back to Qt's combined text when the driver gave none.
QString describe(const QSqlError &error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

// Qt registers connections globally by name, so each Connection needs a distinct one; the atomic
// counter yields "lumo-0", "lumo-1", ... from any thread without a lock.
QString connectionName() {
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("lumo-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

namespace {

// The open engine handles of this thread, so that a window can ask whether any of them is
// inside a write.
std::vector<sqlite3 *> &threadHandles() {
    // thread_local, so each thread's list holds only the handles that thread opened.
    thread_local std::vector<sqlite3 *> handles;
    return handles;
}

} // namespace

// Returns false without processing anything while any handle of this thread holds a write, so
// queued clicks wait until the loop calls again outside the write.
bool letEventsThrough() {
    if (writeTransactionOpen())
        return false;
    QCoreApplication::processEvents();
    return true;
}

// Shared by every copy of a Database and destroyed with the last one.
struct Database::Connection {
    QString name;
    QString path;
    QSqlDatabase db;
    sqlite3 *raw = nullptr;
    // Kept so that close() removes raw from the same list connect() added it to.
    std::vector<sqlite3 *> *handles = nullptr; // of the thread that opened it
    int savepoints = 0;                        // names the savepoints of nested units uniquely
    // Can run twice (drop(), then the destructor); raw is cleared here, so the second call skips
    // the erase.
    void close() {
        if (raw && handles)
            handles->erase(std::remove(handles->begin(), handles->end(), raw), handles->end());
        raw = nullptr;
        db.close();
    }
    // The QSqlDatabase value is released before removeDatabase, because Qt keeps a connection that
    // is still referenced.
    ~Connection() {
        close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
};

// Example: my"tab becomes "my""tab", so the name cannot end the quoted identifier early.
QString quoteIdentifier(const QString &name) {
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

// Only SQLITE_TXN_WRITE counts; a read transaction or none does not. An empty list gives false.
bool writeTransactionOpen() {
    const auto &handles = threadHandles();
    return std::any_of(handles.begin(), handles.end(), [](sqlite3 *raw) {
        return sqlite3_txn_state(raw, nullptr) == SQLITE_TXN_WRITE;
    });
}

Database::Database(std::shared_ptr<Connection> connection)
    : m_connection(std::move(connection)) {}

Result<Database> Database::open(const QString &path) {
    return connect(path, true);
}

// The existence check is needed here because SQLite would otherwise simply open the existing file.
Result<Database> Database::create(const QString &path) {
    if (QFileInfo::exists(path))
        return Result<Database>::failure(QStringLiteral("The file %1 already exists.").arg(path));
    return connect(path, false);
}

Result<Database> Database::openReadOnly(const QString &path) {
    return connect(path, true, true);
}

// With mustExist, a path that is not a regular file fails before any connection is registered;
// without it, SQLite creates the file when it opens.
Result<Database> Database::connect(const QString &path, bool mustExist, bool readOnly) {
    const QFileInfo info(path);
    if (mustExist && !info.isFile())
        return Result<Database>::failure(
            QStringLiteral("The file %1 could not be found.").arg(path));

    auto connection = std::make_shared<Connection>();
    connection->name = connectionName();
    // The absolute path is stored, so path() does not change if the working directory does.
    connection->path = info.absoluteFilePath();
    connection->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection->name);
    connection->db.setDatabaseName(connection->path);
    // A statement blocked by another process's lock keeps retrying for up to kBusyTimeoutMs (10
    // seconds) before it fails.
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs);
    if (readOnly)
        options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    connection->db.setConnectOptions(options);
    // On this failure the only reference to connection goes away, so its destructor removes the
    // registered name again.
    if (!connection->db.open())
        return Result<Database>::failure(QStringLiteral("The file %1 could not be opened: %2")
                                             .arg(path, describe(connection->db.lastError())));

    Database db(connection);
    // journal_mode touches the file header, so it also tells a damaged or foreign file apart.
    QSqlQuery pragma(connection->db);
    if (!pragma.exec(QStringLiteral("PRAGMA journal_mode=DELETE")))
        return Result<Database>::failure(QStringLiteral("The file %1 is not a usable database: %2")
                                             .arg(path, describe(pragma.lastError())));
    pragma.finish();

    // The raw handle is taken only when the driver reports the sqlite3* type; otherwise raw stays
    // null, inTransaction() returns false and the handle is not listed, yet the database still
    // opens.
    const QVariant handle = connection->db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0) {
        if (auto *raw = *static_cast<sqlite3 *const *>(handle.data())) {
            registerSqlFunctions(raw);
            connection->raw = raw;
            connection->handles = &threadHandles();
            connection->handles->push_back(raw);
        }
    }
    return db;
}

bool Database::isOpen() const {
    return m_connection && m_connection->db.isOpen();
}

QString Database::path() const {
    return m_connection ? m_connection->path : QString();
}

QSqlDatabase &Database::handle() {
    return m_connection->db;
}

QString Database::lastError() const {
    return m_connection ? describe(m_connection->db.lastError()) : QString();
}

namespace {

// Values bind positionally to the '?' placeholders in list order; prepare and exec failures both
// come back as the engine's text.
Result<QSqlQuery> prepareAndRun(QSqlDatabase &db, const QString &sql, const QVariantList &params,
                                bool forwardOnly) {
    QSqlQuery q(db);
    q.setForwardOnly(forwardOnly);
    if (!q.prepare(sql))
        return Result<QSqlQuery>::failure(describe(q.lastError()));
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return Result<QSqlQuery>::failure(describe(q.lastError()));
    return q;
}

} // namespace

Status Database::exec(const QString &sql, const QVariantList &params) {
    if (!isOpen())
        return Status::failure(QStringLiteral("No database is open."));
    auto q = prepareAndRun(m_connection->db, sql, params, true);
    return q.status();
}

// sqlite3_exec runs the statements in turn and stops at the first failure, so earlier statements
// stay applied unless the script itself wraps them in a transaction. The message is allocated by
// SQLite and freed here with sqlite3_free.
Status Database::execScript(const QString &sql) {
    if (!isOpen())
        return Status::failure(QStringLiteral("No database is open."));
    const QVariant handle = m_connection->db.driver()->handle();
    auto *raw = *static_cast<sqlite3 *const *>(handle.data());
    char *message = nullptr;
    if (sqlite3_exec(raw, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = QString::fromUtf8(message ? message : "unknown error");
        sqlite3_free(message);
        return Status::failure(text);
    }
    return {};
}

Result<QSqlQuery> Database::query(const QString &sql, const QVariantList &params) {
    if (!isOpen())
        return Result<QSqlQuery>::failure(QStringLiteral("No database is open."));
    return prepareAndRun(m_connection->db, sql, params, true);
}

// The read-only check falls between prepare and exec, so a refused statement is never bound or
// run.
Result<QSqlQuery> Database::readOnlyQuery(const QString &sql, const QVariantList &params) {
    if (!isOpen())
        return Result<QSqlQuery>::failure(QStringLiteral("No database is open."));
    QSqlQuery q(m_connection->db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return Result<QSqlQuery>::failure(describe(q.lastError()));
    const QVariant handle = q.result() ? q.result()->handle() : QVariant();
    auto *stmt = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3_stmt*") == 0
                     ? *static_cast<sqlite3_stmt *const *>(handle.constData())
                     : nullptr;
    // Without the statement in hand nothing says it only reads.
    if (!stmt || !sqlite3_stmt_readonly(stmt))
        return Result<QSqlQuery>::failure(
            QStringLiteral("The statement would change the database: %1").arg(sql.simplified()));
    for (const QVariant &p : params)
        q.addBindValue(p);
    if (!q.exec())
        return Result<QSqlQuery>::failure(describe(q.lastError()));
    return q;
}

// No row yields a successful invalid QVariant, which is not the same as a failure.
Result<QVariant> Database::scalar(const QString &sql, const QVariantList &params) {
    auto q = query(sql, params);
    if (!q)
        return q.status();
    if (!q->next())
        return QVariant();
    return q->value(0);
}

Result<QSqlRecord> Database::firstRow(const QString &sql, const QVariantList &params) {
    auto q = query(sql, params);
    if (!q)
        return q.status();
    if (!q->next())
        return QSqlRecord();
    return q->record();
}

// The alias goes in as a quoted identifier while the path is bound as a value.
Status Database::attach(const QString &path, const QString &alias) {
    if (!QFileInfo(path).isFile())
        return Status::failure(QStringLiteral("The file %1 could not be found.").arg(path));
    return exec(QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdentifier(alias)), {path});
}

Status Database::detach(const QString &alias) {
    return exec(QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(alias)));
}

// sqlite3_get_autocommit returns zero inside an open transaction; without a raw handle this
// returns false.
bool Database::inTransaction() const {
    return isOpen() && m_connection->raw && !sqlite3_get_autocommit(m_connection->raw);
}

void Database::drop() {
    if (m_connection)
        m_connection->close();
}

QStringList Database::columns(const QString &table) {
    QStringList names;
    auto q = query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q && q->next())
        names << q->value(0).toString();
    return names;
}

// Keeps only the first word of the declared type: "unsigned big int" becomes "UNSIGNED", and an
// undeclared type gives "".
QStringList Database::columnTypes(const QString &table) {
    QStringList types;
    auto q = query(QStringLiteral("SELECT type FROM pragma_table_info(?) ORDER BY cid"), {table});
    while (q && q->next())
        types << q->value(0).toString().section(QLatin1Char(' '), 0, 0).toUpper();
    return types;
}

// COLLATE NOCASE makes the name match case-insensitively; a failed query gives false.
bool Database::hasTable(const QString &table) {
    auto v = scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type='table' AND "
                                   "name=? COLLATE NOCASE"),
                    {table});
    return v && v->toInt() > 0;
}

// Inside an existing transaction a savepoint takes the connection's next number, e.g. lumo_unit_3.
// Otherwise BEGIN IMMEDIATE takes the write lock at once. m_open is set only when the start
// succeeded, so a failed start is never rolled back.
UnitOfWork::UnitOfWork(Database &db)
    : m_db(db) {
    if (!m_db.isOpen()) {
        m_started = Status::failure(QStringLiteral("No database is open."));
        return;
    }
    if (m_db.inTransaction()) {
        m_savepoint = QStringLiteral("lumo_unit_%1").arg(++m_db.m_connection->savepoints);
        m_started = m_db.exec(QStringLiteral("SAVEPOINT ") + m_savepoint);
    } else {
        m_started = m_db.exec(QStringLiteral("BEGIN IMMEDIATE"));
    }
    m_open = m_started.ok();
}

UnitOfWork::~UnitOfWork() {
    if (m_open)
        rollback();
}

void UnitOfWork::rollback() {
    // Cleared first, so the unit counts as closed whatever the steps below return.
    m_open = false;
    if (nested()) {
        // ROLLBACK TO keeps the savepoint on the stack; RELEASE takes it off.
        if (m_db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_savepoint) &&
            m_db.exec(QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint))
            return;
        // The outer work can no longer be trusted: undo all of it, so that its commit fails.
    }
    // A failed ROLLBACK that leaves no transaction open keeps the connection; only a transaction
    // still open after it drops the connection.
    if (m_db.exec(QStringLiteral("ROLLBACK")) || !m_db.inTransaction())
        return;
    m_db.drop();
}

// A unit that never started returns its start failure, and a committed one returns "already
// closed". A failed commit leaves m_open set, so the destructor still rolls back.
Status UnitOfWork::commit() {
    if (!m_open)
        return m_started.ok()
                   ? Status::failure(QStringLiteral("The transaction is already closed."))
                   : m_started;
    Status s = m_db.exec(nested() ? QStringLiteral("RELEASE SAVEPOINT ") + m_savepoint
                                  : QStringLiteral("COMMIT"));
    if (s)
        m_open = false;
    return s;
}

Attachment::Attachment(Database &db, const QString &path, const QString &alias)
    : m_db(db)
    , m_alias(alias)
    , m_status(db.attach(path, alias)) {}

// Detaches only when the attach succeeded and the connection is still open; a failed detach drops
// the connection.
Attachment::~Attachment() {
    if (m_status && m_db.isOpen() && !m_db.detach(m_alias))
        m_db.drop();
}

} // namespace lumo
