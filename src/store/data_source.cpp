/*
 * A cursor over one table. refresh reads the rowids that match the source's WHERE and ORDER BY
 * into a vector, and the current position indexes that vector. Row values are fetched lazily in
 * blocks of kBlockSize rows and cached by block number. Edits go through a buffer: addNew or edit
 * starts one, setField and setValue fill columns, and update writes only the columns that were
 * set, as an INSERT or an UPDATE by rowid, then drops the value cache. The connection opens on
 * first use and is kept until the path changes.
 */
#include "store/data_source.h"

#include "store/formats.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

Status noRow() {
    return Status::failure(QStringLiteral("There is no current row."));
}

} // namespace

DataSource::DataSource(QString path, RowSource source)
    : m_path(std::move(path))
    , m_source(std::move(source)) {}

void DataSource::setPath(const QString &path) {
    if (path == m_path)
        return;
    // Changing the file drops the connection, the column list, the rows and any pending edit;
    // setting the same path keeps all of them.
    m_path = path;
    m_db.reset();
    m_columns.clear();
    m_types.clear();
    clearRows();
    cancelUpdate();
}

void DataSource::setRowSource(RowSource source) {
    // The column list survives only when the table name stays the same, compared
    // case-insensitively. The rows are not reread until refresh.
    if (source.table.compare(m_source.table, Qt::CaseInsensitive) != 0) {
        m_columns.clear();
        m_types.clear();
    }
    m_source = std::move(source);
}

Result<Database *> DataSource::connection() const {
    // The connection is opened once and kept in m_db. A failed open is not stored, so the next
    // call tries to open again.
    if (!m_db) {
        auto db = Database::open(m_path);
        if (!db)
            return db.status();
        m_db = std::move(*db);
    }
    return &*m_db;
}

QString DataSource::quotedTable() const {
    return quoteIdentifier(m_source.table);
}

QString DataSource::whereClause(const QString &extra) const {
    QStringList parts;
    // Each condition is put in brackets before the AND join, so an OR in one cannot bind across
    // the other. For example, where "a=1 OR b=2" with extra "rowid=?" gives " WHERE (a=1 OR b=2)
    // AND (rowid=?)".
    if (!m_source.where.trimmed().isEmpty())
        parts << QLatin1Char('(') + m_source.where + QLatin1Char(')');
    if (!extra.trimmed().isEmpty())
        parts << QLatin1Char('(') + extra + QLatin1Char(')');
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(" AND ");
}

QString DataSource::orderClause() const {
    // rowid last, so that ties come in the same order in every statement over this source
    if (m_source.orderBy.trimmed().isEmpty())
        return QStringLiteral(" ORDER BY rowid");
    return QStringLiteral(" ORDER BY ") + m_source.orderBy + QStringLiteral(", rowid");
}

Status DataSource::readColumns() {
    auto db = connection();
    if (!db)
        return db.status();
    if (m_source.table.isEmpty())
        return Status::failure(QStringLiteral("The data source has no table."));
    m_columns = (*db)->columns(m_source.table);
    m_types = (*db)->columnTypes(m_source.table);
    // An empty column list is taken to mean the table is not in the file.
    if (m_columns.isEmpty())
        return Status::failure(
            QStringLiteral("The table %1 could not be found in %2.").arg(m_source.table, m_path));
    return {};
}

void DataSource::clearRows() {
    m_rowids.clear();
    m_position = -1;
    m_blocks.clear();
    m_positions.clear();
}

Status DataSource::refresh() {
    // Any pending edit and all cached rows are dropped before the columns and rowids are read
    // again.
    cancelUpdate();
    clearRows();
    if (Status s = readColumns(); !s)
        return s;
    auto db = connection();
    // The connection is open here because readColumns has just used it. Only rowids are read now;
    // values come later, block by block.
    auto q = (*db)->query(QStringLiteral("SELECT rowid FROM ") + quotedTable() + whereClause() +
                              orderClause(),
                          m_source.params);
    if (!q)
        return q.status();
    while (q->next())
        m_rowids.push_back(q->value(0).toLongLong());
    // An empty result leaves no current row (position -1); otherwise the first row becomes
    // current.
    m_position = m_rowids.empty() ? -1 : 0;
    return {};
}

