/*
 * Answers the shared look-ups of the yearly database (member display names, item types, surcharge
 * brackets) and makes two small writes: an O.R.'s due date and the cash receipt block of a scratch
 * database. Each operation comes as a pair: the Database& form does the work, and the path form
 * opens the working database through withDatabase and runs the first form on it. Engine failures
 * pass up unchanged as the Result's status. Only a missing member and an unreadable date are
 * turned into a value or a message here.
 */
#include "store/lookups.h"

#include "store/formats.h"

namespace lumo {

QString memberDisplayName(const QString &lastname, const QString &firstname,
                          const QString &middlename) {
    // For "LAST", "FIRST" and "MARIE" this gives "LAST, FIRST M.". Only the first character of the
    // middle name is kept.
    QString name = lastname + QStringLiteral(", ") + firstname;
    if (!middlename.isEmpty())
        name += QLatin1Char(' ') + middlename.left(1) + QLatin1Char('.');
    return name;
}

Result<QString> GetMemberName(Database &db, const QString &idno) {
    auto row = db.firstRow(QStringLiteral("SELECT lastname, firstname, middlename FROM members "
                                          "WHERE idno = ? LIMIT 1"),
                           {idno});
    // An engine error is passed up. An empty row means no member has this idno, which is a success
    // carrying "UNKNOWN", so callers can print the result directly.
    if (!row)
        return row.status();
    if (row->isEmpty())
        return QStringLiteral("UNKNOWN");
    // The columns are read by position, so the SELECT must keep the order lastname, firstname,
    // middlename.
    return memberDisplayName(row->value(0).toString(), row->value(1).toString(),
                             row->value(2).toString());
}

Result<QString> GetMemberName(const QString &workingDatabase, const QString &idno) {
    return withDatabase(workingDatabase, [&](Database &db) { return GetMemberName(db, idno); });
}

Result<QString> GetItemType(Database &db, const QString &itemcode) {
    auto value = db.scalar(QStringLiteral("SELECT itemtype FROM items WHERE itemcode = ? LIMIT 1"),
                           {itemcode});
    if (!value)
        return value.status();
    // When no item matches, this yields an empty type rather than a failure.
    return value->toString();
}

Result<QString> GetItemType(const QString &workingDatabase, const QString &itemcode) {
    return withDatabase(workingDatabase, [&](Database &db) { return GetItemType(db, itemcode); });
}

Result<double> GetSurchargePercent(Database &db, double amount) {
    // Both bounds are inclusive, so an amount on a shared boundary fits two brackets. With
    // brackets 0–1000 and 1000–5000, an amount of 1000 takes the one with the lower rowid.
    auto value = db.scalar(QStringLiteral("SELECT surpercent FROM surcharge WHERE minn <= ? AND "
                                          "maxx >= ? ORDER BY rowid LIMIT 1"),
                           {amount, amount});
    if (!value)
        return value.status();
    // When no bracket holds the amount, the value converts to 0.
    return value->toDouble();
}

Result<double> GetSurchargePercent(const QString &workingDatabase, double amount) {
    return withDatabase(workingDatabase,
                        [&](Database &db) { return GetSurchargePercent(db, amount); });
}

Status SetORDueDate(Database &db, const QString &orno, const QString &duedate) {
    // The date may be typed in any form parseDate accepts and is stored as yyyy-mm-dd, so
    // "03/05/2010" is written as "2010-03-05". Unreadable text is refused before the database is
    // touched.
    const QDate date = parseDate(duedate);
    if (!date.isValid())
        return Status::failure(QStringLiteral("%1 is not a date.").arg(duedate));
    return db.exec(QStringLiteral("UPDATE ofr SET duedate = ? WHERE orno = ?"),
                   {storedDate(date), orno});
}

Status SetORDueDate(const QString &workingDatabase, const QString &orno, const QString &duedate) {
    return withDatabase(workingDatabase,
                        [&](Database &db) { return SetORDueDate(db, orno, duedate); });
}

Status PutCashReceipt(Database &db, const QString &scratchDatabase, const QString &trano,
                      const QString &cashierFullName) {
    // The statements below name scratch.TRA1 and scratch.TRA5, so the scratch file must be
    // attached under exactly this alias.
    Attachment scratch(db, scratchDatabase, QStringLiteral("scratch"));
    if (!scratch)
        return scratch.status();
    // Each failing step returns early, so commit() is never reached for a partial change.
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    // TRA5 is emptied so the block holds only the single row (FID 1) inserted below.
    if (Status s = db.exec(QStringLiteral("DELETE FROM scratch.TRA5")); !s)
        return s;
    // This suffixes every row of TRA1, not only rows matching `trano`.
    if (Status s = db.exec(QStringLiteral("UPDATE scratch.TRA1 SET TRANo = TRANo || '-CSH'")); !s)
        return s;
    // The receipt number is the last 8 characters of nameadd plus "-CSH". AmtPaid, amount1,
    // copamt2 and aopamt2 all take nets, and the other columns are fixed captions. If no tra row
    // has this TRANo, nothing is inserted and the commit still succeeds.
    const QString insert = QStringLiteral(
        "INSERT INTO scratch.TRA5 (FID, ReceiptNo, AmtPaid, Cashier, form1, amount1, cop1, "
        "aop1, form2, cop2, copamt2, aop2, aopamt2, form3, cop3, aop3, form4, cop4, aop4) "
        "SELECT 1, substr(nameadd, -8) || '-CSH', nets, ?, 'CASH', nets, 'A/R Balance:', "
        "'Past Due:', '', 'Less Payment:', nets, 'On-Time:', nets, '', 'Prompt Disc:', "
        "'Adv. Payment:', '', 'New A/R Bal:', 'Misc. A/R:' FROM main.tra WHERE TRANo = ?");
    if (Status s = db.exec(insert, {cashierFullName, trano}); !s)
        return s;
    return work.commit();
}

Status PutCashReceipt(const QString &workingDatabase, const QString &scratchDatabase,
                      const QString &trano, const QString &cashierFullName) {
    return withDatabase(workingDatabase, [&](Database &db) {
        return PutCashReceipt(db, scratchDatabase, trano, cashierFullName);
    });
}

} // namespace lumo
