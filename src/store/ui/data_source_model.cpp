/*
 * Presents a data source as a read-only table whose visible row count grows a batch at a time. The
 * constructor and reload expose the first batch, while fetchMore and fetchUpTo raise m_fetched in
 * whole batches and announce the new rows. Columns come from the requested list or, when it is
 * empty, from the source's field names. Each column may carry a display function that data()
 * prefers over the source's own formatting. Cells are read from the source by row and mapped field
 * index only when the view asks for them.
 */
#include "store/ui/data_source_model.h"

#include "store/data_source.h"

#include <QSqlRecord>

#include <algorithm>

namespace lumo {

DataSourceModel::DataSourceModel(DataSource &source, QList<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent)
    , m_source(source)
    , m_requested(std::move(columns)) {
    layColumns();
    // Only the first batch is exposed at first: with 1000 records the view sees 256 rows, and with
    // 10 records it sees 10.
    m_fetched = std::min(kFetchBatch, m_source.recordCount());
}

void DataSourceModel::layColumns() {
    m_columns = m_requested;
    if (m_columns.isEmpty())
        for (const QString &name : m_source.fieldNames())
            m_columns.append({name, QString()});
    // Sized to the layout so that indexing by column stays in range; reload keeps the functions
    // already set at each position.
    m_displays.resize(m_columns.size());
}

void DataSourceModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    m_requested = std::move(columns);
    // A new layout drops every display function, since they belong to column positions.
    m_displays.clear();
    layColumns();
    endResetModel();
}

const QList<GridColumn> &DataSourceModel::columns() const {
    return m_columns;
}

QString DataSourceModel::fieldOf(int column) const {
    return column >= 0 && column < m_columns.size() ? m_columns[column].field : QString();
}

int DataSourceModel::columnOf(const QString &field) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DataSourceModel::setDisplay(int column, std::function<QString(const QVariant &)> display) {
    if (column < 0 || column >= m_displays.size())
        return;
    m_displays[column] = std::move(display);
    // Only rows already exposed are repainted; with none fetched there is no valid range to
    // report.
    if (m_fetched > 0)
        emit dataChanged(index(0, column), index(m_fetched - 1, column));
}

void DataSourceModel::reload() {
    beginResetModel();
    layColumns();
    // Falls back to one batch, however many rows had been fetched before the reset.
    m_fetched = std::min(kFetchBatch, m_source.recordCount());
    endResetModel();
}

void DataSourceModel::fetchUpTo(int row) {
    const int wanted = std::min(row + 1, m_source.recordCount());
    if (wanted <= m_fetched)
        return;
    // Whole batches, so that the view does not come back at once for the next few rows.
    const int target =
        std::min(m_source.recordCount(), (wanted + kFetchBatch - 1) / kFetchBatch * kFetchBatch);
    // Example: with 256 fetched and row 300 asked for, wanted is 301, target rounds up to 512 (or
    // to the record count if smaller), and rows 256 to 511 are inserted.
    beginInsertRows({}, m_fetched, target - 1);
    m_fetched = target;
    endInsertRows();
}

int DataSourceModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : m_fetched;
}

int DataSourceModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

int DataSourceModel::fieldIndex(int column) const {
    return m_source.fieldIndex(fieldOf(column));
}

QVariant DataSourceModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_fetched ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const int field = fieldIndex(index.column());
    // A column whose field the source does not know shows an empty cell.
    if (field < 0)
        return {};
    const QVariant value = m_source.recordAt(index.row()).value(field);
    // For a column with no function, value() gives an empty std::function, which tests false.
    if (const auto &display = m_displays.value(index.column()))
        return display(value);
    return DataSource::displayText(m_source.fieldType(field), value);
}

QVariant DataSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= m_columns.size())
        return {};
    const GridColumn &c = m_columns[section];
    return c.heading.isEmpty() ? c.field : c.heading;
}

Qt::ItemFlags DataSourceModel::flags(const QModelIndex &index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool DataSourceModel::canFetchMore(const QModelIndex &parent) const {
    return !parent.isValid() && m_fetched < m_source.recordCount();
}

void DataSourceModel::fetchMore(const QModelIndex &parent) {
    // Asks for the last row of the next batch, so each call adds at most kFetchBatch rows.
    if (!parent.isValid())
        fetchUpTo(m_fetched + kFetchBatch - 1);
}

} // namespace lumo