Status DataSource::reorder(const QString &column, bool descending) {
    // Columns are read only if they are not yet known, so a column can be named before any refresh
    // has run.
    if (m_columns.isEmpty())
        if (Status s = readColumns(); !s)
            return s;
    const int index = fieldIndex(column);
    if (index < 0)
        return Status::failure(
            QStringLiteral("The table %1 has no column %2.").arg(m_source.table, column));
    // The new order replaces any earlier one and refresh reloads the rowids; orderClause still
    // adds rowid to break ties.
    m_source.orderBy =
        quoteIdentifier(m_columns[index]) + (descending ? QStringLiteral(" DESC") : QString());
    return refresh();
}

bool DataSource::moveFirst() {
    if (m_rowids.empty())
        return false;
    m_position = 0;
    return true;
}

bool DataSource::moveLast() {
    if (m_rowids.empty())
        return false;
    m_position = recordCount() - 1;
    return true;
}

bool DataSource::moveNext() {
    // The position goes no further than recordCount, one past the last row, so a later
    // movePrevious lands back on the last row.
    if (m_position < recordCount())
        ++m_position;
    return hasCurrent();
}

bool DataSource::movePrevious() {
    // The position stops at -1, one before the first row, so a later moveNext lands back on row 0.
    if (m_position >= 0)
        --m_position;
    return hasCurrent();
}

bool DataSource::moveTo(int position) {
    if (position < 0 || position >= recordCount())
        return false;
    m_position = position;
    return true;
}

bool DataSource::moveToNewest() {
    if (m_rowids.empty())
        return false;
    // The newest row is the one with the largest rowid, wherever the sort order puts it.
    m_position = int(std::max_element(m_rowids.begin(), m_rowids.end()) - m_rowids.begin());
    return true;
}

QString DataSource::fieldName(int column) const {
    return m_columns.value(column);
}

QString DataSource::fieldType(int column) const {
    return m_types.value(column);
}

