/*
 * Builds one new year with nearly the whole six-digit TRANo range taken and times NextTRANo on it.
 * Its floor runs only the last statement of the TRA numbering set. The FullRange holder is shared
 * by both lambdas, so its temporary folder lasts as long as they do.
 */
#include "numbering_bench.h"
#include "raw_sql.h"

#include "shell/years.h"
#include "store/database.h"
#include "store/numbering.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace lumo::bench {

namespace {

// Every T.R.A. number from 000001 to 999999 but one, near the top, so that the search walks
// almost the whole index before it finds the hole.
struct FullRange {
    QTemporaryDir dir;
    QString path;
};

std::shared_ptr<FullRange> fullRange() {
    auto year = std::make_shared<FullRange>();
    // A fresh empty year is made in the temporary folder and then filled below.
    if (!createYear(QCoreApplication::applicationDirPath(), year->dir.path(), 2010))
        return {};
    year->path = yearDatabasePath(year->dir.path(), 2010);
    auto db = Database::open(year->path);
    // The recursive CTE counts from 1 to 999999, and printf pads each number to six digits, so 42
    // becomes "000042". This inserts 999998 rows: every number except 987654.
    if (!db ||
        !db->exec(QStringLiteral(
            "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 999999) "
            "INSERT INTO tra (TRANo) SELECT printf('%06d', i) FROM c WHERE i <> 987654")))
        return {};
    return year;
}

} // namespace

void registerNumberingBenchmarks() {
    const auto year = fullRange();
    if (!year)
        return;
    benchmark::RegisterBenchmark("NextTRANo full range",
                                 [year](benchmark::State &state) {
                                     auto db = Database::open(year->path);
                                     for (auto _ : state) {
                                         auto next = NextTRANo(*db);
                                         // Any result other than the hole counts as a failure and
                                         // ends the run, so a time is reported only for a search
                                         // that found it.
                                         if (!next || *next != QLatin1String("987654")) {
                                             state.SkipWithError("the hole was not found");
                                             break;
                                         }
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    // The floor: the gap search alone, with the same bound top.
    benchmark::RegisterBenchmark(
        "NextTRANo full range/floor",
        [year](benchmark::State &state) {
            RawDb raw(year->path);
            // The last of the TRA numbering statements, bound to one below topOf, stands in as the
            // gap search on its own.
            const QByteArray sql = numbering::statements(numbering::Kind::TRA).last().toUtf8();
            for (auto _ : state) {
                sqlite3_stmt *stmt = nullptr;
                // Prepared and finalized inside each iteration, so preparation counts toward the
                // floor's time.
                sqlite3_prepare_v2(raw.get(), sql.constData(), -1, &stmt, nullptr);
                sqlite3_bind_int64(stmt, 1, numbering::topOf(numbering::Kind::TRA) - 1);
                while (sqlite3_step(stmt) == SQLITE_ROW)
                    benchmark::DoNotOptimize(sqlite3_column_int64(stmt, 0));
                sqlite3_finalize(stmt);
            }
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
