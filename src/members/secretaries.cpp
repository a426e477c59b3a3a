/*
 * Records each area's secretary or dummy F.D. as a row of the `dummy` table, keyed by area code,
 * and builds the names, labels and messages the panel shows for it. SecretaryRegister opens a
 * connection for each call through its ConnectionSource. Its save replaces an area's rows inside a
 * transaction, while remove runs a single delete.
 */
#include "members/secretaries.h"

#include "store/lookups.h"

#include <QSqlRecord>

namespace lumo {

QString secretaryName(const QString &lastname, const QString &firstname,
                      const QString &middlename) {
    // Uses the member display-name format unchanged.
    return memberDisplayName(lastname, firstname, middlename);
}

QString secretaryLabel(const QString &fdcode, const QString &fdname) {
    return fdcode + QStringLiteral(": ") + fdname;
}

Secretary secretaryFromLabel(const QString &label) {
    // This reverses secretaryLabel when the code is six characters. For example, "000123: LAST,
    // FIRST M." gives "000123", and after skipping the ": " at positions 6 and 7 it gives "LAST,
    // FIRST M.".
    return {label.left(6), label.mid(8)};
}

Result<std::optional<Secretary>> findSecretary(Database &db, const QString &areacode) {
    // When an area holds several rows, the first saved one (lowest rowid) is taken; an area with
    // no row gives nullopt.
    auto row = db.firstRow(QStringLiteral("SELECT fdcode, fdname FROM dummy WHERE areacode = ? "
                                          "ORDER BY rowid LIMIT 1"),
                           {areacode});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return std::optional<Secretary>();
    return std::optional<Secretary>(Secretary{row->value(0).toString(), row->value(1).toString()});
}

Result<std::optional<Secretary>> SecretaryRegister::find(const QString &areacode) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return findSecretary(*db, areacode);
}

Outcome SecretaryRegister::save(const QString &areacode, const QString &areadesc,
                                const Secretary &secretary) const {
    return m_database.transaction([&](Database &db) -> Outcome {
        // One row per area, whether another workstation gave the area a secretary meanwhile or not.
        if (Status s = db.exec(QStringLiteral("DELETE FROM dummy WHERE areacode = ?"), {areacode});
            !s)
            return Outcome::failed(s.error());
        // Inserted only after the delete succeeds; a failure in either step returns failed from
        // inside the transaction call.
        if (Status s = db.exec(QStringLiteral("INSERT INTO dummy (areacode, areadesc, fdcode, "
                                              "fdname) VALUES (?,?,?,?)"),
                               {areacode, areadesc, secretary.fdcode, secretary.fdname});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

Outcome SecretaryRegister::remove(const QString &areacode) const {
    // A single delete removes all of the area's rows at once; a delete that matches no row is
    // handled no differently here.
    return m_database.run([&](Database &db) {
        return Outcome::from(
            db.exec(QStringLiteral("DELETE FROM dummy WHERE areacode = ?"), {areacode}));
    });
}

QString secretarySelectWarning() {
    return QStringLiteral("You must select a name from the List of Members") + QLatin1Char('\n') +
           QStringLiteral("before you can assign a Secretary/Dummy F.D.");
}

QString secretarySavedMessage(const QString &fdname, const QString &areaName) {
    return fdname + QStringLiteral(" is now the Secretary/Dummy F.D.") + QLatin1Char('\n') +
           QStringLiteral("of ") + areaName + QStringLiteral(". Thank you.");
}

QString secretaryDeleteQuestion(const QString &areaName) {
    return QStringLiteral("Do you really want to remove the Secretary/Dummy F.D. of") +
           QLatin1Char('\n') + areaName + QLatin1Char('?');
}

QString secretaryDeletedMessage(const QString &areaName) {
    return QStringLiteral("Secretary/Dummy F.D. of") + QLatin1Char('\n') + areaName +
           QLatin1Char('\n') + QStringLiteral("successfully deleted.");
}

} // namespace lumo
