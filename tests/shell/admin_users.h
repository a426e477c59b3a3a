#pragma once

#include "shell/users.h"
#include "temp_files.h"
#include "users_fixture.h"

namespace lumo::test {

// Passwords of the users file below; none of them is the reset password "KVX".
inline const QString kCustodiansPassword = QStringLiteral("GUARD");
inline const QString kSecondOverseerPassword = QStringLiteral("CHIEF");

// A users file for user administration: the built-in account and the super-user (both
// "GUARD"), a second super-user whose real name is in lower case ("CHIEF"), and two staff:
// MARIA (level 3, "ROSE") and JUAN (level 1, "SUN"). Hashing is slow, so the file is made once
// and copied for each test.
inline QString copyAdminUsers(const TempFiles &files,
                              const QString &name = QStringLiteral("WIN98NEW.DLL")) {
    return copyUsersFile(files, QStringLiteral("admin"), kCustodiansPassword,
                         {
                             {"BOSS", "overseer", "CHIEF", "", 4},
                             {"MARIA", "MARIA CRUZ", "ROSE", "000123", 3},
                             {"JUAN", "JUAN SANTOS", "SUN", "000456", 1},
                         },
                         name);
}

// Whether the user signs in with the password, as the sign-in matches it.
inline bool passwordVerifies(const QString &usersFile, const QString &userName,
                             const QString &password) {
    auto users = UsersFile::open(usersFile);
    if (!users)
        return false;
    auto found = users->find(userName, password);
    return found && found->has_value();
}

// The stored row of a user; a row with rowId 0 when there is none.
inline UserRow storedUser(const QString &usersFile, const QString &userName) {
    auto users = UsersFile::open(usersFile);
    if (!users)
        return {};
    auto all = users->all();
    if (all)
        for (const UserRow &r : *all)
            if (r.userName.compare(userName, Qt::CaseInsensitive) == 0)
                return r;
    return {};
}

} // namespace lumo::test
