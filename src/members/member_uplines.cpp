/*
 * Keeps each member's upline rows in `uplines` and decides whether a row may go. Adding first
 * looks for any existing upline of the member, and removing first looks for a T.R.A. in `tra` that
 * names the upline. Each check runs inside the same UnitOfWork as its write, and commit is reached
 * only after both succeed. firstUpline picks the row a T.R.A. takes, and describeUpline formats
 * one row for the screens' questions.
 */
#include "members/member_uplines.h"

#include <QSqlRecord>

namespace lumo {

namespace {

// Any row of the member counts, and LIMIT 1 stops at the first one; an invalid scalar means the
// query returned no row.
Result<bool> hasUpline(Database &db, const QString &member) {
    auto found =
        db.scalar(QStringLiteral("SELECT 1 FROM uplines WHERE idno = ? LIMIT 1"), {member});
    if (!found)
        return found.status();
    return found->isValid();
}

} // namespace

// Both values must match on one `tra` row, with namecode as the member and upcode as the upline.
// The same upline named on another member's T.R.A. does not block removal here.
Result<bool> CheckCanDeleteUpCode(Database &db, const QString &member, const QString &upline) {
    auto found =
        db.scalar(QStringLiteral("SELECT 1 FROM tra WHERE namecode = ? AND upcode = ? LIMIT 1"),
                  {member, upline});
    if (!found)
        return found.status();
    return !found->isValid();
}

Result<AddUplineOutcome> addUpline(Database &db, const UplineRow &row) {
    // Started before the check, so the check and the insert work on the same state; commit is
    // reached only after the insert succeeds.
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto has = hasUpline(db, row.idno);
    if (!has)
        return has.status();
    // A member with any upline row is refused, whatever upline the new row names.
    if (*has)
        return AddUplineOutcome::AlreadyHasOne;
    if (Status s = db.exec(
            QStringLiteral("INSERT INTO uplines (idno, idno2, lastname, firstname, "
                           "middlename, statdesc) VALUES (?, ?, ?, ?, ?, ?)"),
            {row.idno, row.idno2, row.lastname, row.firstname, row.middlename, row.statdesc});
        !s)
        return s;
    if (Status s = work.commit(); !s)
        return s;
    return AddUplineOutcome::Added;
}

Result<RemoveUplineOutcome> removeUpline(Database &db, const QString &member,
                                         const QString &upline) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto free = CheckCanDeleteUpCode(db, member, upline);
    if (!free)
        return free.status();
    if (!*free)
        return RemoveUplineOutcome::InUse;
    if (Status s = db.exec(QStringLiteral("DELETE FROM uplines WHERE idno = ? AND idno2 = ?"),
                           {member, upline});
        !s)
        return s;
    if (Status s = work.commit(); !s)
        return s;
    return RemoveUplineOutcome::Removed;
}

// A single statement with no look at `tra`, so it removes uplines even when T.R.A.s name them.
Status removeAllUplines(Database &db, const QString &member) {
    return db.exec(QStringLiteral("DELETE FROM uplines WHERE idno = ?"), {member});
}

Result<std::optional<UplineRow>> firstUpline(Database &db, const QString &member) {
    // Ties on last name fall back to rowid, so the earliest saved row wins and repeated calls
    // return the same upline.
    auto row = db.firstRow(QStringLiteral("SELECT idno, idno2, lastname, firstname, middlename, "
                                          "statdesc FROM uplines WHERE idno = ? ORDER BY "
                                          "lastname, rowid LIMIT 1"),
                           {member});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return std::optional<UplineRow>();
    // Columns are read by position, in the order of UplineRow's fields.
    return std::optional<UplineRow>(UplineRow{row->value(0).toString(), row->value(1).toString(),
                                              row->value(2).toString(), row->value(3).toString(),
                                              row->value(4).toString(), row->value(5).toString()});
}

// Shows idno2, the upline's own I.D., not the member the row belongs to.
QString describeUpline(const UplineRow &row) {
    return QStringLiteral("Selected Row Details...\n\n") + QStringLiteral("       I.D. No.: ") +
           row.idno2 + QLatin1Char('\n') + QStringLiteral("       Last Name: ") + row.lastname +
           QLatin1Char('\n') + QStringLiteral("       First Name: ") + row.firstname +
           QLatin1Char('\n') + QStringLiteral("       Middle Name: ") + row.middlename +
           QLatin1Char('\n') + QStringLiteral("       Status: ") + row.statdesc +
           QStringLiteral("\n\n");
}

} // namespace lumo
