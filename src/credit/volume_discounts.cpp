/*
 * Computes volume discounts on a member's T.R.A.s. Item type codes map to five product groups, and
 * the discount table gives a percent per group for a range of group totals. Each group's amount is
 * divided by 1.12 and multiplied by its rate. invoiceDiscount reads the member's line sums for the
 * year to date once and splits them into the invoice itself, month to date and year to date. It
 * then prices the invoice with rates picked from the month-to-date totals. GetMonthDiscount prices
 * a whole month's sums with rates from those same sums.
 */
#include "credit/volume_discounts.h"

#include "store/formats.h"
#include "store/money.h"

#include <QSqlQuery>

namespace lumo {

// Examples: " 45" trims to 45 and gives group 3, "2" gives group 1, "1" gives group 2, and "80" or
// any text that is not a whole number gives 0.
int productGroup(const QString &typeCode) {
    bool ok = false;
    const int v = typeCode.trimmed().toInt(&ok);
    if (!ok)
        return 0;
    if (v == 2)
        return 1;
    if (v == 1 || (v >= 3 && v <= 39))
        return 2;
    if (v >= 40 && v <= 59)
        return 3;
    if (v >= 60 && v <= 79)
        return 4;
    if (v >= 81 && v <= 99)
        return 5;
    return 0;
}

bool isNoDiscountStatus(const QString &statCode) {
    return statCode.trimmed() == QLatin1String("2");
}

Result<std::vector<DiscountTier>> loadDiscountTiers(Database &db) {
    // Only numbers take part: a tier typed with text in a number column is left out.
    auto rows = db.query(QStringLiteral(
        "SELECT \"min\", \"Max\", orders, types, discount FROM discount "
        "WHERE typeof(\"min\") IN ('integer', 'real') AND typeof(\"Max\") IN ('integer', 'real') "
        "AND typeof(orders) IN ('integer', 'real') AND typeof(discount) IN ('integer', 'real') "
        "ORDER BY rowid"));
    if (!rows)
        return rows.status();
    std::vector<DiscountTier> tiers;
    QSqlQuery &q = *rows;
    while (q.next())
        tiers.push_back({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toInt(),
                         q.value(3).toString(), q.value(4).toDouble()});
    return tiers;
}

std::optional<double> tierPercent(const std::vector<DiscountTier> &tiers, int group,
                                  double amount) {
    // Both bounds are inclusive and the first matching row in stored order wins, so an amount
    // equal to one tier's max and the next tier's min takes the earlier row.
    for (const DiscountTier &t : tiers)
        if (t.orders == group && t.min <= amount && t.max >= amount)
            return t.percent;
    return std::nullopt;
}

double volumeDiscount(const GroupSums &amounts, const std::array<double, 5> &rates) {
    double d = 0;
    // Example: 1120 in a group at rate 0.05 gives 1120 / 1.12 × 0.05 = 50. Rounding happens once
    // on the total, not per group.
    for (size_t g = 0; g < 5; ++g)
        d += amounts[g] / 1.12 * rates[g];
    return roundAmount(d);
}

namespace {

// Lines of the member's T.R.A.s dated from `from` to `to`, summed by T.R.A. and type code.
// Each T.R.A. (number, date, time) counts once, however often its header row is repeated.
const QString kMemberSums =
    QStringLiteral("SELECT t.TRANo, t.Dates, t.times, i.typecode, SUM(d.NetAmount) "
                   "FROM (SELECT DISTINCT TRANo, Dates, times FROM tra "
                   "      WHERE NameCode = ? AND Dates >= ? AND Dates <= ?) t "
                   "JOIN tradetails d ON d.TRANo = t.TRANo "
                   "JOIN items i ON i.itemcode = d.ItemCode "
                   "GROUP BY t.TRANo, t.Dates, t.times, i.typecode");

// Group 0 and any value outside 1 to 5 is dropped, so lines with uncounted type codes never reach
// a sum.
void add(GroupSums &sums, int group, double amount) {
    if (group >= 1 && group <= 5)
        sums[size_t(group - 1)] += amount;
}

std::array<double, 5> ratesFor(const std::vector<DiscountTier> &tiers, const GroupSums &totals,
                               bool noDiscount, std::array<std::optional<double>, 5> *percents) {
    std::array<double, 5> rates{};
    for (int g = 1; g <= 5; ++g) {
        const auto percent = tierPercent(tiers, g, totals[size_t(g - 1)]);
        // Under noDiscount the rate is 0 and the recorded percent is 0 rather than nullopt, even
        // where no tier matched.
        const double used = noDiscount ? 0 : percent.value_or(0);
        rates[size_t(g - 1)] = used / 100.0;
        if (percents)
            (*percents)[size_t(g - 1)] = noDiscount ? std::optional<double>(0) : percent;
    }
    return rates;
}

} // namespace

Result<InvoiceDiscount> invoiceDiscount(Database &db, const DiscountedTra &tra) {
    if (!tra.date.isValid())
        return Result<InvoiceDiscount>::failure(
            QStringLiteral("T.R.A. No. %1 has no valid date.").arg(tra.trano));
    auto tiers = loadDiscountTiers(db);
    if (!tiers)
        return tiers.status();
    // One read covers the year to date; the month to date and the invoice are parts of it.
    auto rows = db.query(
        kMemberSums, {tra.member, storedDate(QDate(tra.date.year(), 1, 1)), storedDate(tra.date)});
    if (!rows)
        return rows.status();
    const int own = secondsOfDay(tra.time);
    // Dates are stored as "yyyy-mm-dd" text (the range above relies on it too).
    const QString day = storedDate(tra.date);
    const QStringView month = QStringView(day).left(8);
    InvoiceDiscount result;
    QSqlQuery &q = *rows;
    while (q.next()) {
        const QString date = q.value(1).toString();
        const int group = productGroup(q.value(3).toString());
        const double amount = q.value(4).toDouble();
        // The T.R.A.'s own lines count in the invoice and also fall through to the year and month
        // sums. The same-day time check below skips only other T.R.A.s.
        const bool self = q.value(0).toString().compare(tra.trano, Qt::CaseInsensitive) == 0;
        if (self)
            add(result.invoice, group, amount);
        // Same day: only what was taken by the T.R.A.'s own time of day, as times, not texts.
        if (!self && date == day && secondsOfDay(parseTime(q.value(2).toString())) > own)
            continue;
        add(result.yearToDate, group, amount);
        // month holds the first eight characters of the stored day (year, month and the dash), so
        // this prefix match picks every date of the same month.
        if (date.startsWith(month))
            add(result.monthToDate, group, amount);
    }
    // The rates come from month-to-date totals, which include the invoice and earlier T.R.A.s.
    // They are then applied only to the invoice's own group amounts.
    const auto rates = ratesFor(*tiers, result.monthToDate, tra.noDiscount, &result.rates);
    for (double amount : result.invoice)
        result.total += amount;
    result.discount = volumeDiscount(result.invoice, rates);
    result.net = result.total - result.discount;
    return result;
}

Result<InvoiceDiscount> invoiceDiscount(Database &db, const QString &trano) {
    auto row = db.firstRow(
        QStringLiteral("SELECT TRANo, NameCode, Dates, times, statcode FROM tra WHERE TRANo = ?"),
        {trano});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return Result<InvoiceDiscount>::failure(
            QStringLiteral("T.R.A. No. %1 not found.").arg(trano));
    DiscountedTra tra;
    tra.trano = row->value(0).toString();
    tra.member = row->value(1).toString();
    tra.date = parseDate(row->value(2).toString());
    tra.time = parseTime(row->value(3).toString());
    tra.noDiscount = isNoDiscountStatus(row->value(4).toString());
    return invoiceDiscount(db, tra);
}

Result<double> GetMonthDiscount(Database &db, const QString &member, int month, int year,
                                bool noDiscount) {
    // A month outside 1 to 12 makes the date invalid and is reported before anything is read.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return Result<double>::failure(QStringLiteral("No month %1 of %2.").arg(month).arg(year));
    if (noDiscount)
        return 0.0;
    auto tiers = loadDiscountTiers(db);
    if (!tiers)
        return tiers.status();
    // The range runs from the first to the last day of the month inclusive, with no time-of-day
    // cut. The month's sums both pick the rates and are priced by them.
    auto rows = db.query(kMemberSums, {member, storedDate(first),
                                       storedDate(first.addDays(first.daysInMonth() - 1))});
    if (!rows)
        return rows.status();
    GroupSums sums{};
    QSqlQuery &q = *rows;
    while (q.next())
        add(sums, productGroup(q.value(3).toString()), q.value(4).toDouble());
    return volumeDiscount(sums, ratesFor(*tiers, sums, false, nullptr));
}

} // namespace lumo
