/*
 * Registers four figures for a dataset. Stock on hand goes through AvailableQty and dealer
 * balances through dealerBalances, each beside a floor on a raw SQLite connection. The stock
 * figures cycle through the dataset's outlet and item pairs, and the balance figures through its
 * dealers, one per iteration, so a long run spreads over the data. Each closure captures its own
 * copies of the path, the lists and the year, so it stays valid after registration returns.
 */
#include "stock_bench.h"
#include "raw_sql.h"

#include "cashier/balances.h"
#include "stock/stock_on_hand.h"
#include "store/database.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace lumo::bench {

namespace {

// The floor of the balances: the same rows of the same dealer, read by plain statements.
const char *kBalanceFloors[] = {
    "SELECT l.NetAmount, h.discount, h.discount2, h.discount3 FROM tra h JOIN tradetails l ON "
    "l.TRANo = h.TRANo WHERE h.NameCode = ?1 AND h.tratype = 'OTC'",
    "SELECT DISTINCT outdesc FROM tra WHERE NameCode = ?1 AND (tratype = 'CSH' OR tratype = "
    "'OTC') ORDER BY outdesc",
    "SELECT surcharge FROM ofr WHERE paycode = ?1 AND charpay = 'C'",
    "SELECT amount FROM ofr WHERE paycode = ?1 AND tracode = '1' AND charpay = 'P'",
    "SELECT discamount FROM rebates WHERE fdcode = ?1",
    "SELECT l.NetAmount, h.discount, h.discount2, h.discount3 FROM tra h JOIN tradetails l ON "
    "l.TRANo = h.TRANo WHERE h.NameCode = ?1 AND h.tratype = 'CSH'",
    "SELECT l.NetAmount, h.discount FROM tra h JOIN tradetails l ON l.TRANo = h.TRANo WHERE "
    "h.NameCode = ?1 AND h.tratype = 'IOU'",
    "SELECT l.NetAmount, h.Discount FROM rep h JOIN repdetails l ON l.drno = h.drno WHERE "
    "h.FromCode = ?1",
};

} // namespace

void registerStockBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    auto name = [&](const char *figure) { return scale + "/" + figure; };
    const QString path = data.database;
    const auto stock = data.stock;
    const int year = data.year;
    const auto dealers = data.dealers;
    // With no stock pairs or no dealers, none of the four figures is registered. This also keeps
    // the modulo in every loop below from dividing by zero.
    if (stock.empty() || dealers.isEmpty())
        return;

    benchmark::RegisterBenchmark(name("stock on hand").c_str(),
                                 [path, stock, year](benchmark::State &state) {
                                     Database db = openOrFail(path, state);
                                     size_t i = 0;
                                     for (auto _ : state) {
                                         // The index wraps over the pairs: with three pairs,
                                         // iterations take pairs 0, 1, 2, 0, 1, and so on.
                                         const auto &[outlet, item] = stock[i++ % stock.size()];
                                         auto s = AvailableQty(db, outlet, item, year);
                                         benchmark::DoNotOptimize(s->available);
                                     }
                                 })
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        name("stock on hand/floor").c_str(),
        [path, stock, year](benchmark::State &state) {
            RawDb db(path);
            // The same statement straight on the engine: what the adapter adds is the ratio.
            const QByteArray sql = availableQtyStatement().toUtf8();
            // The values as the engine takes them, made before the clock runs.
            std::vector<std::vector<QByteArray>> values;
            for (const auto &[outlet, item] : stock) {
                values.emplace_back();
                // Every parameter, the year included, is converted to text before binding, because
                // runRaw binds texts only.
                for (const QVariant &v : availableQtyParameters(outlet, item, year))
                    values.back().push_back(v.toString().toUtf8());
            }
            size_t i = 0;
            for (auto _ : state) {
                // Each iteration takes the next prepared parameter list in the same order as the
                // stock figure, so both time the same sequence of lookups.
                const auto &texts = values[i++ % values.size()];
                // Combines the four columns as the first plus the second minus the third and the
                // fourth, which makes each row's four values be fetched.
                runRaw(db.get(), sql.constData(), texts,
                       [](sqlite3_stmt *s) {
                           benchmark::DoNotOptimize(sqlite3_column_double(s, 0) +
                                                    sqlite3_column_double(s, 1) -
                                                    sqlite3_column_double(s, 2) -
                                                    sqlite3_column_double(s, 3));
                       });
            }
        })
        ->UseRealTime();

    benchmark::RegisterBenchmark(name("dealer balances").c_str(),
                                 [path, dealers](benchmark::State &state) {
                                     Database db = openOrFail(path, state);
                                     qsizetype i = 0;
                                     for (auto _ : state) {
                                         auto b = dealerBalances(db, dealers[i++ % dealers.size()]);
                                         benchmark::DoNotOptimize(b->otcBalance);
                                     }
                                 })
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        name("dealer balances/floor").c_str(),
        [path, dealers](benchmark::State &state) {
            RawDb db(path);
            qsizetype i = 0;
            for (auto _ : state) {
                // One dealer per iteration. Its id is converted to UTF-8 inside the timed loop.
                const QByteArray id = dealers[i++ % dealers.size()].toUtf8();
                double sum = 0;
                // All eight statements run with the same id bound to ?1, and only the first column
                // of each row is added to the sum.
                for (const char *sql : kBalanceFloors)
                    runRaw(db.get(), sql, {id},
                           [&](sqlite3_stmt *s) { sum += sqlite3_column_double(s, 0); });
                benchmark::DoNotOptimize(sum);
            }
        })
        ->UseRealTime();
}

} // namespace lumo::bench
