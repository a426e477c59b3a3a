/*
 * Runs the item codes editor over the item library, with six fields; the description and type
 * texts are disabled display fields filled from their codes. Leaving the item code loads an
 * existing item into every field and disables the add. Leaving a description or type code shows
 * that code's text. Insert or a double-click on either code opens a picker over its code table.
 * The add hands all six fields to the library as an ItemRow and, when done, empties the code and
 * the name.
 */
#include "setup/ui/item_editor.h"

#include "setup/code_library.h"
#include "setup/item_library.h"
#include "setup/ui/picker_keys.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/lookup_popup.h"

#include <QLineEdit>
#include <QPushButton>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");

// Only the type code field reads the type table; every other field number maps to descriptions.
CodeTable tableOfField(int codeField) {
    return codeField == ItemTypeCodeField ? CodeTable::Types : CodeTable::Descriptions;
}

} // namespace

ItemEditor::ItemEditor(QWidget *parent)
    : EditorPanel(QStringLiteral("ItemEditor"), QStringLiteral("ITEM CODES EDITOR"), parent) {
    addField(QStringLiteral("IText0"), QStringLiteral("&Item Code"), 8);
    addField(QStringLiteral("IText1"), QStringLiteral("Item &Name"), 50)->setMinimumWidth(320);
    addField(QStringLiteral("IText2"), QStringLiteral("&Desc. Code"), 2, false, Qt::AlignCenter);
    addField(QStringLiteral("IText3"), QString(), 50, true);
    addField(QStringLiteral("IText4"), QStringLiteral("&Type Code"), 2, false, Qt::AlignCenter);
    addField(QStringLiteral("IText5"), QString(), 50, true);
    finishLayout();

    m_picker = new LookupPopup(this, QStringLiteral("ItemCodePicker"));
    installPickerKeys(m_picker);
    connect(m_picker, &LookupPopup::taken, this, [this] { pickerTaken(); });
    connect(m_picker, &LookupPopup::cancelled, this, [this] { focusField(m_pickerField); });
}

void ItemEditor::open(const SetupRegisters &registers) {
    setRegisters(registers);
    for (int i = 0; i < fields().size(); ++i)
        setFieldText(i, QString());
    // Both display texts start as "UNKNOWN" until a code is chosen.
    setFieldText(ItemDescField, kUnknown);
    setFieldText(ItemTypeField, kUnknown);
    addButton()->setEnabled(true);
    showOnTop();
    focusField(ItemCodeField);
}

void ItemEditor::fieldEdited(int index) {
    switch (index) {
    case ItemCodeField:
        setFieldText(ItemNameField, QString());
        // The loaded or typed name belongs to the old code; the add waits for the look-up on
        // leaving the field.
        addButton()->setEnabled(false);
        break;
    case ItemDescCodeField:
        setFieldText(ItemDescField, kUnknown);
        break;
    case ItemTypeCodeField:
        setFieldText(ItemTypeField, kUnknown);
        break;
    default:
        break;
    }
}

void ItemEditor::showCodeName(int codeField) {
    const QString code = padCode(field(codeField)->text(), 2);
    setFieldText(codeField, code);
    auto name = registers().codes(tableOfField(codeField)).name(code);
    // The text goes into the next field, which the field order makes the display field: 2 shows in
    // 3, 4 in 5. A failed or empty look-up shows "UNKNOWN".
    setFieldText(codeField + 1, name ? *name : kUnknown);
}

void ItemEditor::fieldLeft(int index) {
    if (index == ItemDescCodeField || index == ItemTypeCodeField) {
        showCodeName(index);
        return;
    }
    if (index != ItemCodeField)
        return;
    const QString code = padCode(field(ItemCodeField)->text(), 8);
    setFieldText(ItemCodeField, code);
    auto found = registers().items.find(code);
    if (found && *found) {
        const ItemRow &item = **found;
        setFieldText(ItemNameField, item.itemname);
        setFieldText(ItemDescCodeField, item.desccode);
        setFieldText(ItemDescField, item.itemdesc);
        setFieldText(ItemTypeCodeField, item.typecode);
        setFieldText(ItemTypeField, item.itemtype);
        // an existing code cannot be added again
        addButton()->setEnabled(false);
        return;
    }
    // A new code keeps whatever description and type the fields already hold, including those of
    // an item loaded before.
    setFieldText(ItemNameField, QString());
    addButton()->setEnabled(true);
}

bool ItemEditor::fieldLookUp(int index) {
    // Other fields have no look-up, so Insert reaches them as usual.
    if (index != ItemDescCodeField && index != ItemTypeCodeField)
        return false;
    openPicker(index);
    return true;
}

void ItemEditor::openPicker(int index) {
    // Remembered so that pickerTaken and a cancel return to the field the picker opened from.
    m_pickerField = index;
    const bool types = index == ItemTypeCodeField;
    const QString code = types ? QStringLiteral("TypeCode") : QStringLiteral("DescCode");
    const QString text = types ? QStringLiteral("TypeDesc") : QStringLiteral("DescDesc");
    const Status opened = m_picker->open(
        database(),
        RowSource(types ? QStringLiteral("typez") : QStringLiteral("descz"), {}, {}, text),
        {{code, QStringLiteral("Code")},
         {text, types ? QStringLiteral("Type Description") : QStringLiteral("Desc. Description")}},
        code);
    if (!opened)
        dialogs().warning(opened.error());
}

void ItemEditor::pickerTaken() {
    DataSource &codes = m_picker->data();
    // Columns 0 and 1 of the picker are the code and its text, in the order they were given to
    // open.
    setFieldText(m_pickerField, codes.value(0).toString());
    setFieldText(m_pickerField + 1, codes.value(1).toString());
    // Focus moves as Enter would: from description to type code, then to the add when enabled or
    // back to the item code.
    if (m_pickerField == ItemDescCodeField)
        focusField(ItemTypeCodeField);
    else if (addButton()->isEnabled())
        addButton()->setFocus(Qt::OtherFocusReason);
    else
        focusField(ItemCodeField);
}

void ItemEditor::add() {
    cleanCurrent();
    const ItemRow row{field(ItemCodeField)->text(),     field(ItemNameField)->text(),
                      field(ItemDescCodeField)->text(), field(ItemDescField)->text(),
                      field(ItemTypeCodeField)->text(), field(ItemTypeField)->text()};
    if (!present(registers().items.add(row),
                 QStringLiteral("Item Code %1 was not added: ").arg(row.itemcode)))
        return;
    emit added();
    // The description and type stay for the next item.
    setFieldText(ItemCodeField, QString());
    setFieldText(ItemNameField, QString());
    focusField(ItemCodeField);
}

} // namespace lumo
