/*
 * Reads and writes the members table and the rows elsewhere that copy a member's name. The free
 * functions take an open Database and wrap their writes in a UnitOfWork. MemberRegister opens a
 * fresh connection from its path for each call and adds the entry checks and the editor's
 * permissions. Saved fields map to the table's columns by position through positionalValues. Each
 * update of an existing member is followed by carryName in the same transaction, so copied names
 * follow the register. Deletes and upline removals first ask references or the upline helpers for
 * rows that still name the code.
 */
#include "members/member_register.h"

#include "members/member_fields.h"
#include "store/data_source.h"
#include "store/entry_checks.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/references.h"

#include <QSqlRecord>

namespace lumo {

namespace {

// A copied name ending in either mark is left alone by NameCopy::UnlessMarked rewrites.
const QString kPreviewedMark = QStringLiteral("\u00BA");
const QString kPastDueMark = QStringLiteral("*");

// The first row of the I.D. is the member's row, as a look-up by I.D. finds it.
const QString kMemberRow =
    QStringLiteral("rowid = (SELECT rowid FROM members WHERE idno = ? ORDER BY rowid LIMIT 1)");

// Quoted column names with the stored values in the same order, one pair for each field that was
// given.
struct PositionalValues {
    QStringList columns;
    QVariantList values;
};

// The saved fields as stored values of their columns, field i for column i. A text that its
// column refuses (no date, no number) fails before anything is written.
Result<PositionalValues> positionalValues(Database &db, const MemberFields &fields) {
    // Names and declared types are read by position, so field i is written to the table's i-th
    // column.
    const QStringList names = db.columns(QStringLiteral("members"));
    const QStringList types = db.columnTypes(QStringLiteral("members"));
    if (names.isEmpty())
        return Result<PositionalValues>::failure(
            QStringLiteral("The table members could not be found in %1.").arg(db.path()));
    // Fewer fields than columns is accepted; the remaining columns are not written.
    if (fields.size() > names.size())
        return Result<PositionalValues>::failure(
            QStringLiteral("The table members has fewer columns than the member fields."));
    PositionalValues out;
    for (int i = 0; i < fields.size(); ++i) {
        // An unset field is left out, so an update keeps the column's stored value and an insert
        // gives it the column's default.
        if (!fields[i])
            continue;
        // types.value(i) yields an empty type when the types list is shorter than the names list.
        auto stored = DataSource::toStored(types.value(i), fields[i]->trimmed());
        if (!stored)
            return Result<PositionalValues>::failure(stored.error() +
                                                     QStringLiteral(" (%1)").arg(names[i]));
        out.columns << quoteIdentifier(names[i]);
        out.values << *stored;
    }
    return out;
}

QString fieldId(const MemberFields &fields) {
    // The first field is the I.D.; an empty or unset first field gives an empty I.D.
    return !fields.isEmpty() && fields[0] ? fields[0]->trimmed() : QString();
}

Result<bool> memberExists(Database &db, const QString &idno) {
    auto found = db.scalar(QStringLiteral("SELECT 1 FROM members WHERE idno = ? LIMIT 1"), {idno});
    if (!found)
        return found.status();
    // An invalid value means no row matched the I.D.
    return found->isValid();
}

Result<int> changes(Database &db) {
    // SQLite's changes() counts the rows written by the most recent statement on this connection,
    // so it must be read right after the statement it measures.
    auto n = db.scalar(QStringLiteral("SELECT changes()"));
    if (!n)
        return n.status();
    return n->toInt();
}

// The rewrites of the catalogue, inside the caller's transaction; the rows written.
Result<int> carryName(Database &db, const QString &idno) {
    // The full name comes from GetMemberName and the three parts from the member's own row. A
    // missing row fails instead of copying empty names.
    auto name = GetMemberName(db, idno);
    if (!name)
        return name.status();
    auto row = db.firstRow(QStringLiteral("SELECT lastname, firstname, middlename FROM members "
                                          "WHERE ") +
                               kMemberRow,
                           {idno});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return Status::failure(
            QStringLiteral("I.D. No. %1 is no longer in the register.").arg(idno));

    int renamed = 0;
    // Each place that copies a member's name is rewritten in the way its CodeReference says.
    for (const CodeReference &copy : references::nameCopies(CodeKind::MemberId)) {
        const QString table = quoteIdentifier(QLatin1String(copy.table));
        const QString code = quoteIdentifier(QLatin1String(copy.codeColumn));
        const QString column = quoteIdentifier(QLatin1String(copy.nameColumn));
        Status s;
        switch (copy.copy) {
        case NameCopy::Whole:
            // Every row that names the I.D. gets the full name.
            s = db.exec(
                QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?").arg(table, column, code),
                {*name, idno});
            break;
        case NameCopy::UnlessMarked:
            // A marked name stays as the statement was printed with it.
            s = db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE rightstr(%2, 1) <> ? AND "
                                       "rightstr(%2, 1) <> ? AND %3 = ?")
                            .arg(table, column, code),
                        {*name, kPreviewedMark, kPastDueMark, idno});
            break;
        case NameCopy::Parts:
            // The three part columns are named literally; copy.nameColumn is not used for this
            // kind.
            s = db.exec(QStringLiteral("UPDATE %1 SET lastname = ?, firstname = ?, middlename = ? "
                                       "WHERE %2 = ?")
                            .arg(table, code),
                        {row->value(0), row->value(1), row->value(2), idno});
            break;
        case NameCopy::None:
            break;
        }
        if (!s)
            return s;
        auto written = changes(db);
        if (!written)
            return written.status();
        // The total is the sum of the rows each statement changed, across all the copies.
        renamed += *written;
    }
    return renamed;
}

