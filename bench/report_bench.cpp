/*
 * Registers two timings of report 12 for a dataset: one rendered into pages in memory, and one
 * also written to a PDF file. Each is paired with a floor that runs the template's main query
 * straight on SQLite and fetches every column of every row. A single ReportRun is built at
 * registration and shared through a shared_ptr by both rendering closures, so its engine, fixed
 * clock and output directory outlive this function. Both floors are the same closure, registered
 * under the two names the reporter pairs them by.
 */
#include "report_bench.h"

#include "reports/engine/report_output.h"
#include "reports/engine/report_template.h"
#include "reports/report_engine.h"
#include "store/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace lumo::bench {

namespace {

// Report number passed both to templatePath and to prepare.
constexpr int kItemList = 12;

struct ReportRun {
    Clock clock;
    std::unique_ptr<ReportEngine> engine;
    QTemporaryDir out;
};

std::shared_ptr<ReportRun> reportRun(const Dataset &data) {
    auto run = std::make_shared<ReportRun>();
    // The clock is pinned to the dataset's year at a fixed day and hour, so every render sees the
    // same date whatever day the benchmark runs.
    run->clock = Clock([year = data.year] { return QDateTime(QDate(year, 12, 13), QTime(9, 0)); });
    run->engine =
        std::make_unique<ReportEngine>(QCoreApplication::applicationDirPath(), run->clock);
    run->engine->setPreprintedTra(false);
    run->engine->setWorkingDatabase(data.database);
    return run;
}

// The template's main query with no selection: the rows the report is made of.
QByteArray floorQuery(const ReportEngine &engine) {
    auto tpl = readReportTemplate(engine.templatePath(kItemList));
    if (!tpl || !tpl->mainQuery())
        return {};
    QString sql = tpl->mainQuery()->sql;
    // Replacing {where} with 1 makes the filter always true, so the query returns every row the
    // template could select. A template that fails to load gives an empty query, and then no
    // figure is registered.
    sql.replace(QStringLiteral("{where}"), QStringLiteral("1"), Qt::CaseInsensitive);
    return sql.toUtf8();
}

void renderOrSkip(ReportEngine &engine, benchmark::State &state, const QString &pdf) {
    qint64 pages = 0;
    for (auto _ : state) {
        // Each iteration prepares and renders a new job, so the time covers the whole job. The PDF
        // figure overwrites the same file every time.
        const ReportJob job = engine.prepare(kItemList, {}, {});
        auto doc = engine.render(job);
        if (!doc) {
            state.SkipWithError(doc.error().toStdString().c_str());
            return;
        }
        if (!pdf.isEmpty()) {
            if (Status s = writeReportPdf(*doc, pdf); !s) {
                state.SkipWithError(s.error().toStdString().c_str());
                return;
            }
        }
        // Only the last iteration's page count survives as the counter.
        pages = doc->pages.size();
    }
    state.counters["pages"] = double(pages);
}

} // namespace

void registerReportBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    auto name = [&](const char *figure) { return scale + "/" + figure; };
    const auto run = reportRun(data);
    const QByteArray query = floorQuery(*run->engine);
    if (query.isEmpty())
        return;
    const QString path = data.database;

    // Each run of the floor opens its own read-only connection outside the timed loop. It
    // prepares, steps and finalizes the query per iteration, and asks for every column as text so
    // each value is actually fetched.
    auto floor = [path, query](benchmark::State &state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        qint64 rows = 0;
        for (auto _ : state) {
            sqlite3_stmt *stmt = nullptr;
            if (sqlite3_prepare_v2(db, query.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
            rows = 0;
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                    benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                ++rows;
            }
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        state.counters["rows"] = double(rows);
    };

    // UseRealTime times wall clock and adds "/real_time" to the name, which the reporter strips
    // before pairing.
    benchmark::RegisterBenchmark(
        name("report 12 pages").c_str(),
        [run](benchmark::State &state) { renderOrSkip(*run->engine, state, {}); })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("report 12 pages/floor").c_str(), floor)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("report 12 PDF").c_str(),
                                 [run](benchmark::State &state) {
                                     renderOrSkip(*run->engine, state,
                                                  QDir(run->out.path()).filePath("items.pdf"));
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("report 12 PDF/floor").c_str(), floor)
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
