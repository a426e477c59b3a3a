#pragma once

#include <QString>

namespace lumo {

class Clock;

// The time ("hh:mm:ss AM/PM") stamped on T.R.A. and payment rows. The program sets it from
// the application clock at start; the T.R.A. and cashier areas set it again before saving.
// Empty until first set.
QString DocumentTime();
void setDocumentTime(const QString &time);
void setDocumentTime(const Clock &clock);

} // namespace lumo
