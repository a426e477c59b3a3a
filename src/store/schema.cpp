#include "store/schema.h"

#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lumo {

QString programFileName(FileKind kind) {
    switch (kind) {
    case FileKind::Year:
        return QStringLiteral("KESO.mdb");
    case FileKind::Companion:
        return QStringLiteral("TEMP.mdb");
    case FileKind::Users:
        return QStringLiteral("WIN98NEW.DLL");
    case FileKind::Scratch:
        return QStringLiteral("dummy.mdb");
    case FileKind::Scratch2:
        return QStringLiteral("dummy2.mdb");
    }
    return {};
}

QString schemaSql(FileKind kind) {
    static const char *const resources[] = {":/schema/keso.sql", ":/schema/temp.sql",
                                            ":/schema/users.sql", ":/schema/dummy.sql",
                                            ":/schema/dummy2.sql"};
    QFile file(QString::fromLatin1(resources[int(kind)]));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

Status createDatabaseFile(FileKind kind, const QString &path,
                          const std::function<Status(Database &)> &fill) {
    if (QFileInfo::exists(path))
        return Status::failure(QStringLiteral("The file %1 already exists.").arg(path));
    const QString sql = schemaSql(kind);
    if (sql.isEmpty())
        return Status::failure(
            QStringLiteral("The table definitions of %1 are missing.").arg(programFileName(kind)));

    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    Status status;
    {
        auto db = Database::create(partial);
        if (!db)
            return db.status();
        status = db->execScript(sql);
        if (status && fill)
            status = fill(*db);
    }
    if (status && !QFile::rename(partial, path))
        status = Status::failure(QStringLiteral("The file %1 could not be written.").arg(path));
    if (!status)
        QFile::remove(partial);
    return status;
}

Status createProgramFiles(const QString &dir, bool replace) {
    if (!QDir().mkpath(dir))
        return Status::failure(QStringLiteral("The folder %1 could not be created.").arg(dir));
    for (FileKind kind :
         {FileKind::Year, FileKind::Companion, FileKind::Scratch, FileKind::Scratch2}) {
        const QString path = QDir(dir).filePath(programFileName(kind));
        if (QFileInfo::exists(path)) {
            if (!replace)
                continue;
            QFile::remove(path);
        }
        if (Status s = createDatabaseFile(kind, path); !s)
            return s;
    }
    return {};
}

} // namespace lumo