Status insertMember(Database &db, const PositionalValues &values) {
    // One "?" placeholder per column, matched positionally to values.values.
    const QStringList marks(values.columns.size(), QStringLiteral("?"));
    return db.exec(QStringLiteral("INSERT INTO members (%1) VALUES (%2)")
                       .arg(values.columns.join(','), marks.join(',')),
                   values.values);
}

// Writes the member's row; false when there is no such member.
Result<bool> updateMemberRow(Database &db, const PositionalValues &values, const QString &idno) {
    // With nothing to write, only the member's existence is reported, so the caller can still tell
    // a missing member apart.
    if (values.columns.isEmpty())
        return memberExists(db, idno);
    QStringList sets;
    for (const QString &c : values.columns)
        sets << c + QStringLiteral(" = ?");
    if (Status s = db.exec(QStringLiteral("UPDATE members SET %1 WHERE ").arg(sets.join(',')) +
                               kMemberRow,
                           values.values + QVariantList{idno});
        !s)
        return s;
    auto changed = changes(db);
    if (!changed)
        return changed.status();
    // Zero changed rows means no row has the I.D. any more.
    return *changed > 0;
}

QString takenMessage(const QString &idno) {
    return QStringLiteral("I.D. No. %1 is already in the register; another workstation saved it "
                          "meanwhile.")
        .arg(idno);
}

QString goneMessage(const QString &idno) {
    return QStringLiteral("I.D. No. %1 is no longer in the register; another workstation "
                          "deleted it.")
        .arg(idno);
}

} // namespace

Status addMember(Database &db, const MemberFields &fields) {
    const QString idno = fieldId(fields);
    // Field texts are converted before the transaction starts, so a refused text fails without
    // opening one.
    auto values = positionalValues(db, fields);
    if (!values)
        return values.status();
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    // The existence test and the insert share the transaction, so an I.D. another workstation
    // saved first is refused.
    auto exists = memberExists(db, idno);
    if (!exists)
        return exists.status();
    if (*exists)
        return Status::failure(takenMessage(idno));
    if (Status s = insertMember(db, *values); !s)
        return s;
    return work.commit();
}

Status updateMember(Database &db, const MemberFields &fields) {
    const QString idno = fieldId(fields);
    auto values = positionalValues(db, fields);
    if (!values)
        return values.status();
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto found = updateMemberRow(db, *values, idno);
    if (!found)
        return found.status();
    if (!*found)
        return Status::failure(goneMessage(idno));
    // The name as stored now, whichever fields were saved.
    if (auto renamed = carryName(db, idno); !renamed)
        return renamed.status();
    return work.commit();
}

// Rewrites the copies of the member's name without touching the member row.
Status UpdateIDs(Database &db, const QString &idno) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    if (auto renamed = carryName(db, idno); !renamed)
        return renamed.status();
    return work.commit();
}

