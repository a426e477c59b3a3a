/*
 * Keeps the user accounts in the Logger table of a database file and signs users in against it.
 * UsersFile wraps a Database: open refuses a file without Logger, and create writes a new file
 * with two starting rows. Every read goes through select, which builds the query and turns each
 * result row into a UserRow. signIn checks the typed fields, looks the user up with find, turns
 * the row into a CurrentUser through currentUserOf and stamps the last access date.
 */
#include "shell/users.h"

#include "store/formats.h"
#include "store/passwords.h"
#include "store/schema.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace lumo {

QString levelName(int level) {
    // Levels outside 1 to 5, including 0, give an empty name.
    switch (level) {
    case 1:
        return QStringLiteral("Screen View Only");
    case 2:
        return QStringLiteral("Viewing Access");
    case 3:
        return QStringLiteral("Encoder Access");
    case 4:
        return QStringLiteral("Supervisor");
    case 5:
        return QStringLiteral("Developer");
    default:
        return {};
    }
}

Result<UsersFile> UsersFile::open(const QString &path) {
    auto db = Database::open(path);
    if (!db)
        return db.status();
    // An openable database that lacks Logger is refused here, so later queries can assume the
    // table.
    if (!db->hasTable(QStringLiteral("Logger")))
        return Result<UsersFile>::failure(
            QStringLiteral("The file %1 holds no user list.").arg(path));
    return UsersFile(*db);
}

Status UsersFile::create(const QString &path, const QString &password) {
    // Hashed once: the same hash value goes into both starting rows below.
    auto hash = hashPassword(password);
    if (!hash)
        return hash.status();
    return createDatabaseFile(FileKind::Users, path, [&](Database &db) -> Status {
        const QString insert = QStringLiteral("INSERT INTO Logger (Username, RealName, Password, "
                                              "Levels, NameCode) VALUES (?,?,?,?,?)");
        // The built-in account gets level 4; the second row gets level 5 and the real name
        // OVERSEER, which is what isSuperUser and findSuperUser look for. A failure of the first
        // insert returns before the second runs.
        if (Status s = db.exec(insert, {QString::fromLatin1(kBuiltInAccount),
                                        QStringLiteral("CUSTODIANS"), *hash, 4, QString()});
            !s)
            return s;
        return db.exec(insert, {QStringLiteral("SUPERVISOR"), QStringLiteral("OVERSEER"), *hash, 5,
                                QString()});
    });
}

Result<QList<UserRow>> UsersFile::select(const QString &where, const QVariantList &params,
                                         const QString &order) {
    QString sql = QStringLiteral("SELECT rowid, Username, RealName, Password, Levels, NameCode, "
                                 "lastaccess FROM Logger");
    // `where` is pasted into the SQL as it is; the values it refers to go through `params`. An
    // ORDER BY clause is always appended, so callers pass an order.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order;
    auto q = m_db.query(sql, params);
    if (!q)
        return q.status();
    QList<UserRow> rows;
    while (q->next()) {
        UserRow r;
        // Column positions follow the SELECT list above: rowid at 0 through lastaccess at 6.
        r.rowId = q->value(0).toLongLong();
        r.userName = q->value(1).toString();
        r.realName = q->value(2).toString();
        r.passwordHash = q->value(3).toString();
        r.level = q->value(4).toInt();
        r.nameCode = q->value(5).toString();
        r.lastAccess = parseDate(q->value(6).toString());
        rows << r;
    }
    return rows;
}

Result<QList<UserRow>> UsersFile::all() {
    return select({}, {}, QStringLiteral("Levels DESC, Username"));
}

Result<std::optional<UserRow>> UsersFile::find(const QString &userName, const QString &password) {
    auto rows = select(QStringLiteral("Username = ?"), {userName}, QStringLiteral("rowid"));
    if (!rows)
        return rows.status();
    for (const UserRow &r : *rows)
        if (verifyPassword(r.passwordHash, password))
            return std::optional<UserRow>(r);
    return std::optional<UserRow>();
}

