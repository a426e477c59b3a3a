/*
 * Builds the refusal texts for edits of posted data and checks a date against the last posted
 * month. postedMonthRefusal reads that month fresh through LastPostedMonth on every call.
 */
#include "stock/posting_guard.h"

#include "stock/posting_state.h"

#include <QLocale>

namespace lumo {

namespace {

const QString kDeveloperOnly =
    QStringLiteral("Only the developer can edit, update, add or delete values that are already "
                   "posted for protection of data corruption.");

} // namespace

QString postedMonthMessage(const QDate &date) {
    return QStringLiteral("Month of %1 already posted. ")
               .arg(QLocale(QLocale::English).monthName(date.month())) +
           kDeveloperOnly;
}

QString postedDocumentMessage(const QString &caption, const QString &number) {
    return QStringLiteral("%1 No. %2 is already posted. ").arg(caption, number) + kDeveloperOnly;
}

// Example: with March as the last posted month, a date in January to March of any year is refused;
// an invalid date always passes.
Outcome postedMonthRefusal(Database &db, const QDate &date, int field) {
    auto last = LastPostedMonth(db);
    if (!last)
        return Outcome::failed(last.error());
    if (date.isValid() && date.month() <= *last)
        return Outcome::refused(postedMonthMessage(date), field);
    return Outcome::done();
}

} // namespace lumo