Result<bool> CheckCanDeleteID(Database &db, const QString &idno) {
    auto blockers = references::deleteBlockers(db, CodeKind::MemberId, idno);
    if (!blockers)
        return blockers.status();
    return blockers->isEmpty();
}

Result<DeleteMemberOutcome> deleteMember(Database &db, const QString &idno, QStringList *usedBy) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto blockers = references::deleteBlockers(db, CodeKind::MemberId, idno);
    if (!blockers)
        return blockers.status();
    // usedBy receives the blocker list even when it is empty; a null usedBy is allowed.
    if (usedBy)
        *usedBy = *blockers;
    if (!blockers->isEmpty())
        return DeleteMemberOutcome::InUse;
    if (Status s = db.exec(QStringLiteral("DELETE FROM members WHERE ") + kMemberRow, {idno}); !s)
        return s;
    auto deleted = changes(db);
    if (!deleted)
        return deleted.status();
    if (Status s = work.commit(); !s)
        return s;
    // The transaction is committed even when no row was deleted; zero changes becomes NotFound.
    return *deleted > 0 ? DeleteMemberOutcome::Deleted : DeleteMemberOutcome::NotFound;
}

Result<QString> members::lowestFreeId(Database &db, int top) {
    // The I.D.s in order: the first number that the next I.D. skips is free, and nothing after
    // it needs reading.
    auto ids = db.query(QStringLiteral("SELECT idno FROM members WHERE idno GLOB "
                                       "'[0-9][0-9][0-9][0-9][0-9][0-9]' ORDER BY idno"));
    if (!ids)
        return ids.status();
    qint64 free = 1;
    // With 000001, 000002, 000002 and 000005, free goes from 1 to 2 to 3, the repeated 2 is
    // skipped, and 5 > 3 stops the walk with "000003".
    while (free <= top && ids->next()) {
        const qint64 n = ids->value(0).toString().toLongLong();
        if (n > free)
            break;
        if (n == free)
            ++free;
    }
    // An empty string means every number from 1 to top is taken.
    if (free > top)
        return QString();
    return padNumber(free, 6);
}

Result<QString> GetMemberID(Database &db) {
    return members::lowestFreeId(db, 999999);
}

// Opens its own connection to the given database file for the look-up.
Result<QString> GetMemberID(const QString &workingDatabase) {
    auto db = Database::open(workingDatabase);
    if (!db)
        return db.status();
    return GetMemberID(*db);
}

Result<MemberList> memberList(Database &db, int filter, bool descending) {
    QString sql = QStringLiteral("SELECT idno, statcode FROM members");
    QVariantList params;
    // A negative filter lists everyone; filter 0 selects statcode "1", filter 4 statcode "5".
    if (filter >= 0) {
        sql += QStringLiteral(" WHERE statcode = ?");
        params << QString::number(filter + 1);
    }
    sql += descending ? QStringLiteral(" ORDER BY idno DESC, rowid DESC")
                      : QStringLiteral(" ORDER BY idno ASC, rowid ASC");
    auto q = db.query(sql, params);
    if (!q)
        return q.status();
    MemberList list;
    while (q->next()) {
        // count covers every row read. Entries such as "000123-FD" are added only for known status
        // codes, so count can be larger than the entry list.
        ++list.count;
        if (const MemberStatus *status = findMemberStatus(q->value(1).toString()))
            list.entries << q->value(0).toString() + QLatin1Char('-') + status->listTag;
    }
    return list;
}

// The member register.

