#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace lumo {

// The clean-up of every entry text: apostrophes become backquotes, then upper-case, trimmed.
QString CleanEntry(const QString &text);

// Codes and numbers are fixed-width texts padded on the left with zeros.
QString padCode(const QString &text, int width);
QString padNumber(qint64 value, int width);

// Dates as typed or shown: "mm/dd/yyyy", "mm-dd-yyyy", "mmmm d, yyyy", "mmm. d, yyyy" and the
// stored "yyyy-mm-dd". Invalid QDate when the text is no date.
QDate parseDate(const QString &text);
QString storedDate(const QDate &date);     // "2010-03-05"
QString editDate(const QDate &date);       // "03/05/2010"
QString longDate(const QDate &date);       // "March 5, 2010"
QString shortMonthDate(const QDate &date); // "Mar. 5, 2010"
QString displayTime(const QTime &time);    // "01:05:09 PM"
QTime parseTime(const QString &text);
// Whole seconds since midnight; a missing time is the start of the day.
int secondsOfDay(const QTime &time);

// Numbers as typed or shown ("1,234.50" or "1234.5"). *ok is false for anything else.
double parseNumber(const QString &text, bool *ok = nullptr);
// The leading number of a text, as the val() of the statements reads it; 0 when none.
double leadingNumber(const QString &text);
QString formatAmount(double value); // "#,###,##0.00"
QString formatPlain(double value);  // "0.00"

} // namespace lumo
