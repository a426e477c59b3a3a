#pragma once

#include "setup/ui/editor_panel.h"

class QLabel;

namespace lumo {

// "AREA CODES EDITOR": a new area's code, town and province (`AText`), with the status
// "Available..." or "Existed..." of the code typed.
class AreaEditor : public EditorPanel {
    Q_OBJECT
public:
    explicit AreaEditor(QWidget *parent);

    // Three empty fields, "Available...", the cursor on the code.
    void open(const SetupRegisters &registers);
    QLabel *statusLabel() const { return m_status; }
    void add() override;

protected:
    void fieldLeft(int index) override;
    void fieldEdited(int index) override;

private:
    QLabel *m_status = nullptr;
};

} // namespace lumo