namespace {

// A refusal or failure of the file as an outcome.
Outcome failedOutcome(const Status &status) {
    return Outcome::failed(status.error());
}

// An unset or unreadable credit text gives nullopt, and the credit line check is then skipped.
std::optional<double> creditOf(const std::optional<QString> &text) {
    if (!text)
        return std::nullopt;
    bool ok = false;
    const double value = parseNumber(*text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString creditLineMessage(const QString &idno) {
    return QStringLiteral("Only the super-user with level access of 4 or more can change the "
                          "Credit Line of I.D. No. ") +
           idno + QStringLiteral(". Thank you.");
}

QString uplineNotFoundMessage(const QString &upline) {
    return QStringLiteral("Upline I.D. No. ") + upline +
           QStringLiteral(" not found in database. Re-check entries.");
}

// Adds `upline` to the member inside the caller's transaction; refused as the window refuses.
Outcome giveUpline(Database &db, const QString &member, const QString &upline) {
    // The upline's own row supplies the name parts and status description that are copied into the
    // uplines row.
    auto row = db.firstRow(QStringLiteral("SELECT idno, lastname, firstname, middlename, statdesc "
                                          "FROM members WHERE ") +
                               kMemberRow,
                           {upline});
    if (!row)
        return failedOutcome(row.status());
    // A member cannot be its own upline; that case gets the same not-found refusal.
    if (row->isEmpty() || upline == member)
        return Outcome::refused(uplineNotFoundMessage(upline));
    auto current = db.query(QStringLiteral("SELECT idno2 FROM uplines WHERE idno = ?"), {member});
    if (!current)
        return failedOutcome(current.status());
    if (current->next()) {
        // Giving the same upline again changes nothing.
        if (current->value(0).toString() == upline && !current->next())
            return Outcome::done();
        return Outcome::refused(MemberRegister::oneUplineMessage());
    }
    const Status s = db.exec(
        QStringLiteral("INSERT INTO uplines (idno, idno2, lastname, firstname, middlename, "
                       "statdesc) VALUES (?, ?, ?, ?, ?, ?)"),
        {member, upline, row->value(1), row->value(2), row->value(3), row->value(4)});
    return Outcome::from(s);
}

} // namespace

MemberRegister::MemberRegister(QString workingDatabase, MemberEditor editor)
    : m_path(std::move(workingDatabase))
    , m_editor(std::move(editor)) {}

// An empty path fails with a message instead of opening a database.
Result<Database> MemberRegister::open() const {
    if (m_path.isEmpty())
        return Result<Database>::failure(QStringLiteral("No working database is open."));
    return Database::open(m_path);
}

Outcome MemberRegister::check(const MemberFields &fields) {
    // An unset field reads as an empty, trimmed text.
    auto text = [&](int i) { return fields.value(i).value_or(QString()).trimmed(); };
    const QString id = text(MemberField::IdNo);
    // The checks run in order and the first refusal wins, naming the field the window should
    // return to.
    if (id.isEmpty() || id == QLatin1String("000000"))
        return Outcome::refused(QStringLiteral("I.D. No. field should not be empty or 000000. "
                                               "Re-check entries."),
                                MemberField::IdNo);
    const QString last = text(MemberField::LastName);
    if (last.isEmpty())
        return Outcome::refused(
            QStringLiteral("Last Name field should not be empty. Re-check entries."), MemberField::LastName);
    if (last.startsWith(QLatin1Char('*')))
        return Outcome::refused(QStringLiteral("Asterisk in filename error. (*) character is "
                                               "reserved for rebates notation. Re-check entries."),
                                MemberField::LastName);
    if (text(MemberField::FirstName).isEmpty())
        return Outcome::refused(
            QStringLiteral("First Name field should not be empty. Re-check entries."),
            MemberField::FirstName);
    // The fields hold one line of so many characters; only the command line can give more.
    const struct {
        int field;
        const char *label;
        int length;
    } limits[] = {{MemberField::IdNo, "I.D. No.", 6},          {MemberField::LastName, "Last Name", 50},
                  {MemberField::FirstName, "First Name", 50}, {MemberField::MiddleName, "Middle Name", 50},
                  {MemberField::Address, "Address", 40},      {MemberField::TelNo, "Telephone Nos.", 50}};
    for (const auto &l : limits) {
        const QString t = text(l.field);
        if (t.size() > l.length || t.contains(QLatin1Char('\n')) || t.contains(QLatin1Char('\r')))
            return Outcome::refused(QLatin1String(l.label) +
                                        QStringLiteral(" field should be one line of at most %1 "
                                                       "characters. Re-check entries.")
                                            .arg(l.length),
                                    l.field);
    }
    return Outcome::done();
}

bool MemberRegister::mayChangeCreditLine() const {
    // Changing a credit line needs both the super-user flag and level 4 or more; mayEditId needs
    // only the level.
    return m_editor.superUser && m_editor.level >= 4;
}

Outcome MemberRegister::mayEditId() const {
    if (m_editor.level < 4)
        return Outcome::refused(levelMessage(m_editor.displayName, m_editor.level));
    return Outcome::done();
}

QString MemberRegister::levelMessage(const QString &displayName, int level) {
    return QStringLiteral("Only users with level access of 4 are allowed to use this option. Your "
                          "level of access ") +
           displayName + QStringLiteral(" is only ") + QString::number(level) +
           QStringLiteral(". Thank you.");
}

OutcomeOf<MemberSaved> MemberRegister::save(const MemberFields &fields, SaveAs as,
                                            const QString &upline) const {
    if (Outcome refused = check(fields); !refused)
        return refused;
    const QString idno = fieldId(fields);
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    auto values = positionalValues(*db, fields);
    if (!values)
        return failedOutcome(values.status());

    UnitOfWork work(*db);
    if (!work.started())
        return failedOutcome(work.started());
    // Whether the member is there is read inside the transaction: another workstation may have
    // added or deleted it since the screen showed it.
    auto stored = db->firstRow(QStringLiteral("SELECT credits FROM members WHERE ") + kMemberRow,
                               {idno});
    if (!stored)
        return failedOutcome(stored.status());
    const bool exists = !stored->isEmpty();
    if (exists && as == SaveAs::New)
        return Outcome::failed(takenMessage(idno));
    if (!exists && as == SaveAs::Existing)
        return Outcome::failed(goneMessage(idno));

    // documentsRenamed starts at 0 and stays 0 for a new member. The third value records whether
    // the member already existed.
    MemberSaved saved{idno, {}, exists, 0};
    if (exists) {
        const std::optional<double> credit = creditOf(fields.value(MemberField::Credits));
        // Credit lines are compared in cents: 1500.004 and a stored 1500.00 both round to 150000
        // and pass, while 1500.01 is refused. A new member's credit line is not checked here.
        if (!mayChangeCreditLine() && credit &&
            qRound64(*credit * 100) != qRound64(stored->value(0).toDouble() * 100))
            return Outcome::refused(creditLineMessage(idno), MemberField::Credits);
        auto found = updateMemberRow(*db, *values, idno);
        if (!found)
            return failedOutcome(found.status());
        if (!*found)
            return Outcome::failed(goneMessage(idno));
        auto renamed = carryName(*db, idno);
        if (!renamed)
            return failedOutcome(renamed.status());
        saved.documentsRenamed = *renamed;
    } else if (Status s = insertMember(*db, *values); !s) {
        return failedOutcome(s);
    }
    // The upline is given inside the same transaction. A refusal returns before the commit, so the
    // member row is not committed either.
    if (!upline.isEmpty()) {
        if (Outcome given = giveUpline(*db, idno, upline); !given)
            return given;
    }
    // The name is read after the writes, so it is the name as stored now.
    auto name = GetMemberName(*db, idno);
    if (!name)
        return failedOutcome(name.status());
    saved.name = *name;
    if (Status s = work.commit(); !s)
        return failedOutcome(s);
    return saved;
}

QString MemberRegister::savedMessage(const QString &idno, bool updated) {
    return entrySavedMessage(QStringLiteral("I.D. No. ") + idno, updated);
}

QString MemberRegister::notSavedMessage(const QString &idno, bool updated) {
    // The text ends in ": " so the engine's error can follow it.
    return QStringLiteral("I.D. No. ") + idno +
           (updated ? QStringLiteral(" was not updated: ") : QStringLiteral(" was not saved: "));
}

Outcome MemberRegister::checkDelete(const QString &idno) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    // This runs without a transaction; remove repeats the test inside deleteMember's transaction.
    auto blockers = references::deleteBlockers(*db, CodeKind::MemberId, idno);
    if (!blockers)
        return failedOutcome(blockers.status());
    if (!blockers->isEmpty())
        return Outcome::inUse(inUseMessage(idno), *blockers);
    return Outcome::done();
}

Outcome MemberRegister::remove(const QString &idno) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    QStringList blockers;
    auto removed = deleteMember(*db, idno, &blockers);
    if (!removed)
        return failedOutcome(removed.status());
    switch (*removed) {
    case DeleteMemberOutcome::InUse:
        return Outcome::inUse(inUseMessage(idno), blockers);
    case DeleteMemberOutcome::NotFound:
        return Outcome::refused(QStringLiteral("I.D. No. ") + idno +
                                    QStringLiteral(" not found in database. Re-check entries."),
                                MemberField::IdNo);
    case DeleteMemberOutcome::Deleted:
        break;
    }
    return Outcome::done();
}

