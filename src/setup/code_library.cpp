/*
 * Keeps the two two-digit code lists, for description families and product types. It finds a
 * code's text, picks the lowest free code, and adds or deletes a code under the checks the editors
 * need. A private Table record maps each list to its table and column identifiers and its field
 * labels. Every statement is built from those identifiers through quoteIdentifier, and codes and
 * texts are bound as parameters. The free functions work on an already open Database, while each
 * CodeLibrary method opens its connection through its ConnectionSource and reuses them, with add
 * and remove repeating their lookups inside the transaction that writes.
 */
#include "setup/code_library.h"

#include "store/codes.h"
#include "store/formats.h"
#include "store/references.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumo {

namespace {

// findCode yields no text for a missing code, and codeName reports that as this word, so add
// refuses it as a text, and a stored text can never look like a missing code.
const QString kUnknown = QStringLiteral("UNKNOWN");

// Identifiers and wording of each list; nothing else reaches the statements.
struct Table {
    const char *name;
    const char *code;
    const char *text;
    const char *codeLabel;
    const char *textLabel;
};

// Any value other than Types maps to the description list.
Table tableOf(CodeTable table) {
    if (table == CodeTable::Types)
        return {"typez", "typecode", "typedesc", "Type Code", "Type Description"};
    return {"descz", "desccode", "descdesc", "Desc. Code", "Desc. Description"};
}

} // namespace

Result<QString> nextFreeCode(Database &db, CodeTable table) {
    const Table t = tableOf(table);
    // Reads every stored code into a set before any candidate is tried, so the scan is one query
    // however many codes are taken.
    auto q = db.query(
        QStringLiteral("SELECT %1 FROM %2").arg(quoteIdentifier(t.code), quoteIdentifier(t.name)));
    if (!q)
        return q.status();
    QSet<QString> taken;
    while (q->next())
        taken.insert(q->value(0).toString());
    // Candidates are 1 to 99 padded to two digits, lowest first. For example, with "01", "02" and
    // "04" taken, the result is "03".
    for (int n = 1; n <= 99; ++n) {
        const QString code = padNumber(n, 2);
        if (!taken.contains(code))
            return code;
    }
    // When every candidate is taken, the result is "99", which already exists, so add refuses it
    // as a duplicate.
    return QStringLiteral("99");
}

Result<std::optional<QString>> findCode(Database &db, CodeTable table, const QString &code) {
    const Table t = tableOf(table);
    // When a code has duplicate rows, ORDER BY rowid picks the earliest inserted row's text, and
    // an empty record means no row has the code.
    auto row = db.firstRow(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY rowid LIMIT 1")
            .arg(quoteIdentifier(t.text), quoteIdentifier(t.name), quoteIdentifier(t.code)),
        {code});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return std::optional<QString>();
    return std::optional<QString>(row->value(0).toString());
}

Result<QString> codeName(Database &db, CodeTable table, const QString &code) {
    auto found = findCode(db, table, code);
    if (!found)
        return found.status();
    // A database error passes through unchanged; only a missing row becomes "UNKNOWN".
    return *found ? **found : kUnknown;
}

// A code is deletable exactly when references::deleteBlockers lists nothing for the list's code
// kind. A failed lookup comes back as its status, not as false.
Result<bool> deleteOK(Database &db, CodeTable table, const QString &code) {
    auto blockers = references::deleteBlockers(db, codeKind(table), code);
    if (!blockers)
        return blockers.status();
    return blockers->isEmpty();
}

Result<bool> DeleteOKDesc(Database &db, const QString &code) {
    return deleteOK(db, CodeTable::Descriptions, code);
}

Result<bool> DeleteOKType(Database &db, const QString &code) {
    return deleteOK(db, CodeTable::Types, code);
}

// Names the list by its codeLabel. For example, Types and "05" give "You can not delete Type Code
// 05. It is being used by the system already."
QString codeInUseMessage(CodeTable table, const QString &code) {
    return QStringLiteral("You can not delete ") + QString::fromLatin1(tableOf(table).codeLabel) +
           QLatin1Char(' ') + code + QStringLiteral(". It is being used by the system already.");
}

