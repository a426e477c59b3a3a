#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

namespace lumo {

// Next document numbers. The number of a row is the integer at the start of its last 6 (T.R.A.)
// or 8 (O.R., cash sale) characters, read as val() reads it: "012345" is 12345 and a derived
// number such as "12345A" counts as 12345. Below the top of the range the result is the highest
// number + 1. Once the top is in use the result is the lowest number from 1 up that no row
// carries as its exact zero-padded tail (so "12345A" does not take 12345), or "" when all are
// taken. Nothing is reserved: a number counts as used once its document is saved.
Result<QString> NextTRANo(Database &db);
Result<QString> NextTRANo(const QString &workingDatabase);
Result<QString> NextORNo(Database &db);
Result<QString> NextORNo(const QString &workingDatabase);
// Cash-sale receipt numbers: the last 8 characters of `nameadd` of the "CSH" T.R.A.s.
Result<QString> NextCashNo(Database &db);
Result<QString> NextCashNo(const QString &workingDatabase);

// "LAST, FIRST M." ("LAST, FIRST" without a middle name): how documents name a member.
QString memberDisplayName(const QString &lastname, const QString &firstname,
                          const QString &middlename);
// The member's display name; "UNKNOWN" for a code not found.
Result<QString> GetMemberName(Database &db, const QString &idno);
Result<QString> GetMemberName(const QString &workingDatabase, const QString &idno);
// The item's `itemtype`, or "".
Result<QString> GetItemType(Database &db, const QString &itemcode);
Result<QString> GetItemType(const QString &workingDatabase, const QString &itemcode);
// The `surpercent` (a fraction) of the first bracket holding the amount, or 0.
Result<double> GetSurchargePercent(Database &db, double amount);
Result<double> GetSurchargePercent(const QString &workingDatabase, double amount);

// Sets the due date an O.R. pays against; `duedate` is any date text the program reads.
Status SetORDueDate(Database &db, const QString &orno, const QString &duedate);
Status SetORDueDate(const QString &workingDatabase, const QString &orno, const QString &duedate);

// Fills the receipt block (TRA5) of the scratch database for a cash T.R.A. and marks the
// statement header's number with "-CSH". All of it happens or none of it does.
Status PutCashReceipt(Database &db, const QString &scratchDatabase, const QString &trano,
                      const QString &cashierFullName);
Status PutCashReceipt(const QString &workingDatabase, const QString &scratchDatabase,
                      const QString &trano, const QString &cashierFullName);

namespace numbering {

enum class Kind { TRA, OR, Cash };

int width(Kind kind);    // 6 or 8
qint64 topOf(Kind kind); // 999999 or 99999999
// The next number with a given top of the range; the routines above pass topOf(kind). Tests
// use a small top to reach the full-range paths cheaply.
Result<QString> next(Database &db, Kind kind, qint64 top);
// The statements `next` runs: the highest number, "is 1 taken", the gap search.
QStringList statements(Kind kind);

} // namespace numbering

} // namespace lumo
