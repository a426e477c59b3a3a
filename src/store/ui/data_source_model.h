#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

#include <functional>

namespace lumo {

class DataSource;

// One column of a look-up grid: the field it shows and its heading ("" for the field's name).
struct GridColumn {
    QString field;
    QString heading;
};

// A read-only table model over a data source, for the look-up grids. The view learns of rows a
// batch at a time and each row is read from the file only when it is shown, so a grid over a
// large table opens as fast as a small one.
//
// The data source is shared with its owner, which moves its cursor and refreshes it; after a
// refresh or reorder the owner calls reload().
class DataSourceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kFetchBatch = 256;

    // With no columns given, every field of the table in stored order.
    explicit DataSourceModel(DataSource &source, QList<GridColumn> columns = {},
                             QObject *parent = nullptr);

    DataSource &source() const { return m_source; }
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn> &columns() const;
    // The field under a grid column; "" outside the layout.
    QString fieldOf(int column) const;
    // The grid column showing a field (any case); -1 when none does.
    int columnOf(const QString &field) const;

    // Shows a column through its own text instead of the stored value (a mask, a code name).
    void setDisplay(int column, std::function<QString(const QVariant &)> display);

    // The data source was refreshed or reordered: the rows start again.
    void reload();
    // Makes the view aware of rows up to `row` so that it can be made current.
    void fetchUpTo(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    int fieldIndex(int column) const;
    void layColumns();

    DataSource &m_source;
    QList<GridColumn> m_requested;
    QList<GridColumn> m_columns;
    QList<std::function<QString(const QVariant &)>> m_displays;
    int m_fetched = 0;
};

} // namespace lumo
