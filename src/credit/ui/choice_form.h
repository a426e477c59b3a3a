#pragma once

#include "credit/tra_register.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lumo {

// The type and upline of a T.R.A. of a dealer or consultant: the member's uplines to pick from,
// the T.R.A.'s time, and O.T.C. or CASH. Data in through the constructor, the choice out
// through the getters; CANCEL (or closing) leaves type() empty.
class ChoiceForm : public QDialog {
    Q_OBJECT
public:
    enum Button { Iou, Otc, Cash, Cancel };

    // `time` is the T.R.A.'s time; `now` replaces a time box that holds no time.
    ChoiceForm(const QString &memberName, const QList<TraUpline> &uplines,
               const QString &preselected, const QString &time, const QString &now,
               QWidget *parent = nullptr);

    // "OTC" or "CSH"; empty when cancelled.
    const QString &type() const { return m_type; }
    // The selected upline; empty when the list was empty.
    TraUpline upline() const;
    // The time box as "hh:mm:ss AM/PM".
    const QString &time() const { return m_time; }

    QTableWidget *grid() const { return m_grid; }
    QLineEdit *timeBox() const { return m_timeBox; }
    QPushButton *button(int index) const { return m_buttons.value(index); }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showUplines();
    void orderBy(int column);
    void choose(const QString &type);

    QList<TraUpline> m_uplines;
    QString m_now;
    QString m_type;
    QString m_time;
    QTableWidget *m_grid = nullptr;
    QLineEdit *m_timeBox = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace lumo
