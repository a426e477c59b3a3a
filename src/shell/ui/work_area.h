#pragma once

#include <QString>

class QWidget;

namespace lumo {

// One work area of the main window as the shell drives it. The shell shows the area's page in
// its tab, opens and closes it, and calls these at the documented steps; the area fills in
// what its documents need. Every step has a default that does nothing.
class WorkArea {
public:
    virtual ~WorkArea() = default;

    // The contents of the area's tab. The main window takes it into the tab and owns it.
    virtual QWidget *page() = 0;

    // Once, when the area joins the main window: the start-up defaults of its fields.
    virtual void initialize() {}
    // The yearly database was fixed: point the area's data sources at it.
    virtual void setWorkingDatabase(const QString &path) { (void)path; }
    // At every activation of the main window (the level-dependent parts of the area).
    virtual void activated() {}

    // Opening, in this order. shown(): the tab is visible; lock the receiving person.
    virtual void shown() {}
    // PutCList and ClearFields of the area's kind.
    virtual void putCList() {}
    virtual void clearFields() {}
    // Shows the document whose number is in field 0, or resets the area when there is none.
    virtual void showNumberField() {}
    // The signed-in user as the receiving person (areas 0, 1, 2, 4 and 5).
    virtual void setReceivingPerson(const QString &nameCode, const QString &memberName) {
        (void)nameCode, (void)memberName;
    }
    // The Cashier area's year totals caption.
    virtual void setYearTotalsCaption(const QString &caption) { (void)caption; }
    virtual void focusFirstField() {}
    // The Reports area and the Setup Library finish their own opening here.
    virtual void opened() {}

    // The find panel: shows the document with this number; false when there is none.
    virtual bool findDocument(const QString &number) {
        (void)number;
        return false;
    }
    // Where the focus goes when the find panel closes.
    virtual void focusAfterFind() { focusFirstField(); }

    // The area was closed and the buttons are back.
    virtual void closed() {}
};

} // namespace lumo
