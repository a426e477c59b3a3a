#pragma once

#include "store/database.h"
#include "store/outcome.h"

#include <QDate>
#include <QString>

namespace lumo {

// "Month of <month> already posted. Only the developer can ..." for a date's month.
QString postedMonthMessage(const QDate &date);
// "<caption> No. <number> is already posted. Only the developer can ..."
QString postedDocumentMessage(const QString &caption, const QString &number);

// Refused, with the cursor on `field`, when the month of `date` is posted: only the month
// number counts, not the year. Done otherwise; failed when the posting state cannot be read.
Outcome postedMonthRefusal(Database &db, const QDate &date, int field);

} // namespace lumo
