#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>

#include <optional>

namespace lumo {

// An `uplines` row: the member (`idno`), the upline's I.D. (`idno2`) and copies of the upline's
// names and status description taken when it was added.
struct UplineRow {
    QString idno;
    QString idno2;
    QString lastname;
    QString firstname;
    QString middlename;
    QString statdesc;
};

// True when no T.R.A. of the member names this upline.
Result<bool> CheckCanDeleteUpCode(Database &db, const QString &member, const QString &upline);

enum class AddUplineOutcome { Added, AlreadyHasOne };
// Adds the upline; a member has one upline at most. The check and the insert are one
// transaction, so two workstations cannot both add one.
Result<AddUplineOutcome> addUpline(Database &db, const UplineRow &row);

enum class RemoveUplineOutcome { Removed, InUse };
// Removes one upline of the member unless a T.R.A. of the member names it.
Result<RemoveUplineOutcome> removeUpline(Database &db, const QString &member,
                                         const QString &upline);
// Removes every upline of the member, used or not.
Status removeAllUplines(Database &db, const QString &member);

// The upline a T.R.A. takes for the member: the first by last name; nullopt when none.
Result<std::optional<UplineRow>> firstUpline(Database &db, const QString &member);

// "Selected Row Details..." and the row's values, line by line, ending in a blank line: the
// head of the questions and refusals about one upline.
QString describeUpline(const UplineRow &row);

} // namespace lumo
