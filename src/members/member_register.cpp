#include "members/member_register.h"

#include "members/member_fields.h"
#include "store/data_source.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/references.h"

#include <QSqlRecord>

namespace lumo {

namespace {

const QString kPreviewedMark = QStringLiteral("\u00BA");
const QString kPastDueMark = QStringLiteral("*");

// The first row of the I.D. is the member's row, as a look-up by I.D. finds it.
const QString kMemberRow =
    QStringLiteral("rowid = (SELECT rowid FROM members WHERE idno = ? ORDER BY rowid LIMIT 1)");

struct PositionalValues {
    QStringList columns;
    QVariantList values;
};

// The saved fields as stored values of their columns, field i for column i. A text that its
// column refuses (no date, no number) fails before anything is written.
Result<PositionalValues> positionalValues(Database &db, const MemberFields &fields) {
    const QStringList names = db.columns(QStringLiteral("members"));
    const QStringList types = db.columnTypes(QStringLiteral("members"));
    if (names.isEmpty())
        return Result<PositionalValues>::failure(
            QStringLiteral("The table members could not be found in %1.").arg(db.path()));
    if (fields.size() > names.size())
        return Result<PositionalValues>::failure(
            QStringLiteral("The table members has fewer columns than the member fields."));
    PositionalValues out;
    for (int i = 0; i < fields.size(); ++i) {
        if (!fields[i])
            continue;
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
    return !fields.isEmpty() && fields[0] ? fields[0]->trimmed() : QString();
}

Result<bool> memberExists(Database &db, const QString &idno) {
    auto found = db.scalar(QStringLiteral("SELECT 1 FROM members WHERE idno = ? LIMIT 1"), {idno});
    if (!found)
        return found.status();
    return found->isValid();
}

Result<int> changes(Database &db) {
    auto n = db.scalar(QStringLiteral("SELECT changes()"));
    if (!n)
        return n.status();
    return n->toInt();
}

// The rewrites of the catalogue, inside the caller's transaction.
Status carryName(Database &db, const QString &idno) {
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

    for (const CodeReference &copy : references::nameCopies(CodeKind::MemberId)) {
        const QString table = quoteIdentifier(QLatin1String(copy.table));
        const QString code = quoteIdentifier(QLatin1String(copy.codeColumn));
        const QString column = quoteIdentifier(QLatin1String(copy.nameColumn));
        Status s;
        switch (copy.copy) {
        case NameCopy::Whole:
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
    }
    return {};
}

} // namespace

Status addMember(Database &db, const MemberFields &fields) {
    const QString idno = fieldId(fields);
    auto values = positionalValues(db, fields);
    if (!values)
        return values.status();
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto exists = memberExists(db, idno);
    if (!exists)
        return exists.status();
    if (*exists)
        return Status::failure(
            QStringLiteral("I.D. No. %1 is already in the register; another workstation saved it "
                           "meanwhile.")
                .arg(idno));
    const QStringList marks(values->columns.size(), QStringLiteral("?"));
    if (Status s = db.exec(QStringLiteral("INSERT INTO members (%1) VALUES (%2)")
                               .arg(values->columns.join(','), marks.join(',')),
                           values->values);
        !s)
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
    if (!values->columns.isEmpty()) {
        QStringList sets;
        for (const QString &c : values->columns)
            sets << c + QStringLiteral(" = ?");
        if (Status s = db.exec(QStringLiteral("UPDATE members SET %1 WHERE ").arg(sets.join(',')) +
                                   kMemberRow,
                               values->values + QVariantList{idno});
            !s)
            return s;
        auto changed = changes(db);
        if (!changed)
            return changed.status();
        if (*changed == 0)
            return Status::failure(
                QStringLiteral("I.D. No. %1 is no longer in the register; another workstation "
                               "deleted it.")
                    .arg(idno));
    }
    // The name as stored now, whichever fields were saved.
    if (Status s = carryName(db, idno); !s)
        return s;
    return work.commit();
}

Status UpdateIDs(Database &db, const QString &idno) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    if (Status s = carryName(db, idno); !s)
        return s;
    return work.commit();
}

Result<bool> CheckCanDeleteID(Database &db, const QString &idno) {
    auto blockers = references::deleteBlockers(db, CodeKind::MemberId, idno);
    if (!blockers)
        return blockers.status();
    return blockers->isEmpty();
}

Result<DeleteMemberOutcome> deleteMember(Database &db, const QString &idno) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto blockers = references::deleteBlockers(db, CodeKind::MemberId, idno);
    if (!blockers)
        return blockers.status();
    if (!blockers->isEmpty())
        return DeleteMemberOutcome::InUse;
    if (Status s = db.exec(QStringLiteral("DELETE FROM members WHERE ") + kMemberRow, {idno}); !s)
        return s;
    auto deleted = changes(db);
    if (!deleted)
        return deleted.status();
    if (Status s = work.commit(); !s)
        return s;
    return *deleted > 0 ? DeleteMemberOutcome::Deleted : DeleteMemberOutcome::NotFound;
}

Result<QString> members::lowestFreeId(Database &db, int top) {
    // The lowest free I.D. is 1 or follows a taken one, so only those need a look-up.
    auto free = db.scalar(
        QStringLiteral(
            "SELECT min(n) FROM (SELECT 1 AS n UNION ALL SELECT CAST(idno AS INTEGER) + 1 FROM "
            "members WHERE idno GLOB '[0-9][0-9][0-9][0-9][0-9][0-9]') WHERE n <= ? AND NOT "
            "EXISTS (SELECT 1 FROM members m WHERE m.idno = printf('%06d', n))"),
        {top});
    if (!free)
        return free.status();
    if (!free->isValid() || free->isNull())
        return QString();
    return padNumber(free->toLongLong(), 6);
}

Result<QString> GetMemberID(Database &db) {
    return members::lowestFreeId(db, 999999);
}

Result<QString> GetMemberID(const QString &workingDatabase) {
    auto db = Database::open(workingDatabase);
    if (!db)
        return db.status();
    return GetMemberID(*db);
}

Result<MemberList> memberList(Database &db, int filter, bool descending) {
    QString sql = QStringLiteral("SELECT idno, statcode FROM members");
    QVariantList params;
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
        ++list.count;
        if (const MemberStatus *status = findMemberStatus(q->value(1).toString()))
            list.entries << q->value(0).toString() + QLatin1Char('-') + status->listTag;
    }
    return list;
}

} // namespace lumo
