#include "tools/generator.h"

#include "shell/years.h"
#include "store/database.h"
#include "tools/sample_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumo {

namespace {

const char *const kCountedTables[] = {
    "members",    "uplines", "area",       "dummy",    "setuptra",   "items",
    "itemprices", "descz",   "typez",      "discount", "surcharge",  "sched",
    "sched2",     "dr",      "drdetails",  "str",      "strdetails", "rep",
    "repdetails", "tra",     "tradetails", "ofr",      "rebates",    "deposits",
};

// The generation works in a folder of its own beside the year and moves the finished year into
// place, so a failed or interrupted run never leaves a half-filled year behind.
QString stagingFolder(const QString &dataPath, int year) {
    return QDir(dataPath).filePath(QStringLiteral(".lumo-generate-%1").arg(year));
}

} // namespace

bool yearFolderHoldsData(const QString &dataPath, int year) {
    const QDir folder(yearFolder(dataPath, year));
    return folder.exists() &&
           !folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .isEmpty();
}

Result<GenerateSummary> generateYear(const GenerateOptions &options) {
    if (options.dataPath.isEmpty())
        return Result<GenerateSummary>::failure(QStringLiteral("Give the data folder."));
    if (options.year < 1900 || options.year > 2099)
        return Result<GenerateSummary>::failure(
            QStringLiteral("The year %1 is out of range.").arg(options.year));
    const QDate until = options.until.isValid() ? options.until : QDate(options.year, 12, 31);
    if (until.year() != options.year)
        return Result<GenerateSummary>::failure(QStringLiteral("The last day %1 is not in %2.")
                                                    .arg(until.toString(Qt::ISODate))
                                                    .arg(options.year));

    const QString folder = yearFolder(options.dataPath, options.year);
    if (yearFolderHoldsData(options.dataPath, options.year))
        return Result<GenerateSummary>::failure(
            QStringLiteral("The folder %1 already holds data; it is left as it is.").arg(folder));
    if (!options.usersFile.isEmpty() && QFileInfo::exists(options.usersFile))
        return Result<GenerateSummary>::failure(
            QStringLiteral("The file %1 already exists.").arg(options.usersFile));

    const QString staging = stagingFolder(options.dataPath, options.year);
    QDir(staging).removeRecursively();
    auto cleanUp = [&] { QDir(staging).removeRecursively(); };

    if (Status s = createYear(options.programDir, staging, options.year); !s) {
        cleanUp();
        return s;
    }
    const QString stagedDatabase = yearDatabasePath(staging, options.year);
    const sample::SampleYear year =
        sample::buildYear(sample::scaleSizes(options.scale), options.seed, options.year, until);
    if (Status s = sample::writeYear(year, stagedDatabase, companionPath(stagedDatabase)); !s) {
        cleanUp();
        return s;
    }
    if (!options.usersFile.isEmpty()) {
        if (Status s = sample::writeUsers(year, options.usersFile, options.seed); !s) {
            cleanUp();
            return s;
        }
    }

    if (QFileInfo(folder).isDir())
        QDir().rmdir(folder); // empty, as checked above
    if (!QDir().rename(yearFolder(staging, options.year), folder)) {
        cleanUp();
        if (!options.usersFile.isEmpty())
            QFile::remove(options.usersFile);
        return Result<GenerateSummary>::failure(
            QStringLiteral("The folder %1 could not be written.").arg(folder));
    }
    cleanUp();

    GenerateSummary summary;
    summary.yearDatabase = yearDatabasePath(options.dataPath, options.year);
    auto db = Database::open(summary.yearDatabase);
    if (!db)
        return db.status();
    for (const char *table : kCountedTables) {
        auto count =
            db->scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
        if (!count)
            return count.status();
        summary.rows.append({QString::fromLatin1(table), count->toLongLong()});
    }
    return summary;
}

} // namespace lumo