QString MemberRegister::inUseMessage(const QString &idno) {
    return QStringLiteral("I.D. No. ") + idno +
           QStringLiteral(" is being used by the system. You can not delete this I.D. number "
                          "unless you remove its links. Thank you.");
}

QString MemberRegister::deleteQuestion(const QString &idno) {
    return QStringLiteral("Do you really want to delete I.D. No. ") + idno +
           QStringLiteral(" permanently?");
}

QString MemberRegister::notDeletedMessage(const QString &idno) {
    return QStringLiteral("I.D. No. ") + idno + QStringLiteral(" was not deleted: ");
}

OutcomeOf<std::optional<QStringList>> MemberRegister::find(const QString &idno) const {
    // With no database open, no member is found rather than a failure returned.
    if (m_path.isEmpty())
        return std::optional<QStringList>();
    DataSource data(m_path, RowSource(QStringLiteral("members"), QStringLiteral("idno = ?"),
                                      {idno}, QStringLiteral("rowid")));
    if (Status s = data.refresh(); !s)
        return failedOutcome(s);
    if (!data.hasCurrent())
        return std::optional<QStringList>();
    QStringList texts;
    // Texts are read by position for the first MemberField::Count columns of the member's
    // lowest-rowid row.
    for (int i = 0; i < MemberField::Count; ++i)
        texts << data.text(i);
    // The description follows the status code.
    texts[MemberField::StatDesc] = statusDescription(texts[MemberField::StatCode]);
    return std::optional<QStringList>(texts);
}

