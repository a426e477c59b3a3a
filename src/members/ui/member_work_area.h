#pragma once

#include "shell/ui/work_area.h"

#include <QPointer>

namespace lumo {

class KESOForm;
class MemberArea;
class Session;

// The Member Entry area as area 3 of the main window: the window's steps call the area's
// routines, EXIT closes the area, "&Edit I.D. No." follows the member shown and PREVIEW's Yes
// goes on to the Reports area.
class MemberWorkArea : public WorkArea {
public:
    MemberWorkArea(KESOForm &form, Session &session);

    QWidget *page() override;
    void putCList() override;
    void clearFields() override;
    void showNumberField() override;
    void focusFirstField() override;
    void closed() override;

    MemberArea *area() const;

private:
    KESOForm &m_form;
    QPointer<MemberArea> m_area;
};

// Puts the Member Entry area into the main window.
void registerMemberArea(KESOForm &form, Session &session);

} // namespace lumo
