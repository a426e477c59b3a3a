#pragma once

#include "rebates/rebate_formula.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class FieldGroup;

// The Discount Editor: the three-number formula over an amount from the item line panel. ACCEPT
// gives D + R back; Esc gives 0.
class DiscountEditor : public QDialog {
    Q_OBJECT
public:
    explicit DiscountEditor(double gross, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Discount Editor  vWin.8"); }

    QLineEdit *field(int index) const;
    QPushButton *acceptButton() const { return m_accept; }
    QLabel *amountLabel(int index) const; // G, D, N, R, F
    QLabel *firstLine() const { return m_line1; }
    QLabel *secondLine() const { return m_line2; }
    const RebateFormula &formula() const { return m_formula; }

    // What the caller receives: D + R once accepted, 0 otherwise.
    double amount() const { return m_amount; }

    // Opens the editor modally over `parent` and returns its amount.
    static double ask(QWidget *parent, double gross);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void recompute();
    void resetFigures();
    void acceptFormula();

    FieldGroup *m_fields = nullptr;
    QList<QLabel *> m_amounts;
    QLabel *m_line1 = nullptr;
    QLabel *m_line2 = nullptr;
    QPushButton *m_accept = nullptr;
    RebateFormula m_formula;
    double m_gross = 0;
    double m_amount = 0;
};

} // namespace lumo
