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
    addField(objectName() + QStringLiteral("Text0"),
             types ? QStringLiteral("&Type Code") : QStringLiteral("&Desc Code"), 2);
    addField(objectName() + QStringLiteral("Text1"),
             types ? QStringLiteral("Type &Description") : QStringLiteral("D&esc. Description"), 50)
        ->setMinimumWidth(320);
    finishLayout();
}

void CodeEditor::proposeNextCode() {
    auto db = Database::open(database());
    auto next = db ? nextFreeCode(*db, m_table) : Result<QString>(db.status());
    setFieldText(CodeCodeField, next ? *next : QString());
    setFieldText(CodeTextField, kUnknown);
    addButton()->setEnabled(true);
}

void CodeEditor::open(const QString &database) {
    setDatabase(database);
    proposeNextCode();
    showOnTop();
    focusField(CodeCodeField);
}

void CodeEditor::fieldEdited(int index) {
    if (index != CodeCodeField)
        return;
    setFieldText(CodeTextField, kUnknown);
    addButton()->setEnabled(false);
}

void CodeEditor::fieldLeft(int index) {
    if (index != CodeCodeField)
        return;
    const QString code = padCode(field(CodeCodeField)->text(), 2);
    setFieldText(CodeCodeField, code);
    auto db = Database::open(database());
    auto found = db ? findCode(*db, m_table, code) : Result<std::optional<QString>>(db.status());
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
    auto db = Database::open(database());
    if (!db) {
        dialogs().warning(db.error());
        return;
    }
    const Checked result = addCode(*db, m_table, code, field(CodeTextField)->text());
    if (!result) {
        dialogs().warning(QStringLiteral("Code %1 was not added: %2").arg(code, result.error()));
        return;
    }
    if (*result) {
        refuse((*result)->message, (*result)->field);
        return;
    }
    emit added();
    proposeNextCode();
    focusField(CodeCodeField);
}

} // namespace lumo
