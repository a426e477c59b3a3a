#pragma once

#include "setup/setup_registers.h"
#include "store/data_source.h"

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QTableView;

namespace lumo {

class DataSourceModel;
class GridSearch;
class TraceBuffer;

// The secretary or dummy F.D. of one area: the member grid (`DumGrid`, searched by I.D. digits)
// and the buttons `DumButt(0)` accept or update, `DumButt(1)` delete, `DumButt(2)` cancel.
// Nothing is stored until F2.
class SecretaryPanel : public QFrame {
    Q_OBJECT
public:
    SecretaryPanel(QWidget *parent, TraceBuffer &digits);

    // Opens over the area: its current secretary, if any, is the grid's current member.
    void open(const SetupRegisters &registers, const QString &areacode, const QString &areaName);

    void accept();
    void remove();
    void cancel();
    // Enter or a double-click on a member: the assignment label names it.
    void chooseCurrent();

    QLabel *assignmentLabel() const { return m_assignment; }
    QLabel *areaLabel() const { return m_area; }
    QTableView *grid() const { return m_grid; }
    QPushButton *button(int i) const { return m_buttons[i]; }
    DataSource &members() { return m_members; }

signals:
    // The panel closed (after a save, a delete or a cancel); the page takes the focus back.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool pressKey(int key);
    void close();

    TraceBuffer &m_digits;
    SetupRegisters m_registers;
    QString m_areacode;
    QString m_areaName;
    DataSource m_members;
    DataSourceModel *m_model = nullptr;
    GridSearch *m_search = nullptr;
    QTableView *m_grid = nullptr;
    QLabel *m_assignment = nullptr;
    QLabel *m_area = nullptr;
    QLabel *m_caption = nullptr;
    QPushButton *m_buttons[3] = {};
};

} // namespace lumo