int DataSource::fieldIndex(const QString &name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QSqlRecord *DataSource::cachedRow(int position) const {
    if (position < 0 || position >= recordCount())
        return nullptr;
    // Position p lives in block p / kBlockSize, at offset p % kBlockSize within it.
    const int block = position / kBlockSize;
    auto found = m_blocks.find(block);
    if (found == m_blocks.end()) {
        auto db = connection();
        if (!db)
            return nullptr;
        const int first = block * kBlockSize;
        const int last = std::min(recordCount(), first + kBlockSize);
        QStringList marks;
        QVariantList ids;
        for (int p = first; p < last; ++p) {
            marks << QStringLiteral("?");
            ids << m_rowids[p];
        }
        // One SELECT per block fetches all of its rowids, with one placeholder each. The leading
        // rowid is read and then removed from each record, so the record keeps only the table's
        // own columns.
        auto q = (*db)->query(QStringLiteral("SELECT rowid, * FROM ") + quotedTable() +
                                  QStringLiteral(" WHERE rowid IN (") + marks.join(',') +
                                  QLatin1Char(')'),
                              ids);
        if (!q)
            return nullptr;
        QHash<qint64, QSqlRecord> byId;
        while (q->next()) {
            QSqlRecord r = q->record();
            r.remove(0);
            byId.insert(q->value(0).toLongLong(), r);
        }
        // A row deleted elsewhere since the refresh reads as a row of empty values.
        QSqlRecord gone;
        for (const QString &name : m_columns)
            gone.append(QSqlField(name));
        std::vector<QSqlRecord> rows;
        rows.reserve(last - first);
        // The query may return rows in any order; they are put back in cursor order by looking up
        // each rowid in turn.
        for (int p = first; p < last; ++p)
            rows.push_back(byId.value(m_rowids[p], gone));
        // Once kMaxBlocks blocks are cached, the whole cache is emptied before the new block goes
        // in, which keeps memory bounded.
        if (m_blocks.size() >= kMaxBlocks)
            m_blocks.clear();
        found = m_blocks.emplace(block, std::move(rows)).first;
    }
    // The pointer points into the cache, so it should not be kept past any call that can clear the
    // cache: loading another block, update or a delete.
    return &found->second[position - block * kBlockSize];
}

QVariant DataSource::value(int column) const {
    const QSqlRecord *row = cachedRow(m_position);
    // With no current row, or when the block could not be read, the result is an invalid QVariant.
    return row ? row->value(column) : QVariant();
}

QVariant DataSource::value(const QString &name) const {
    const int index = fieldIndex(name);
    return index < 0 ? QVariant() : value(index);
}

QString DataSource::text(int column) const {
    return displayText(fieldType(column), value(column));
}

QString DataSource::text(const QString &name) const {
    const int index = fieldIndex(name);
    return index < 0 ? QString() : text(index);
}

QDate DataSource::date(const QString &name) const {
    const QVariant v = value(name);
    // A stored null gives an invalid QDate without trying to parse it.
    return v.isNull() ? QDate() : parseDate(v.toString());
}

QSqlRecord DataSource::record() const {
    return recordAt(m_position);
}

QSqlRecord DataSource::recordAt(int position) const {
    const QSqlRecord *row = cachedRow(position);
    return row ? *row : QSqlRecord();
}

int DataSource::positionOf(qint64 rowid) const {
    // The rowid-to-position map is built on first use and cleared by clearRows and deleteCurrent.
    // The full pass over the rowids is therefore paid once per refresh or delete.
    if (m_positions.isEmpty() && !m_rowids.empty()) {
        m_positions.reserve(qsizetype(m_rowids.size()));
        for (int p = 0; p < recordCount(); ++p)
            m_positions.insert(m_rowids[p], p);
    }
    return m_positions.value(rowid, -1);
}

bool DataSource::findFirst(const QString &criteria, const QVariantList &params, Status *error) {
    // m_noMatch is set before any early return, so an empty cursor or a failed query also counts
    // as no match, and the position stays where it was.
    m_noMatch = true;
    if (error)
        *error = Status();
    if (m_rowids.empty())
        return false;
    auto db = connection();
    if (!db) {
        if (error)
            *error = db.status();
        return false;
    }
    auto q = (*db)->query(QStringLiteral("SELECT rowid FROM ") + quotedTable() +
                              whereClause(criteria) + orderClause(),
                          m_source.params + params);
    if (!q) {
        if (error)
            *error = q.status();
        return false;
    }
    // Rows added elsewhere after the refresh are not part of this cursor.
    while (q->next()) {
        // A matching rowid that is not in the vector, because the row was added since the refresh,
        // is skipped, and the next match in sort order is tried.
        const int p = positionOf(q->value(0).toLongLong());
        if (p >= 0) {
            m_position = p;
            m_noMatch = false;
            return true;
        }
    }
    return false;
}

Status DataSource::addNew() {
    if (m_columns.isEmpty())
        if (Status s = readColumns(); !s)
            return s;
    m_editMode = EditMode::Add;
    m_editRowid = 0;
    // Every slot starts unset, so only the columns given a value are written; a new row's other
    // columns take the table's defaults.
    m_buffer.assign(m_columns.size(), std::nullopt);
    return {};
}

Status DataSource::edit() {
    if (!hasCurrent())
        return noRow();
    m_editMode = EditMode::Edit;
    // The rowid is captured now, so update writes to this row even if the position moves before it
    // runs.
    m_editRowid = m_rowids[m_position];
    m_buffer.assign(m_columns.size(), std::nullopt);
    return {};
}

Status DataSource::setField(int column, const QString &text) {
    if (column < 0 || column >= fieldCount())
        return Status::failure(
            QStringLiteral("The table %1 has no column %2.").arg(m_source.table).arg(column));
    // The text is converted by the column's declared type; a conversion error gets the column's
    // name added at the end.
    auto stored = toStored(fieldType(column), text);
    if (!stored)
        return Status::failure(stored.error() + QStringLiteral(" (%1)").arg(m_columns[column]));
    return setValue(column, *stored);
}

Status DataSource::setField(const QString &name, const QString &text) {
    const int index = fieldIndex(name);
    if (index < 0)
        return Status::failure(
            QStringLiteral("The table %1 has no column %2.").arg(m_source.table, name));
    return setField(index, text);
}

Status DataSource::setValue(int column, const QVariant &value) {
    if (!editing())
        return Status::failure(QStringLiteral("No row is being edited."));
    if (column < 0 || column >= int(m_buffer.size()))
        return Status::failure(
            QStringLiteral("The table %1 has no column %2.").arg(m_source.table).arg(column));
    m_buffer[column] = value;
    return {};
}

Status DataSource::update() {
    if (!editing())
        return Status::failure(QStringLiteral("No row is being edited."));
    auto db = connection();
    if (!db)
        return db.status();

    QStringList names;
    QVariantList values;
    for (int i = 0; i < int(m_buffer.size()); ++i) {
        if (m_buffer[i]) {
            names << quoteIdentifier(m_columns[i]);
            values << *m_buffer[i];
        }
    }

    Status written;
    // An add with nothing set inserts a row of defaults. An edit with nothing set writes nothing
    // and still succeeds.
    if (m_editMode == EditMode::Add) {
        if (names.isEmpty()) {
            written = (*db)->exec(QStringLiteral("INSERT INTO ") + quotedTable() +
                                  QStringLiteral(" DEFAULT VALUES"));
        } else {
            written =
                (*db)->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(quotedTable(), names.join(','),
                                     QStringList(names.size(), QStringLiteral("?")).join(',')),
                            values);
        }
    } else if (!names.isEmpty()) {
        QStringList sets;
        for (const QString &n : names)
            sets << n + QStringLiteral("=?");
        written = (*db)->exec(
            QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?").arg(quotedTable(), sets.join(',')),
            values << m_editRowid);
        if (written) {
            // A change count of zero means no row had this rowid any more, and it is reported as a
            // deletion by another workstation.
            auto changed = (*db)->scalar(QStringLiteral("SELECT changes()"));
            if (changed && changed->toInt() == 0)
                written = Status::failure(QStringLiteral(
                    "The row was deleted by another workstation and could not be saved."));
        }
    }
    if (!written)
        return written;
    // A newly added row is not put into the rowid list. Only the cached values are dropped, so the
    // next read fetches fresh values.
    cancelUpdate();
    m_blocks.clear();
    return {};
}

