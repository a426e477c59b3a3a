/*
 * Renames an item code in one yearly database inside a single transaction, and builds the texts
 * the user sees around that. change checks the new code against the item editor's rules first. It
 * then opens a UnitOfWork and re-reads both codes' owners through owner. Next it rewrites each
 * table that references::followingNewCode lists for ItemCode, in that list's order. It commits
 * only after every statement has succeeded, and every early return leaves the work uncommitted.
 */
#include "stock/code_changer.h"

#include "store/codes.h"
#include "store/references.h"

namespace lumo {

// The names come from the same reference list that change walks, so this list and the rewrite
// order cannot differ.
QStringList ItemCodeChanger::tables() {
    QStringList names;
    for (const CodeReference &r : references::followingNewCode(CodeKind::ItemCode))
        names << QLatin1String(r.table);
    return names;
}

QString ItemCodeChanger::inUseWarning(const QString &newCode, const QString &owner) {
    return QStringLiteral("New Item Code: ") + newCode +
           QStringLiteral(", already being used by the system.") + QLatin1Char('\n') +
           QStringLiteral("Owner: ") + owner + QStringLiteral(".") + QLatin1Char('\n') +
           QStringLiteral("Please try another code, thank you.");
}

QString ItemCodeChanger::changedMessage(const QString &oldCode, const QString &newCode) {
    return QStringLiteral("Old Item Code: ") + oldCode +
           QStringLiteral(", successfully changed to ") + newCode + QStringLiteral(".");
}

QString ItemCodeChanger::standbyQuestion() {
    return QStringLiteral("Before continuing, please make sure that all LUMO") + QLatin1Char('\n') +
           QStringLiteral("systems on the network are on standby which means,") +
           QLatin1Char('\n') +
           QStringLiteral("no pending Edit, Update, Add or Delete transactions") +
           QLatin1Char('\n') + QStringLiteral("at this moment. Do you want to continue now?");
}

// Only the second selected column (itemname) is returned. A lookup error comes back as the status,
// not as nullopt.
Result<std::optional<QString>> ItemCodeChanger::owner(const QString &itemcode) {
    auto row = m_db.firstRow(
        QStringLiteral("SELECT itemcode, itemname FROM items WHERE itemcode = ?"), {itemcode});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return std::optional<QString>();
    return std::optional<QString>(row->value(1).toString());
}

ItemCodeChanger::Report ItemCodeChanger::change(const QString &oldCode, const QString &newCode,
                                                const std::function<void(int)> &progress) {
    // Every failure after the transaction starts goes through here and returns before
    // work.commit() runs. The store's reason sits between a fixed first line and a fixed last
    // line.
    auto failed = [&](const QString &why) {
        return Report{Outcome::Failed,
                      QStringLiteral("Item Code ") + oldCode +
                          QStringLiteral(" could not be changed to ") + newCode +
                          QStringLiteral(".") + QLatin1Char('\n') + why + QLatin1Char('\n') +
                          QStringLiteral("Nothing was changed. Please try again when the other "
                                         "workstations are on standby.")};
    };
    auto step = [&](int percent) {
        if (progress)
            progress(percent);
    };

    // The rule check runs before any transaction, so a refused code takes no lock, and the report
    // carries the rule's own message.
    if (const lumo::Outcome rule = checkCode(CodeKind::ItemCode, newCode, 0); !rule)
        return Report{Outcome::Refused, rule.message()};

    step(0);
    UnitOfWork work(m_db);
    if (!work.started())
        return failed(work.started().error());

    // Checked again inside the transaction: another workstation may have taken the code since
    // the user was asked.
    auto holder = owner(newCode);
    if (!holder)
        return failed(holder.error());
    if (holder->has_value())
        return Report{Outcome::NewCodeInUse, inUseWarning(newCode, **holder)};
    auto existing = owner(oldCode);
    if (!existing)
        return failed(existing.error());
    if (!existing->has_value())
        return Report{Outcome::Failed, QStringLiteral("Item Code ") + oldCode +
                                           QStringLiteral(" is not in the item library.")};

    const QList<CodeReference> refs = references::followingNewCode(CodeKind::ItemCode);
    for (int i = 0; i < refs.size(); ++i) {
        // Progress is 8*(2i+1) before table i and 8*(2i+2) after it, except after the last table.
        // With six references that gives 8, 16, ... 80, 88, and 100 only once commit succeeds.
        step(8 * (2 * i + 1));
        // Table and column names come from the reference list and are spliced into the SQL text.
        // Only the two codes are bound values.
        Status s = m_db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?")
                                 .arg(QLatin1String(refs[i].table),
                                      QLatin1String(refs[i].codeColumn)),
                             {newCode, oldCode});
        if (!s)
            return failed(s.error());
        if (i + 1 < refs.size())
            step(8 * (2 * i + 2));
    }
    if (Status s = work.commit(); !s)
        return failed(s.error());
    step(100);
    return Report{Outcome::Changed, changedMessage(oldCode, newCode)};
}

} // namespace lumo
