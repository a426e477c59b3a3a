#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace lumo {

// The checks of date and number fields, for the windows' fields and the command line alike.

// A date a date field takes: any form parseDate reads, from January 1, 1900 to December 31,
// 2099. Invalid otherwise.
QDate fieldDate(const QString &text);
QString dateFieldMessage();

// A number a number field takes: within [lowest, highest]. nullopt otherwise.
std::optional<double> fieldNumber(const QString &text, double lowest, double highest);
QString numberFieldMessage(double lowest, double highest);

// The refusals of a field that takes only a number or only a date, whatever its range.
QString numericValuesOnlyMessage(); // "Only numeric values are allowed here."
QString dateOnlyMessage();          // "Only date values are allowed here."

} // namespace lumo
