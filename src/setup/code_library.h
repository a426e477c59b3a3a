#pragma once

#include "setup/refusal.h"
#include "store/database.h"
#include "store/result.h"

#include <QString>

namespace lumo {

// The two two-digit code lists of the item library: description families and product types.
enum class CodeTable { Descriptions, Types };

// Fields of the description and type codes editors.
enum CodeField { CodeCodeField = 0, CodeTextField = 1 };

// The lowest of "01" to "99" that no row has; "99" when all are taken.
Result<QString> nextFreeCode(Database &db, CodeTable table);
// The text of a code, or "UNKNOWN".
Result<QString> codeName(Database &db, CodeTable table, const QString &code);
// The row's text when the code exists.
Result<std::optional<QString>> findCode(Database &db, CodeTable table, const QString &code);

// The checks of "ADD CODE = F2", then the new row (a code added meanwhile elsewhere is refused).
Checked addCode(Database &db, CodeTable table, const QString &code, const QString &text);

// True when no item has the description (type) code.
Result<bool> DeleteOKDesc(Database &db, const QString &code);
Result<bool> DeleteOKType(Database &db, const QString &code);
Result<bool> deleteOK(Database &db, CodeTable table, const QString &code);
QString codeInUseMessage(CodeTable table, const QString &code);
QString codeDeleteQuestion(CodeTable table, const QString &code);
// Deletes the code's rows unless an item has it by then (check and delete in one transaction);
// a used code fails with codeInUseMessage.
Status removeCode(Database &db, CodeTable table, const QString &code);

} // namespace lumo
