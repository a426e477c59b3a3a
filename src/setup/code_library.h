#pragma once

#include "store/codes.h"
#include "store/connection_source.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QString>

#include <optional>

namespace lumo {

// The two two-digit code lists of the item library: description families and product types.
enum class CodeTable { Descriptions, Types };

CodeKind codeKind(CodeTable table);

// Fields of the description and type codes editors.
enum CodeField { CodeCodeField = 0, CodeTextField = 1 };

// The lowest of "01" to "99" that no row has; "99" when all are taken.
Result<QString> nextFreeCode(Database &db, CodeTable table);
// The text of a code, or "UNKNOWN".
Result<QString> codeName(Database &db, CodeTable table, const QString &code);
// The row's text when the code exists.
Result<std::optional<QString>> findCode(Database &db, CodeTable table, const QString &code);

// True when no item has the description (type) code.
Result<bool> DeleteOKDesc(Database &db, const QString &code);
Result<bool> DeleteOKType(Database &db, const QString &code);
Result<bool> deleteOK(Database &db, CodeTable table, const QString &code);
QString codeInUseMessage(CodeTable table, const QString &code);
QString codeDeleteQuestion(CodeTable table, const QString &code);
QString codeNotFoundMessage(CodeTable table, const QString &code);

// One code list of one yearly database: every rule that decides whether a code may be added or
// deleted. Each call opens its own connection.
class CodeLibrary {
public:
    explicit CodeLibrary(CodeTable table, ConnectionSource database = {})
        : m_table(table)
        , m_database(std::move(database)) {}
    CodeTable table() const { return m_table; }

    Result<QString> nextFree() const;
    Result<std::optional<QString>> find(const QString &code) const;
    // The code's text, or "UNKNOWN".
    Result<QString> name(const QString &code) const;

    // The checks of "ADD CODE = F2" in their order, then the new row (a code added meanwhile
    // elsewhere is refused).
    Outcome add(const QString &code, const QString &text) const;
    // Done when no item has the code; in use (codeInUseMessage) when one has; refused when
    // there is no such code.
    Outcome checkRemove(const QString &code) const;
    // checkRemove and the delete in one transaction.
    Outcome remove(const QString &code) const;

private:
    CodeTable m_table;
    ConnectionSource m_database;
};

} // namespace lumo
