#pragma once

#include "reports/ui/iou_breakdown_panel.h"
#include "shell/ui/work_area.h"
#include "stock/stock_kinds.h"

#include <QPointer>

namespace lumo {

class KESOForm;
class Session;
class StockDocumentArea;

// A stock document area as its area of the main window (D.R. Entry 0, S.T.R. Entry 2, Replace
// Area 4): the window's opening steps call the area's routines and EXIT closes it.
class StockWorkArea : public WorkArea, public IouBreakdownSource {
public:
    StockWorkArea(KESOForm &form, Session &session, StockDoc doc);

    QWidget *page() override;
    void putCList() override;
    void clearFields() override;
    void showNumberField() override;
    void setReceivingPerson(const QString &nameCode, const QString &memberName) override;
    void focusFirstField() override;
    bool findDocument(const QString &number) override;
    void closed() override;

    StockDocumentArea *area() const;
    // The Replace area: the breakdown of the replacement's dealer (the source code and name).
    void showIouBreakdown() override;
    IouBreakdownPanel *iouBreakdown() const { return m_breakdown; }

private:
    KESOForm &m_form;
    QPointer<StockDocumentArea> m_area;
    QPointer<IouBreakdownPanel> m_breakdown;
};

// Puts the D.R., S.T.R. and Replace areas into the main window.
void registerStockAreas(KESOForm &form, Session &session);

} // namespace lumo
