#pragma once

#include "stock/double_numbers.h"

#include <QString>

namespace lumo {

// GetDoubleNo for an entry area: the proposal, or "" after showing the warning when the suffixes
// ran out. A file that cannot be read proposes nothing, and the area shows the existing document.
QString proposeDoubleNo(const QString &workingDatabase, DoubleKind kind, const QString &number);

} // namespace lumo
