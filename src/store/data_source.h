#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QHash>
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace lumo {

// The rows a data source shows: one table, optionally filtered and ordered. Writes go back to
// that table, so a row always has the table's columns in their stored order.
struct RowSource {
    RowSource() = default;
    RowSource(QString table, QString where = {}, QVariantList params = {}, QString orderBy = {})
        : table(std::move(table))
        , where(std::move(where))
        , params(std::move(params))
        , orderBy(std::move(orderBy)) {}

    QString table;       // a table name from code
    QString where;       // a condition from code with '?' placeholders; empty for all rows
    QVariantList params; // values for the placeholders of `where`
    QString orderBy;     // an ORDER BY list from code; empty for the stored order
};

// An updatable cursor over a row source in one database file. Refresh takes a snapshot of the
// matching row ids in order; rows themselves are read when asked for, a block at a time, so a
// source over 100k rows costs little more than its ids. Between calls nothing is held open on
// the file but the connection: other workstations can write at any time.
class DataSource {
public:
    DataSource() = default;
    explicit DataSource(QString path, RowSource source = {});
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    // A new file empties the rows until the next refresh.
    void setPath(const QString &path);
    const QString &path() const { return m_path; }
    void setRowSource(RowSource source);
    const RowSource &rowSource() const { return m_source; }
    const QString &table() const { return m_source.table; }

    // Reruns the row source; the first row becomes current.
    Status refresh();
    // Re-reads the rows ordered by one column of the table (a name of any case).
    Status reorder(const QString &column, bool descending = false);

    int recordCount() const { return int(m_rowids.size()); }
    // 0 to count - 1 on a row; -1 before the first (BOF), count after the last (EOF).
    int position() const { return m_position; }
    bool bof() const { return m_rowids.empty() || m_position < 0; }
    bool eof() const { return m_rowids.empty() || m_position >= recordCount(); }
    bool hasCurrent() const { return m_position >= 0 && m_position < recordCount(); }
    bool moveFirst();
    bool moveLast();
    bool moveNext();
    bool movePrevious();
    bool moveTo(int position);
    // To the row stored last (the highest rowid read); false when there is none.
    bool moveToNewest();

    int fieldCount() const { return int(m_columns.size()); }
    const QStringList &fieldNames() const { return m_columns; }
    QString fieldName(int column) const;
    // The declared type in capitals: TEXT, DATE, REAL, INTEGER, BOOLEAN ("" when undeclared).
    QString fieldType(int column) const;
    // Any case; -1 when the table has no such column.
    int fieldIndex(const QString &name) const;

    // The current row's stored value; invalid when there is no current row. Dates come back
    // as their stored "yyyy-MM-dd" text.
    QVariant value(int column) const;
    QVariant value(const QString &name) const;
    // The value as a field shows it: dates "MMMM d, yyyy", REAL "#,###,##0.00", flags YES/NO.
    QString text(int column) const;
    QString text(const QString &name) const;
    QDate date(const QString &name) const;
    // The current row, or the row at a position (all columns, stored values).
    QSqlRecord record() const;
    QSqlRecord recordAt(int position) const;

    // Moves to the first row, in the source's order, that meets `criteria` (a condition from
    // code with '?' placeholders). When none does, nothing moves and false comes back;
    // `error` receives a failure of the statement.
    bool findFirst(const QString &criteria, const QVariantList &params = {},
                   Status *error = nullptr);
    bool noMatch() const { return m_noMatch; }

    // Editing: addNew() or edit() starts a row, setField() fills columns, update() writes it
    // in one statement, cancelUpdate() drops it. Columns never set keep their stored value
    // (or take their default in a new row).
    Status addNew();
    Status edit();
    bool editing() const { return m_editMode != EditMode::None; }
    // Text as typed or shown, converted by the column's declared type; a text that the type
    // refuses leaves the column unset and fails.
    Status setField(int column, const QString &text);
    Status setField(const QString &name, const QString &text);
    Status setValue(int column, const QVariant &value);
    Status update();
    void cancelUpdate();

    Status deleteCurrent();
    // Deletes every row of the snapshot, in one transaction.
    Status deleteAll();

    // The stored form of a typed text for a declared column type.
    static Result<QVariant> toStored(const QString &type, const QString &text);
    static QString displayText(const QString &type, const QVariant &value);

private:
    enum class EditMode { None, Add, Edit };
    static constexpr int kBlockSize = 64;
    static constexpr int kMaxBlocks = 32;

    Result<Database *> connection() const;
    QString quotedTable() const;
    QString whereClause(const QString &extra = {}) const;
    QString orderClause() const;
    Status readColumns();
    const QSqlRecord *cachedRow(int position) const;
    void clearRows();
    int positionOf(qint64 rowid) const;

    QString m_path;
    RowSource m_source;
    mutable std::optional<Database> m_db;

    QStringList m_columns;
    QStringList m_types;
    std::vector<qint64> m_rowids;
    int m_position = -1;
    bool m_noMatch = false;

    // Filled on demand, emptied by every refresh and write.
    mutable std::map<int, std::vector<QSqlRecord>> m_blocks;
    mutable QHash<qint64, int> m_positions;

    EditMode m_editMode = EditMode::None;
    qint64 m_editRowid = 0;
    std::vector<std::optional<QVariant>> m_buffer;
};

} // namespace lumo
