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
