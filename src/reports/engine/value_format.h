#pragma once

#include <QString>
#include <QVariant>

namespace lumo {

// Formats a report value with the picture formats the templates use: numbers "#,###,##0.00",
// "#,##0", "0.00", "000000" (with optional literal text before and after), dates "mmmm d, yyyy",
// "mm/dd/yyyy", "mmm. d, yyyy", times "hh:mm:ss AM/PM". An empty format shows the value as is;
// a null value shows nothing; a value that does not fit the format shows as stored.
QString formatValue(const QVariant &value, const QString &format);

} // namespace lumo
