#pragma once

#include "store/outcome.h"
#include "store/result.h"
#include "store/ui/data_source_model.h"

#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace lumo {

// The editable grid of a setup page: the fields listed as editable take a typed text through the
// page's rule (upper case, padding, date and number checks) and write it to their row at once.
// With a new row, the grid ends in an empty line that becomes a row of the table when one of its
// cells is edited; `stamp` columns are written with every edit, so a new row belongs where the
// page says (a price to its item).
class SetupGridModel : public DataSourceModel {
    Q_OBJECT
public:
    // The stored value of a typed text in a field, or a refusal with its message.
    using CellRule = std::function<Result<QVariant>(const QString &field, const QString &typed)>;
    // Writes the new row's first values through the page's register (which re-checks what the
    // row belongs to in its own transaction).
    using RowAdder = std::function<Outcome(const QVariantMap &values)>;

    SetupGridModel(DataSource &source, QList<GridColumn> columns, QObject *parent = nullptr);

    void setEditable(const QStringList &fields) { m_editable = fields; }
    bool isEditable(int column) const;
    void setCellRule(CellRule rule) { m_rule = std::move(rule); }
    void setNewRow(bool shown);
    void setStamp(const QVariantMap &values) { m_stamp = values; }
    void setRowAdder(RowAdder adder) { m_adder = std::move(adder); }

    // The empty line at the end (the grid shows every row before it).
    bool isNewRow(int row) const;

    // Writes a stored value into a cell of an existing row, bypassing the rule (the Delete key
    // empties a name, a picker writes a code and its name).
    Status writeCells(int row, const QVariantMap &values);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // The rule refused a typed text for the cell at `row`, `column`; the cell keeps its value.
    void refused(const QString &message, int row, int column);
    // The file refused the write (locked, damaged); the cell keeps its value.
    void writeFailed(const QString &message);

private:
    bool showsNewRow() const;
    void showAdded();

    QStringList m_editable;
    CellRule m_rule;
    RowAdder m_adder;
    QVariantMap m_stamp;
    bool m_newRow = false;
};

} // namespace lumo
