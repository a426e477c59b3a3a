#pragma once

#include "reports/ui/iou_breakdown_panel.h"
#include "shell/ui/work_area.h"
#include "stock/stock_kinds.h"

#include <QPointer>

#include <functional>

namespace lumo {

class ItemLinePanel;
class KESOForm;
class LookupPopup;
class Session;
class StockDocumentArea;

// What every area with the item line panel does as a work area of the main window: the Find
// entries stay away while the panel is open; closing the area closes its look-up and the panel.
void keepFindAwayWhileAdding(KESOForm &form, ItemLinePanel *panel);
void closeLookupAndPanel(LookupPopup *lookup, ItemLinePanel *panel);
// Ctrl+B over `area`: the I.O.U. breakdown of the dealer `code`/`name` in `panel` (made on first
// use); the command hides while the panel shows, and Esc gives the focus to `focusBack`.
void showIouBreakdownOver(KESOForm &form, Session &session, QWidget *area,
                          QPointer<IouBreakdownPanel> &panel, const QString &code,
                          const QString &name, std::function<void()> focusBack);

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
