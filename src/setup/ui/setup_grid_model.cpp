/*
 * Adds an edit layer to the data source model for setup grids. It keeps a set of editable fields,
 * an optional empty last row for a new record, a cell rule that checks and converts typed text, a
 * stamp of fixed values, and an optional row adder. setData applies the rule and then calls
 * writeCells. writeCells hands a new row to the adder or adds or edits it in the source, writing
 * the stamp with the values. Refusals and write failures go out by signal; after an add the source
 * is refreshed and its cursor moved to the newest row.
 */
#include "setup/ui/setup_grid_model.h"

#include "store/data_source.h"

namespace lumo {

SetupGridModel::SetupGridModel(DataSource &source, QList<GridColumn> columns, QObject *parent)
    : DataSourceModel(source, std::move(columns), parent) {}

bool SetupGridModel::isEditable(int column) const {
    const QString field = fieldOf(column);
    // Fields match case-insensitively; a column with no field is never editable.
    return !field.isEmpty() && m_editable.contains(field, Qt::CaseInsensitive);
}

void SetupGridModel::setNewRow(bool shown) {
    // A reset is needed because the row count changes by one.
    beginResetModel();
    m_newRow = shown;
    endResetModel();
}

// The empty line shows once every row has been fetched; the price rows of one item are far
// fewer than one fetch.
bool SetupGridModel::showsNewRow() const {
    return m_newRow && !canFetchMore({});
}

bool SetupGridModel::isNewRow(int row) const {
    // The new line sits just past the fetched rows: with three prices it is row 3.
    return showsNewRow() && row == DataSourceModel::rowCount();
}

int SetupGridModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return DataSourceModel::rowCount() + (showsNewRow() ? 1 : 0);
}

QVariant SetupGridModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || isNewRow(index.row()))
        return {};
    // The editor opens with the displayed text, so a date is edited as it is shown.
    if (role == Qt::EditRole)
        return DataSourceModel::data(index, Qt::DisplayRole);
    return DataSourceModel::data(index, role);
}

Qt::ItemFlags SetupGridModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = DataSourceModel::flags(index);
    if (index.isValid() && isEditable(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void SetupGridModel::showAdded() {
    // The new row takes its place in the grid's order; the cursor stays on it.
    DataSource &data = source();
    data.refresh();
    data.moveToNewest();
    reload();
}

bool SetupGridModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !isEditable(index.column()))
        return false;
    const QString field = fieldOf(index.column());
    // An edit that leaves the text as it was changes nothing: the old value of a refused cell,
    // committed again as the cell is left, is no second refusal.
    if (value.toString() == data(index, Qt::EditRole).toString())
        return true;
    QVariant stored = value;
    // The rule returns either a value to store, possibly converted, or an error that refuses the
    // cell.
    if (m_rule) {
        auto ruled = m_rule(field, value.toString());
        if (!ruled) {
            emit refused(ruled.error(), index.row(), index.column());
            // Returning false leaves the source unchanged; refused carries the message and the
            // cell to reopen.
            return false;
        }
        stored = *ruled;
    }
    return writeCells(index.row(), {{field, stored}}).ok();
}

Status SetupGridModel::writeCells(int row, const QVariantMap &values) {
    DataSource &data = source();
    const bool adding = isNewRow(row);
    if (adding && m_adder) {
        const Outcome added = m_adder(values);
        // A refusal is pinned to the column of the first key in map order, or to column 0 for an
        // empty map.
        if (added.isRefused())
            emit refused(added.message(), row,
                         values.isEmpty() ? 0 : qMax(0, columnOf(values.firstKey())));
        else if (!added)
            emit writeFailed(added.message());
        // A refusal and a failure both return a failure, and only a success refreshes to show the
        // new row.
        if (!added)
            return Status::failure(added.message());
        showAdded();
        return {};
    }
    Status started =
        adding ? data.addNew()
               : (data.moveTo(row) ? data.edit()
                                   : Status::failure(QStringLiteral("There is no current row.")));
    if (!started) {
        emit writeFailed(started.error());
        return started;
    }
    // Stamp values come first, and a typed value with the same key replaces its stamp.
    QVariantMap all = m_stamp;
    for (auto it = values.begin(); it != values.end(); ++it)
        all.insert(it.key(), it.value());
    for (auto it = all.begin(); it != all.end(); ++it) {
        const int column = data.fieldIndex(it.key());
        Status set = column < 0 ? Status::failure(QStringLiteral("No column %1.").arg(it.key()))
                                : data.setValue(column, it.value());
        if (!set) {
            // Cancelling drops the half-written row so the source is not left in edit or add mode.
            data.cancelUpdate();
            emit writeFailed(set.error());
            return set;
        }
    }
    if (Status written = data.update(); !written) {
        emit writeFailed(written.error());
        return written;
    }
    if (adding) {
        showAdded();
        return {};
    }
    // Edits signal only their own row; adds are shown by the reset that reload performs.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return {};
}

} // namespace lumo
