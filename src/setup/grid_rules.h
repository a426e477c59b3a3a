#pragma once

#include "store/result.h"

#include <QString>
#include <QVariant>

namespace lumo {

// What a changed cell of the area, item, description and type grids stores: the text cleaned
// as every entry is (trimmed, upper case, no apostrophes).
QString libraryCell(const QString &typed);

// Price codes are three characters: "7" is "007", "12345" keeps its last three, "345".
QString priceCodeEntry(const QString &typed);
// The last 50 characters, cleaned.
QString priceDescEntry(const QString &typed);

inline const QString kPriceDateMessage =
    QStringLiteral("Only date formats [mm/dd/yyyy] or [mm-dd-yyyy] are allowed here.");

// The stored value of a typed text in a column of `itemprices` (pricecode, pricedesc, date1,
// date2, price; any case). A date or price the column refuses fails with its message.
Result<QVariant> priceCell(const QString &column, const QString &typed);

} // namespace lumo
