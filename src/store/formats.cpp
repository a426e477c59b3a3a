/*
 * Converts dates, times and numbers between their typed, stored and shown forms, always in a fixed
 * US English locale so the system locale never changes the text. Parsers return an invalid value
 * or zero for text they cannot read, and date formatters return empty text for an invalid date.
 */
#include "store/formats.h"

#include "store/money.h"

#include <QLocale>
#include <QRegularExpression>

namespace lumo {

namespace {

const QLocale &english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Two-digit years read as the old date routines did: 00-29 are 2000s, 30-99 are 1900s.
int fullYear(int year, int digits) {
    // "3/4/05" reads as 2005 and "3/4/45" as 1945; a four-digit year is kept as written.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

} // namespace

// Single quotes become backquotes before upper-casing and trimming: " o'neil " becomes "O`NEIL".
QString CleanEntry(const QString &text) {
    QString s = text;
    s.replace(QLatin1Char('\''), QLatin1Char('`'));
    return s.toUpper().trimmed();
}

// Left-pads with zeros to the width and keeps longer text whole: ("42", 5) gives "00042".
QString padCode(const QString &text, int width) {
    const QString t = text.trimmed();
    return t.size() >= width ? t : QString(width - t.size(), QLatin1Char('0')) + t;
}

QString padNumber(qint64 value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

QDate parseDate(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};

    // The stored form is tried first; out-of-range parts such as month 13 give an invalid date.
    static const QRegularExpression stored(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (auto m = stored.match(t); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());

    // The back-reference \2 requires the same separator twice, so "1/2-2020" is not read.
    static const QRegularExpression monthFirst(
        QStringLiteral("^(\\d{1,2})([/-])(\\d{1,2})\\2(\\d{2}|\\d{4})$"));
    if (auto m = monthFirst.match(t); m.hasMatch())
        return QDate(fullYear(m.captured(4).toInt(), m.captured(4).size()), m.captured(1).toInt(),
                     m.captured(3).toInt());

    static const QRegularExpression named(
        QStringLiteral("^([A-Za-z]+)\\.?\\s+(\\d{1,2}),?\\s+(\\d{4})$"));
    if (auto m = named.match(t); m.hasMatch()) {
        const QString name = m.captured(1).toLower();
        // A name needs a full month name or exactly three letters: "Sep" and "september" match,
        // while "Sept" matches neither and gives an invalid date.
        if (name.size() < 3)
            return {};
        for (int month = 1; month <= 12; ++month) {
            const QString full = english().monthName(month, QLocale::LongFormat).toLower();
            if (full == name || (name.size() == 3 && full.startsWith(name)))
                return QDate(m.captured(3).toInt(), month, m.captured(2).toInt());
        }
    }
    return {};
}

QString storedDate(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

QString editDate(const QDate &date) {
    return date.isValid() ? date.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

QString longDate(const QDate &date) {
    return date.isValid() ? english().toString(date, QStringLiteral("MMMM d, yyyy")) : QString();
}

QString shortMonthDate(const QDate &date) {
    return date.isValid() ? english().toString(date, QStringLiteral("MMM. d, yyyy")) : QString();
}

QString displayTime(const QTime &time) {
    return english().toString(time, QStringLiteral("hh:mm:ss AP"));
}

// An invalid time counts as 0 seconds.
int secondsOfDay(const QTime &time) {
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : 0;
}

QTime parseTime(const QString &text) {
    // Upper-cased so "am" matches AP; twelve-hour formats are tried before the 24-hour ones, and
    // the first that reads wins.
    const QString t = text.trimmed().toUpper();
    for (const char *format : {"hh:mm:ss AP", "h:mm:ss AP", "hh:mm AP", "h:mm AP", "HH:mm:ss",
                               "H:mm:ss", "HH:mm", "H:mm"}) {
        const QTime time = english().toTime(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
    }
    return {};
}

// Commas are removed wherever they occur, so "1,2,3" reads as 123; "1." and ".5" are accepted.
// Invalid text gives 0 with *ok false.
double parseNumber(const QString &text, bool *ok) {
    QString t = text.trimmed();
    t.remove(QLatin1Char(','));
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const bool valid = number.match(t).hasMatch();
    if (ok)
        *ok = valid;
    return valid ? t.toDouble() : 0.0;
}

// Reads only the number at the start and ignores the rest: "12.5 kg" gives 12.5, and text without
// one gives 0.
double leadingNumber(const QString &text) {
    static const QRegularExpression lead(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const auto m = lead.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

// The value is rounded by roundAmount before locale grouping: 1234.5 gives "1,234.50", while
// formatPlain gives "1234.50".
QString formatAmount(double value) {
    return english().toString(roundAmount(value), 'f', 2);
}

QString formatPlain(double value) {
    return QString::number(roundAmount(value), 'f', 2);
}

} // namespace lumo
