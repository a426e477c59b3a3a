/*
 * Edits one new T.R.A. range: two bounds, an area code and the area's name, added through the
 * registers' ranges. Leaving a code field pads it to six characters. Leaving the area code also
 * looks up its name, and typing in the code resets the name to UNKNOWN until then. The area picker
 * lists the area table ordered by description and is searched through the shared digit buffer.
 * Each opening of the picker and each click in it empties that buffer.
 */
#include "setup/ui/range_editor.h"

#include "members/areas.h"
#include "setup/ui/picker_keys.h"
#include "store/formats.h"
#include "store/trace_buffer.h"
#include "store/ui/dialogs.h"
#include "store/ui/grid_search.h"
#include "store/ui/lookup_popup.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");
const QString kZero = QStringLiteral("000000");

} // namespace

// The digit buffer is held by reference and shared with the picker's search, so it must outlive
// this editor.
RangeEditor::RangeEditor(QWidget *parent, TraceBuffer &digits)
    : EditorPanel(QStringLiteral("RangeEditor"), QStringLiteral("AREA CODES EDITOR"), parent)
    , m_digits(digits) {
    addField(QStringLiteral("AAText0"), QStringLiteral("&From"), 6, false, Qt::AlignCenter);
    addField(QStringLiteral("AAText1"), QStringLiteral("&Up To"), 6, false, Qt::AlignCenter);
    addField(QStringLiteral("AAText2"), QStringLiteral("&Area Code"), 6);
    addField(QStringLiteral("AAText3"), QString(), 100, true)->setMinimumWidth(320);
    finishLayout();
    addButton()->setObjectName(QStringLiteral("AAButt0"));
    cancelButton()->setObjectName(QStringLiteral("AAButt1"));

    m_picker = new LookupPopup(this, QStringLiteral("AreaPicker"));
    installPickerKeys(m_picker);
    connect(m_picker, &LookupPopup::taken, this, [this] { pickerTaken(); });
    connect(m_picker, &LookupPopup::cancelled, this, [this] { focusField(RangeAreaField); });
    // a click starts a new code
    connect(m_picker->view(), &QTableView::clicked, this, [this] { m_digits.clear(); });
}

void RangeEditor::open(const SetupRegisters &registers) {
    setRegisters(registers);
    setFieldText(RangeFromField, kZero);
    setFieldText(RangeUpToField, kZero);
    setFieldText(RangeAreaField, QString());
    setFieldText(RangeNameField, kUnknown);
    showOnTop();
    focusField(RangeFromField);
}

void RangeEditor::fieldEdited(int index) {
    if (index == RangeAreaField)
        setFieldText(RangeNameField, kUnknown);
}

void RangeEditor::fieldLeft(int index) {
    // Fields after the area code are left as typed.
    if (index > RangeAreaField)
        return;
    const QString padded = padCode(field(index)->text(), 6);
    setFieldText(index, padded);
    if (index != RangeAreaField)
        return;
    auto name = registers().areas.name(padded);
    // An area that is not found leaves the name as UNKNOWN.
    setFieldText(RangeNameField, name ? *name : kUnknown);
}

bool RangeEditor::fieldLookUp(int index) {
    if (index != RangeAreaField)
        return false;
    openPicker();
    return true;
}

void RangeEditor::openPicker() {
    // A cleared buffer makes each opening start a fresh code search.
    m_digits.clear();
    const Status opened = m_picker->open(
        database(), RowSource(QStringLiteral("area"), {}, {}, QStringLiteral("Description")),
        areaLookupColumns(),
        QStringLiteral("Codes"));
    // On a failed open the digit search is not installed and the cursor stays where it was.
    if (!opened) {
        dialogs().warning(opened.error());
        return;
    }
    m_picker->search()->useDigitSearch(&m_digits, 1);
}

void RangeEditor::pickerTaken() {
    DataSource &areas = m_picker->data();
    setFieldText(RangeAreaField, areas.value(QStringLiteral("codes")).toString());
    setFieldText(RangeNameField,
                 areaDisplayName(areas.value(QStringLiteral("Description")).toString(),
                                 areas.value(QStringLiteral("description2")).toString()));
    // The cursor goes on to Add when it can be pressed, otherwise back to From for the bounds.
    if (addButton()->isEnabled())
        addButton()->setFocus(Qt::OtherFocusReason);
    else
        focusField(RangeFromField);
}

void RangeEditor::add() {
    cleanCurrent();
    const RangeForm form{field(RangeFromField)->text(), field(RangeUpToField)->text(),
                         field(RangeAreaField)->text(), field(RangeNameField)->text()};
    // On a refusal or failure the method returns with every field as typed, ready for another try.
    if (!present(registers().ranges.add(form), QStringLiteral("The T.R.A. range was not added: ")))
        return;
    emit added();
    // Only the bounds are reset; the area code and name stay for the next range of the same area.
    setFieldText(RangeFromField, kZero);
    setFieldText(RangeUpToField, kZero);
    focusField(RangeFromField);
}

} // namespace lumo
