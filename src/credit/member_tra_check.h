#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace lumo {

// Builds one T.R.A.'s statement as the member check needs it (its "*" mark updated) and gives
// the credit-check state it ends in: 0 none, 1 past-due dues, 2 credit limit exceeded.
using TraStatementCheck = std::function<Result<int>(Database &db, const QString &member,
                                                    const QString &trano, const QDate &date)>;

// The statement the check builds: 10 lines a page, payments up to the T.R.A.'s date, the "*"
// mark set or cleared, the state cleared before and the statement built twice, into the
// scratch file.
TraStatementCheck memberCheckStatement(const QString &scratchPath, const QDateTime &now);

// A message of the check, in the order it is shown.
struct MemberCheckMessage {
    bool warning = true; // false: the closing information
    QString text;
};

// The member T.R.A. records check: the member's T.R.A.s among `listed` (list order, the list as
// the area shows it), cash sales left out, each through its statement. Past-due dues stop the
// check with their warning and the member's first payment after that T.R.A.; a credit limit
// exceeded is warned and the check goes on. "Nothing is wrong with ..." closes a check that found
// nothing.
Result<QList<MemberCheckMessage>> checkMemberTraRecords(Database &db, const QString &member,
                                                       const QStringList &listed,
                                                       const TraStatementCheck &statement);

} // namespace lumo
