/*
 * Times posting the open month on a private copy of the year, beside a floor of plain updates that
 * mark the same kinds of rows. kKinds lists, for each document kind, the header table, its number
 * column, its line table and the line column that refers to the header. postingYear copies the
 * year and asks SetPosting for the open month, from which it derives the month's first and last
 * day. After every timed pass, restore clears the marks set on the month's posting date with
 * timing paused, so each pass posts the same rows.
 */
#include "posting_bench.h"
#include "raw_sql.h"

#include "stock/posting.h"
#include "stock/posting_state.h"
#include "store/database.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>

namespace lumo::bench {

namespace {

// key is the column in the lines table that holds the header's number.
struct Kind {
    const char *header, *number, *lines, *key;
};
// ofr has no line table; its null lines and key make the loops skip the line updates.
constexpr Kind kKinds[] = {{"dr", "DRNo", "drdetails", "DRNo"},
                           {"tra", "TRANo", "tradetails", "TRANo"},
                           {"str", "STRNo", "strdetails", "STRNo"},
                           {"rep", "drno", "repdetails", "drno"},
                           {"ofr", "ORNo", nullptr, nullptr}};

// The year copied aside (posting writes) and the month that is open in it.
struct PostingYear {
    QTemporaryDir dir;
    QString path;
    int year = 0;
    int month = 0;
    QByteArray first; // the posting date of the month, "YYYY-MM-01"
    QByteArray last;  // its last day
};

std::shared_ptr<PostingYear> postingYear(const Dataset &data) {
    auto year = std::make_shared<PostingYear>();
    year->path = QDir(year->dir.path()).filePath(QStringLiteral("KESO.mdb"));
    if (!QFile::copy(data.database, year->path))
        return {};
    QFile::setPermissions(year->path, QFile::permissions(year->path) | QFileDevice::WriteOwner);
    auto db = Database::open(year->path);
    auto state = db ? SetPosting(*db) : Result<PostingState>(db.status());
    // If there is no open month, or opening the year or reading the posting state fails, no
    // posting figures are registered.
    if (!state || state->selectedMonth == 0)
        return {};
    year->year = data.year;
    year->month = state->selectedMonth;
    const QDate first(data.year, year->month, 1);
    year->first = first.toString(Qt::ISODate).toUtf8();
    // One month on, then one day back: for February 2010 this gives 2010-02-28.
    year->last = first.addMonths(1).addDays(-1).toString(Qt::ISODate).toUtf8();
    return year;
}

// The returned QByteArray is a temporary that lives until the end of the full expression. Its
// constData therefore stays valid through the runRaw call it is passed to.
QByteArray sql(const QString &text) {
    return text.toUtf8();
}

// Takes the month's marks off again (untimed): rows posted on the month's posting date.
void restore(const PostingYear &year) {
    RawDb raw(year.path);
    runRaw(raw.get(), "BEGIN IMMEDIATE", {});
    // Lines are cleared before their headers because the line update finds its headers by posted =
    // 1 on that date. In the reverse order it would find none.
    for (const Kind &k : kKinds) {
        if (k.lines)
            runRaw(raw.get(),
                   sql(QStringLiteral("UPDATE %1 SET Posted = 0 WHERE %2 IN (SELECT %3 FROM %4 "
                                      "WHERE dateposted = ? AND posted = 1)")
                           .arg(k.lines, k.key, k.number, k.header))
                       .constData(),
                   {year.first});
        runRaw(raw.get(),
               sql(QStringLiteral("UPDATE %1 SET posted = 0 WHERE dateposted = ? AND posted = 1")
                       .arg(k.header))
                   .constData(),
               {year.first});
    }
    // Monthz is bound as the month number in text, for example "3" for March.
    runRaw(raw.get(), "UPDATE rebates SET posted = 0 WHERE Monthz = ?",
           {QByteArray::number(year.month)});
    runRaw(raw.get(), "COMMIT", {});
}

} // namespace

void registerPostingBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    auto name = [&](const char *figure) { return scale + "/" + figure; };
    const auto year = postingYear(data);
    if (!year)
        return;

    benchmark::RegisterBenchmark(
        name("post month").c_str(),
        [year](benchmark::State &state) {
            auto db = Database::open(year->path);
            qint64 documents = 0, lines = 0;
            for (auto _ : state) {
                // The counters show the document and line counts of the last successful pass.
                const PostingRun run = PostMonth(*db, year->month, year->year);
                if (!run.outcome.isDone()) {
                    state.SkipWithError(run.outcome.message().toStdString().c_str());
                    break;
                }
                documents = run.counts.documents;
                lines = run.counts.lines;
                state.PauseTiming();
                restore(*year);
                state.ResumeTiming();
            }
            state.counters["documents"] = double(documents);
            state.counters["lines"] = double(lines);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(
        name("post month/floor").c_str(),
        [year](benchmark::State &state) {
            for (auto _ : state) {
                // The connection is opened inside the timed loop, so opening counts toward the
                // floor's time.
                RawDb raw(year->path);
                runRaw(raw.get(), "BEGIN IMMEDIATE", {});
                for (const Kind &k : kKinds) {
                    // Headers dated up to the month's last day and not yet posted get the posting
                    // date. The line update then selects headers by that date, so headers must be
                    // marked first.
                    runRaw(raw.get(),
                           sql(QStringLiteral("UPDATE %1 SET posted = 1, dateposted = ? WHERE "
                                              "Dates <= ? AND coalesce(posted, 0) = 0")
                                   .arg(k.header))
                               .constData(),
                           {year->first, year->last});
                    if (k.lines)
                        runRaw(raw.get(),
                               sql(QStringLiteral("UPDATE %1 SET Posted = 1 WHERE coalesce(Posted, "
                                                  "0) = 0 AND %2 IN (SELECT %3 FROM %4 WHERE "
                                                  "dateposted = ? AND posted = 1)")
                                       .arg(k.lines, k.key, k.number, k.header))
                                   .constData(),
                               {year->first});
                }
                // Rebates for this month and all earlier months are marked.
                runRaw(raw.get(),
                       "UPDATE rebates SET posted = 1 WHERE Monthz <= ? AND coalesce(posted, 0) = 0",
                       {QByteArray::number(year->month)});
                runRaw(raw.get(), "COMMIT", {});
                state.PauseTiming();
                restore(*year);
                state.ResumeTiming();
            }
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