void DataSource::cancelUpdate() {
    m_editMode = EditMode::None;
    m_editRowid = 0;
    m_buffer.clear();
}

Status DataSource::deleteCurrent() {
    if (!hasCurrent())
        return noRow();
    auto db = connection();
    if (!db)
        return db.status();
    if (Status s = (*db)->exec(QStringLiteral("DELETE FROM ") + quotedTable() +
                                   QStringLiteral(" WHERE rowid=?"),
                               {m_rowids[m_position]});
        !s)
        return s;
    // The row after it becomes current, as a cursor reads on after a delete.
    m_rowids.erase(m_rowids.begin() + m_position);
    m_blocks.clear();
    m_positions.clear();
    return {};
}

Status DataSource::deleteAll() {
    if (m_rowids.empty())
        return {};
    auto db = connection();
    if (!db)
        return db.status();
    // All deletes run in one transaction, and any failure returns before the commit is reached.
    UnitOfWork work(**db);
    if (!work.started())
        return work.started();
    {
        // A row changed elsewhere so that it left the source is not ours to delete.
        QSqlQuery q((*db)->handle());
        // Each delete repeats the source's WHERE, so a row that no longer meets it stays in the
        // table.
        if (!q.prepare(QStringLiteral("DELETE FROM ") + quotedTable() +
                       whereClause(QStringLiteral("rowid=?"))))
            return Status::failure(q.lastError().text());
        for (qint64 rowid : m_rowids) {
            // The source's params are bound first and the rowid last, in the placeholder order
            // whereClause produces.
            int i = 0;
            for (const QVariant &p : m_source.params)
                q.bindValue(i++, p);
            q.bindValue(i, rowid);
            if (!q.exec())
                return Status::failure(q.lastError().databaseText().isEmpty()
                                           ? q.lastError().text()
                                           : q.lastError().databaseText());
        }
    }
    if (Status s = work.commit(); !s)
        return s;
    // The rows are cleared only after the commit succeeds; a failure leaves the cursor as it was.
    clearRows();
    return {};
}

