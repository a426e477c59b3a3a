/*
 * Finds or builds the generated sample year for one benchmark scale, then picks the keys the
 * benchmarks look up in it. cacheFolder and scales read their environment overrides. prepare
 * parses the scale and generates the year into a per-scale subfolder of the cache only when that
 * folder lacks it. It then opens the year and samples member ids, (outcode, item) pairs and dealer
 * codes spread across their tables. Any failure leaves Dataset::database empty, which callers take
 * as the signal to stop.
 */
#include "bench_data.h"

#include "shell/years.h"
#include "store/database.h"
#include "tools/generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

namespace lumo::bench {

namespace {

// The one year generated and benchmarked, the same for every scale.
constexpr int kYear = 2010;
constexpr quint64 kSeed = 1;

void say(const QString &line) {
    QTextStream(stderr) << line << Qt::endl;
}

} // namespace

QString cacheFolder() {
    const QString env = qEnvironmentVariable("LUMO_BENCH_DATA");
    if (!env.isEmpty())
        return env;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bench-data"));
}

QStringList scales() {
    const QString env = qEnvironmentVariable("LUMO_BENCH_SCALES");
    return (env.isEmpty() ? QStringLiteral("branch,large") : env)
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// Three exits leave the database path empty: an unknown scale, where the path is never set; a
// failed generation; and a year that will not open, where the path is cleared.
Dataset prepare(const QString &scale) {
    Dataset data;
    data.scale = scale;
    data.year = kYear;
    const auto parsed = sample::parseScale(scale);
    if (!parsed) {
        say(QStringLiteral("Unknown scale %1.").arg(scale));
        return data;
    }
    const QString folder = QDir(cacheFolder()).filePath(scale);
    // A year appears in its folder only when complete, so one found there is whole.
    if (!yearFolderHoldsData(folder, kYear)) {
        say(QStringLiteral("Generating the %1 sample year into %2 (once) ...").arg(scale, folder));
        QElapsedTimer timer;
        timer.start();
        GenerateOptions options;
        options.scale = *parsed;
        options.seed = kSeed;
        options.dataPath = folder;
        options.year = kYear;
        options.programDir = QCoreApplication::applicationDirPath();
        auto summary = generateYear(options);
        if (!summary) {
            say(summary.error());
            return data;
        }
        // Milliseconds are shown as seconds with one decimal, so 12345 ms prints as 12.3 s.
        say(QStringLiteral("... done in %1 s.").arg(timer.elapsed() / 1000.0, 0, 'f', 1));
    }
    data.database = yearDatabasePath(folder, kYear);

    auto db = Database::open(data.database);
    if (!db) {
        say(db.error());
        data.database.clear();
        return data;
    }
    // Spread the look-ups over the file rather than reading one cached page.
    auto ids = db->query(QStringLiteral(
        "SELECT idno FROM members WHERE rowid % (1 + (SELECT count(*) FROM members) / 64) = 0"));
    // The rowid divisor in the query above keeps about 64 ids. With 6400 members it is 1 + 100 =
    // 101, so rowids 101, 202 and so on up to 6363 qualify, which is 63 rows. Under 64 members the
    // divisor is 1 and every row is taken. A failed query leaves the list empty instead of
    // stopping.
    while (ids && ids->next())
        data.members << ids->value(0).toString();
    auto pairs = db->query(QStringLiteral(
        "SELECT t.outcode, l.ItemCode FROM tradetails l JOIN tra t ON t.TRANo = l.TRANo WHERE "
        "l.rowid % (1 + (SELECT count(*) FROM tradetails) / 16) = 0"));
    while (pairs && pairs->next())
        data.stock.emplace_back(pairs->value(0).toString(), pairs->value(1).toString());
    auto dealers = db->query(QStringLiteral(
        "SELECT DISTINCT NameCode FROM tra WHERE rowid % (1 + (SELECT count(*) FROM tra) / 64) = 0"));
    while (dealers && dealers->next())
        data.dealers << dealers->value(0).toString();
    return data;
}

} // namespace lumo::bench
