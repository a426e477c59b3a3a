#include "shell/years.h"

#include "store/database.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumo {

QString yearFolder(const QString &dataPath, int year) {
    return QDir(dataPath).filePath(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
}

QString yearDatabasePath(const QString &dataPath, int year) {
    return QDir(yearFolder(dataPath, year)).filePath(programFileName(FileKind::Year));
}

QString companionPath(const QString &yearDatabase) {
    return QFileInfo(yearDatabase).dir().filePath(programFileName(FileKind::Companion));
}

namespace {

// Copies through a temporary name so that a half-copied file never carries the real name,
// and checks that the copy opens as a database.
Status copyTemplate(const QString &from, const QString &to) {
    if (!QFileInfo(from).isFile())
        return Status::failure(QStringLiteral("The template %1 could not be found.").arg(from));
    if (QFileInfo::exists(to))
        return Status::failure(QStringLiteral("The file %1 already exists.").arg(to));
    const QString partial = to + QStringLiteral(".part");
    QFile::remove(partial);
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
    if (!QFile::rename(partial, to)) {
        QFile::remove(partial);
        return Status::failure(QStringLiteral("The file %1 could not be written.").arg(to));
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
    const bool folderExisted = QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        return Status::failure(QStringLiteral("The folder %1 could not be created.").arg(folder));

    const QDir program(programDir);
    Status s = copyTemplate(program.filePath(programFileName(FileKind::Year)), database);
    const bool companionExisted = QFileInfo::exists(companion);
    if (s && !companionExisted)
        s = copyTemplate(program.filePath(programFileName(FileKind::Companion)), companion);
    if (!s) {
        QFile::remove(database);
        if (!folderExisted)
            QDir().rmdir(folder);
    }
    return s;
}

} // namespace lumo