Result<std::optional<UserRow>> UsersFile::findSuperUser(const QString &password) {
    // The comparison uses upper(), so any casing of OVERSEER in RealName counts, matching
    // UserRow::isSuperUser.
    auto rows = select(QStringLiteral("upper(RealName) = 'OVERSEER'"), {}, QStringLiteral("rowid"));
    if (!rows)
        return rows.status();
    for (const UserRow &r : *rows)
        if (verifyPassword(r.passwordHash, password))
            return std::optional<UserRow>(r);
    return std::optional<UserRow>();
}

Status UsersFile::setPassword(qint64 rowId, const QString &password) {
    auto hash = hashPassword(password);
    if (!hash)
        return hash.status();
    return m_db.exec(QStringLiteral("UPDATE Logger SET Password = ? WHERE rowid = ?"),
                     {*hash, rowId});
}

Status UsersFile::setLastAccess(qint64 rowId, const QDate &date) {
    return m_db.exec(QStringLiteral("UPDATE Logger SET lastaccess = ? WHERE rowid = ?"),
                     {storedDate(date), rowId});
}

Result<qint64> UsersFile::add(const UserRow &row, const QString &password) {
    auto hash = hashPassword(password);
    if (!hash)
        return hash.status();
    Status s =
        m_db.exec(QStringLiteral("INSERT INTO Logger (Username, RealName, Password, Levels, "
                                 "NameCode, lastaccess) VALUES (?,?,?,?,?,?)"),
                  {row.userName, row.realName, *hash, row.level, row.nameCode,
                   row.lastAccess.isValid() ? QVariant(storedDate(row.lastAccess)) : QVariant()});
    if (!s)
        return s;
    // In SQLite, last_insert_rowid is per connection, so it reports the row inserted just above
    // through m_db.
    auto id = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    if (!id)
        return id.status();
    return id->toLongLong();
}

Status UsersFile::update(const UserRow &row) {
    // The Password column is left untouched here.
    return m_db.exec(QStringLiteral("UPDATE Logger SET Username = ?, RealName = ?, Levels = ?, "
                                    "NameCode = ? WHERE rowid = ?"),
                     {row.userName, row.realName, row.level, row.nameCode, row.rowId});
}

CurrentUser currentUserOf(const UserRow &row, const QString &userName) {
    CurrentUser u;
    u.userName = userName;
    // Only the first character is upper-cased: "maria" becomes "Maria", and "mARIA" becomes
    // "MARIA".
    u.displayName = userName.left(1).toUpper() + userName.mid(1);
    u.level = row.level;
    u.levelName = levelName(row.level);
    u.fullName = row.realName;
    u.nameCode = row.nameCode;
    u.superUser = row.isSuperUser();
    return u;
}

SignInOutcome signIn(UsersFile &users, const QString &userName, const QString &password,
                     bool submittedWithEnter, const QDate &today) {
    SignInOutcome out;
    // The user name is checked before the password, so with both empty the message and the focus
    // concern the user name.
    if (userName.isEmpty()) {
        out.message = QStringLiteral("Username field is empty. Please input something.");
        out.focus = SignInOutcome::Field::UserName;
        return out;
    }
    if (password.isEmpty()) {
        out.message = QStringLiteral("Password field is empty. Please input something.");
        out.focus = SignInOutcome::Field::Password;
        return out;
    }
    QString typed = password;
    // Only when the form is sent with Enter is one leading '$' dropped: "$abc" is checked as
    // "abc", and "$$abc" as "$abc".
    if (submittedWithEnter && typed.startsWith(QLatin1Char('$')))
        typed.remove(0, 1);

    const QString refusal =
        QStringLiteral("Sorry ") + userName +
        QStringLiteral(", access not granted to you by the system.") +
        QStringLiteral(" Your password maybe invalid or you are not a valid user.");
    auto found = users.find(userName, typed);
    // An unknown user and a wrong password give the same refusal; only a failed read of the file
    // gets its own message and sets fileFailure.
    if (!found || !found->has_value()) {
        out.message = found ? refusal
                            : QStringLiteral("The user list in %1 could not be read: %2")
                                  .arg(users.path(), found.error());
        out.fileFailure = !found;
        out.focus = SignInOutcome::Field::UserName;
        return out;
    }
    const UserRow &row = **found;
    // The record carries the name as typed, not as stored.
    out.user = currentUserOf(row, userName);
    // A failed stamp must not keep the user out: the step is skipped.
    users.setLastAccess(row.rowId, today);
    out.ok = true;
    return out;
}

} // namespace lumo
