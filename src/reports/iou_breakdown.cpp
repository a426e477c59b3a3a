/*
 * Works out one dealer's I.O.U. balance per item type and turns it into the panel's text lines.
 * iouBreakdown calls sumsByType twice: once over the dealer's I.O.U. T.R.A. lines and once over
 * the replacements the dealer sent. It subtracts the second result from the first per type and
 * gives each of the four types a label. iouBreakdownLines then formats each amount with
 * formatIouAmount and appends a rule and the total.
 */
#include "reports/iou_breakdown.h"

#include "reports/work_tables.h"
#include "store/formats.h"

#include <QHash>

#include <cmath>

namespace lumo {

namespace {

// The fixed order of the breakdown's types; the IN list in sumsByType names the same four codes,
// so the two must change together.
const char *const kTypes[] = {"01", "02", "03", "04"};

// Per type code among the four: the dealer's lines (`where` over the header h) less their own
// document's discount.
Result<QHash<QString, double>> sumsByType(Database &db, const char *header, const char *lines,
                                          const char *key, const char *where, const QString &code) {
    // %1 and %2 are the header and line tables, joined on column %3. Each line's net amount goes
    // through lessDiscountSql with its own header's discount before total() sums it. The dealer
    // code is the only bound value, so `where` must hold exactly one '?'. A type with no lines
    // gives no row, so it is absent from the hash rather than zero.
    auto rows = db.query(
        QStringLiteral("SELECT i.typecode, total(%5) FROM %1 h CROSS JOIN %2 l ON l.%3 = h.%3 "
                       "CROSS JOIN items i ON i.itemcode = l.itemcode WHERE %4 AND i.typecode IN "
                       "('01', '02', '03', '04') GROUP BY i.typecode")
            .arg(QLatin1String(header), QLatin1String(lines), QLatin1String(key),
                 QLatin1String(where), lessDiscountSql("l.netamount", "h.discount")),
        {code});
    if (!rows)
        return rows.status();
    QHash<QString, double> sums;
    // Column 0 is the type code and column 1 its summed amount.
    while (rows->next())
        sums[rows->value(0).toString()] = rows->value(1).toDouble();
    return sums;
}

} // namespace

QString formatIouAmount(double amount) {
    // Only the magnitude is formatted, so the sign never reaches formatAmount; the parentheses are
    // added here instead.
    const QString text = formatAmount(std::fabs(amount));
    // A figure that rounds to 0.00 is no debt either way.
    if (amount < 0 && text != formatAmount(0))
        return QLatin1Char('(') + text + QLatin1Char(')');
    return text;
}

OutcomeOf<IouBreakdown> iouBreakdown(Database &db, const QString &code, const QString &name) {
    // The name is checked before any query, so a refused code never reaches the database; the
    // refusal text carries the code as entered.
    if (name.trimmed().isEmpty() || name == QLatin1String("UNKNOWN"))
        return Outcome::refused(
            QStringLiteral("I.D. Code %1 not found. Re-check entries.").arg(code));
    // The I.O.U. side: T.R.A. documents of type 'IOU' whose namecode is the dealer, joined to
    // their lines by trano.
    auto iou =
        sumsByType(db, "tra", "tradetails", "trano", "h.namecode = ? AND h.tratype = 'IOU'", code);
    if (!iou)
        return Outcome::failed(iou.error());
    // The replacement side: replacement documents from the dealer, joined to their lines by drno.
    auto replaced = sumsByType(db, "rep", "repdetails", "drno", "h.fromcode = ?", code);
    if (!replaced)
        return Outcome::failed(replaced.error());

    IouBreakdown b;
    b.code = code;
    b.name = name;
    for (const char *type : kTypes) {
        IouBreakdownType t;
        t.code = QLatin1String(type);
        // Types 01 and 02 have fixed labels. Types 03 and 04 take the first typedesc stored for
        // their code by rowid, or "UNKNOWN" when typez has none.
        if (t.code == QLatin1String("01")) {
            t.label = QStringLiteral("FASHION");
        } else if (t.code == QLatin1String("02")) {
            t.label = QStringLiteral("COSMETICS");
        } else {
            auto desc = db.scalar(QStringLiteral("SELECT typedesc FROM typez WHERE typecode = ? "
                                                 "ORDER BY rowid LIMIT 1"),
                                  {t.code});
            if (!desc)
                return Outcome::failed(desc.error());
            t.label = desc->isValid() ? desc->toString() : QStringLiteral("UNKNOWN");
        }
        // QHash::value gives 0 for a type missing from either sum, so a type with lines on only
        // one side is still netted correctly.
        t.amount = iou->value(t.code) - replaced->value(t.code);
        // The total adds the already netted type amounts, so it equals the sum of the listed
        // lines.
        b.total += t.amount;
        b.types.append(t);
    }
    return b;
}

QStringList iouBreakdownLines(const IouBreakdown &breakdown) {
    QStringList lines;
    for (const IouBreakdownType &t : breakdown.types)
        lines << t.label + QStringLiteral(" - ") + formatIouAmount(t.amount);
    lines << QStringLiteral("--------------------------------------");
    lines << QStringLiteral("TOTAL I.O.U. >>> ") + formatIouAmount(breakdown.total);
    return lines;
}

} // namespace lumo
