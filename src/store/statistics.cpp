#include "store/statistics.h"

#include "store/database.h"

#include <QHash>
#include <QStringList>

namespace lumo {

namespace {

// Rows read per index when analysing: enough for the planner to tell a selective index from
// a poor one, cheap on a year of millions of lines.
constexpr int kAnalysisLimit = 2000;

// The row count the statistics hold for each table, by its name in lower case; a table without
// statistics is absent. Sampled counts differ from index to index (and a partial index counts
// only its rows): the largest stands for the table.
QHash<QString, qint64> analysedRows(Database &db) {
    QHash<QString, qint64> counts;
    if (!db.hasTable(QStringLiteral("sqlite_stat1")))
        return counts;
    auto q = db.query(QStringLiteral("SELECT lower(tbl), max(CAST(stat AS INTEGER)) FROM "
                                     "sqlite_stat1 GROUP BY lower(tbl)"));
    while (q && q->next())
        if (!q->value(1).isNull())
            counts.insert(q->value(0).toString(), q->value(1).toLongLong());
    return counts;
}

bool stale(qint64 analysed, qint64 rows) {
    if (analysed < 0)
        return rows > 0;
    return rows > 2 * analysed + 100 || analysed > 2 * rows + 100;
}

} // namespace

Status refreshStatistics(Database &db) {
    QStringList tables;
    {
        auto q = db.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                         "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        if (!q)
            return q.status();
        while (q->next())
            tables << q->value(0).toString();
    }
    const QHash<QString, qint64> analysed = analysedRows(db);
    QStringList outdated;
    for (const QString &table : tables) {
        // The largest rowid stands for the size: read from the end of the table, not counted.
        auto rows =
            db.scalar(QStringLiteral("SELECT max(rowid) FROM %1").arg(quoteIdentifier(table)));
        if (!rows)
            return rows.status();
        if (stale(analysed.value(table.toLower(), -1), rows->toLongLong()))
            outdated << table;
    }
    if (outdated.isEmpty())
        return {};
    if (Status s = db.exec(QStringLiteral("PRAGMA analysis_limit = %1").arg(kAnalysisLimit)); !s)
        return s;
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    for (const QString &table : outdated)
        if (Status s = db.exec(QStringLiteral("ANALYZE %1").arg(quoteIdentifier(table))); !s)
            return s;
    return work.commit();
}

Status refreshStatistics(const QString &path) {
    return withDatabase(path, [](Database &db) { return refreshStatistics(db); });
}

} // namespace lumo
