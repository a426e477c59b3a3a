/*
 * Checks typed numbers and entry dates against their limits and builds the refusal and save
 * messages the entry areas show.
 */
#include "store/entry_checks.h"

#include "store/formats.h"

namespace lumo {

QString numberRangeMessage(double low, double high) {
    return QStringLiteral("Only numeric values from ") + formatAmount(low) +
           QStringLiteral(" up to ") + formatAmount(high) + QStringLiteral(" are allowed here.") +
           QLatin1Char('\n') +
           QStringLiteral("Please try again and be sure to enter a valid number, thank you.");
}

// parseNumber drops thousands commas, so "1,234.50" in [0, 2000] gives true and 1234.5. A failed
// check leaves *value untouched, and a null pointer just skips the store.
bool numberInRange(const QString &text, double low, double high, double *value) {
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok || v < low || v > high)
        return false;
    if (value)
        *value = v;
    return true;
}

// Both bounds are inclusive; an invalid date fails.
bool entryDateInRange(const QDate &date) {
    return date.isValid() && date >= QDate(1900, 1, 1) && date <= QDate(2099, 12, 31);
}

QString invalidEntryDateMessage() {
    return QStringLiteral("You entered an invalid date format. Acceptable formats are "
                          "MM/DD/YYYY and MM-DD-YYYY from ") +
           QStringLiteral("January 1, 1900 up to December 31, 2099. Please try again.");
}

// updated picks the wording and the next focus: the Add Item button after an update, the Item
// Editor after a first save.
QString entrySavedMessage(const QString &what, bool updated) {
    return what + (updated ? QStringLiteral(" successfully updated. System\nwill focus you to the "
                                            "Add Item button. Thank you.")
                           : QStringLiteral(" successfully saved. System\nwill now take you to the "
                                            "Item Editor. Thank you."));
}

} // namespace lumo
