/*
 * Checks refreshStatistics on a year file holding many T.R.A. lines: afterwards the planner must
 * start the stock-on-hand query from the item index, and a later call must analyse again only once
 * the table has grown. fill writes headers and lines with recursive common table expressions,
 * firstStep reads the first row of the query plan, and itemIndexStat reads the stored statistics
 * row for the item index.
 */
#include "store/statistics.h"

#include "store/database.h"
#include "temp_files.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Three outlets and two thousand T.R.A.s of five lines each over five hundred items: an item is
// rare, an outlet is not.
void fill(Database &db, int from, int to) {
    // Header i belongs to outlet i % 3 + 1, so only outlets 000001 to 000003 occur.
    ASSERT_TRUE(db.exec(
        "WITH RECURSIVE c(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
        "INSERT INTO tra (TRANo, outcode, Dates) SELECT printf('%06d', i), printf('%06d', i % 3 "
        "+ 1), '2010-05-01' FROM c",
        {from, to}));
    ASSERT_TRUE(
        db.exec("WITH RECURSIVE c(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM c WHERE i < ?) "
                "INSERT INTO tradetails (TRANo, ItemCode, QTY) SELECT printf('%06d', i / 5), "
                "printf('%08d', i % 500), 1 FROM c",
                {from * 5, to * 5 + 4}));
}

// The first table the stock-on-hand T.R.A. leg reads.
QString firstStep(Database &db) {
    auto q = db.query("EXPLAIN QUERY PLAN SELECT coalesce(sum(l.QTY), 0) FROM tra h JOIN "
                      "tradetails l ON l.TRANo = h.TRANo WHERE h.outcode = ? AND l.ItemCode = ? "
                      "AND h.Dates BETWEEN ? AND ?",
                      {"000001", "00000007", "2010-01-01", "2010-12-31"});
    // Column 3 of a plan row holds its detail text; an empty string is returned when the query
    // fails or yields no row.
    return q && q->next() ? q->value(3).toString() : QString();
}

QString itemIndexStat(Database &db) {
    return db.scalar("SELECT stat FROM sqlite_stat1 WHERE idx = 'ix_tradetails_ItemCode'")
        ->toString();
}

} // namespace

TEST(Statistics, AYearGetsThemAndTheStockSumThenStartsFromTheItem) {
    test::TempFiles files;
    const QString path = files.make(FileKind::Year);
    {
        // The filling connection goes out of scope before refreshStatistics is given only the
        // path.
        auto db = *Database::open(path);
        fill(db, 1, 2000);
    }
    ASSERT_TRUE(refreshStatistics(path));
    auto db = *Database::open(path);
    EXPECT_TRUE(firstStep(db).contains("ix_tradetails_ItemCode")) << firstStep(db).toStdString();
    EXPECT_FALSE(itemIndexStat(db).isEmpty());
}

TEST(Statistics, AreAnalysedAgainOnlyOnceTheTableHasGrown) {
    test::TempFiles files;
    const QString path = files.make(FileKind::Year);
    auto db = *Database::open(path);
    fill(db, 1, 2000);
    ASSERT_TRUE(refreshStatistics(db));
    // A mark that a new analysis would overwrite.
    ASSERT_TRUE(db.exec("UPDATE sqlite_stat1 SET stat = '10000 77' WHERE idx = "
                        "'ix_tradetails_ItemCode'"));
    // The table has not changed since the last call, so the mark must survive.
    ASSERT_TRUE(refreshStatistics(db));
    EXPECT_EQ(itemIndexStat(db), "10000 77") << "nothing changed: nothing analysed";

    // Headers 2001 to 8000 add 30000 lines, taking the table from 10000 to 40000 lines.
    fill(db, 2001, 8000);
    ASSERT_TRUE(refreshStatistics(db));
    EXPECT_NE(itemIndexStat(db), "10000 77") << "four times the lines: analysed again";
}
