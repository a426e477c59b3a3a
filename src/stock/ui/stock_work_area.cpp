#include "stock/ui/stock_work_area.h"

#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "stock/ui/item_line_panel.h"
#include "stock/ui/stock_document_area.h"
#include "store/ui/lookup_popup.h"

#include <QAction>
#include <QLineEdit>

namespace lumo {

StockWorkArea::StockWorkArea(KESOForm &form, Session &session, StockDoc doc)
    : m_form(form)
    , m_area(new StockDocumentArea(session, doc)) {
    QObject::connect(m_area, &StockDocumentArea::exitRequested, &form, &KESOForm::closeArea);
    // The Find entries stay away while the item line panel is open.
    ItemLinePanel *panel = m_area->itemPanel();
    QObject::connect(panel, &ItemLinePanel::opened, &form,
                     [&form] { form.findAction()->setVisible(false); });
    QObject::connect(panel, &ItemLinePanel::closed, &form, [&form] {
        if (form.openAreaIndex() >= 0)
            form.findAction()->setVisible(true);
    });
}

StockDocumentArea *StockWorkArea::area() const {
    return m_area;
}

void StockWorkArea::showIouBreakdown() {
    if (m_area->doc() != StockDoc::Rep)
        return;
    QAction *command = m_form.menuAction(KESOForm::MenuItem::IouBreakdown);
    if (!m_breakdown) {
        m_breakdown = new IouBreakdownPanel(m_area->session(), m_area);
        QObject::connect(m_breakdown, &IouBreakdownPanel::hiddenByUser, m_area, [this, command] {
            command->setVisible(true);
            for (int i = DocNumber; QLineEdit *f = m_area->field(i); ++i)
                if (f->isEnabled() && !f->isReadOnly() && f->isVisible()) {
                    f->setFocus(Qt::OtherFocusReason);
                    break;
                }
        });
    }
    command->setVisible(false);
    if (!m_breakdown->showFor(m_area->field(DocFrom)->text().trimmed(),
                              m_area->field(DocFromName)->text().trimmed()))
        command->setVisible(true);
}

QWidget *StockWorkArea::page() {
    return m_area;
}

void StockWorkArea::putCList() {
    m_area->PutCList();
}

void StockWorkArea::clearFields() {
    m_area->ClearFields();
}

void StockWorkArea::showNumberField() {
    if (!m_area->ShowDocument())
        m_area->ClearFields();
}

void StockWorkArea::setReceivingPerson(const QString &nameCode, const QString &memberName) {
    m_area->setReceivingPerson(nameCode, memberName);
}

void StockWorkArea::focusFirstField() {
    m_area->field(DocNumber)->setFocus(Qt::OtherFocusReason);
}

bool StockWorkArea::findDocument(const QString &number) {
    m_area->field(DocNumber)->setText(number);
    return m_area->ShowDocument();
}

void StockWorkArea::closed() {
    if (m_breakdown)
        m_breakdown->hide();
    if (LookupPopup *lookup = m_area->lookup())
        lookup->closePopup();
    if (m_area->itemPanel()->isOpen())
        m_area->itemPanel()->cancelAdding();
}

void registerStockAreas(KESOForm &form, Session &session) {
    const std::pair<int, StockDoc> kinds[] = {{workareas::DR, StockDoc::DR},
                                              {workareas::STR, StockDoc::STR},
                                              {workareas::Replace, StockDoc::Rep}};
    for (const auto &[n, doc] : kinds)
        if (!form.area(n))
            form.registerArea(n, std::make_unique<StockWorkArea>(form, session, doc));
}

} // namespace lumo
