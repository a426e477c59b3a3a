#pragma once

#include <QDate>
#include <QString>

namespace lumo {

// The number and date checks of the entry fields, for the core rules that the command line
// reaches without a field.

// "Only numeric values from <low> up to <high> are allowed here." and its second line.
QString numberRangeMessage(double low, double high);
// A number inside [low, high]; `text` as typed or shown ("1,234.50").
bool numberInRange(const QString &text, double low, double high, double *value = nullptr);

// Dates from January 1, 1900 up to December 31, 2099.
bool entryDateInRange(const QDate &date);
QString invalidEntryDateMessage();

// What a document or member area says after a save: "<what> successfully saved. ..." and the
// Item Editor, or "... successfully updated. ..." and the Add Item button.
QString entrySavedMessage(const QString &what, bool updated);

} // namespace lumo
