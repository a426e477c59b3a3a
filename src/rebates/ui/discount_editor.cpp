/*
 * A modal dialog that shows a FormulaPanel over a gross, starting from the default numbers 0, 1
 * and 0, so D and R start at zero. ACCEPT stores D + R and closes the dialog, Esc sets the amount
 * to 0 and rejects it, and ask() runs the dialog and returns the amount.
 */
#include "rebates/ui/discount_editor.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace lumo {

DiscountEditor::DiscountEditor(double gross, QWidget *parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DiscForm"));
    setWindowTitle(title());
    setModal(true);
    m_panel = new FormulaPanel(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_panel);
    connect(m_panel, &FormulaPanel::accepted, this, [this] {
        m_amount = m_panel->formula().credited();
        accept();
    });
    m_panel->load(gross, FormulaNumbers{});
    m_panel->focusFirst();
}

void DiscountEditor::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        m_amount = 0;
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

double DiscountEditor::ask(QWidget *parent, double gross) {
    DiscountEditor editor(gross, parent);
    editor.exec();
    return editor.amount();
}

} // namespace lumo
