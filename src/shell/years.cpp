#include "shell/years.h"

#include "store/database.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

namespace lumo {

namespace {

// Copies through a name of this run's own, so that a half-copied file never carries the real
// name and two workstations copying at once never touch each other's copy, and checks that the
// copy opens as a database. The copy takes the real name only if nobody has taken it meanwhile.
Status copyTemplate(const QString &from, const QString &to) {
    if (!QFileInfo(from).isFile())
        return Status::failure(QStringLiteral("The template %1 could not be found.").arg(from));
    if (QFileInfo::exists(to))
        return Status::failure(QStringLiteral("The file %1 already exists.").arg(to));
    const QString partial = to + QLatin1Char('.') +
                            QUuid::createUuid().toString(QUuid::WithoutBraces) +
                            QStringLiteral(".part");
    if (!QFile::copy(from, partial))
        return Status::failure(QStringLiteral("The file %1 could not be written.").arg(to));
    QFile::setPermissions(partial, QFile::permissions(partial) | QFileDevice::WriteOwner);
    {
        auto db = Database::open(partial);
        if (!db) {
            QFile::remove(partial);
            return Status::failure(
                QStringLiteral("The template %1 is not a usable database.").arg(from));
        }
    }
    // QFile::rename never replaces a file that exists.
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        return Status::failure(QFileInfo::exists(to)
                                   ? QStringLiteral("The file %1 already exists.").arg(to)
                                   : QStringLiteral("The file %1 could not be written.").arg(to));
    }
    return {};
}

} // namespace

Status createYear(const QString &programDir, const QString &dataPath, int year) {
    if (year < 1900 || year > 2099)
        return Status::failure(QStringLiteral("The year %1 is out of range.").arg(year));
    const QString folder = yearFolder(dataPath, year);
    const QString database = yearDatabasePath(dataPath, year);
    const QString companion = companionPath(database);
    if (QFileInfo::exists(database))
        return Status::failure(QStringLiteral("The file %1 already exists.").arg(database));
    const QDir program(programDir);
    for (FileKind kind : {FileKind::Year, FileKind::Companion}) {
        const QString from = program.filePath(programFileName(kind));
        if (!QFileInfo(from).isFile())
            return Status::failure(QStringLiteral("The template %1 could not be found.").arg(from));
    }
    const bool folderExisted = QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("The folder %1 could not be created.").arg(folder));

    // The companion first: workstations look for the year file, so it comes last and a year
    // never shows without its companion. A companion that is already there (kept from before,
    // or made by another workstation meanwhile) is used as it is.
    bool madeCompanion = false;
    Status s;
    if (!QFileInfo::exists(companion)) {
        s = copyTemplate(program.filePath(programFileName(FileKind::Companion)), companion);
        madeCompanion = s.ok();
        if (!s && QFileInfo::exists(companion))
            s = Status();
    }
    if (s)
        s = copyTemplate(program.filePath(programFileName(FileKind::Year)), database);
    // Only what this run made is taken back, and only while no year file would use it.
    if (!s && madeCompanion && !QFileInfo::exists(database))
        QFile::remove(companion);
    if (!s && !folderExisted)
        QDir().rmdir(folder); // only when empty: another workstation's files stay
    return s;
}

} // namespace lumo
