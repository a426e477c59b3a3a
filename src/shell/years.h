#pragma once

#include "store/result.h"

#include <QString>

namespace lumo {

// "<data>/<yyyy>/KESO.mdb" and its companion "TEMP.mdb" beside it.
QString yearFolder(const QString &dataPath, int year);
QString yearDatabasePath(const QString &dataPath, int year);
QString companionPath(const QString &yearDatabase);

// A new year from the program folder's templates. Refuses to overwrite; on failure nothing of
// the new year is left behind. The message of a failure names the file.
Status createYear(const QString &programDir, const QString &dataPath, int year);

} // namespace lumo
