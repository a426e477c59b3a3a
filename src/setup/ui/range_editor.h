#pragma once

#include "setup/ui/editor_panel.h"

namespace lumo {

class LookupPopup;
class TraceBuffer;

// The T.R.A. range editor (`AAText`): "From", "Up To", the area code and the area's name, with
// the area picker on the code (Insert or a double-click), searched by code digits.
class RangeEditor : public EditorPanel {
    Q_OBJECT
public:
    RangeEditor(QWidget *parent, TraceBuffer &digits);

    // "000000", "000000", no area, "UNKNOWN", the cursor on "From".
    void open(const SetupRegisters &registers);
    void add() override;
    void openPicker();
    LookupPopup *picker() const { return m_picker; }

protected:
    void fieldLeft(int index) override;
    void fieldEdited(int index) override;
    bool fieldLookUp(int index) override;

private:
    void pickerTaken();

    TraceBuffer &m_digits;
    LookupPopup *m_picker = nullptr;
};

} // namespace lumo
