/*
 * Names, locates, checks and creates the program's SQLite files of each FileKind, each kind having
 * a fixed file name, a schema script in the Qt resources and a list of key tables. checkFileKind
 * reads the table names straight through the SQLite C API via readTableNames, turns the engine's
 * result code into a user message and then requires every key table. createDatabaseFile builds a
 * new file from the schema under a temporary name and renames it into place only when it is
 * complete.
 */
#include "store/schema.h"

#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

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
    // Indexed by int(kind), so the entries must stay in FileKind's declaration order: Year,
    // Companion, Users, Scratch, Scratch2.
    static const char *const resources[] = {":/schema/keso.sql", ":/schema/temp.sql",
                                            ":/schema/users.sql", ":/schema/dummy.sql",
                                            ":/schema/dummy2.sql"};
    QFile file(QString::fromLatin1(resources[int(kind)]));
    // A resource that cannot be opened yields an empty text, which createDatabaseFile reports as
    // missing table definitions.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString yearFolder(const QString &dataPath, int year) {
    // The year is zero-padded to four digits, so year 987 gives the folder "0987" under dataPath.
    return QDir(dataPath).filePath(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
}

QString yearDatabasePath(const QString &dataPath, int year) {
    return QDir(yearFolder(dataPath, year)).filePath(programFileName(FileKind::Year));
}

QString companionPath(const QString &yearDatabase) {
    return QFileInfo(yearDatabase).dir().filePath(programFileName(FileKind::Companion));
}

namespace {

QString kindName(FileKind kind) {
    switch (kind) {
    case FileKind::Year:
        return QStringLiteral("a LUMO yearly database");
    case FileKind::Companion:
        return QStringLiteral("a LUMO companion file");
    case FileKind::Users:
        return QStringLiteral("a LUMO users file");
    case FileKind::Scratch:
    case FileKind::Scratch2:
        return QStringLiteral("a LUMO scratch file");
    }
    return {};
}

// Deleter for the raw handle, so readTableNames closes the connection on every return path,
// including a failed open that still handed back a handle.
struct CloseSqlite {
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
};

} // namespace

// Takes an extended result code; the primary code alone cannot tell these cases apart from other
// read-only failures.
bool needsRecoveryWrite(int code) {
    return code == SQLITE_READONLY_ROLLBACK || code == SQLITE_READONLY_RECOVERY ||
           code == SQLITE_READONLY_DIRECTORY || code == SQLITE_READONLY_CANTINIT;
}

