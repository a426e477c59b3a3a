/*
 * Key handling that walks the focus through a list of line edits: `isRingKey` tells which keys
 * count, `moveInRing` moves the focus.
 */
#include "cashier/ui/field_ring.h"

#include "store/ui/field_routines.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace lumo {

bool isRingKey(const QKeyEvent *key) {
    return isEnterKey(key) || key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
}

bool moveInRing(const QList<QLineEdit *> &fields, int index, const QKeyEvent *key,
                QWidget *afterLast) {
    const int n = int(fields.size());
    QWidget *next = nullptr;
    // With three fields at index 2, Enter goes to `afterLast`, Down to field 0 (3 % 3) and Up to
    // field 1 ((2 + 3 - 1) % 3).
    if (isEnterKey(key))
        next = index + 1 < n ? fields[index + 1] : afterLast;
    else if (key->key() == Qt::Key_Down)
        next = fields[(index + 1) % n];
    else if (key->key() == Qt::Key_Up)
        next = fields[(index + n - 1) % n];
    // Other keys, or Enter on the last field with a null `afterLast`, are left unconsumed.
    if (!next)
        return false;
    next->setFocus(Qt::TabFocusReason);
    return true;
}

} // namespace lumo
