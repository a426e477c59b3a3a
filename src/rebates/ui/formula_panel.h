#pragma once

#include "rebates/rebate_formula.h"
#include "rebates/rebates.h"

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class FieldGroup;

// The three-number formula over a gross total, as the Discount Editor and the rebates panel show
// it: the gross, the three fields, the column G, D, N, R, F and the two formula lines, and
// "ACCEPT = F2". Typing in a field holds ACCEPT and resets the figures until the field is left.
class FormulaPanel : public QWidget {
    Q_OBJECT
public:
    explicit FormulaPanel(QWidget *parent = nullptr);

    // Shows the gross and the numbers, computes the figures and enables ACCEPT.
    void load(double gross, const FormulaNumbers &numbers);
    FormulaNumbers numbers() const;
    const RebateFormula &formula() const { return m_formula; }
    void setFieldsEnabled(bool enabled);
    // The focus on field 1, or on ACCEPT while the fields are disabled.
    void focusFirst();

    QLineEdit *field(int index) const;
    QPushButton *acceptButton() const { return m_accept; }
    QLabel *grossLabel() const { return m_gross; }
    QLabel *amountLabel(int index) const { return m_amounts.value(index); } // G, D, N, R, F
    QLabel *firstLine() const { return m_line1; }
    QLabel *secondLine() const { return m_line2; }

signals:
    // ACCEPT clicked or F2 while it is enabled.
    void accepted();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void recompute();
    void resetFigures();

    FieldGroup *m_fields = nullptr;
    QLabel *m_gross = nullptr;
    QList<QLabel *> m_amounts;
    QLabel *m_line1 = nullptr;
    QLabel *m_line2 = nullptr;
    QPushButton *m_accept = nullptr;
    RebateFormula m_formula;
    double m_grossValue = 0;
};

} // namespace lumo
