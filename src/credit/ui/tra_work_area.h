#pragma once

#include "shell/ui/work_area.h"

#include <QPointer>

namespace lumo {

class KESOForm;
class Session;
class TraArea;

// The T.R.A. Entry area as area 1 of the main window: the window's opening steps call the
// area's routines and EXIT closes it.
class TraWorkArea : public WorkArea {
public:
    TraWorkArea(KESOForm &form, Session &session);

    QWidget *page() override;
    void putCList() override;
    void clearFields() override;
    void showNumberField() override;
    void setReceivingPerson(const QString &nameCode, const QString &memberName) override;
    void focusFirstField() override;
    bool findDocument(const QString &number) override;
    void closed() override;

    TraArea *area() const;

private:
    QPointer<TraArea> m_area;
};

// Puts the T.R.A. Entry area into the main window.
void registerTraArea(KESOForm &form, Session &session);

} // namespace lumo
