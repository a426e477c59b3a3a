/*
 * Registers two pairs of figures for one scale, each beside a floor of plain sqlite3 statements:
 * double-number proposals for sampled O.R. numbers, and renaming the busiest item code. The
 * proposal figures read the cached year. The rename works on a private copy held in a ScratchYear
 * that both rename lambdas share, so its temporary folder lasts as long as the registered
 * benchmarks. Each rename figure swaps the code between two values and, after timing, renames it
 * back if it stopped on the changed side.
 */
#include "code_bench.h"
#include "raw_sql.h"

#include "stock/code_changer.h"
#include "stock/double_numbers.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <utility>
#include <vector>

namespace lumo::bench {

namespace {

// The year copied aside: the rename writes, and the other figures read the cached year.
struct ScratchYear {
    // Deletes the copied file together with its folder when the last shared owner goes away.
    QTemporaryDir dir;
    QString path;
    QString from; // the item on the most T.R.A. lines
    QString to;   // a code no item holds
};

// Returns null when the copy or the open fails, and in that case no rename figures are registered.
std::shared_ptr<ScratchYear> scratchYear(const QString &source) {
    auto year = std::make_shared<ScratchYear>();
    year->path = QDir(year->dir.path()).filePath(QStringLiteral("KESO.mdb"));
    if (!QFile::copy(source, year->path))
        return {};
    auto db = Database::open(year->path);
    if (!db)
        return {};
    // Grouping by ItemCode and ordering by line count picks the item with the most tradetails
    // rows, which makes the heaviest rename.
    year->from = db->scalar(QStringLiteral("SELECT ItemCode FROM tradetails GROUP BY ItemCode "
                                           "ORDER BY count(*) DESC LIMIT 1"))
                     ->toString();
    year->to = QStringLiteral("89999999");
    return year;
}

} // namespace

void registerCodeBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    const QString path = data.database;
    auto name = [&](const char *figure) { return scale + "/" + figure; };

    // O.R. numbers spread over the file: the largest of the numbered tables.
    QStringList numbers;
    {
        auto db = Database::open(path);
        // The same sampling as in prepare, here on ofr: about 64 numbers whatever the size of the
        // table.
        auto q = db->query(QStringLiteral(
            "SELECT ORNo FROM ofr WHERE rowid % (1 + (SELECT count(*) FROM ofr) / 64) = 0"));
        while (q && q->next())
            numbers << q->value(0).toString();
    }
    // With no numbers to look up, none of this file's figures are registered, the rename ones
    // included.
    if (numbers.isEmpty())
        return;

    benchmark::RegisterBenchmark(name("GetDoubleNo").c_str(), [path,
                                                               numbers](benchmark::State &state) {
        auto db = Database::open(path);
        if (!db) {
            state.SkipWithError(db.error().toStdString().c_str());
            return;
        }
        qsizetype i = 0;
        for (auto _ : state) {
            auto proposal = GetDoubleNo(*db, DoubleKind::OR, numbers[i++ % numbers.size()]);
            benchmark::DoNotOptimize(proposal);
        }
    })->UseRealTime();
    benchmark::RegisterBenchmark(name("GetDoubleNo/floor").c_str(), [path, numbers](
                                                                        benchmark::State &state) {
        RawDb raw(path);
        qsizetype i = 0;
        // The pattern is the number's last seven characters plus one '_' wildcard. It matches
        // eight-character ORNo values that begin with those seven characters.
        for (auto _ : state)
            runRaw(raw.get(), "SELECT ORNo FROM ofr WHERE ORNo LIKE ? ESCAPE '\\'",
                   {(numbers[i++ % numbers.size()].right(7) + QLatin1Char('_')).toUtf8()},
                   [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_text(s, 0)); });
    })->UseRealTime();

    // The busiest item renamed and back again, alternately, on a copy of the year.
    const auto year = scratchYear(path);
    if (!year)
        return;
    benchmark::RegisterBenchmark(
        name("change item code").c_str(),
        [year](benchmark::State &state) {
            auto db = Database::open(year->path);
            bool there = false;
            for (auto _ : state) {
                // there records which side the code is on. When false the code moves from → to,
                // when true it moves back, so consecutive iterations undo each other.
                const auto report = there ? ItemCodeChanger(*db).change(year->to, year->from)
                                          : ItemCodeChanger(*db).change(year->from, year->to);
                // Any outcome other than Changed ends the run with that report's message.
                if (report.outcome != ItemCodeChanger::Outcome::Changed) {
                    state.SkipWithError(report.message.toStdString().c_str());
                    break;
                }
                there = !there;
            }
            // An odd number of completed changes leaves the item renamed. One untimed change back
            // restores the copy before the floor uses it.
            if (there)
                ItemCodeChanger(*db).change(year->to, year->from);
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        name("change item code/floor").c_str(),
        [year](benchmark::State &state) {
            RawDb raw(year->path);
            const QByteArray a = year->from.toUtf8(), b = year->to.toUtf8();
            bool there = false;
            for (auto _ : state) {
                const QByteArray &from = there ? b : a, &to = there ? a : b;
                // BEGIN IMMEDIATE takes the write lock at once, so all six updates commit as a
                // single transaction.
                runRaw(raw.get(), "BEGIN IMMEDIATE", {});
                for (const char *sql : {"UPDATE drdetails SET itemcode = ? WHERE itemcode = ?",
                                        "UPDATE repdetails SET itemcode = ? WHERE itemcode = ?",
                                        "UPDATE tradetails SET itemcode = ? WHERE itemcode = ?",
                                        "UPDATE strdetails SET itemcode = ? WHERE itemcode = ?",
                                        "UPDATE items SET itemcode = ? WHERE itemcode = ?",
                                        "UPDATE itemprices SET itemcode = ? WHERE itemcode = ?"})
                    runRaw(raw.get(), sql, {to, from});
                runRaw(raw.get(), "COMMIT", {});
                there = !there;
            }
            // The same restore as in the figure above, done here as six separate autocommitted
            // updates that bind (a, b) to move the code back to from.
            if (there) {
                for (const char *table :
                     {"drdetails", "repdetails", "tradetails", "strdetails", "items", "itemprices"})
                    runRaw(raw.get(),
                           QStringLiteral("UPDATE %1 SET itemcode = ? WHERE itemcode = ?")
                               .arg(QLatin1String(table))
                               .toUtf8()
                               .constData(),
                           {a, b});
            }
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
