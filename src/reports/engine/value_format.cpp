#include "reports/engine/value_format.h"

#include "store/formats.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace lumo {

namespace {

const QLocale &english() {
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString plainText(const QVariant &value) {
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

bool isDateFormat(const QString &format) {
    static const QRegularExpression dateLetters(QStringLiteral("[dDyYhH]|^[mM]+$|AM/PM"));
    return !format.contains(QLatin1Char('#')) && !format.contains(QLatin1Char('0')) &&
           dateLetters.match(format).hasMatch();
}

// VB-style picture to Qt's date-time format; literal text is quoted.
QString qtDateFormat(const QString &format, bool *hasDate, bool *hasTime) {
    QString out;
    QString literal;
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        out += QLatin1Char('\'') + QString(literal).replace(QLatin1Char('\''), "''") +
               QLatin1Char('\'');
        literal.clear();
    };
    QChar lastToken;
    for (int i = 0; i < format.size();) {
        if (format.mid(i, 5).compare(QLatin1String("AM/PM"), Qt::CaseInsensitive) == 0) {
            flushLiteral();
            out += format.at(i).isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 5;
            continue;
        }
        const QChar c = format.at(i).toLower();
        if (c != QLatin1Char('d') && c != QLatin1Char('m') && c != QLatin1Char('y') &&
            c != QLatin1Char('h') && c != QLatin1Char('s')) {
            literal += format.at(i++);
            continue;
        }
        int run = 0;
        while (i + run < format.size() && format.at(i + run).toLower() == c)
            ++run;
        flushLiteral();
        if (c == QLatin1Char('m')) {
            // Minutes right after an hour or before seconds, months otherwise.
            const QString rest = format.mid(i + run).trimmed();
            const bool minutes =
                lastToken == QLatin1Char('h') ||
                (rest.startsWith(QLatin1Char(':')) && rest.contains(QLatin1Char('s')));
            if (minutes) {
                out += run >= 2 ? QStringLiteral("mm") : QStringLiteral("m");
                *hasTime = true;
            } else {
                out += QString(std::min(run, 4), QLatin1Char('M'));
                *hasDate = true;
            }
        } else if (c == QLatin1Char('y')) {
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            *hasDate = true;
        } else if (c == QLatin1Char('d')) {
            out += QString(std::min(run, 4), QLatin1Char('d'));
            *hasDate = true;
        } else {
            out += QString(std::min(run, 2), c);
            *hasTime = true;
        }
        lastToken = c;
        i += run;
    }
    flushLiteral();
    return out;
}

QString formatDateTime(const QVariant &value, const QString &format) {
    bool hasDate = false;
    bool hasTime = false;
    const QString qtFormat = qtDateFormat(format, &hasDate, &hasTime);
    QDate date;
    QTime time;
    if (value.typeId() == QMetaType::QDateTime) {
        date = value.toDateTime().date();
        time = value.toDateTime().time();
    } else if (value.typeId() == QMetaType::QDate) {
        date = value.toDate();
    } else if (value.typeId() == QMetaType::QTime) {
        time = value.toTime();
    } else {
        const QString text = value.toString().trimmed();
        date = parseDate(text.left(10));
        time = parseTime(date.isValid() ? text.mid(10).trimmed() : text);
    }
    if ((hasDate && !date.isValid()) || (hasTime && !hasDate && !time.isValid()))
        return plainText(value);
    return english().toString(
        QDateTime(date.isValid() ? date : QDate(2000, 1, 1), time.isValid() ? time : QTime(0, 0)),
        qtFormat);
}

QString formatNumber(const QVariant &value, const QString &format) {
    static const QRegularExpression core(QStringLiteral("[#0][#0,]*(\\.[#0]*)?|\\.[#0]+"));
    const auto m = core.match(format);
    if (!m.hasMatch())
        return plainText(value);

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

    const QString picture = m.captured(0);
    const int point = picture.indexOf(QLatin1Char('.'));
    const QString integerPart = point < 0 ? picture : picture.left(point);
    const int decimals = point < 0 ? 0 : picture.size() - point - 1;
    const int minDigits = integerPart.count(QLatin1Char('0'));
    const bool grouping = integerPart.contains(QLatin1Char(','));

    // Half away from zero, with a nudge so that 2.675 stored as 2.67499... still rounds up.
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::floor(std::fabs(v) * scale + 0.5 + 1e-7);
    const bool negative = v < 0 && scaled > 0;
    QString digits = QString::number(scaled, 'f', 0);
    if (digits.size() <= decimals)
        digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    QString whole = digits.left(digits.size() - decimals);
    const QString fraction = digits.right(decimals);
    if (whole == QLatin1String("0") && minDigits == 0)
        whole.clear();
    if (whole.size() < minDigits)
        whole = QString(minDigits - whole.size(), QLatin1Char('0')) + whole;
    if (grouping)
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char(','));

    QString number = whole;
    if (decimals > 0)
        number += QLatin1Char('.') + fraction;
    return format.left(m.capturedStart()) + (negative ? QStringLiteral("-") : QString()) + number +
           format.mid(m.capturedEnd());
}

} // namespace

QString formatValue(const QVariant &value, const QString &format) {
    if (!value.isValid() || value.isNull())
        return {};
    if (format.isEmpty() || format == QLatin1String("@"))
        return plainText(value);
    if (isDateFormat(format))
        return formatDateTime(value, format);
    return formatNumber(value, format);
}

} // namespace lumo
