#pragma once

#include "store/result.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace lumo {

class Database;

enum class FileKind { Year, Companion, Users, Scratch, Scratch2 };

// "KESO.mdb", "TEMP.mdb", "WIN98NEW.DLL", "dummy.mdb", "dummy2.mdb".
QString programFileName(FileKind kind);
QString schemaSql(FileKind kind);

// "<data>/<yyyy>/KESO.mdb" and its companion "TEMP.mdb" beside it.
QString yearFolder(const QString &dataPath, int year);
QString yearDatabasePath(const QString &dataPath, int year);
QString companionPath(const QString &yearDatabase);

// Whether the file is one of the kind, before a command works on it: the message names the file
// and says what it is not (empty, not a database, without the kind's tables), that another
// workstation holds it, or that it was left by an interrupted write that only someone who may
// write to its folder can recover. `readOnly` opens it as a user without write access would.
Status checkFileKind(const QString &path, FileKind kind, bool readOnly = false);
// The engine's extended result codes of a file that a hot journal keeps from being read here,
// and what to tell the user then.
bool needsRecoveryWrite(int extendedCode);
QString interruptedWriteMessage(const QString &path);
// The tables without which no routine can work with a file of the kind.
QStringList keyTables(FileKind kind);
// A file's table names in lower case, read straight from the engine before any connection is
// made; `code` is the engine's extended result code (0 when read) and `detail` its message.
struct TableNames {
    int code = 0;
    QString detail;
    QStringList names;
};
TableNames readTableNames(const QString &path, bool readOnly, int busyTimeoutMs);

// Writes a new file with the kind's tables. The file appears only when complete; an existing
// file is never overwritten. `fill` may add rows before the file is put in place.
Status createDatabaseFile(FileKind kind, const QString &path,
                          const std::function<Status(Database &)> &fill = {});

// The program folder's files, as the build and a fresh install need them.
Status createProgramFiles(const QString &dir, bool replace);

} // namespace lumo
