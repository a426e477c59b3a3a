#include "tools/generator.h"

#include "shell/years.h"
#include "store/database.h"
#include "store/statistics.h"
#include "tools/sample_writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QUuid>

namespace lumo {

namespace {

const char *const kCountedTables[] = {
    "members",    "uplines", "area",       "dummy",    "setuptra",   "items",
    "itemprices", "descz",   "typez",      "discount", "surcharge",  "sched",
    "sched2",     "dr",      "drdetails",  "str",      "strdetails", "rep",
    "repdetails", "tra",     "tradetails", "ofr",      "rebates",    "deposits",
};

// A run's own folder beside the year: ".lumo-generate-<year>-<unique>". It holds the run's lock
// while the run lives, the year while it is built and, once the year is in place, the record
// of the users file still to be put in place.
QString runFolderPrefix(int year) {
    return QStringLiteral(".lumo-generate-%1-").arg(year);
}
const QString kLock = QStringLiteral("run.lock");
const QString kUsersStaged = QStringLiteral("users-staged"); // the built users file's path
const QString kUsersTarget = QStringLiteral("users-target"); // where it goes

QString readLine(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).trimmed() : QString();
}

bool writeLine(const QString &path, const QString &text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0 &&
           f.flush();
}

// Finishes or removes what runs that died left behind: a run that had put its year in place
// gets its users file too; any other run's files go.
void settleDeadRuns(const QString &dataPath, int year) {
    const QDir data(dataPath);
    const QStringList runs = data.entryList({runFolderPrefix(year) + QLatin1Char('*')},
                                            QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &name : runs) {
        const QString run = data.filePath(name);
        QLockFile lock(QDir(run).filePath(kLock));
        lock.setStaleLockTime(0); // a run that lives keeps its lock; only a dead one loses it
        if (!lock.tryLock(0))
            continue; // a run at work
        const QString staged = readLine(QDir(run).filePath(kUsersStaged));
        const QString target = readLine(QDir(run).filePath(kUsersTarget));
        const bool yearPlaced = !QFileInfo::exists(yearFolder(run, year));
        if (!staged.isEmpty() && QFileInfo::exists(staged)) {
            if (!(yearPlaced && !target.isEmpty() && QFile::rename(staged, target)))
                QFile::remove(staged);
        }
        lock.unlock();
        QDir(run).removeRecursively();
    }
}

Result<GenerateSummary> failure(const QString &message) {
    return Result<GenerateSummary>::failure(message);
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
        return failure(QStringLiteral("Give the data folder."));
    if (options.year < 1900 || options.year > 2099)
        return failure(QStringLiteral("The year %1 is out of range.").arg(options.year));
    const QDate until = options.until.isValid() ? options.until : QDate(options.year, 12, 31);
    if (until.year() != options.year)
        return failure(QStringLiteral("The last day %1 is not in %2.")
                           .arg(until.toString(Qt::ISODate))
                           .arg(options.year));
    const QString usersFile =
        options.usersFile.isEmpty() ? QString() : QFileInfo(options.usersFile).absoluteFilePath();

    settleDeadRuns(options.dataPath, options.year);
    const QString folder = yearFolder(options.dataPath, options.year);
    if (yearFolderHoldsData(options.dataPath, options.year))
        return failure(
            QStringLiteral("The folder %1 already holds data; it is left as it is.").arg(folder));
    if (!usersFile.isEmpty() && QFileInfo::exists(usersFile))
        return failure(QStringLiteral("The file %1 already exists.").arg(usersFile));

    // The run's own folder, and its lock for as long as it works.
    if (!QDir().mkpath(options.dataPath))
        return failure(QStringLiteral("The folder %1 could not be created.").arg(options.dataPath));
    const QString run =
        QDir(options.dataPath)
            .filePath(runFolderPrefix(options.year) + QUuid::createUuid().toString(QUuid::Id128));
    if (!QDir().mkdir(run))
        return failure(QStringLiteral("The folder %1 could not be created.").arg(run));
    QLockFile lock(QDir(run).filePath(kLock));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        QDir(run).removeRecursively();
        return failure(QStringLiteral("The folder %1 could not be written.").arg(run));
    }
    // The users file is built beside its final place, under a name of this run's own.
    const QString usersStaged =
        usersFile.isEmpty()
            ? QString()
            : usersFile + QLatin1Char('.') + QFileInfo(run).fileName() + QStringLiteral(".part");
    auto dropRun = [&] {
        if (!usersStaged.isEmpty())
            QFile::remove(usersStaged);
        lock.unlock();
        QDir(run).removeRecursively();
    };
    if (Status s = createYear(options.programDir, run, options.year); !s) {
        dropRun();
        return s;
    }
    const QString stagedDatabase = yearDatabasePath(run, options.year);
    const sample::SampleYear year =
        sample::buildYear(sample::scaleSizes(options.scale), options.seed, options.year, until);
    Status built = sample::writeYear(year, stagedDatabase, companionPath(stagedDatabase));
    // A generated year comes with the planner's statistics, as an opened one gets them.
    if (built)
        built = refreshStatistics(stagedDatabase);
    if (built && !usersFile.isEmpty()) {
        built = sample::writeUsers(year, usersStaged, options.seed);
        if (built && !(writeLine(QDir(run).filePath(kUsersStaged), usersStaged) &&
                       writeLine(QDir(run).filePath(kUsersTarget), usersFile)))
            built = Status::failure(QStringLiteral("The folder %1 could not be written.").arg(run));
    }
    if (!built) {
        dropRun();
        return built;
    }

    if (options.proceed && !options.proceed(GenerateStep::BeforeTakingTheYear))
        return failure(QStringLiteral("Stopped before taking the year."));
    // Taking the year is one rename, which never replaces a folder that holds anything: of two
    // runs, only one can take it.
    if (QFileInfo(folder).isDir())
        QDir().rmdir(folder); // only when empty
    if (!QDir().rename(yearFolder(run, options.year), folder)) {
        const bool taken = yearFolderHoldsData(options.dataPath, options.year);
        dropRun();
        return failure(taken ? QStringLiteral("Another run took the year %1 in %2 first; this "
                                              "run's data was dropped.")
                                   .arg(options.year)
                                   .arg(options.dataPath)
                             : QStringLiteral("The folder %1 could not be written.").arg(folder));
    }

    if (options.proceed && !options.proceed(GenerateStep::BeforeUsersFile))
        return failure(QStringLiteral("Stopped before the users file."));
    if (!usersFile.isEmpty() && !QFile::rename(usersStaged, usersFile)) {
        // The year goes back: the set appears whole or not at all.
        QDir().rename(folder, yearFolder(run, options.year));
        dropRun();
        return failure(QFileInfo::exists(usersFile)
                           ? QStringLiteral("The file %1 already exists.").arg(usersFile)
                           : QStringLiteral("The file %1 could not be written.").arg(usersFile));
    }
    dropRun();

    GenerateSummary summary;
    summary.yearDatabase = yearDatabasePath(options.dataPath, options.year);
    auto db = Database::open(summary.yearDatabase);
    if (!db)
        return db.status();
    for (const char *table : kCountedTables) {
        auto count = db->scalar(
            QStringLiteral("SELECT count(*) FROM %1").arg(quoteIdentifier(QLatin1String(table))));
        if (!count)
            return count.status();
        summary.rows.append({QString::fromLatin1(table), count->toLongLong()});
    }
    return summary;
}

} // namespace lumo
