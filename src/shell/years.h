#pragma once

#include "store/result.h"
#include "store/schema.h" // where a year's files live

#include <QString>

namespace lumo {

// A new year from the program folder's templates. Refuses to overwrite; on failure nothing of
// the new year is left behind. The message of a failure names the file.
Status createYear(const QString &programDir, const QString &dataPath, int year);

} // namespace lumo
