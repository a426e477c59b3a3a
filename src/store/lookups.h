#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>

namespace lumo {

// The shared look-ups of the yearly database, and the two small shared writes of receipts.
// Numbers live in numbering.h.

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

} // namespace lumo
