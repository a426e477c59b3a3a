/*
 * Runs the member T.R.A. records check. For each listed number the member holds, it builds that
 * T.R.A.'s statement through the supplied TraStatementCheck and turns the resulting state into
 * messages. memberCheckStatement makes the usual check: a closure capturing the scratch path and
 * the moment that calls statementTwice with the member-records options. checkMemberTraRecords
 * reads the member's name and the first stored row of each of his numbers before walking the list,
 * so the list only selects and orders the T.R.A.s.
 */
#include "credit/member_tra_check.h"

#include "credit/statement.h"
#include "credit/tra_register.h"
#include "store/formats.h"

#include <QHash>
#include <QSqlQuery>

namespace lumo {

namespace {


QString pastDueMessage(const QString &trano, const QDate &date, const QString &orno,
                       const QDate &paid) {
    // %1 appears twice, so the number shows in both sentences. The O.R. line is appended only when
    // an O.R. number was read.
    QString text = QStringLiteral("A/R Dues detected with TRA# %1.\n\nPlease review the A/R Dues "
                                  "before the TRA date of %2\n\nRefer to this last payment before "
                                  "TRA# %1...\n    ")
                       .arg(trano, longDate(date));
    if (!orno.isEmpty())
        text += QStringLiteral("OR# %1 (%2)").arg(orno, longDate(paid));
    return text;
}

} // namespace

TraStatementCheck memberCheckStatement(const QString &scratchPath, const QDateTime &now) {
    // Captures by value, so the returned function outlives its arguments. state starts at
    // kCreditCheckNone and returns whatever statementTwice leaves in it.
    return [scratchPath, now](Database &db, const QString &member, const QString &trano,
                              const QDate &date) -> Result<int> {
        StatementRequest request;
        request.member = member;
        request.trano = trano;
        request.date = date;
        request.options = StatementOptions::memberRecordsCheck();
        int state = kCreditCheckNone;
        if (auto built = statementTwice(db, scratchPath, request, now, state); !built)
            return built.status();
        return state;
    };
}

Result<QList<MemberCheckMessage>> checkMemberTraRecords(Database &db, const QString &member,
                                                       const QStringList &listed,
                                                       const TraStatementCheck &statement) {
    // Read before any statement is built; its values serve only the closing message.
    auto who = db.firstRow(QStringLiteral("SELECT lastname, firstname, middlename FROM members "
                                          "WHERE idno = ? LIMIT 1"),
                           {member});
    if (!who)
        return who.status();
    // The first stored row of each number the member holds, read once: the list names every
    // T.R.A. of the year, and numbers compare without regard to case.
    struct Held {
        QString trano;
        QDate date;
        QString type;
        QString namecode;
    };
    QHash<QString, Held> held;
    // The subquery picks every number on any of the member's rows. The outer query reads all rows
    // with those numbers, other members' rows included, in rowid order.
    auto rows = db.query(QStringLiteral("SELECT TRANo, Dates, tratype, NameCode FROM tra WHERE "
                                        "TRANo IN (SELECT TRANo FROM tra WHERE NameCode = ?) "
                                        "ORDER BY rowid"),
                         {member});
    if (!rows)
        return rows.status();
    while (rows->next()) {
        const QString trano = rows->value(0).toString();
        // Keyed by upper-case number, with the first row in rowid order winning. A number whose
        // first row belongs to another member is skipped below by the namecode test.
        if (!held.contains(trano.toUpper()))
            held.insert(trano.toUpper(), {trano, parseDate(rows->value(1).toString()),
                                          rows->value(2).toString(), rows->value(3).toString()});
    }
    QList<MemberCheckMessage> messages;
    for (const QString &entry : listed) {
        // Only the first six characters of an entry are looked up, upper-cased, so any text after
        // the number is ignored.
        const auto found = held.constFind(entry.left(6).toUpper());
        if (found == held.cend() || found->namecode != member || found->type == kTraCash)
            continue;
        const Held &h = *found;
        // Each T.R.A. is checked with its stored number, in its stored case, and its own date.
        auto state = statement(db, member, h.trano, h.date);
        if (!state)
            return state.status();
        if (*state == kCreditCheckPastDue) {
            // Reads the first receipt dated strictly after the T.R.A.'s date, ordered by date and
            // then rowid.
            auto paid = db.firstRow(QStringLiteral("SELECT ORNo, Dates FROM ofr WHERE paycode = ? "
                                                   "AND Dates > ? ORDER BY Dates, rowid LIMIT 1"),
                                    {member, storedDate(h.date)});
            if (!paid)
                return paid.status();
            messages << MemberCheckMessage{true, pastDueMessage(h.trano, h.date,
                                                                paid->value(0).toString(),
                                                                parseDate(paid->value(1).toString()))};
            // Past-due dues end the check at once, keeping any over-limit warnings gathered before
            // them.
            return messages;
        }
        // An exceeded limit is only recorded, and the loop goes on to the next entry.
        if (*state == kCreditCheckOverLimit)
            messages << MemberCheckMessage{
                true, QStringLiteral("Reached Credit Limits with TRA# %1.").arg(h.trano)};
    }
    // Only a check that warned of nothing says so.
    if (messages.isEmpty())
        messages << MemberCheckMessage{
            false, QStringLiteral("Nothing is wrong with %1, %2 %3 T.R.A. records.")
                       .arg(who->value(0).toString(), who->value(1).toString(),
                            who->value(2).toString())};
    return messages;
}

} // namespace lumo
