/*
 * Runs the description or the type codes editor, chosen by the CodeTable given. It proposes the
 * register's lowest free code with the text "UNKNOWN". Leaving the code field looks the code up
 * and shows the stored text for one that exists. The add stays disabled for an existing code, and
 * for one edited but not yet left. After a done add the next free code is proposed.
 */
#include "setup/ui/code_editor.h"

#include "store/formats.h"
#include "store/ui/dialogs.h"

#include <QLineEdit>
#include <QPushButton>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");

} // namespace

CodeEditor::CodeEditor(CodeTable table, QWidget *parent)
    : EditorPanel(table == CodeTable::Types ? QStringLiteral("TypeEditor")
                                            : QStringLiteral("DescEditor"),
                  table == CodeTable::Types ? QStringLiteral("TYPE CODES EDITOR")
                                            : QStringLiteral("DESCRIPTION CODES EDITOR"),
                  parent)
    , m_table(table) {
    const bool types = table == CodeTable::Types;
    // objectName() is already the one the base set, so these are TypeEditorText0/1 or
    // DescEditorText0/1.
    addField(objectName() + QStringLiteral("Text0"),
             types ? QStringLiteral("&Type Code") : QStringLiteral("&Desc Code"), 2);
    addField(objectName() + QStringLiteral("Text1"),
             types ? QStringLiteral("Type &Description") : QStringLiteral("D&esc. Description"), 50)
        ->setMinimumWidth(320);
    finishLayout();
}

void CodeEditor::proposeNextCode() {
    auto next = registers().codes(m_table).nextFree();
    // A nextFree that fails leaves the code field empty.
    setFieldText(CodeCodeField, next ? *next : QString());
    setFieldText(CodeTextField, kUnknown);
    addButton()->setEnabled(true);
}

void CodeEditor::open(const SetupRegisters &registers) {
    setRegisters(registers);
    proposeNextCode();
    showOnTop();
    focusField(CodeCodeField);
}

void CodeEditor::fieldEdited(int index) {
    if (index != CodeCodeField)
        return;
    // The shown text no longer belongs to the code; the add waits for the look-up on leaving the
    // field.
    setFieldText(CodeTextField, kUnknown);
    addButton()->setEnabled(false);
}

void CodeEditor::fieldLeft(int index) {
    if (index != CodeCodeField)
        return;
    const QString code = padCode(field(CodeCodeField)->text(), 2);
    setFieldText(CodeCodeField, code);
    auto found = registers().codes(m_table).find(code);
    if (found && *found) {
        setFieldText(CodeTextField, **found);
        addButton()->setEnabled(false);
        return;
    }
    setFieldText(CodeTextField, kUnknown);
    addButton()->setEnabled(true);
}

void CodeEditor::add() {
    cleanCurrent();
    const QString code = field(CodeCodeField)->text();
    if (!present(registers().codes(m_table).add(code, field(CodeTextField)->text()),
                 QStringLiteral("Code %1 was not added: ").arg(code)))
        return;
    emit added();
    proposeNextCode();
    focusField(CodeCodeField);
}

} // namespace lumo
