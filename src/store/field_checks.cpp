/*
 * Checks date and number field text against fixed ranges and gives the messages a field shows when
 * it refuses; the checks return an empty value instead of a flag.
 */
#include "store/field_checks.h"

#include "store/formats.h"

namespace lumo {

// "13/01/2020" parses to an invalid date and "01/05/1899" falls below the range; both give an
// invalid QDate.
QDate fieldDate(const QString &text) {
    const QDate d = parseDate(text);
    if (!d.isValid() || d < QDate(1900, 1, 1) || d > QDate(2099, 12, 31))
        return {};
    return d;
}

QString dateFieldMessage() {
    return QStringLiteral("You entered an invalid date format. Acceptable formats are "
                          "MM/DD/YYYY and MM-DD-YYYY from ") +
           QStringLiteral("January 1, 1900 up to December 31, 2099. Please try again.");
}

// Both bounds are inclusive and commas are accepted, so "2,500" within [0, 5000] gives 2500.
std::optional<double> fieldNumber(const QString &text, double lowest, double highest) {
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok || v < lowest || v > highest)
        return std::nullopt;
    return v;
}

QString numberFieldMessage(double lowest, double highest) {
    return QStringLiteral("Only numeric values from ") + formatAmount(lowest) +
           QStringLiteral(" up to ") + formatAmount(highest) +
           QStringLiteral(" are allowed here.") + QLatin1Char('\n') +
           QStringLiteral("Please try again and be sure to enter a valid number, thank you.");
}

QString numericValuesOnlyMessage() {
    return QStringLiteral("Only numeric values are allowed here.");
}

QString dateOnlyMessage() {
    return QStringLiteral("Only date values are allowed here.");
}

} // namespace lumo
