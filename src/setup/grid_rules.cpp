/*
 * Turns text typed into a grid cell into the value to store. Library grid cells are only cleaned.
 * Price grid cells are dispatched by column name to a code, description, date or number
 * conversion, each of which can fail with the message shown to the user.
 */
#include "setup/grid_rules.h"

#include "store/field_checks.h"
#include "store/formats.h"

namespace lumo {

QString libraryCell(const QString &typed) {
    return CleanEntry(typed);
}

QString priceCodeEntry(const QString &typed) {
    // Trimming first keeps spaces out of the three characters. Padding then makes "7" into "007",
    // and right(3) keeps "345" of "12345".
    return padCode(typed.trimmed(), 3).right(3);
}

QString priceDescEntry(const QString &typed) {
    return CleanEntry(typed.right(50));
}

Result<QVariant> priceCell(const QString &column, const QString &typed) {
    // The column is lower-cased, so "PRICE" and "Price" both match. Any column not listed fails
    // rather than storing raw text.
    const QString c = column.toLower();
    if (c == QLatin1String("pricecode"))
        return QVariant(priceCodeEntry(typed));
    if (c == QLatin1String("pricedesc"))
        return QVariant(priceDescEntry(typed));
    if (c == QLatin1String("date1") || c == QLatin1String("date2")) {
        const QDate d = parseDate(typed);
        if (!d.isValid())
            return Result<QVariant>::failure(kPriceDateMessage);
        return QVariant(storedDate(d));
    }
    if (c == QLatin1String("price")) {
        bool ok = false;
        const double v = parseNumber(typed, &ok);
        if (!ok)
            return Result<QVariant>::failure(numericValuesOnlyMessage());
        return QVariant(v);
    }
    return Result<QVariant>::failure(
        QStringLiteral("The column %1 is not edited in the price grid.").arg(column));
}

} // namespace lumo
