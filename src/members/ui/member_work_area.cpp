/*
 * Wraps a MemberArea as one work area of KESOForm and forwards each of the form's steps to the
 * matching area routine. The constructor wires the area's exit, member-shown and reports signals
 * to the form, and routes the form's Edit I.D. No. menu item to the area. The area is held in a
 * QPointer, so code that outlives it can tell when it is gone.
 */
#include "members/ui/member_work_area.h"

#include "members/ui/member_area.h"
#include "reports/ui/reports_area.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "store/ui/lookup_popup.h"

#include <QAction>
#include <QLineEdit>

namespace lumo {

MemberWorkArea::MemberWorkArea(KESOForm &form, Session &session)
    : m_form(form)
    , m_area(new MemberArea(session)) {
    // The main window's menu carries Ctrl+E; a second shortcut would make both ambiguous.
    m_area->removeAction(m_area->editIdAction());
    QObject::connect(m_area, &MemberArea::exitRequested, &form, &KESOForm::closeArea);
    QObject::connect(m_area, &MemberArea::memberShownChanged, &form, &KESOForm::setEditIdNoVisible);
    // The member area is closed before the report runs, so the Reports area takes over with the
    // option the area sent.
    QObject::connect(m_area, &MemberArea::reportsRequested, &form, [&form](int option) {
        form.closeArea();
        generateInReportsArea(form, option);
    });
    // The lambda captures the QPointer by value, so once the area is destroyed the menu item does
    // nothing instead of reaching a dangling pointer.
    form.setMenuHandler(KESOForm::MenuItem::EditIdNo, [area = m_area] {
        if (area)
            area->editIdNo();
    });
}

MemberArea *MemberWorkArea::area() const {
    return m_area;
}

QWidget *MemberWorkArea::page() {
    return m_area;
}

void MemberWorkArea::putCList() {
    m_area->PutCList(-1);
}

void MemberWorkArea::clearFields() {
    m_area->ClearFields();
}

void MemberWorkArea::showNumberField() {
    m_area->lookUpId();
    // The lookup can change which member is shown, so the menu item's visibility is set again from
    // the result.
    m_form.setEditIdNoVisible(m_area->memberShown());
}

void MemberWorkArea::focusFirstField() {
    m_area->field(MemberArea::IdNo)->setFocus(Qt::OtherFocusReason);
}

void MemberWorkArea::closed() {
    // A picker that is still open is closed together with the area.
    if (LookupPopup *picker = m_area->uplinePicker())
        picker->closePopup();
}

void registerMemberArea(KESOForm &form, Session &session) {
    form.registerArea(workareas::Member, std::make_unique<MemberWorkArea>(form, session));
}

} // namespace lumo
