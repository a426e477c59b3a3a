#include "stock/posting_state.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>

namespace lumo {

namespace {

// The headers whose posting dates close a month; each has a partial index on the month of
// `dateposted` over its posted rows, so the maximum is one index look-up.
constexpr std::array<const char *, 5> kPostedHeaders = {"dr", "tra", "str", "rep", "ofr"};

// Some document dated up to `month`, or some rebate of those months, is not posted yet.
Result<bool> hasUnpostedUpTo(Database &db, int month);

} // namespace

Result<int> LastPostedMonth(Database &db) {
    int last = 0;
    for (const char *table : kPostedHeaders) {
        const QString sql =
            QStringLiteral("SELECT max(CAST(strftime('%m', dateposted) AS INTEGER)) FROM %1 "
                           "WHERE posted = 1")
                .arg(QLatin1String(table));
        auto month = db.scalar(sql);
        if (!month)
            return month.status();
        if (!month->isNull())
            last = std::max(last, std::clamp(month->toInt(), 0, 12));
    }
    return last;
}

namespace {

Result<bool> hasUnpostedUpTo(Database &db, int month) {
    QStringList parts;
    for (const char *table : kPostedHeaders)
        parts << QStringLiteral("EXISTS (SELECT 1 FROM %1 WHERE coalesce(posted, 0) = 0 AND "
                                "CAST(substr(Dates, 6, 2) AS INTEGER) <= ?)")
                     .arg(QLatin1String(table));
    parts << QStringLiteral("EXISTS (SELECT 1 FROM rebates WHERE coalesce(posted, 0) = 0 AND "
                            "Monthz <= ?)");
    const QVariantList months(parts.size(), month);
    auto any = db.scalar(QStringLiteral("SELECT ") + parts.join(QStringLiteral(" OR ")), months);
    if (!any)
        return any.status();
    return any->toBool();
}

} // namespace

Result<PostingState> SetPosting(Database &db) {
    auto last = LastPostedMonth(db);
    if (!last)
        return last.status();
    PostingState state;
    state.lastPostedMonth = *last;
    // A run that was cancelled or killed left its month half posted: offer it again so that
    // POST completes it.
    if (*last > 0) {
        auto unfinished = hasUnpostedUpTo(db, *last);
        if (!unfinished)
            return unfinished.status();
        if (*unfinished)
            state.openMonths << *last;
    }
    for (int m = *last + 1; m <= 12; ++m)
        state.openMonths << m;
    state.selectedMonth = state.openMonths.isEmpty() ? 0 : state.openMonths.first();
    return state;
}

QString postingMonthCaption(int month) {
    if (month < 1 || month > 12)
        return {};
    return QLocale(QLocale::English).monthName(month, QLocale::LongFormat).toUpper();
}

} // namespace lumo
