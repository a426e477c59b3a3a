/*
 * Adapts a StockDocumentArea to the main window's work-area slots. Each override forwards to one
 * of the area's own routines, the area's exitRequested signal is wired to the form's closeArea,
 * and closing hides the breakdown panel and ends any look-up or item adding. The free helpers keep
 * the Find action hidden while the item line panel is open. They also build the I.O.U. breakdown
 * panel on first use and hide its menu command while the panel shows.
 */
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
    keepFindAwayWhileAdding(form, m_area->itemPanel());
}

void keepFindAwayWhileAdding(KESOForm &form, ItemLinePanel *panel) {
    QObject::connect(panel, &ItemLinePanel::opened, &form,
                     [&form] { form.findAction()->setVisible(false); });
    QObject::connect(panel, &ItemLinePanel::closed, &form, [&form] {
        // Find comes back only while an area is still open, so a panel that closes after its area
        // has gone leaves it hidden.
        if (form.openAreaIndex() >= 0)
            form.findAction()->setVisible(true);
    });
}

void closeLookupAndPanel(LookupPopup *lookup, ItemLinePanel *panel) {
    if (lookup)
        lookup->closePopup();
    // Only an open panel has adding to cancel; a closed one is left alone.
    if (panel->isOpen())
        panel->cancelAdding();
}

StockDocumentArea *StockWorkArea::area() const {
    return m_area;
}

void StockWorkArea::showIouBreakdown() {
    if (m_area->doc() != StockDoc::Rep)
        return;
    showIouBreakdownOver(m_form, m_area->session(), m_area, m_breakdown,
                         m_area->field(DocFrom)->text().trimmed(),
                         m_area->field(DocFromName)->text().trimmed(), [area = m_area] {
                             // Walks the fields from DocNumber for as long as field(i) returns an
                             // edit, and gives focus to the first one that is enabled, writable
                             // and visible. This runs when the user hides the breakdown.
                             for (int i = DocNumber; QLineEdit *f = area->field(i); ++i)
                                 if (f->isEnabled() && !f->isReadOnly() && f->isVisible()) {
                                     f->setFocus(Qt::OtherFocusReason);
                                     break;
                                 }
                         });
}

void showIouBreakdownOver(KESOForm &form, Session &session, QWidget *area,
                          QPointer<IouBreakdownPanel> &panel, const QString &code,
                          const QString &name, std::function<void()> focusBack) {
    QAction *command = form.menuAction(KESOForm::MenuItem::IouBreakdown);
    // The panel is made and connected only once, and later calls reuse it. The QPointer turns null
    // if the panel is destroyed, so the next call makes and connects a fresh one.
    if (!panel) {
        panel = new IouBreakdownPanel(session, area);
        QObject::connect(panel, &IouBreakdownPanel::hiddenByUser, area,
                         [command, focusBack = std::move(focusBack)] {
                             command->setVisible(true);
                             focusBack();
                         });
    }
    command->setVisible(false);
    // A false return from showFor means the panel did not show, so the command is made visible
    // again at once.
    if (!panel->showFor(code, name))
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
    // The number is written straight into the field and looked up; the return tells the caller
    // whether a stored document was found.
    m_area->field(DocNumber)->setText(number);
    return m_area->ShowDocument();
}

void StockWorkArea::closed() {
    if (m_breakdown)
        m_breakdown->hide();
    closeLookupAndPanel(m_area->lookup(), m_area->itemPanel());
}

void registerStockAreas(KESOForm &form, Session &session) {
    const std::pair<int, StockDoc> kinds[] = {{workareas::DR, StockDoc::DR},
                                              {workareas::STR, StockDoc::STR},
                                              {workareas::Replace, StockDoc::Rep}};
    // An area number that is already registered is skipped, so a second call adds nothing and each
    // kind is registered at most once.
    for (const auto &[n, doc] : kinds)
        if (!form.area(n))
            form.registerArea(n, std::make_unique<StockWorkArea>(form, session, doc));
}

} // namespace lumo
