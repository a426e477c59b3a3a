#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

// The member fields in column order as the screen holds them: field i is written into column i
// of `members`. A field that is not saved is nullopt.
using MemberFields = QList<std::optional<QString>>;

// Adds a member row from the fields. Refused, with nothing written, when a member with this I.D.
// exists already (another workstation saved it meanwhile).
Status addMember(Database &db, const MemberFields &fields);

// Writes the member's row from the fields and carries the member's display name into every
// document and upline row that names the member (UpdateIDs), all in one transaction: either the
// whole rename is stored or nothing is. Fails when the member is no longer in the register.
Status updateMember(Database &db, const MemberFields &fields);

// Carries the stored name of a member into the documents, in a transaction of its own.
// T.R.A.s whose receiver's name ends in a mark ("º" previewed, "*" printed past due or over the
// limit) keep it.
Status UpdateIDs(Database &db, const QString &idno);

// True when no D.R., replacement, transfer or T.R.A. names the member.
Result<bool> CheckCanDeleteID(Database &db, const QString &idno);

enum class DeleteMemberOutcome { Deleted, InUse, NotFound };
// Deletes the member's row unless a document names the member; the check and the delete are one
// transaction, so a document saved meanwhile elsewhere still keeps its member. Uplines stay.
Result<DeleteMemberOutcome> deleteMember(Database &db, const QString &idno);

// The lowest I.D. from "000001" up that no member has; "" when every one is taken.
Result<QString> GetMemberID(Database &db);
Result<QString> GetMemberID(const QString &workingDatabase);

// The member list: one entry per member, its I.D. + "-" + the status's list tag ("000123-FD").
// Members whose status code is not "1" to "5" are counted but not listed.
struct MemberList {
    QStringList entries;
    int count = 0;
};

// `filter` -1 lists every member, 0 to 4 only those of status code filter + 1.
Result<MemberList> memberList(Database &db, int filter, bool descending);

namespace members {

// GetMemberID below a given top; tests reach the full range with a small one.
Result<QString> lowestFreeId(Database &db, int top);

} // namespace members

} // namespace lumo
