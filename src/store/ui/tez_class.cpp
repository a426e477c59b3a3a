/*
 * Gives a list of line edits, bound through aObject, the shared field-group behaviour. Each
 * field's tag is kept as a Qt property on the field; aGotFocus reads it to turn a date or number
 * into its editing form, then records the field and its text. aCheckDate and aCheckNumber either
 * reformat the entry or call refuse, which puts the recorded text back, so aGotFocus must run on a
 * field before a check on it. aNextFocus maps the arrow keys and Enter to forward or backward
 * searches over the focusable fields, and past the last field to the control after the group.
 */
#include "store/ui/tez_class.h"

#include "store/field_checks.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"

#include <QDate>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace lumo {

namespace {

// Every failure that names a field position uses this text. dClearTags passes -1 when a listed
// position is not a number.
Status noField(int index) {
    return Status::failure(QStringLiteral("The field group has no field %1.").arg(index));
}

} // namespace

QString TezClass::tag(const QLineEdit *field) {
    return field ? field->property(kTagProperty).toString() : QString();
}

void TezClass::setTag(QLineEdit *field, const QString &tag) {
    if (field)
        field->setProperty(kTagProperty, tag);
}

// Every field must be enabled and visible within its window. A line edit must also be writable;
// other widgets pass on the first two tests alone.
bool TezClass::isFocusable(const QWidget *field) {
    if (!field || !field->isEnabled() || !field->isVisibleTo(field->window()))
        return false;
    const auto *edit = qobject_cast<const QLineEdit *>(field);
    return !edit || !edit->isReadOnly();
}

void TezClass::aObject(const QList<QLineEdit *> &group) {
    xObject = group;
}

QLineEdit *TezClass::field(int index) const {
    // An out-of-range index gives null, and each public method turns that into a noField failure.
    return index >= 0 && index < xObject.size() ? xObject[index] : nullptr;
}

Status TezClass::aDataSource(DataSource &DataObject, const RowSource &xSQL) {
    DataObject.setRowSource(xSQL);
    return DataObject.refresh();
}

bool TezClass::dFindFirst(DataSource &TempDataObject, const QString &xSQL,
                          const QVariantList &params, Status *error) {
    return TempDataObject.findFirst(xSQL, params, error);
}

Status TezClass::dClearTags(const QList<QLineEdit *> &TextDataObject, const QString &TagCode,
                            int TagStyle) {
    // The style is checked, and every field in the list must be non-null, before any tag is
    // touched.
    if (TagStyle < 1 || TagStyle > 3)
        return Status::failure(QStringLiteral("Unknown tag style %1.").arg(TagStyle));
    for (int i = 0; i < TextDataObject.size(); ++i)
        if (!TextDataObject[i])
            return noField(i);

    // All positions are checked first, so that a bad list changes no tag.
    std::vector<int> listed;
    // "13-14-15-" splits into 13, 14 and 15 because empty parts are skipped. An empty TagCode
    // lists no positions, so style 1 then only resets every tag to "1ADDEDIT".
    for (const QString &part : TagCode.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int position = part.trimmed().toInt(&ok);
        if (!ok || position < 0 || position >= TextDataObject.size())
            return noField(ok ? position : -1);
        listed.push_back(position);
    }

    if (TagStyle == 1) {
        for (QLineEdit *f : TextDataObject)
            setTag(f, QStringLiteral("1ADDEDIT"));
        for (int position : listed)
            setTag(TextDataObject[position], QStringLiteral("2DATALOCK"));
        return {};
    }
    const QString kind = TagStyle == 2 ? QStringLiteral("DATE") : QStringLiteral("NUMBER");
    for (int position : listed) {
        QLineEdit *f = TextDataObject[position];
        // The saved flag, which is the tag's first character, is kept and only the kind changes:
        // "1ADDEDIT" under style 2 becomes "1DATE".
        setTag(f, tag(f).left(1) + kind);
    }
    return {};
}

Status TezClass::aGotFocus(int Indexes) {
    QLineEdit *f = field(Indexes);
    if (!f)
        return noField(Indexes);
    // Dates and numbers are put into their editing form before the old text is recorded, so a
    // later refusal restores that editing form.
    const QString kind = tag(f).mid(1);
    if (kind == QLatin1String("DATE")) {
        const QDate d = parseDate(f->text());
        if (d.isValid())
            f->setText(editDate(d));
    } else if (kind == QLatin1String("NUMBER")) {
        bool ok = false;
        const double v = parseNumber(f->text(), &ok);
        if (ok)
            f->setText(formatPlain(v));
    }
    f->selectAll();
    xOldText = f->text();
    xIndex = Indexes;
    return {};
}