QString codeDeleteQuestion(CodeTable table, const QString &code) {
    return QStringLiteral("Do you really want to delete ") +
           QString::fromLatin1(tableOf(table).codeLabel) + QLatin1Char(' ') + code +
           QStringLiteral(" permanently?");
}

CodeKind codeKind(CodeTable table) {
    return table == CodeTable::Types ? CodeKind::TypeCode : CodeKind::DescriptionCode;
}

QString codeNotFoundMessage(CodeTable table, const QString &code) {
    return QString::fromLatin1(tableOf(table).codeLabel) + QLatin1Char(' ') + code +
           QStringLiteral(" not found.");
}

namespace {

// Shared by checkRemove and remove so both keep one order. A missing code is refused before
// references are looked up, and any blockers travel with the in-use outcome for the caller to
// show.
Outcome checkRemoveIn(Database &db, CodeTable table, const QString &code) {
    auto found = findCode(db, table, code);
    if (!found)
        return Outcome::failed(found.error());
    if (!*found)
        return Outcome::refused(codeNotFoundMessage(table, code));
    auto blockers = references::deleteBlockers(db, codeKind(table), code);
    if (!blockers)
        return Outcome::failed(blockers.error());
    if (!blockers->isEmpty())
        return Outcome::inUse(codeInUseMessage(table, code), *blockers);
    return Outcome::done();
}

} // namespace

Result<QString> CodeLibrary::nextFree() const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return nextFreeCode(*db, m_table);
}

Result<std::optional<QString>> CodeLibrary::find(const QString &code) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return findCode(*db, m_table, code);
}

Result<QString> CodeLibrary::name(const QString &code) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return codeName(*db, m_table, code);
}

// The input checks run before any connection is opened. The typed code is padded to the kind's
// width and checked, and the text must be non-empty, not "UNKNOWN", and pass checkName. Each
// refusal names the field to focus.
Outcome CodeLibrary::add(const QString &typed, const QString &text) const {
    const Table t = tableOf(m_table);
    const CodeKind kind = codeKind(m_table);
    const QString code = padCode(typed, codeWidth(kind));
    if (Outcome o = checkCode(kind, code, CodeCodeField); !o)
        return o;
    if (text.isEmpty() || text == kUnknown)
        return Outcome::refused(QString::fromLatin1(t.textLabel) +
                                    QStringLiteral(" field should not be empty. Re-check entries."),
                                CodeTextField);
    if (Outcome o = checkName(QString::fromLatin1(t.textLabel), text, CodeTextField); !o)
        return o;

    return m_database.transaction([&](Database &db) -> Outcome {
        // The existence check is repeated inside the writing transaction, so a code added
        // elsewhere after the editor's lookup is refused rather than inserted twice.
        auto existing = findCode(db, m_table, code);
        if (!existing)
            return Outcome::failed(existing.error());
        if (*existing)
            return Outcome::refused(QString::fromLatin1(t.codeLabel) + QLatin1Char(' ') + code +
                                        QStringLiteral(" already exists. Re-check entries."),
                                    CodeCodeField);
        if (Status s = db.exec(
                QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?,?)").arg(quoteIdentifier(t.name), quoteIdentifier(t.code), quoteIdentifier(t.text)),
                {code, text});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

Outcome CodeLibrary::checkRemove(const QString &code) const {
    // Only reads; remove runs the same checks again before it deletes.
    return m_database.run([&](Database &db) { return checkRemoveIn(db, m_table, code); });
}

Outcome CodeLibrary::remove(const QString &code) const {
    const Table t = tableOf(m_table);
    return m_database.transaction([&](Database &db) -> Outcome {
        // A refusal or failure from the check returns before the DELETE runs. The DELETE then
        // removes every row with the code, duplicates included.
        if (Outcome o = checkRemoveIn(db, m_table, code); !o)
            return o;
        if (Status s =
                db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoteIdentifier(t.name), quoteIdentifier(t.code)), {code});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

} // namespace lumo
