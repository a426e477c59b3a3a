#pragma once

#include "store/result.h"

#include <QString>

#include <functional>

namespace lumo {

class Database;

enum class FileKind { Year, Companion, Users, Scratch, Scratch2 };

// "KESO.mdb", "TEMP.mdb", "WIN98NEW.DLL", "dummy.mdb", "dummy2.mdb".
QString programFileName(FileKind kind);
QString schemaSql(FileKind kind);

// Writes a new file with the kind's tables. The file appears only when complete; an existing
// file is never overwritten. `fill` may add rows before the file is put in place.
Status createDatabaseFile(FileKind kind, const QString &path,
                          const std::function<Status(Database &)> &fill = {});

// The program folder's files, as the build and a fresh install need them.
Status createProgramFiles(const QString &dir, bool replace);

} // namespace lumo