Result<QVariant> DataSource::toStored(const QString &type, const QString &text) {
    const QString t = text.trimmed();
    // Only DATE, REAL, INTEGER and BOOLEAN are converted. Any other declared type stores the text
    // exactly as given, untrimmed.
    const bool typed = type == QLatin1String("DATE") || type == QLatin1String("REAL") ||
                       type == QLatin1String("INTEGER") || type == QLatin1String("BOOLEAN");
    if (!typed)
        return QVariant(text);
    // Blank input for a converted type stores a null.
    if (t.isEmpty())
        return QVariant();
    if (type == QLatin1String("DATE")) {
        const QDate d = parseDate(t);
        if (!d.isValid())
            return Result<QVariant>::failure(QStringLiteral("\"%1\" is no date.").arg(t));
        return QVariant(storedDate(d));
    }
    if (type == QLatin1String("BOOLEAN")) {
        const QString b = t.toLower();
        // Matching ignores case. 1, -1, true and yes store 1; 0, false and no store 0; anything
        // else is refused.
        if (b == QLatin1String("1") || b == QLatin1String("-1") || b == QLatin1String("true") ||
            b == QLatin1String("yes"))
            return QVariant(1);
        if (b == QLatin1String("0") || b == QLatin1String("false") || b == QLatin1String("no"))
            return QVariant(0);
        return Result<QVariant>::failure(QStringLiteral("\"%1\" is no yes/no value.").arg(t));
    }
    bool ok = false;
    const double number = parseNumber(t, &ok);
    if (!ok)
        return Result<QVariant>::failure(QStringLiteral("\"%1\" is no number.").arg(t));
    if (type == QLatin1String("INTEGER")) {
        // Fractions are refused, and so are magnitudes above 9e15, which keeps the value where a
        // double holds whole numbers exactly. For example, "12.0" stores 12 and "12.5" is refused.
        if (number != std::floor(number) || std::fabs(number) > 9.0e15)
            return Result<QVariant>::failure(QStringLiteral("\"%1\" is no whole number.").arg(t));
        return QVariant(qlonglong(number));
    }
    return QVariant(number);
}

QString DataSource::displayText(const QString &type, const QVariant &value) {
    // Null and invalid values show as empty text whatever the type.
    if (value.isNull() || !value.isValid())
        return {};
    if (type == QLatin1String("DATE")) {
        const QDate d = parseDate(value.toString());
        // A stored text that does not parse as a date shows as its raw text; the REAL branch does
        // the same with a value that is not numeric.
        return d.isValid() ? longDate(d) : value.toString();
    }
    if (type == QLatin1String("REAL")) {
        bool ok = false;
        const double v = value.toDouble(&ok);
        return ok ? formatAmount(v) : value.toString();
    }
    if (type == QLatin1String("BOOLEAN"))
        return value.toInt() != 0 ? QStringLiteral("YES") : QStringLiteral("NO");
    return value.toString();
}

} // namespace lumo
