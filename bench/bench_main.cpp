// Heavy operations over generated sample years, each beside its floor: the plain SQL statement
// reading the same rows through the engine directly. The table at the end gives the ratios.

#include "bench_data.h"
#include "code_bench.h"
#include "credit_bench.h"
#include "member_bench.h"
#include "posting_bench.h"
#include "ratio_reporter.h"
#include "raw_sql.h"
#include "report_bench.h"

#include "store/database.h"
#include "store/numbering.h"

#include <QGuiApplication>
#include <QSqlDriver>
#include <QSqlQuery>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <iostream>
#include <memory>

using namespace lumo;
using namespace lumo::bench;

namespace {

Database openOrFail(const QString &path, benchmark::State &state) {
    auto db = Database::open(path);
    if (!db) {
        state.SkipWithError(db.error().toStdString().c_str());
        return {};
    }
    return *db;
}

void registerYear(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    const QString path = data.database;
    auto name = [&](const char *figure) { return scale + "/" + figure; };

    benchmark::RegisterBenchmark(name("open year").c_str(), [path](benchmark::State &state) {
        for (auto _ : state) {
            auto db = Database::open(path);
            auto first = db->scalar(QStringLiteral("SELECT TRANo FROM tra LIMIT 1"));
            benchmark::DoNotOptimize(first);
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark(name("open year/floor").c_str(), [path](benchmark::State &state) {
        for (auto _ : state) {
            RawDb db(path);
            runRaw(db.get(), "SELECT TRANo FROM tra LIMIT 1", {},
                   [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_text(s, 0)); });
        }
    })->UseRealTime();

    benchmark::RegisterBenchmark(name("NextTRANo").c_str(), [path](benchmark::State &state) {
        Database db = openOrFail(path, state);
        for (auto _ : state) {
            auto next = NextTRANo(db);
            benchmark::DoNotOptimize(next);
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark(name("NextTRANo/floor").c_str(), [path](benchmark::State &state) {
        RawDb db(path);
        for (auto _ : state)
            runRaw(db.get(), "SELECT max(CAST(substr(TRANo,-6) AS INTEGER)) FROM tra", {},
                   [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_int64(s, 0)); });
    })->UseRealTime();

    const QStringList members = data.members;
    benchmark::RegisterBenchmark(name("GetMemberName").c_str(), [path,
                                                                 members](benchmark::State &state) {
        Database db = openOrFail(path, state);
        qsizetype i = 0;
        for (auto _ : state) {
            auto member = GetMemberName(db, members[i++ % members.size()]);
            benchmark::DoNotOptimize(member);
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark(name("GetMemberName/floor").c_str(), [path, members](
                                                                          benchmark::State &state) {
        RawDb db(path);
        qsizetype i = 0;
        for (auto _ : state)
            runRaw(db.get(), "SELECT lastname, firstname, middlename FROM members WHERE idno = ?",
                   {members[i++ % members.size()].toUtf8()},
                   [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_text(s, 0)); });
    })->UseRealTime();

    // The reference: every line of the year read once.
    benchmark::RegisterBenchmark(
        name("scan tradetails").c_str(),
        [path](benchmark::State &state) {
            Database db = openOrFail(path, state);
            qint64 rows = 0;
            for (auto _ : state) {
                auto q = db.query(QStringLiteral("SELECT * FROM tradetails"));
                while (q->next()) {
                    for (int c = 0; c < 11; ++c)
                        benchmark::DoNotOptimize(q->value(c));
                    ++rows;
                }
            }
            state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        name("scan tradetails/floor").c_str(),
        [path](benchmark::State &state) {
            RawDb db(path);
            qint64 rows = 0;
            for (auto _ : state)
                runRaw(db.get(), "SELECT * FROM tradetails", {}, [&](sqlite3_stmt *s) {
                    for (int c = 0; c < 11; ++c)
                        benchmark::DoNotOptimize(sqlite3_column_text(s, c));
                    ++rows;
                });
            state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kIsRate);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    // Stock on hand of one item at one outlet as the item panel computes it: received on D.R.s
    // and transfers in, received as replacements, sent out on transfers, taken on T.R.A.s.
    const auto stock = data.stock;
    const QString yearFrom = QStringLiteral("%1-01-01").arg(data.year);
    const QString yearTo = QStringLiteral("%1-12-31").arg(data.year);
    benchmark::RegisterBenchmark(name("stock on hand (4 queries)").c_str(), [path, stock, yearFrom,
                                                                             yearTo](
                                                                                benchmark::State
                                                                                    &state) {
        Database db = openOrFail(path, state);
        size_t i = 0;
        for (auto _ : state) {
            const auto &[outlet, item] = stock[i++ % stock.size()];
            const double received =
                db.scalar(QStringLiteral(
                              "SELECT (SELECT coalesce(sum(l.QTY), 0) FROM dr h JOIN drdetails l "
                              "ON l.DRNo = h.DRNo WHERE h.ToCode = ? AND l.ItemCode = ?) + "
                              "(SELECT coalesce(sum(l.QTY), 0) FROM str h JOIN strdetails l ON "
                              "l.STRNo = h.STRNo WHERE h.ToCode = ? AND l.ItemCode = ?)"),
                          {outlet, item, outlet, item})
                    ->toDouble();
            const double replaced =
                db.scalar(QStringLiteral("SELECT coalesce(sum(l.QTY), 0) FROM rep h JOIN "
                                         "repdetails l ON l.drno = h.drno WHERE h.ToCode = ? AND "
                                         "l.ItemCode = ?"),
                          {outlet, item})
                    ->toDouble();
            const double sent =
                db.scalar(QStringLiteral("SELECT coalesce(sum(l.QTY), 0) FROM str h JOIN "
                                         "strdetails l ON l.STRNo = h.STRNo WHERE h.FromCode = ? "
                                         "AND l.ItemCode = ?"),
                          {outlet, item})
                    ->toDouble();
            const double taken =
                db.scalar(QStringLiteral("SELECT coalesce(sum(l.QTY), 0) FROM tra h JOIN "
                                         "tradetails l ON l.TRANo = h.TRANo WHERE h.outcode = ? "
                                         "AND l.ItemCode = ? AND h.Dates BETWEEN ? AND ?"),
                          {outlet, item, yearFrom, yearTo})
                    ->toDouble();
            benchmark::DoNotOptimize(received + replaced - sent - taken);
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark(
        name("stock on hand (4 queries)/floor").c_str(),
        [path, stock, yearFrom, yearTo](benchmark::State &state) {
            RawDb db(path);
            size_t i = 0;
            for (auto _ : state) {
                const auto &[outlet, item] = stock[i++ % stock.size()];
                const QByteArray o = outlet.toUtf8(), it = item.toUtf8();
                runRaw(
                    db.get(),
                    "SELECT (SELECT coalesce(sum(l.QTY), 0) FROM dr h JOIN drdetails l ON l.DRNo = "
                    "h.DRNo WHERE h.ToCode = ?1 AND l.ItemCode = ?2) + (SELECT "
                    "coalesce(sum(l.QTY), "
                    "0) FROM str h JOIN strdetails l ON l.STRNo = h.STRNo WHERE h.ToCode = ?1 AND "
                    "l.ItemCode = ?2) + (SELECT coalesce(sum(l.QTY), 0) FROM rep h JOIN repdetails "
                    "l ON l.drno = h.drno WHERE h.ToCode = ?1 AND l.ItemCode = ?2) - (SELECT "
                    "coalesce(sum(l.QTY), 0) FROM str h JOIN strdetails l ON l.STRNo = h.STRNo "
                    "WHERE h.FromCode = ?1 AND l.ItemCode = ?2) - (SELECT coalesce(sum(l.QTY), 0) "
                    "FROM tra h JOIN tradetails l ON l.TRANo = h.TRANo WHERE h.outcode = ?1 AND "
                    "l.ItemCode = ?2 AND h.Dates BETWEEN ?3 AND ?4)",
                    {o, it, yearFrom.toUtf8(), yearTo.toUtf8()},
                    [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 0)); });
            }
        })
        ->UseRealTime();
}

} // namespace

int main(int argc, char **argv) {
    // Reports are drawn with Qt Gui (fonts, PDF), which needs a platform but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const QString &scale : scales()) {
        const Dataset data = prepare(scale);
        if (data.database.isEmpty())
            return 1;
        registerYear(data);
        registerMemberBenchmarks(data);
        registerCodeBenchmarks(data);
        registerReportBenchmarks(data);
        registerPostingBenchmarks(data);
        registerCreditBenchmarks(data);
    }
    RatioReporter reporter;
    reporter.setLimit("NextTRANo", 2.0);
    reporter.setLimit("invoice discount", 2.0);
    reporter.setLimit("post month", 3.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool within = reporter.printTable(std::cout);
    benchmark::Shutdown();
    return within ? 0 : 3;
}