OutcomeOf<QString> MemberRegister::nextId() const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    auto id = GetMemberID(*db);
    if (!id)
        return failedOutcome(id.status());
    return *id;
}

OutcomeOf<MemberList> MemberRegister::list(int filter, bool descending) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    auto list = memberList(*db, filter, descending);
    if (!list)
        return failedOutcome(list.status());
    return *list;
}

Outcome MemberRegister::addUpline(const UplineRow &row) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    // The qualified name calls the free function, not this member of the same name.
    auto added = lumo::addUpline(*db, row);
    if (!added)
        return failedOutcome(added.status());
    if (*added == AddUplineOutcome::AlreadyHasOne)
        return Outcome::refused(oneUplineMessage());
    return Outcome::done();
}

Outcome MemberRegister::checkRemoveUpline(const UplineRow &row) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    auto free = CheckCanDeleteUpCode(*db, row.idno, row.idno2);
    if (!free)
        return failedOutcome(free.status());
    if (!*free)
        return Outcome::inUse(uplineInUseMessage(row), {QStringLiteral("tra.upcode")});
    return Outcome::done();
}

Outcome MemberRegister::removeUpline(const UplineRow &row) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    auto removed = lumo::removeUpline(*db, row.idno, row.idno2);
    if (!removed)
        return failedOutcome(removed.status());
    if (*removed == RemoveUplineOutcome::InUse)
        return Outcome::inUse(uplineInUseMessage(row), {QStringLiteral("tra.upcode")});
    return Outcome::done();
}

Outcome MemberRegister::removeAllUplines(const QString &member) const {
    auto db = open();
    if (!db)
        return failedOutcome(db.status());
    return Outcome::from(lumo::removeAllUplines(*db, member));
}

Status MemberRegister::showUplines(DataSource &uplines, const QString &member) const {
    // The source is set even without a database; it is refreshed only when a path is set.
    uplines.setPath(m_path);
    uplines.setRowSource(
        RowSource(QStringLiteral("uplines"), QStringLiteral("idno = ?"), {member}));
    if (m_path.isEmpty())
        return {};
    return uplines.refresh();
}

QString MemberRegister::oneUplineMessage() {
    return QStringLiteral("Only one Upline is allowed for this system.");
}

QString MemberRegister::uplineInUseMessage(const UplineRow &row) {
    return describeUpline(row) +
           QStringLiteral("Upline is being used by the system, can not remove this one.");
}

} // namespace lumo
