#pragma once

#include <QList>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace lumo {

// The moving keys of the cashier's small field panels: Enter goes to the next field and from the
// last to `afterLast`; Down and Up go round the fields. True when the key moved the focus.
bool isRingKey(const QKeyEvent *key);
bool moveInRing(const QList<QLineEdit *> &fields, int index, const QKeyEvent *key,
                QWidget *afterLast);

} // namespace lumo
