#include "store/numbering.h"

#include "store/database.h"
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
    int width;
    const char *filter; // must repeat the partial index's WHERE to use it
};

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

QString table(const Source &s) {
    return quoteIdentifier(QLatin1String(s.table));
}

QString numberExpr(const Source &s, const QString &alias) {
    return QStringLiteral("CAST(substr(%1.%2,-%3) AS INTEGER)")
        .arg(alias, quoteIdentifier(QLatin1String(s.column)))
        .arg(s.width);
}

// The tail is exactly `width` digits, so it is the zero-padded form of its number.
QString exactTail(const Source &s, const QString &alias) {
    return QStringLiteral("substr(%1.%2,-%3) GLOB '%4'")
        .arg(alias, quoteIdentifier(QLatin1String(s.column)))
        .arg(s.width)
        .arg(QStringLiteral("[0-9]").repeated(s.width));
}

QString filter(const Source &s, const QString &alias) {
    return *s.filter ? QString::fromLatin1(s.filter).arg(alias) : QString();
}

QString topQuery(const Source &s) {
    const QString t = QStringLiteral("t");
    QString sql = QStringLiteral("SELECT max(%1) FROM %2 t").arg(numberExpr(s, t), table(s));
    if (*s.filter)
        sql += QStringLiteral(" WHERE ") + filter(s, t).mid(5);
    return sql;
}

QString takenQuery(const Source &s) {
    const QString t = QStringLiteral("t");
    return QStringLiteral("SELECT 1 FROM %1 t WHERE %2 = ? AND %3%4 LIMIT 1")
        .arg(table(s), numberExpr(s, t), exactTail(s, t), filter(s, t));
}

// Walks the taken numbers in index order and stops at the first whose successor is free.
QString gapQuery(const Source &s) {
    const QString t = QStringLiteral("t"), u = QStringLiteral("u");
    return QStringLiteral("SELECT %1 + 1 FROM %2 t WHERE %1 BETWEEN 1 AND ? AND %3%4 "
                          "AND NOT EXISTS (SELECT 1 FROM %2 u WHERE %5 = %1 + 1 AND %6%7) "
                          "ORDER BY %1 LIMIT 1")
        .arg(numberExpr(s, t), table(s), exactTail(s, t), filter(s, t), numberExpr(s, u),
             exactTail(s, u), filter(s, u));
}

} // namespace

int width(Kind kind) {
    return source(kind).width;
}

qint64 topOf(Kind kind) {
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
    return all[int(kind)];
}

Result<QString> next(Database &db, Kind kind, qint64 top) {
    const int width = source(kind).width;
    const QStringList sql = statements(kind);
    auto highest = db.scalar(sql[0]);
    if (!highest)
        return highest.status();
    if (highest->isNull())
        return padNumber(1, width);
    const qint64 nums = highest->toLongLong();
    if (nums < top)
        return padNumber(nums + 1, width);

    auto first = db.scalar(sql[1], {qint64(1)});
    if (!first)
        return first.status();
    if (!first->isValid())
        return padNumber(1, width);
    auto gap = db.scalar(sql[2], {top - 1});
    if (!gap)
        return gap.status();
    if (!gap->isValid())
        return QString();
    return padNumber(gap->toLongLong(), width);
}

} // namespace numbering

Result<QString> NextTRANo(Database &db) {
    return numbering::next(db, numbering::Kind::TRA, numbering::topOf(numbering::Kind::TRA));
}

Result<QString> NextTRANo(const QString &workingDatabase) {
    return withDatabase(workingDatabase, [](Database &db) { return NextTRANo(db); });
}

Result<QString> NextORNo(Database &db) {
    return numbering::next(db, numbering::Kind::OR, numbering::topOf(numbering::Kind::OR));
}

Result<QString> NextORNo(const QString &workingDatabase) {
    return withDatabase(workingDatabase, [](Database &db) { return NextORNo(db); });
}

Result<QString> NextCashNo(Database &db) {
    return numbering::next(db, numbering::Kind::Cash, numbering::topOf(numbering::Kind::Cash));
}

Result<QString> NextCashNo(const QString &workingDatabase) {
    return withDatabase(workingDatabase, [](Database &db) { return NextCashNo(db); });
}

} // namespace lumo
