#pragma once

#include "store/current_user.h"
#include "store/database.h"
#include "store/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumo {

// "Screen View Only" ... "Developer"; "" for a level outside 1 to 5.
QString levelName(int level);

// One row of `Logger`. The password is kept only as its hash.
struct UserRow {
    qint64 rowId = 0;
    QString userName;
    QString realName;
    QString passwordHash;
    int level = 0;
    QString nameCode;
    QDate lastAccess;

    bool isSuperUser() const {
        return realName.compare(QLatin1String("OVERSEER"), Qt::CaseInsensitive) == 0;
    }
};

// The signed-in record of a users row, under the name as it was typed.
CurrentUser currentUserOf(const UserRow &row, const QString &typedName);

inline constexpr const char *kBuiltInAccount = "CUSTODIANS";

// The users file ("WIN98NEW.DLL") and its `Logger` table.
class UsersFile {
public:
    static Result<UsersFile> open(const QString &path);
    // A new users file holding the built-in account and one super-user, both with `password`,
    // each hash with a salt of its own.
    static Status create(const QString &path, const QString &password);

    QString path() const { return m_db.path(); }

    // All rows, ordered by level descending, then user name.
    Result<QList<UserRow>> all();
    // The first row whose user name matches (ignoring case) and whose password verifies.
    Result<std::optional<UserRow>> find(const QString &userName, const QString &password);
    // The first super-user row whose password verifies.
    Result<std::optional<UserRow>> findSuperUser(const QString &password);

    Status setPassword(qint64 rowId, const QString &password);
    Status setLastAccess(qint64 rowId, const QDate &date);
    // Adds a user; the password is hashed.
    Result<qint64> add(const UserRow &row, const QString &password);
    Status update(const UserRow &row);
    // A supervisor's change of a user's row: the row and the reset of its password to
    // `password`, both or neither.
    Status updateAndResetPassword(const UserRow &row, const QString &password);

private:
    explicit UsersFile(Database db)
        : m_db(std::move(db)) {}
    Result<QList<UserRow>> select(const QString &where, const QVariantList &params,
                                  const QString &order);
    Database m_db;
};

// Sign-in as the sign-in window runs it. The outcome carries the message window's text and the
// field that gets the focus when it fails.
struct SignInOutcome {
    enum class Field { None, UserName, Password };
    bool ok = false;
    QString message;
    // The users file could not be read: not a refusal of the user.
    bool fileFailure = false;
    Field focus = Field::None;
    CurrentUser user;
};

// The signed-in user that a row of the users file makes, under the name as it was typed.
CurrentUser currentUserOf(const UserRow &row, const QString &userName);

SignInOutcome signIn(UsersFile &users, const QString &userName, const QString &password,
                     bool submittedWithEnter, const QDate &today);

} // namespace lumo
