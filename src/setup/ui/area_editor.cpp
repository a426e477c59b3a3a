/*
 * Keeps the area code editor's three fields in step with the area register. Leaving the code field
 * pads the code and looks it up; a code that exists fills town and province and disables the add.
 * Any edit of the code blanks them and disables the add until the code is left again. The add
 * takes the fields as an AreaRow and, once the register accepts it, empties them for the next
 * area.
 */
#include "setup/ui/area_editor.h"

#include "members/areas.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace lumo {

namespace {

const QString kAvailable = QStringLiteral("Available...");
const QString kExisted = QStringLiteral("Existed...");

} // namespace

AreaEditor::AreaEditor(QWidget *parent)
    : EditorPanel(QStringLiteral("AreaEditor"), QStringLiteral("AREA CODES EDITOR"), parent) {
    addField(QStringLiteral("AText0"), QStringLiteral("&Area Code"), 6);
    addField(QStringLiteral("AText1"), QStringLiteral("&Barangay/Town/City"), 50);
    addField(QStringLiteral("AText2"), QStringLiteral("&Province"), 50);
    m_status = new QLabel(kAvailable);
    m_status->setObjectName(QStringLiteral("AreaStatus"));
    addStatusLabel(m_status);
    finishLayout();
    // The buttons exist only after finishLayout, which names them after the panel; here they take
    // the names AButt0 and AButt1.
    addButton()->setObjectName(QStringLiteral("AButt0"));
    cancelButton()->setObjectName(QStringLiteral("AButt1"));
    field(AreaTownField)->setMinimumWidth(320);
}

void AreaEditor::open(const SetupRegisters &registers) {
    setRegisters(registers);
    for (int i = 0; i < 3; ++i)
        setFieldText(i, QString());
    m_status->setText(kAvailable);
    addButton()->setEnabled(true);
    showOnTop();
    focusField(AreaCodeField);
}

void AreaEditor::fieldEdited(int index) {
    if (index != AreaCodeField)
        return;
    setFieldText(AreaTownField, QString());
    setFieldText(AreaProvinceField, QString());
    // Until the code is left and looked up, F2 and Enter on the last field cannot add an unchecked
    // code.
    addButton()->setEnabled(false);
    m_status->setText(kAvailable);
}

void AreaEditor::fieldLeft(int index) {
    if (index != AreaCodeField)
        return;
    const QString code = padCode(field(AreaCodeField)->text(), 6);
    setFieldText(AreaCodeField, code);
    auto found = registers().areas.find(code);
    if (found && *found) {
        setFieldText(AreaTownField, (*found)->description);
        setFieldText(AreaProvinceField, (*found)->description2);
        m_status->setText(kExisted);
        addButton()->setEnabled(false);
        return;
    }
    // A look-up that cannot read the file finds nothing; the add says why.
    setFieldText(AreaTownField, QString());
    setFieldText(AreaProvinceField, QString());
    m_status->setText(kAvailable);
    addButton()->setEnabled(true);
}

void AreaEditor::add() {
    cleanCurrent();
    const AreaRow row{field(AreaCodeField)->text(), field(AreaTownField)->text(),
                      field(AreaProvinceField)->text()};
    if (!present(registers().areas.add(row),
                 QStringLiteral("Area Code %1 was not added: ").arg(row.codes)))
        return;
    // Only a done add reaches this point; a refusal or a file failure has been shown by present()
    // and leaves the fields as typed.
    emit added();
    for (int i = 0; i < 3; ++i)
        setFieldText(i, QString());
    m_status->setText(kAvailable);
    focusField(AreaCodeField);
}

} // namespace lumo
