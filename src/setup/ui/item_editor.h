#pragma once

#include "setup/ui/editor_panel.h"

namespace lumo {

class LookupPopup;

// "ITEM CODES EDITOR": a new item's code and name with its description and type codes, each
// shown with its name ("UNKNOWN" when not found) and picked from its list with Insert or a
// double-click.
class ItemEditor : public EditorPanel {
    Q_OBJECT
public:
    explicit ItemEditor(QWidget *parent);

    // All fields empty, the names "UNKNOWN", the cursor on the item code.
    void open(const SetupRegisters &registers);
    void add() override;
    void openPicker(int index);
    LookupPopup *picker() const { return m_picker; }

protected:
    void fieldLeft(int index) override;
    void fieldEdited(int index) override;
    bool fieldLookUp(int index) override;

private:
    void pickerTaken();
    void showCodeName(int codeField);

    LookupPopup *m_picker = nullptr;
    int m_pickerField = -1;
};

} // namespace lumo
