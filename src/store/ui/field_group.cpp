/*
 * Builds a numbered group of line edits sharing one TezClass, and turns each field's keys and
 * focus events into TezClass calls and the group's signals. addField creates the field and its
 * label and records its index, which is its position in m_fields. Focus decisions defer to
 * focusEntersField and focusLeavesField, so a trip to another window neither enters nor leaves a
 * field. Leaving a date or number field runs its check, against the range set for that index.
 */
#include "store/ui/field_group.h"

#include "store/formats.h"
#include "store/ui/field_routines.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace lumo {

FieldGroup::FieldGroup(QObject *parent)
    : QObject(parent) {}

QLineEdit *FieldGroup::addField(QWidget *parent, const QString &objectName, const QString &label,
                                int maxLength) {
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setMaxLength(maxLength);
    // As wide as the capitals and blanks of a name it takes: a name as long as the field allows
    // shows whole.
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ ");
    const double perLetter =
        edit->fontMetrics().horizontalAdvance(alphabet) / double(alphabet.size());
    // Capped at 50 letters: a 30-character field at 8 pixels a letter gets 240 + 12 = 252 pixels,
    // and a 200-character field is only as wide as 50 letters.
    edit->setMinimumWidth(int(std::ceil(perLetter * std::min(maxLength, 50))) + 12);
    // Installed before the focus colours, so that it sees a field after its clean-up.
    edit->installEventFilter(this);
    attachFocusColor(edit);
    auto *caption = new QLabel(label, parent);
    caption->setBuddy(edit);
    const int index = int(m_fields.size());
    // The lambda holds the position the field is about to take in m_fields, so edited reports the
    // group index without looking up the sender.
    connect(edit, &QLineEdit::textEdited, this, [this, index] { emit edited(index); });
    m_fields << edit;
    m_labels << caption;
    // Each addition hands the TezClass the whole list again.
    m_tez.aObject(m_fields);
    return edit;
}

int FieldGroup::indexOf(const QObject *field) const {
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i] == field)
            return i;
    return -1;
}

Status FieldGroup::setTags(const QString &locked, const QString &dates, const QString &numbers) {
    // The first failing call's status is returned, and the later kinds are not tagged.
    if (Status s = m_tez.dClearTags(m_fields, locked, 1); !s)
        return s;
    if (Status s = m_tez.dClearTags(m_fields, dates, 2); !s)
        return s;
    return m_tez.dClearTags(m_fields, numbers, 3);
}

void FieldGroup::setNumberRange(int index, double lowest, double highest) {
    m_ranges.insert(index, {lowest, highest});
}

QList<std::optional<QString>> FieldGroup::savedTexts() const {
    QList<std::optional<QString>> texts;
    for (QLineEdit *f : m_fields) {
        // Only a field whose tag starts with "1" gives its text. The others hold their place as
        // nullopt, so positions still match field indexes.
        if (TezClass::tag(f).startsWith(QLatin1Char('1')))
            texts << std::optional<QString>(f->text());
        else
            texts << std::nullopt;
    }
    return texts;
}

void FieldGroup::cleanCurrent() {
    for (QLineEdit *f : m_fields) {
        if (!f->hasFocus() || f->isReadOnly())
            continue;
        // The tag's first character is dropped; the rest names the field's kind.
        const QString kind = TezClass::tag(f).mid(1);
        if (kind == QLatin1String("DATE") || kind == QLatin1String("NUMBER"))
            continue;
        const QString cleaned = CleanEntry(f->text());
        if (cleaned != f->text())
            setQuietly(indexOf(f), cleaned);
    }
}

void FieldGroup::setQuietly(int index, const QString &text) {
    if (QLineEdit *f = field(index)) {
        const QSignalBlocker block(f);
        f->setText(text);
    }
}

bool FieldGroup::eventFilter(QObject *watched, QEvent *event) {
    const int index = indexOf(watched);
    if (index < 0)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Shortcuts with Ctrl or Alt pass through untouched.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // The key is consumed, so the field never sees Enter or the arrows. m_after is asked
            // only now, so its target may change between presses.
            m_tez.aNextFocus(key->key(), index, m_after ? m_after() : nullptr);
            return true;
        default:
            return false;
        }
    }
    case QEvent::FocusIn:
        // A return from another window to the same field is not a new entry and runs nothing.
        if (focusEntersField(m_fields[index], static_cast<QFocusEvent *>(event))) {
            m_tez.aGotFocus(index);
            emit entered(index);
        }
        return false;
    case QEvent::FocusOut: {
        if (!focusLeavesField(m_fields[index], static_cast<QFocusEvent *>(event)))
            return false;
        const QString kind = TezClass::tag(m_fields[index]).mid(1);
        bool accepted = true;
        if (kind == QLatin1String("DATE")) {
            accepted = m_tez.aCheckDate(index).ok();
        } else if (kind == QLatin1String("NUMBER")) {
            // Without a range set for this index, numbers are held to 0 through 99999999.
            const auto range = m_ranges.value(index, {0.0, 99999999.0});
            accepted = m_tez.aCheckNumber(index, range.first, range.second).ok();
        }
        // Sent for every kind; a plain text field is always accepted.
        emit left(index, accepted);
        // Returning false lets the event go on to the focus-colour filter and the field, whatever
        // the check decided.
        return false;
    }
    default:
        return false;
    }
}

} // namespace lumo
