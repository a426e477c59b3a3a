#pragma once

#include "reports/ui/iou_breakdown_panel.h"
#include "shell/ui/work_area.h"

#include <QPointer>

namespace lumo {

class KESOForm;
class Session;
class TraArea;

// The T.R.A. Entry area as area 1 of the main window: the window's opening steps call the
// area's routines, EXIT closes it and Ctrl+B shows the I.O.U. breakdown of its member.
class TraWorkArea : public WorkArea, public IouBreakdownSource {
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

    void showIouBreakdown() override;

    TraArea *area() const;
    IouBreakdownPanel *iouBreakdown() const { return m_breakdown; }

private:
    KESOForm &m_form;
    QPointer<TraArea> m_area;
    QPointer<IouBreakdownPanel> m_breakdown;
};

// Puts the T.R.A. Entry area into the main window.
void registerTraArea(KESOForm &form, Session &session);

} // namespace lumo
