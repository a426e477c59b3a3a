#pragma once

#include "setup/code_library.h"
#include "setup/ui/editor_panel.h"

namespace lumo {

// "DESCRIPTION CODES EDITOR" or "TYPE CODES EDITOR": a new two-digit code and its text, the
// code proposed as the lowest free one.
class CodeEditor : public EditorPanel {
    Q_OBJECT
public:
    CodeEditor(CodeTable table, QWidget *parent);

    CodeTable table() const { return m_table; }
    // The next free code, "UNKNOWN", the cursor on the code.
    void open(const SetupRegisters &registers);
    void add() override;

protected:
    void fieldLeft(int index) override;
    void fieldEdited(int index) override;

private:
    void proposeNextCode();

    CodeTable m_table;
};

} // namespace lumo
