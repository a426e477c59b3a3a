#pragma once

#include "members/member_uplines.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

class DataSource;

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

// True when no row names the member (see deleteMember).
Result<bool> CheckCanDeleteID(Database &db, const QString &idno);

enum class DeleteMemberOutcome { Deleted, InUse, NotFound };
// Deletes the member's row unless a row names the member (the reference catalogue: documents,
// receipts, secretary and rebate rows, uplines either way); the check and the delete are one
// transaction, so a row saved meanwhile elsewhere still keeps its member. `usedBy`, when given,
// receives where rows name the member.
Result<DeleteMemberOutcome> deleteMember(Database &db, const QString &idno,
                                         QStringList *usedBy = nullptr);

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

// The member fields by number: field i is column i of `members`.
struct MemberField {
    enum : int {
        IdNo,
        LastName,
        FirstName,
        MiddleName,
        Address,
        TelNo,
        Sex,
        StatCode,
        StatDesc,
        DateReg,
        Actives,
        Credits,
        Count
    };
};

// Whoever changes the register, as its level rules read them.
struct MemberEditor {
    QString displayName;
    int level = 0;
    bool superUser = false;
};

// What a save stored.
struct MemberSaved {
    QString idno;
    QString name; // the display name as stored: "LAST, FIRST M."
    bool updated = false;
    // Rows of other tables whose copy of the member's name was written again.
    int documentsRenamed = 0;
};

// The member register as the Member Entry area and the command line use it: every rule that
// decides whether a member may be added, changed or deleted, with its message and the field it
// names. Each call opens the working database for itself; the checks that read the file run
// inside the call's transaction, so what another workstation did meanwhile is seen.
class MemberRegister {
public:
    // Whether the fields are for a member the screen showed (update), a new one (add), or
    // whichever the register holds (the command line).
    enum class SaveAs { New, Existing, Either };

    MemberRegister(QString workingDatabase, MemberEditor editor);

    // The checks of a save, in their order; the first that fails refuses with its message and
    // field. They need no file.
    static Outcome check(const MemberFields &fields);

    // The credit line of a registered member is the super-user's (level 4 or more) only.
    bool mayChangeCreditLine() const;
    // "&Edit I.D. No." is for levels 4 and 5.
    Outcome mayEditId() const;
    static QString levelMessage(const QString &displayName, int level);

    // Adds or updates the member from the fields; an update carries the name into every row
    // that keeps a copy of it, in the same transaction. With `upline`, the member is also given
    // that upline (one at most), all or nothing.
    OutcomeOf<MemberSaved> save(const MemberFields &fields, SaveAs as,
                                const QString &upline = {}) const;
    static QString savedMessage(const QString &idno, bool updated);
    static QString notSavedMessage(const QString &idno, bool updated);

    // In use when a row names the member (users() lists where); done when it may go.
    Outcome checkDelete(const QString &idno) const;
    // Deletes the member unless a row names it; the check and the delete are one transaction.
    // Refused when there is no such member.
    Outcome remove(const QString &idno) const;
    static QString inUseMessage(const QString &idno);
    static QString deleteQuestion(const QString &idno);
    static QString notDeletedMessage(const QString &idno);

    // The member's fields as the screen shows them; nullopt when there is no such member.
    OutcomeOf<std::optional<QStringList>> find(const QString &idno) const;
    OutcomeOf<QString> nextId() const;
    OutcomeOf<MemberList> list(int filter, bool descending) const;

    // Uplines. Adding a second one is refused with "Only one Upline is allowed for this system.".
    Outcome addUpline(const UplineRow &row) const;
    // In use when one of the member's T.R.A.s names the upline.
    Outcome checkRemoveUpline(const UplineRow &row) const;
    Outcome removeUpline(const UplineRow &row) const;
    Outcome removeAllUplines(const QString &member) const;
    static QString oneUplineMessage();
    // Points a data source (the upline grid's) at the member's upline rows and reads them; no
    // rows before a working database is open.
    Status showUplines(DataSource &uplines, const QString &member) const;
    static QString uplineInUseMessage(const UplineRow &row);

    const QString &workingDatabase() const { return m_path; }

private:
    Result<Database> open() const;

    QString m_path;
    MemberEditor m_editor;
};

} // namespace lumo
