/*
 * Formats a value as text according to a spreadsheet-style picture. The picture is parsed once
 * into an immutable Picture, shared by copies, which is plain, date or number. Date pictures are
 * split into literal and field parts and print from QDate, QTime or QDateTime values or from
 * stored text. Number pictures keep a prefix, a suffix, the decimals, the minimum whole digits and
 * grouping, and build their digits by hand with half-away-from-zero rounding. apply returns empty
 * text for null values and, for date pictures, remembers the result for each input text up to
 * kMostShown entries.
 */
#include "reports/engine/value_format.h"

#include "store/formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace lumo {

namespace {

// Fixed US English, so day and month names do not follow the system locale.
const QLocale &english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// A text value without going through QVariant's conversions: most values of a list are texts.
const QString *textOf(const QVariant &value) {
    // The pointer refers to the variant's own storage and is only good while that variant lives
    // unchanged.
    return value.typeId() == QMetaType::QString ? static_cast<const QString *>(value.constData())
                                                : nullptr;
}

QString plainText(const QVariant &value) {
    if (const QString *text = textOf(value))
        return *text;
    // Fifteen significant digits in 'g' form, so 0.1 + 0.2 shows as 0.3.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

// A date picture has no # and no 0, and has d, y or h in either case, is made only of m's, or
// holds AM/PM. So "mm" is a month, while "0.00" is a number.
bool isDateFormat(const QString &format) {
    static const QRegularExpression dateLetters(QStringLiteral("[dDyYhH]|^[mM]+$|AM/PM"));
    return !format.contains(QLatin1Char('#')) && !format.contains(QLatin1Char('0')) &&
           dateLetters.match(format).hasMatch();
}

// One piece of a date-time picture: literal text or a field with its run length.
struct DatePart {
    enum Kind { Literal, Day, Month, Year, Hour, Minute, Second, AmPm } kind = Literal;
    int run = 0;
    QString text; // Literal; AmPm: "AM" or "am"
};

int digit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : -1;
}

// "YYYY-MM-DD" as stored, read without a pattern match.
QDate storedDate(const QString &t) {
    // Needs dashes at positions 4 and 7 and ASCII digits at the eight other places. Anything else
    // gives a null QDate so the caller can try another reader, and QDate itself rejects a month
    // such as 13.
    if (t.size() < 10 || t.at(4) != QLatin1Char('-') || t.at(7) != QLatin1Char('-'))
        return {};
    int v[8];
    const int at[8] = {0, 1, 2, 3, 5, 6, 8, 9};
    for (int i = 0; i < 8; ++i)
        if ((v[i] = digit(t.at(at[i]))) < 0)
            return {};
    return QDate(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

// The decimal digits of a whole number held in a double, as "%.0f" writes them.
int wholeDigits(double whole, char *buf, int size) {
    // Below 2^53 every whole number is exact in both types.
    if (whole < 9007199254740992.0) {
        // 2^53 has 16 digits, so 20 places are enough; the digits come out lowest first and are
        // reversed into buf.
        char tmp[20];
        int n = 0;
        auto u = static_cast<unsigned long long>(whole);
        do {
            tmp[n++] = char('0' + u % 10);
            u /= 10;
        } while (u > 0);
        for (int i = 0; i < n; ++i)
            buf[i] = tmp[n - 1 - i];
        return n;
    }
    // Larger values go through snprintf; -1 when it fails or does not fit, and the caller then
    // shows the value as plain text.
    const int n = std::snprintf(buf, size_t(size), "%.0f", whole);
    return n > 0 && n < size ? n : -1;
}

double powerOfTen(int n) {
    // Powers up to 1e22 are exact doubles; the table avoids pow for them.
    static const double exact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    return n >= 0 && n < int(std::size(exact)) ? exact[n] : std::pow(10.0, n);
}

// Zero-pads to width: 7 at width 2 gives "07", and a longer number is kept whole.
void appendNumber(QString &out, int n, int width) {
    const QString digits = QString::number(n);
    if (digits.size() < width)
        out += QString(width - digits.size(), QLatin1Char('0'));
    out += digits;
}

// The most stored texts a date format remembers.
constexpr qsizetype kMostShown = 4096;

} // namespace

struct ValueFormat::Picture {
    enum class Kind { Plain, Date, Number } kind = Kind::Plain;
    // Date
    QVector<DatePart> parts;
    // Set by readDate from the fields it finds; twelveHour comes from AM/PM and makes hours run 1
    // to 12.
    bool hasDate = false;
    bool hasTime = false;
    bool twelveHour = false;
    // Number
    QString prefix, suffix;
    int decimals = 0;
    int minDigits = 0;
    bool grouping = false;

    explicit Picture(const QString &format) {
        // An empty picture or "@" stays Plain and shows values as they are.
        if (format.isEmpty() || format == QLatin1String("@"))
            return;
        if (isDateFormat(format))
            readDate(format);
        else
            readNumber(format);
    }

    void readDate(const QString &format) {
        kind = Kind::Date;
        QString literal;
        auto flush = [&] {
            if (!literal.isEmpty())
                parts << DatePart{DatePart::Literal, 0, literal};
            literal.clear();
        };
        // The letter of the previous field; literals in between do not change it, so in "h:mm" it
        // is still 'h' at the m's.
        QChar lastToken;
        for (int i = 0; i < format.size();) {
            // Checked before the letters because it contains an m. The case of its first letter
            // picks upper- or lower-case output.
            if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
                flush();
                parts << DatePart{DatePart::AmPm, 0,
                                  format.at(i).isUpper() ? QStringLiteral("AM")
                                                         : QStringLiteral("am")};
                twelveHour = true;
                hasTime = true;
                i += 5;
                continue;
            }
            const QChar c = format.at(i).toLower();
            if (c != QLatin1Char('d') && c != QLatin1Char('m') && c != QLatin1Char('y') &&
                c != QLatin1Char('h') && c != QLatin1Char('s')) {
                literal += format.at(i++);
                continue;
            }
            // Counts repeats of the letter in either case: "dddd" gives a run of 4.
            int run = 0;
            while (i + run < format.size() && format.at(i + run).toLower() == c)
                ++run;
            flush();
            DatePart part;
            part.run = run;
            if (c == QLatin1Char('m')) {
                // Minutes right after an hour or before seconds, months otherwise.
                const QString rest = format.mid(i + run).trimmed();
                // "h:mm" and "mm:ss" read minutes, "dd/mm/yy" reads a month. Months keep runs up
                // to 4 for names, minutes up to 2.
                const bool minutes =
                    lastToken == QLatin1Char('h') ||
                    (rest.startsWith(QLatin1Char(':')) && rest.contains(QLatin1Char('s')));
                part.kind = minutes ? DatePart::Minute : DatePart::Month;
                part.run = minutes ? std::min(run, 2) : std::min(run, 4);
            } else if (c == QLatin1Char('y')) {
                // The run is not capped: date() prints two digits for a run of 1 or 2, four
                // otherwise.
                part.kind = DatePart::Year;
            } else if (c == QLatin1Char('d')) {
                part.kind = DatePart::Day;
                part.run = std::min(run, 4);
            } else {
                part.kind = c == QLatin1Char('h') ? DatePart::Hour : DatePart::Second;
                part.run = std::min(run, 2);
            }
            (part.kind == DatePart::Day || part.kind == DatePart::Month ||
                     part.kind == DatePart::Year
                 ? hasDate
                 : hasTime) = true;
            parts << part;
            lastToken = c;
            i += run;
        }
        flush();
    }

    void readNumber(const QString &format) {
        // Takes the first run of # and 0 with commas and an optional fraction, or a bare fraction.
        // For "$#,##0.00 USD" this gives decimals 2, minDigits 1, grouping on, prefix "$" and
        // suffix " USD".
        static const QRegularExpression core(QStringLiteral("[#0][#0,]*(\\.[#0]*)?|\\.[#0]+"));
        const auto m = core.match(format);
        // With no digit placeholders the picture stays Plain.
        if (!m.hasMatch())
            return;
        kind = Kind::Number;
        const QString picture = m.captured(0);
        const int point = picture.indexOf(QLatin1Char('.'));
        const QString integerPart = point < 0 ? picture : picture.left(point);
        // Every character after the point counts, # and 0 alike.
        decimals = point < 0 ? 0 : int(picture.size()) - point - 1;
        minDigits = int(integerPart.count(QLatin1Char('0')));
        grouping = integerPart.contains(QLatin1Char(','));
        prefix = format.left(m.capturedStart());
        suffix = format.mid(m.capturedEnd());
    }

    QString date(const QVariant &value) const {
        QDate d;
        QTime t;
        if (value.typeId() == QMetaType::QDateTime) {
            d = value.toDateTime().date();
            t = value.toDateTime().time();
        } else if (value.typeId() == QMetaType::QDate) {
            d = value.toDate();
        } else if (value.typeId() == QMetaType::QTime) {
            t = value.toTime();
        } else {
            // Stored text is tried with the quick reader first. If that fails, or the eleventh
            // character is neither a space nor 'T', parseDate gets the first ten characters.
            const QString text = value.toString().trimmed();
            d = storedDate(text);
            if (!d.isValid() || (text.size() > 10 && !text.at(10).isSpace() &&
                                 text.at(10) != QLatin1Char('T')))
                d = parseDate(text.left(10));
            // Only a picture that shows a time reads one.
            if (hasTime) {
                // After a date the time is whatever follows its ten characters; without one, the
                // whole text is tried as a time. A leading 'T' is dropped.
                const QString rest = d.isValid() ? text.mid(10).trimmed() : text;
                if (!rest.isEmpty())
                    t = parseTime(rest.startsWith(QLatin1Char('T')) ? rest.mid(1) : rest);
            }
        }
        // A date that cannot be read, or a time-only picture without a time, falls back to the
        // value as text. A missing time otherwise prints as midnight.
        if ((hasDate && !d.isValid()) || (hasTime && !hasDate && !t.isValid()))
            return plainText(value);
        if (!t.isValid())
            t = QTime(0, 0);
        QString out;
        out.reserve(24);
        for (const DatePart &p : parts) {
            switch (p.kind) {
            case DatePart::Literal:
                out += p.text;
                break;
            case DatePart::Day:
                // Three letters give the short day name, four the long one, and fewer the day of
                // the month.
                if (p.run >= 3)
                    out += english().dayName(d.dayOfWeek(), p.run == 3 ? QLocale::ShortFormat
                                                                       : QLocale::LongFormat);
                else
                    appendNumber(out, d.day(), p.run);
                break;
            case DatePart::Month:
                if (p.run >= 3)
                    out += english().monthName(d.month(), p.run == 3 ? QLocale::ShortFormat
                                                                     : QLocale::LongFormat);
                else
                    appendNumber(out, d.month(), p.run);
                break;
            case DatePart::Year:
                if (p.run <= 2)
                    appendNumber(out, d.year() % 100, 2);
                else
                    appendNumber(out, d.year(), 4);
                break;
            case DatePart::Hour: {
                int h = t.hour();
                if (twelveHour)
                    h = h % 12 == 0 ? 12 : h % 12;
                appendNumber(out, h, p.run);
                break;
            }
            case DatePart::Minute:
                appendNumber(out, t.minute(), p.run);
                break;
            case DatePart::Second:
                appendNumber(out, t.second(), p.run);
                break;
            case DatePart::AmPm: {
                const bool pm = t.hour() >= 12;
                const bool upper = p.text.at(0).isUpper();
                out += upper ? (pm ? QLatin1String("PM") : QLatin1String("AM"))
                             : (pm ? QLatin1String("pm") : QLatin1String("am"));
                break;
            }
            }
        }
        return out;
    }

    QString number(const QVariant &value) const {
        // Numbers, integers and booleans convert directly; other values go through parseNumber and
        // are shown unchanged when it fails.
        double v = 0;
        if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Int ||
            value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Bool) {
            v = value.toDouble();
        } else {
            bool ok = false;
            v = parseNumber(value.toString(), &ok);
            if (!ok)
                return plainText(value);
        }
        // Half away from zero, with a nudge so that 2.675 stored as 2.67499... still rounds up.
        const double scaled = std::floor(std::fabs(v) * powerOfTen(decimals) + 0.5 + 1e-7);
        // Only a nonzero result gets a sign: -0.001 with 2 decimals prints "0.00".
        const bool negative = v < 0 && scaled > 0;
        // Built in place: a list formats an amount on every row.
        char digits[400];
        // The largest double has about 309 whole digits, which fit in 400.
        const int n = wholeDigits(scaled, digits, int(sizeof digits));
        if (n <= 0)
            return plainText(value);
        // At least one whole digit: 0.05 has the digits "5".
        const int lead = std::max(0, decimals + 1 - n);
        const int wholeCount = n + lead - decimals;
        // A lone zero whole part is dropped when the picture has no 0 before the point: "#.00"
        // gives ".05" where "0.00" gives "0.05".
        const bool bareZero = wholeCount == 1 && (lead > 0 || digits[0] == '0') && minDigits == 0;
        const int shown = bareZero ? 0 : wholeCount;
        // Zeros added to reach minDigits: picture "000" with 7 gives "007".
        const int pad = std::max(0, minDigits - shown);
        QVarLengthArray<char, 48> text;
        if (negative)
            text.append('-');
        // The whole part: padding zeros, then the digits, a comma before every third from the
        // right.
        for (int i = 0; i < pad + shown; ++i) {
            // A comma goes wherever the digits still to come are a multiple of three: 1234567
            // gives "1,234,567".
            if (grouping && i > 0 && (pad + shown - i) % 3 == 0)
                text.append(',');
            const int d = i - pad; // index among the whole digits, lead zeros first
            text.append(i < pad || d < lead ? '0' : digits[d - lead]);
        }
        if (decimals > 0) {
            text.append('.');
            for (int i = wholeCount; i < wholeCount + decimals; ++i)
                text.append(i < lead ? '0' : digits[i - lead]);
        }
        QString out;
        out.reserve(prefix.size() + text.size() + suffix.size());
        out += prefix;
        out += QLatin1String(text.constData(), text.size());
        out += suffix;
        return out;
    }
};

