/*
 * Registers the invoice discount of one T.R.A., and a floor that issues the same three reads as
 * plain statements. Setup picks the dealer with the most tra rows and takes that dealer's latest
 * T.R.A. by Dates. The year to date runs from the first of January of that T.R.A.'s year to its
 * date. If the year will not open or no row comes back, nothing is registered.
 */
#include "credit_bench.h"
#include "raw_sql.h"

#include "credit/volume_discounts.h"
#include "store/database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace lumo::bench {

void registerCreditBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    const QString path = data.database;
    auto name = [&](const char *figure) { return scale + "/" + figure; };

    // The last T.R.A. of the dealer with the most T.R.A.s: the longest year to date.
    QString trano, member, from, to;
    {
        auto db = Database::open(path);
        if (!db)
            return;
        // The inner query finds the NameCode with the most rows; the outer query takes that
        // dealer's row with the greatest Dates.
        auto row = db->firstRow(QStringLiteral(
            "SELECT TRANo, NameCode, Dates FROM tra WHERE NameCode = (SELECT NameCode FROM tra "
            "GROUP BY NameCode ORDER BY count(*) DESC LIMIT 1) ORDER BY Dates DESC LIMIT 1"));
        if (!row || row->isEmpty())
            return;
        trano = row->value(0).toString();
        member = row->value(1).toString();
        to = row->value(2).toString();
        // The first four characters are taken as the year, so a Dates of "2010-08-17" gives from
        // "2010-01-01" and to "2010-08-17".
        from = to.left(4) + QStringLiteral("-01-01");
    }

    benchmark::RegisterBenchmark(name("invoice discount").c_str(),
                                 [path, trano](benchmark::State &state) {
                                     // Opened once per run, so only invoiceDiscount is timed.
                                     auto db = Database::open(path);
                                     for (auto _ : state) {
                                         auto d = invoiceDiscount(*db, trano);
                                         // A failed discount ends the run with its error, so
                                         // failures are never timed as results.
                                         if (!d) {
                                             state.SkipWithError(d.error().toStdString().c_str());
                                             break;
                                         }
                                         benchmark::DoNotOptimize(d->discount);
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        name("invoice discount/floor").c_str(),
        [path, trano, member, from, to](benchmark::State &state) {
            RawDb raw(path);
            for (auto _ : state) {
                // The same three reads: the T.R.A.'s header, the tiers, the member's lines of
                // the year to date by T.R.A. and type code.
                runRaw(raw.get(),
                       "SELECT TRANo, NameCode, Dates, times, statcode FROM tra WHERE TRANo = ?",
                       {trano.toUtf8()}, [](sqlite3_stmt *s) {
                           benchmark::DoNotOptimize(sqlite3_column_text(s, 0));
                       });
                runRaw(raw.get(),
                       "SELECT \"min\", \"Max\", orders, types, discount FROM discount ORDER BY "
                       "rowid",
                       {}, [](sqlite3_stmt *s) {
                           benchmark::DoNotOptimize(sqlite3_column_double(s, 4));
                       });
                // Sums NetAmount per T.R.A. and item type code over the dealer's T.R.A.s dated
                // between from and to. DISTINCT stops a repeated header row from doubling its
                // lines.
                runRaw(raw.get(),
                       "SELECT t.TRANo, t.Dates, t.times, i.typecode, SUM(d.NetAmount) "
                       "FROM (SELECT DISTINCT TRANo, Dates, times FROM tra "
                       "      WHERE NameCode = ? AND Dates >= ? AND Dates <= ?) t "
                       "JOIN tradetails d ON d.TRANo = t.TRANo "
                       "JOIN items i ON i.itemcode = d.ItemCode "
                       "GROUP BY t.TRANo, t.Dates, t.times, i.typecode",
                       {member.toUtf8(), from.toUtf8(), to.toUtf8()}, [](sqlite3_stmt *s) {
                           benchmark::DoNotOptimize(sqlite3_column_double(s, 4));
                       });
            }
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