Status TezClass::aNextFocus(int Keycodes, int Indexes, QWidget *TempObject, int Indexes2) {
    QList<QWidget *> target;
    if (TempObject)
        target << TempObject;
    return aNextFocus(Keycodes, Indexes, target, Indexes2);
}

Status TezClass::aNextFocus(int Keycodes, int Indexes, const QList<QWidget *> &TempObject,
                            int Indexes2) {
    // The controls are kept as QPointers, so one destroyed since this call reads as null, and
    // focusTempObject then fails instead of focusing it.
    xTempObject.clear();
    for (QWidget *w : TempObject)
        xTempObject << QPointer<QWidget>(w);
    if (!field(Indexes))
        return noField(Indexes);

    const int last = int(xObject.size()) - 1;
    switch (Keycodes) {
    case Qt::Key_Down:
        // On the last field SearchAll is false, so Down starts over at the first field. In the
        // same way, Up on the first field starts from the last.
        return aPutFocus(Indexes, Indexes < last, 1);
    case Qt::Key_Up:
        return aPutFocus(Indexes, Indexes > 0, 2);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter on the last field skips the group search and goes straight to the control after
        // the group.
        if (Indexes < last)
            return aPutFocusOnEnter(Indexes, Indexes2);
        return focusTempObject(Indexes2);
    default:
        return {};
    }
}

Status TezClass::aPutFocus(int Indexes, bool SearchAll, int Options) {
    if (Options != 1 && Options != 2)
        return Status::failure(QStringLiteral("Unknown search option %1.").arg(Options));
    const int count = int(xObject.size());
    std::vector<int> order;
    // Example with 5 fields, Indexes 2 and SearchAll true: forward tries 3, 4, 0, 1, 2, 3, 4, and
    // backward tries 1, 0, 4, 3, 2, 1, 0. The full pass after the partial one is what wraps round.
    if (Options == 1) {
        if (SearchAll)
            for (int i = Indexes + 1; i < count; ++i)
                order.push_back(i);
        for (int i = 0; i < count; ++i)
            order.push_back(i);
    } else {
        if (SearchAll)
            for (int i = Indexes - 1; i >= 0; --i)
                order.push_back(i);
        for (int i = count - 1; i >= 0; --i)
            order.push_back(i);
    }
    for (int i : order) {
        xCtr = i;
        if (isFocusable(xObject[i])) {
            xObject[i]->setFocus(Qt::OtherFocusReason);
            return {};
        }
    }
    // Finding no focusable field is not an error: the focus stays where it was, and xCtr holds the
    // last index tried.
    return {};
}

Status TezClass::aPutFocusOnEnter(int Indexes, int Indexes2) {
    for (xCtr = Indexes + 1; xCtr < xObject.size(); ++xCtr) {
        if (isFocusable(xObject[xCtr])) {
            xObject[xCtr]->setFocus(Qt::OtherFocusReason);
            return {};
        }
    }
    return focusTempObject(Indexes2);
}

Status TezClass::focusTempObject(int Indexes2) {
    // A negative Indexes2 means a single control, which is stored at element 0.
    const int element = Indexes2 < 0 ? 0 : Indexes2;
    QWidget *target = element < xTempObject.size() ? xTempObject[element].data() : nullptr;
    if (!target)
        return Status::failure(QStringLiteral("There is no control after the field group."));
    target->setFocus(Qt::OtherFocusReason);
    return {};
}

Status TezClass::refuse(const QString &warning) {
    if (QLineEdit *f = field(xIndex)) {
        f->setText(xOldText);
        f->setFocus(Qt::OtherFocusReason);
        f->selectAll();
    }
    dialogs().warning(warning, kMessageTitle);
    return Status::failure(warning);
}

Status TezClass::aCheckDate(int Indexes) {
    QLineEdit *f = field(Indexes);
    if (!f)
        return noField(Indexes);
    const QDate d = fieldDate(f->text());
    if (!d.isValid())
        return refuse(dateFieldMessage());
    f->setText(longDate(d));
    return {};
}

Status TezClass::aCheckNumber(int Indexes, double Range1, double Range2) {
    QLineEdit *f = field(Indexes);
    if (!f)
        return noField(Indexes);
    const std::optional<double> v = fieldNumber(f->text(), Range1, Range2);
    if (!v)
        return refuse(numberFieldMessage(Range1, Range2));
    f->setText(formatAmount(*v));
    return {};
}

} // namespace lumo
