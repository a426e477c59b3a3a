/*
 * Adapts the T.R.A. Entry area to the main window's work-area slot. Each window step is passed on
 * to the matching TraArea routine, and the area's exit signal closes the area in the form. The
 * I.O.U. breakdown opens for the member code and name typed in the area's fields, and focus
 * returns to the number field afterward. registerTraArea adds the adapter only when the form has
 * no TRA area yet, so a repeated call keeps the first one.
 */
#include "credit/ui/tra_work_area.h"

#include "credit/tra_register.h"
#include "credit/ui/tra_area.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "stock/ui/stock_work_area.h"

#include <QLineEdit>

namespace lumo {

TraWorkArea::TraWorkArea(KESOForm &form, Session &session)
    : m_form(form)
    , m_area(new TraArea(session)) {
    QObject::connect(m_area, &TraArea::exitRequested, &form, &KESOForm::closeArea);
    keepFindAwayWhileAdding(form, m_area->itemPanel());
}

TraArea *TraWorkArea::area() const {
    return m_area;
}

QWidget *TraWorkArea::page() {
    return m_area;
}

void TraWorkArea::putCList() {
    m_area->PutCList();
}

void TraWorkArea::clearFields() {
    m_area->ClearFields();
}

void TraWorkArea::showNumberField() {
    m_area->ShowTRA();
}

void TraWorkArea::setReceivingPerson(const QString &nameCode, const QString &memberName) {
    m_area->setReceivingPerson(nameCode, memberName);
}

void TraWorkArea::focusFirstField() {
    m_area->field(TraNoField)->setFocus(Qt::OtherFocusReason);
}

// The number goes into the number field first because ShowTRA reads the T.R.A. from that field;
// false means no T.R.A. has that number.
bool TraWorkArea::findDocument(const QString &number) {
    m_area->field(TraNoField)->setText(number);
    return m_area->ShowTRA();
}

void TraWorkArea::showIouBreakdown() {
    showIouBreakdownOver(m_form, m_area->session(), m_area, m_breakdown,
                         m_area->field(TraMemberField)->text().trimmed(),
                         m_area->field(TraMemberNameField)->text().trimmed(),
                         [area = m_area] { area->field(TraNoField)->setFocus(Qt::OtherFocusReason); });
}

void TraWorkArea::closed() {
    // m_breakdown is a QPointer, so a panel that was already destroyed reads as null here and is
    // skipped.
    if (m_breakdown)
        m_breakdown->hide();
    closeLookupAndPanel(m_area->lookup(), m_area->itemPanel());
}

void registerTraArea(KESOForm &form, Session &session) {
    if (!form.area(workareas::TRA))
        form.registerArea(workareas::TRA, std::make_unique<TraWorkArea>(form, session));
}

} // namespace lumo
