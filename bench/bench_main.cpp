// Heavy operations over generated sample years, each beside its floor: the plain SQL statement
// reading the same rows through the engine directly. The table at the end gives the ratios.

#include "bench_data.h"
#include "code_bench.h"
#include "credit_bench.h"
#include "member_bench.h"
#include "numbering_bench.h"
#include "posting_bench.h"
#include "ratio_reporter.h"
#include "raw_sql.h"
#include "report_bench.h"
#include "stock_bench.h"
#include "statement_bench.h"
#include "worktables_bench.h"

#include "store/database.h"
#include "store/lookups.h"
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

// Registers the core figures of one scale, each named "<scale>/<figure>" with a "/floor" twin that
// runs the plain statement through the sqlite3 API. The lambdas capture path and members by value
// because they run later, inside RunSpecifiedBenchmarks, after this function has returned. The
// name helper captures scale by reference and is used only during registration.
void registerYear(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    const QString path = data.database;
    auto name = [&](const char *figure) { return scale + "/" + figure; };

    // Opens the year on every iteration and reads one row, so this figure includes the cost of
    // opening, not just the query.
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

    // The database is opened once, before the timed loop, so only NextTRANo itself is measured.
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
        // Cycles through the sampled ids in turn: with 63 ids, iteration 64 looks up the first id
        // again.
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
            // Each pass reads every row of tradetails and its first 11 columns, while rows keeps
            // counting across all passes.
            for (auto _ : state) {
                auto q = db.query(QStringLiteral("SELECT * FROM tradetails"));
                while (q->next()) {
                    for (int c = 0; c < 11; ++c)
                        benchmark::DoNotOptimize(q->value(c));
                    ++rows;
                }
            }
            // kIsRate divides the total by the elapsed time, so the counter reports rows read per
            // second.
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
}

} // namespace

int main(int argc, char **argv) {
    // Reports are drawn with Qt Gui (fonts, PDF), which needs a platform but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object must exist first, because cacheFolder and the generator call
    // applicationDirPath, which needs it. Qt also removes its own arguments here, before
    // benchmark::Initialize takes the benchmark flags.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any argument left over after both have parsed is an error, and the run exits with 1 before
    // any data is prepared.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    for (const QString &scale : scales()) {
        const Dataset data = prepare(scale);
        // A scale that could not be prepared stops the whole run with exit status 1 before any
        // benchmark has run.
        if (data.database.isEmpty())
            return 1;
        registerYear(data);
        registerMemberBenchmarks(data);
        registerCodeBenchmarks(data);
        registerReportBenchmarks(data);
        registerStockBenchmarks(data);
        registerPostingBenchmarks(data);
        registerCreditBenchmarks(data);
        registerStatementBenchmarks(data);
        registerWorkTableBenchmarks(data);
    }
    // Registered once, outside the scale loop, because it builds its own year and its figure names
    // carry no scale prefix.
    registerNumberingBenchmarks();
    // Limits are set by figure name, without the scale prefix. The table printed after the run
    // judges the ratios against them, and that judgement decides the exit status.
    RatioReporter reporter;
    reporter.setLimit("NextTRANo", 2.0);
    reporter.setLimit("stock on hand", 2.0);
    reporter.setLimit("dealer balances", 2.0);
    reporter.setLimit("invoice discount", 2.0);
    reporter.setLimit("post month", 3.0);
    reporter.setLimit("statement", 3.0);
    reporter.setLimit("journal", 3.0);
    reporter.setLimit("report 12 pages", 3.0);
    reporter.setLimit("NextTRANo full range", 1.5);
    for (const std::string &figure : workTableFigures())
        reporter.setLimit(figure, 3.0);
    // The whole list written as a PDF beside only reading its rows: about 7x (0.4 s) today.
    reporter.setLimit("report 12 PDF", 12.0);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The result of printTable chooses the exit status: 0 when within the limits, 3 otherwise,
    // leaving 1 for setup failures.
    const bool within = reporter.printTable(std::cout);
    benchmark::Shutdown();
    return within ? 0 : 3;
}
