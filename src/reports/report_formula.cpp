/*
 * Splits one formula text into a name and a value, taking off one pair of matching quotes around
 * the value.
 */
#include "reports/report_formula.h"

#include <QRegularExpression>

namespace lumo {

Result<std::optional<NamedFormula>> parseFormula(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::optional<NamedFormula>();
    // The name must start with a letter or underscore, spaces may surround '=', and the value may
    // span lines.
    static const QRegularExpression form(QStringLiteral("^([A-Za-z_][A-Za-z0-9_]*)\\s*=\\s*(.*)$"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const auto m = form.match(t);
    if (!m.hasMatch())
        return Result<std::optional<NamedFormula>>::failure(
            QStringLiteral("The formula %1 is not of the form name='value'.").arg(t));
    QString value = m.captured(2).trimmed();
    // Only a value that starts and ends with the same quote is unquoted, and doubled quotes inside
    // become single: 'it''s' gives it's, while 'abc is kept as typed.
    if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == '"') &&
        value.back() == value.front()) {
        const QChar quote = value.front();
        value = value.mid(1, value.size() - 2);
        value.replace(QString(2, quote), QString(quote));
    }
    return std::optional<NamedFormula>(NamedFormula{m.captured(1), value});
}

} // namespace lumo
