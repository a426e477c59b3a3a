#include "setup/code_library.h"

#include "store/formats.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");

// Identifiers and wording of each list; nothing else reaches the statements.
struct Table {
    const char *name;
    const char *code;
    const char *text;
    const char *itemCode; // the column of `items` that names the code
    const char *codeLabel;
    const char *textLabel;
};

Table tableOf(CodeTable table) {
    if (table == CodeTable::Types)
        return {"typez", "typecode", "typedesc", "typecode", "Type Code", "Type Description"};
    return {"descz", "desccode", "descdesc", "desccode", "Desc. Code", "Desc. Description"};
}

} // namespace

Result<QString> nextFreeCode(Database &db, CodeTable table) {
    const Table t = tableOf(table);
    auto q = db.query(
        QStringLiteral("SELECT %1 FROM %2").arg(quoteIdentifier(t.code), quoteIdentifier(t.name)));
    if (!q)
        return q.status();
    QSet<QString> taken;
    while (q->next())
        taken.insert(q->value(0).toString());
    for (int n = 1; n <= 99; ++n) {
        const QString code = padNumber(n, 2);
        if (!taken.contains(code))
            return code;
    }
    return QStringLiteral("99");
}

Result<std::optional<QString>> findCode(Database &db, CodeTable table, const QString &code) {
    const Table t = tableOf(table);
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
    return *found ? **found : kUnknown;
}

Checked addCode(Database &db, CodeTable table, const QString &code, const QString &text) {
    const Table t = tableOf(table);
    if (code.isEmpty() || code == QLatin1String("00"))
        return refused(QString::fromLatin1(t.codeLabel) +
                           QStringLiteral(" should not be empty or 000000. Re-check entries."),
                       CodeCodeField);
    if (text.isEmpty() || text == kUnknown)
        return refused(QString::fromLatin1(t.textLabel) +
                           QStringLiteral(" field should not be empty. Re-check entries."),
                       CodeTextField);

    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto existing = findCode(db, table, code);
    if (!existing)
        return existing.status();
    if (*existing)
        return refused(QString::fromLatin1(t.codeLabel) + QLatin1Char(' ') + code +
                           QStringLiteral(" already exists. Re-check entries."),
                       CodeCodeField);
    if (Status s = db.exec(
            QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?,?)")
                .arg(quoteIdentifier(t.name), quoteIdentifier(t.code), quoteIdentifier(t.text)),
            {code, text});
        !s)
        return s;
    if (Status s = work.commit(); !s)
        return s;
    return accepted();
}

Result<bool> deleteOK(Database &db, CodeTable table, const QString &code) {
    const Table t = tableOf(table);
    auto used = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM items WHERE %1 = ?)")
                              .arg(quoteIdentifier(t.itemCode)),
                          {code});
    if (!used)
        return used.status();
    return used->toInt() == 0;
}

Result<bool> DeleteOKDesc(Database &db, const QString &code) {
    return deleteOK(db, CodeTable::Descriptions, code);
}

Result<bool> DeleteOKType(Database &db, const QString &code) {
    return deleteOK(db, CodeTable::Types, code);
}

QString codeInUseMessage(CodeTable table, const QString &code) {
    return QStringLiteral("You can not delete ") + QString::fromLatin1(tableOf(table).codeLabel) +
           QLatin1Char(' ') + code + QStringLiteral(". It is being used by the system already.");
}

QString codeDeleteQuestion(CodeTable table, const QString &code) {
    return QStringLiteral("Do you really want to delete ") +
           QString::fromLatin1(tableOf(table).codeLabel) + QLatin1Char(' ') + code +
           QStringLiteral(" permanently?");
}

Status removeCode(Database &db, CodeTable table, const QString &code) {
    const Table t = tableOf(table);
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto free = deleteOK(db, table, code);
    if (!free)
        return free.status();
    if (!*free)
        return Status::failure(codeInUseMessage(table, code));
    if (Status s = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                               .arg(quoteIdentifier(t.name), quoteIdentifier(t.code)),
                           {code});
        !s)
        return s;
    return work.commit();
}

} // namespace lumo