ValueFormat::ValueFormat(const QString &format)
    : m_picture(std::make_shared<const Picture>(format)) {
    // Only date pictures get the cache; apply touches it nowhere else.
    if (m_picture->kind == Picture::Kind::Date)
        m_shown = std::make_shared<QHash<QString, QString>>();
}
ValueFormat::~ValueFormat() = default;
ValueFormat::ValueFormat(const ValueFormat &other) = default;
ValueFormat &ValueFormat::operator=(const ValueFormat &other) = default;

QString ValueFormat::apply(const QVariant &value) const {
    if (!value.isValid() || value.isNull())
        return {};
    switch (m_picture->kind) {
    case Picture::Kind::Plain:
        return plainText(value);
    case Picture::Kind::Date: {
        // A list shows a few dates on many rows.
        const QString *text = textOf(value);
        // Only text inputs are remembered; typed dates are formatted every time.
        if (!text)
            return m_picture->date(value);
        if (auto known = m_shown->constFind(*text); known != m_shown->cend())
            return *known;
        QString shown = m_picture->date(value);
        // Once the cache is full, new texts are still formatted but not stored, and existing
        // entries stay.
        if (m_shown->size() < kMostShown)
            m_shown->insert(*text, shown);
        return shown;
    }
    case Picture::Kind::Number:
        return m_picture->number(value);
    }
    return plainText(value);
}

bool ValueFormat::isNumber() const {
    return m_picture->kind == Picture::Kind::Number;
}

// Parses the picture on every call; repeated formatting can keep one ValueFormat instead.
QString formatValue(const QVariant &value, const QString &format) {
    return ValueFormat(format).apply(value);
}

} // namespace lumo
