#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>

namespace lumo {

// The document kinds that take a derived number when a typed number already exists.
enum class DoubleKind { DR = 0, TRA = 1, STR = 2, OR = 3, Rep = 4 };

// What GetDoubleNo proposes. `number` is empty when nothing can be proposed; `warning` is set when
// every suffix from A to Z is already taken and the user must type one.
struct DoubleNo {
    QString number;
    QString warning;
};

// A derived number for a typed document number that already exists: its last five characters
// (O.R.: seven) followed by the letter after the highest letter in use, "A" when none is. Empty
// when only digits follow those characters in the stored numbers, or when "Z" is taken.
Result<DoubleNo> GetDoubleNo(Database &db, DoubleKind kind, const QString &number);
Result<DoubleNo> GetDoubleNo(const QString &workingDatabase, DoubleKind kind,
                             const QString &number);

// The warning shown when the suffixes of a number run out.
QString doubleNoExhausted(const QString &number);
// "dr", "tra", "str", "or", "rep" (any case); false for anything else.
bool doubleKindFromName(const QString &name, DoubleKind *kind);

// True when no D.R., T.R.A., S.T.R. or replacement line uses the item code.
Result<bool> DeleteOKItem(Database &db, const QString &itemcode);
Result<bool> DeleteOKItem(const QString &workingDatabase, const QString &itemcode);

} // namespace lumo
