#include "credit/ui/tra_work_area.h"

#include "credit/tra_register.h"
#include "credit/ui/tra_area.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "stock/ui/item_line_panel.h"
#include "store/ui/lookup_popup.h"

#include <QAction>
#include <QLineEdit>

namespace lumo {

TraWorkArea::TraWorkArea(KESOForm &form, Session &session)
    : m_area(new TraArea(session)) {
    QObject::connect(m_area, &TraArea::exitRequested, &form, &KESOForm::closeArea);
    // The Find entries stay away while the item line panel is open.
    ItemLinePanel *panel = m_area->itemPanel();
    QObject::connect(panel, &ItemLinePanel::opened, &form,
                     [&form] { form.findAction()->setVisible(false); });
    QObject::connect(panel, &ItemLinePanel::closed, &form, [&form] {
        if (form.openAreaIndex() >= 0)
            form.findAction()->setVisible(true);
    });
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

bool TraWorkArea::findDocument(const QString &number) {
    m_area->field(TraNoField)->setText(number);
    return m_area->ShowTRA();
}

void TraWorkArea::closed() {
    if (LookupPopup *lookup = m_area->lookup())
        lookup->closePopup();
    if (m_area->itemPanel()->isOpen())
        m_area->itemPanel()->cancelAdding();
}

void registerTraArea(KESOForm &form, Session &session) {
    if (!form.area(workareas::TRA))
        form.registerArea(workareas::TRA, std::make_unique<TraWorkArea>(form, session));
}

} // namespace lumo
