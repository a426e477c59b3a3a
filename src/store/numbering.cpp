/*
 * Finds the next free number for T.R.A.s, O.R.s and cash sales, and also holds the shared look-ups
 * and the receipt writes. A Kind selects a Source (table, column, width, optional filter). From
 * the Source, three SQL statements are built once: the highest number, "is this number taken" and
 * a gap search. next() runs them in that order and stops at the first answer. The path forms open
 * the working database and run the Database& form on it.
 */
#include "store/numbering.h"

#include "store/formats.h"

#include <QSqlRecord>

namespace lumo {

namespace numbering {

namespace {

// Identifiers come from here only. Each expression is the one its index was built on, so the
// statements below read the index and never the table (see the expression indexes of tra, ofr).
struct Source {
    const char *table;
    const char *column;
    // This is how many trailing characters hold the number, and also the zero-padded width of the
    // result.
    int width;
    // %1 takes the table alias, and the text starts with " AND " so it can follow another
    // condition.
    const char *filter; // must repeat the partial index's WHERE to use it
};

// Cash reads the last 8 characters of nameadd on tra rows whose tratype is 'CSH'. The return after
// the switch serves only values outside the three enumerators.
Source source(Kind kind) {
    switch (kind) {
    case Kind::TRA:
        return {"tra", "TRANo", 6, ""};
    case Kind::OR:
        return {"ofr", "ORNo", 8, ""};
    case Kind::Cash:
        return {"tra", "nameadd", 8, " AND %1.tratype='CSH'"};
    }
    return {"tra", "TRANo", 6, ""};
}

// For TRA with alias t this gives "CAST(substr(t.TRANo,-6) AS INTEGER)". SQLite's CAST keeps the
// leading integer, so "12345A" reads as 12345.
QString numberExpr(const Source &s, const QString &alias) {
    return QStringLiteral("CAST(substr(%1.%2,-%3) AS INTEGER)")
        .arg(alias, QLatin1String(s.column))
        .arg(s.width);
}

// The tail is exactly `width` digits, so it is the zero-padded form of its number.
QString exactTail(const Source &s, const QString &alias) {
    // For width 6 the pattern is six [0-9] classes: "012345" matches, while "12345A" and the short
    // tail "123" do not.
    return QStringLiteral("substr(%1.%2,-%3) GLOB '%4'")
        .arg(alias, QLatin1String(s.column))
        .arg(s.width)
        .arg(QStringLiteral("[0-9]").repeated(s.width));
}

QString filter(const Source &s, const QString &alias) {
    // Returns an empty string when the Source has no filter, so callers can append the result
    // unconditionally.
    return *s.filter ? QString::fromLatin1(s.filter).arg(alias) : QString();
}

QString topQuery(const Source &s) {
    const QString t = QStringLiteral("t");
    QString sql =
        QStringLiteral("SELECT max(%1) FROM %2 t").arg(numberExpr(s, t), QLatin1String(s.table));
    // mid(5) drops the leading " AND " so the filter can serve as the WHERE clause: " AND
    // t.tratype='CSH'" becomes "t.tratype='CSH'". max() is NULL when no row qualifies.
    if (*s.filter)
        sql += QStringLiteral(" WHERE ") + filter(s, t).mid(5);
    return sql;
}

QString takenQuery(const Source &s) {
    const QString t = QStringLiteral("t");
    // The single parameter is the number. Only an exact zero-padded tail counts as taking it.
    return QStringLiteral("SELECT 1 FROM %1 t WHERE %2 = ? AND %3%4 LIMIT 1")
        .arg(QLatin1String(s.table), numberExpr(s, t), exactTail(s, t), filter(s, t));
}

// Walks the taken numbers in index order and stops at the first whose successor is free.
QString gapQuery(const Source &s) {
    const QString t = QStringLiteral("t"), u = QStringLiteral("u");
    // The parameter is the upper bound for t. Each candidate t is an exactly numbered row in
    // 1..bound whose successor no exact row carries, and ordering picks the lowest. With 1, 2, 3
    // and 5 taken, t=3 qualifies and 4 is returned. The search only finds successors, so it can
    // never return 1.
    return QStringLiteral("SELECT %1 + 1 FROM %2 t WHERE %1 BETWEEN 1 AND ? AND %3%4 "
                          "AND NOT EXISTS (SELECT 1 FROM %2 u WHERE %5 = %1 + 1 AND %6%7) "
                          "ORDER BY %1 LIMIT 1")
        .arg(numberExpr(s, t), QLatin1String(s.table), exactTail(s, t), filter(s, t),
             numberExpr(s, u), exactTail(s, u), filter(s, u));
}

} // namespace

int width(Kind kind) {
    return source(kind).width;
}

qint64 topOf(Kind kind) {
    // These are the largest numbers 6 and 8 digits hold.
    return kind == Kind::TRA ? 999999 : 99999999;
}

QStringList statements(Kind kind) {
    // Built once: the next number is asked for often and reads only one index entry.
    static const QStringList all[] = {
        {topQuery(source(Kind::TRA)), takenQuery(source(Kind::TRA)), gapQuery(source(Kind::TRA))},
        {topQuery(source(Kind::OR)), takenQuery(source(Kind::OR)), gapQuery(source(Kind::OR))},
        {topQuery(source(Kind::Cash)), takenQuery(source(Kind::Cash)),
         gapQuery(source(Kind::Cash))},
    };
    // The rows of all[] must follow the enumerator order TRA, OR, Cash, because int(kind) picks
    // the row.
    return all[int(kind)];
}

Result<QString> next(Database &db, Kind kind, qint64 top) {
    const int width = source(kind).width;
    const QStringList sql = statements(kind);
    // This highest number also counts inexact tails, so "12345A" makes it 12345.
    auto highest = db.scalar(sql[0]);
    if (!highest)
        return highest.status();
    if (highest->isNull())
        return padNumber(1, width);
    const qint64 nums = highest->toLongLong();
    if (nums < top)
        return padNumber(nums + 1, width);

    // Once the top is reached, 1 is checked first because the gap search cannot produce it.
    auto first = db.scalar(sql[1], {qint64(1)});
    if (!first)
        return first.status();
    if (!first->isValid())
        return padNumber(1, width);
    // Bounding t by top-1 keeps the returned successor at or below the top.
    auto gap = db.scalar(sql[2], {top - 1});
    if (!gap)
        return gap.status();
    if (!gap->isValid())
        return QString();
    return padNumber(gap->toLongLong(), width);
}

} // namespace numbering

namespace {

template <class T, class Fn> Result<T> withDatabase(const QString &path, Fn &&fn) {
    // An open failure becomes the Result's status; otherwise the callback's Result is returned.
    auto db = Database::open(path);
    if (!db)
        return db.status();
    return fn(*db);
}

template <class Fn> Status withDatabaseStatus(const QString &path, Fn &&fn) {
    // This works as withDatabase does, for callbacks that return a Status.
    auto db = Database::open(path);
    if (!db)
        return db.status();
    return fn(*db);
}

} // namespace

Result<QString> NextTRANo(Database &db) {
    return numbering::next(db, numbering::Kind::TRA, numbering::topOf(numbering::Kind::TRA));
}

Result<QString> NextTRANo(const QString &workingDatabase) {
    return withDatabase<QString>(workingDatabase, [](Database &db) { return NextTRANo(db); });
}

Result<QString> NextORNo(Database &db) {
    return numbering::next(db, numbering::Kind::OR, numbering::topOf(numbering::Kind::OR));
}

Result<QString> NextORNo(const QString &workingDatabase) {
    return withDatabase<QString>(workingDatabase, [](Database &db) { return NextORNo(db); });
}

Result<QString> NextCashNo(Database &db) {
    return numbering::next(db, numbering::Kind::Cash, numbering::topOf(numbering::Kind::Cash));
}

Result<QString> NextCashNo(const QString &workingDatabase) {
    return withDatabase<QString>(workingDatabase, [](Database &db) { return NextCashNo(db); });
}

QString memberDisplayName(const QString &lastname, const QString &firstname,
                          const QString &middlename) {
    QString name = lastname + QStringLiteral(", ") + firstname;
    if (!middlename.isEmpty())
        name += QLatin1Char(' ') + middlename.left(1) + QLatin1Char('.');
    return name;
}

Result<QString> GetMemberName(Database &db, const QString &idno) {
    auto row = db.firstRow(QStringLiteral("SELECT lastname, firstname, middlename FROM members "
                                          "WHERE idno = ? LIMIT 1"),
                           {idno});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return QStringLiteral("UNKNOWN");
    return memberDisplayName(row->value(0).toString(), row->value(1).toString(),
                             row->value(2).toString());
}

Result<QString> GetMemberName(const QString &workingDatabase, const QString &idno) {
    return withDatabase<QString>(workingDatabase,
                                 [&](Database &db) { return GetMemberName(db, idno); });
}

Result<QString> GetItemType(Database &db, const QString &itemcode) {
    auto value = db.scalar(QStringLiteral("SELECT itemtype FROM items WHERE itemcode = ? LIMIT 1"),
                           {itemcode});
    if (!value)
        return value.status();
    return value->toString();
}

Result<QString> GetItemType(const QString &workingDatabase, const QString &itemcode) {
    return withDatabase<QString>(workingDatabase,
                                 [&](Database &db) { return GetItemType(db, itemcode); });
}

Result<double> GetSurchargePercent(Database &db, double amount) {
    auto value = db.scalar(QStringLiteral("SELECT surpercent FROM surcharge WHERE minn <= ? AND "
                                          "maxx >= ? ORDER BY rowid LIMIT 1"),
                           {amount, amount});
    if (!value)
        return value.status();
    return value->toDouble();
}

Result<double> GetSurchargePercent(const QString &workingDatabase, double amount) {
    return withDatabase<double>(workingDatabase,
                                [&](Database &db) { return GetSurchargePercent(db, amount); });
}

Status SetORDueDate(Database &db, const QString &orno, const QString &duedate) {
    const QDate date = parseDate(duedate);
    if (!date.isValid())
        return Status::failure(QStringLiteral("%1 is not a date.").arg(duedate));
    return db.exec(QStringLiteral("UPDATE ofr SET duedate = ? WHERE orno = ?"),
                   {storedDate(date), orno});
}

Status SetORDueDate(const QString &workingDatabase, const QString &orno, const QString &duedate) {
    return withDatabaseStatus(workingDatabase,
                              [&](Database &db) { return SetORDueDate(db, orno, duedate); });
}

Status PutCashReceipt(Database &db, const QString &scratchDatabase, const QString &trano,
                      const QString &cashierFullName) {
    const QString alias = QStringLiteral("scratch");
    // The statements below name the alias, so a failed attach returns before any of them runs.
    if (Status s = db.attach(scratchDatabase, alias); !s)
        return s;
    // The unit of work runs inside a lambda so that detach follows every path once the attach has
    // succeeded, including early failures.
    Status result = [&]() -> Status {
        UnitOfWork work(db);
        if (!work.started())
            return work.started();
        if (Status s = db.exec(QStringLiteral("DELETE FROM scratch.TRA5")); !s)
            return s;
        if (Status s = db.exec(QStringLiteral("UPDATE scratch.TRA1 SET TRANo = TRANo || '-CSH'"));
            !s)
            return s;
        const QString insert = QStringLiteral(
            "INSERT INTO scratch.TRA5 (FID, ReceiptNo, AmtPaid, Cashier, form1, amount1, cop1, "
            "aop1, form2, cop2, copamt2, aop2, aopamt2, form3, cop3, aop3, form4, cop4, aop4) "
            "SELECT 1, substr(nameadd, -8) || '-CSH', nets, ?, 'CASH', nets, 'A/R Balance:', "
            "'Past Due:', '', 'Less Payment:', nets, 'On-Time:', nets, '', 'Prompt Disc:', "
            "'Adv. Payment:', '', 'New A/R Bal:', 'Misc. A/R:' FROM main.tra WHERE TRANo = ?");
        if (Status s = db.exec(insert, {cashierFullName, trano}); !s)
            return s;
        return work.commit();
    }();
    // The detach outcome is not checked; the caller gets the unit's status.
    db.detach(alias);
    return result;
}

Status PutCashReceipt(const QString &workingDatabase, const QString &scratchDatabase,
                      const QString &trano, const QString &cashierFullName) {
    return withDatabaseStatus(workingDatabase, [&](Database &db) {
        return PutCashReceipt(db, scratchDatabase, trano, cashierFullName);
    });
}

} // namespace lumo
