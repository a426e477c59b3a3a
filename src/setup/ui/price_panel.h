#pragma once

#include "setup/setup_registers.h"
#include "store/data_source.h"

#include <QFrame>
#include <QPersistentModelIndex>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;

namespace lumo {

class SetupGridModel;

// The prices of one item (page "Item &Prices"): an editable grid over its `itemprices` rows that
// ends in an empty line for a new price, with "REMOVE = F8" and "DONE = F7".
class PricePanel : public QFrame {
    Q_OBJECT
public:
    explicit PricePanel(QWidget *parent);

    // `entry` is the item list's "NAME - CODE": the heading shows it and the last eight
    // characters are the item's code. The cursor goes to "Price Code".
    void open(const SetupRegisters &registers, const QString &entry);
    // The heading as the item list's click leaves it.
    void setHeading(const QString &entry);
    void removeCurrent();
    void done();

    QTableView *grid() const { return m_grid; }
    SetupGridModel *model() const { return m_model; }
    DataSource &prices() { return m_prices; }
    QLabel *heading() const { return m_heading; }
    QPushButton *removeButton() const { return m_remove; }
    QPushButton *doneButton() const { return m_done; }
    const QString &itemCode() const { return m_itemCode; }

signals:
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void focusCell(int row, const QString &field);
    // The refusal of a typed cell in the message window, then the cell open for the next try.
    void refuseCell(const QString &message, const QPersistentModelIndex &cell);

    DataSource m_prices;
    SetupGridModel *m_model = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_heading = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_done = nullptr;
    QString m_itemCode;
};

} // namespace lumo
