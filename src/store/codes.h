#pragma once

#include "store/outcome.h"
#include "store/references.h"

#include <QString>

namespace lumo {

// Codes are digit texts of a fixed width, zero-padded on the left.
int codeWidth(CodeKind kind);
// "Item Code", "Area Code", "Desc. Code", "Type Code", "I.D. No." ...
QString codeLabel(CodeKind kind);
// A typed code as the fields leave it: cleaned and zero-padded to its width.
QString codeEntry(CodeKind kind, const QString &typed);

// The editors' rule for a new code: refused when it is empty or all zeros, or is anything but
// digits up to its width. `field` is where the cursor goes back to.
Outcome checkCode(CodeKind kind, const QString &code, int field);

// Names of the library and the register (towns, provinces, item, description and type names).
inline constexpr int kNameLength = 50;
// Refused when the name is longer than its field takes or breaks its line. `label` is the
// field's caption ("Item Name").
Outcome checkName(const QString &label, const QString &name, int field);

} // namespace lumo
