#pragma once

#include "rebates/ui/formula_panel.h"

#include <QDialog>

namespace lumo {

// The Discount Editor: the three-number formula over an amount from the item line panel. ACCEPT
// gives D + R back; Esc gives 0.
class DiscountEditor : public QDialog {
    Q_OBJECT
public:
    explicit DiscountEditor(double gross, QWidget *parent = nullptr);

    static QString title() { return QStringLiteral("Discount Editor  vWin.8"); }

    QLineEdit *field(int index) const { return m_panel->field(index); }
    QPushButton *acceptButton() const { return m_panel->acceptButton(); }
    QLabel *amountLabel(int index) const { return m_panel->amountLabel(index); } // G, D, N, R, F
    QLabel *firstLine() const { return m_panel->firstLine(); }
    QLabel *secondLine() const { return m_panel->secondLine(); }
    const RebateFormula &formula() const { return m_panel->formula(); }

    // What the caller receives: D + R once accepted, 0 otherwise.
    double amount() const { return m_amount; }

    // Opens the editor modally over `parent` and returns its amount.
    static double ask(QWidget *parent, double gross);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    FormulaPanel *m_panel = nullptr;
    double m_amount = 0;
};

} // namespace lumo
