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

    // Another file for cross-file writes: "INSERT INTO alias.table ...".
    Status attach(const QString &path, const QString &alias);
    Status detach(const QString &alias);

    // Column names of a table in their stored order.
    QStringList columns(const QString &table);
    // Declared types of a table's columns, in order (upper-case: TEXT, DATE, REAL, ...).
    QStringList columnTypes(const QString &table);
    bool hasTable(const QString &table);

    QSqlDatabase &handle();
    QString lastError() const;

    static constexpr int kBusyTimeoutMs = 10000;

private:
    struct Connection;
    explicit Database(std::shared_ptr<Connection> connection);
    static Result<Database> connect(const QString &path, bool mustExist, bool readOnly = false);
    std::shared_ptr<Connection> m_connection;
};

// One transaction started with BEGIN IMMEDIATE so that a second writer waits at the start
// instead of failing halfway. Rolled back unless commit() succeeds.
class UnitOfWork {
public:
    explicit UnitOfWork(Database &db);
    ~UnitOfWork();
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    const Status &started() const { return m_started; }
    Status commit();

private:
    Database &m_db;
    Status m_started;
    bool m_open = false;
};

} // namespace lumo