QString interruptedWriteMessage(const QString &path) {
    return QStringLiteral("The file %1 was left by an interrupted write and needs a write to "
                          "recover, but the folder %2 may not be written to here. Open it once "
                          "as a user who may write to that folder; nothing is lost until then.")
        .arg(QDir::toNativeSeparators(path),
             QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
}

QStringList keyTables(FileKind kind) {
    switch (kind) {
    case FileKind::Year:
        return {QStringLiteral("members"), QStringLiteral("tra"), QStringLiteral("ofr"),
                QStringLiteral("items"), QStringLiteral("area")};
    case FileKind::Companion:
        return {QStringLiteral("begbal")};
    case FileKind::Users:
        return {QStringLiteral("Logger")};
    case FileKind::Scratch:
    case FileKind::Scratch2:
        return {};
    }
    return {};
}

TableNames readTableNames(const QString &path, bool readOnly, int busyTimeoutMs) {
    TableNames read;
    sqlite3 *raw = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, flags, nullptr);
    std::unique_ptr<sqlite3, CloseSqlite> db(raw);
    if (rc == SQLITE_OK) {
        // Extended codes are switched on so the caller can recognise the SQLITE_READONLY_*
        // recovery cases.
        sqlite3_extended_result_codes(raw, 1);
        sqlite3_busy_timeout(raw, busyTimeoutMs);
        sqlite3_stmt *stmt = nullptr;
        // Names are lower-cased here so key tables match whatever case the schema used.
        rc = sqlite3_prepare_v2(raw, "SELECT lower(name) FROM sqlite_master WHERE type = 'table'",
                                -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
                read.names << QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        sqlite3_finalize(stmt);
    }
    read.code = rc;
    // SQLite leaves the handle null only when it cannot allocate one, so there is then no
    // connection to ask for a message.
    if (rc != SQLITE_OK)
        read.detail =
            raw ? QString::fromUtf8(sqlite3_errmsg(raw)) : QStringLiteral("out of memory");
    return read;
}

Status checkFileKind(const QString &path, FileKind kind, bool readOnly) {
    const QFileInfo info(path);
    const QString shown = QDir::toNativeSeparators(path);
    const QString notKind = QStringLiteral("The file %1 is not %2: ").arg(shown, kindName(kind));
    if (!info.isFile())
        return Status::failure(QStringLiteral("The file %1 could not be found.").arg(shown));
    if (info.size() == 0)
        return Status::failure(
            QStringLiteral("The file %1 is empty: it is not %2.").arg(shown, kindName(kind)));

    const TableNames read = readTableNames(path, readOnly, Database::kBusyTimeoutMs);
    const int rc = read.code;
    const QStringList &tables = read.names;
    // Checked before masking: these codes reduce to SQLITE_READONLY, which the switch would only
    // report through its default branch.
    if (needsRecoveryWrite(rc))
        return Status::failure(interruptedWriteMessage(path));
    // Masking with 0xff keeps the primary result code, so for example SQLITE_BUSY_RECOVERY is
    // handled as SQLITE_BUSY.
    switch (rc & 0xff) {
    case SQLITE_OK:
        break;
    case SQLITE_NOTADB:
        return Status::failure(notKind + QStringLiteral("it is not a database file at all."));
    case SQLITE_CORRUPT:
        return Status::failure(notKind + QStringLiteral("it is damaged."));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Status::failure(
            QStringLiteral("The file %1 is locked by another workstation. Please try again later.")
                .arg(shown));
    default:
        return Status::failure(QStringLiteral("The file %1 could not be read: %2")
                                   .arg(shown, QString::fromUtf8(sqlite3_errstr(rc))));
    }
    if (tables.isEmpty())
        return Status::failure(notKind + QStringLiteral("it is an empty database."));
    // Key table names are lower-cased to match the lower-cased names read; the first missing one
    // is named in the message.
    for (const QString &table : keyTables(kind))
        if (!tables.contains(table.toLower()))
            return Status::failure(notKind + QStringLiteral("it has no table %1.").arg(table));
    return {};
}

Status createDatabaseFile(FileKind kind, const QString &path,
                          const std::function<Status(Database &)> &fill) {
    if (QFileInfo::exists(path))
        return Status::failure(QStringLiteral("The file %1 already exists.").arg(path));
    const QString sql = schemaSql(kind);
    if (sql.isEmpty())
        return Status::failure(
            QStringLiteral("The table definitions of %1 are missing.").arg(programFileName(kind)));

    // The schema is written to "<path>.part" so no reader sees a half-made file under the real
    // name; a leftover from an earlier failed attempt is removed first.
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    Status status;
    {
        auto db = Database::create(partial);
        if (!db)
            return db.status();
        status = db->execScript(sql);
        // fill runs only when the schema script succeeded, and a failure from it keeps the file
        // from being put in place.
        if (status && fill)
            status = fill(*db);
    }
    if (status && !QFile::rename(partial, path))
        status = Status::failure(QStringLiteral("The file %1 could not be written.").arg(path));
    // On any failure after the database was made, the partial file is removed so nothing is left
    // behind.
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
        // The users file is not among the kinds made here. Without replace an existing file is
        // kept; with replace it is removed first because createDatabaseFile refuses to overwrite.
        // The first failure stops the loop, leaving the kinds already made in place.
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
