#pragma once

#include "shell/users.h"
#include "temp_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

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
    static QTemporaryDir dir;
    static const QString master = [] {
        const QString made = dir.filePath(QStringLiteral("admin.dll"));
        if (Status s = UsersFile::create(made, kCustodiansPassword); !s)
            throw std::runtime_error(s.error().toStdString());
        auto users = UsersFile::open(made);
        if (!users)
            throw std::runtime_error(users.error().toStdString());
        const struct {
            const char *name, *realName, *password, *nameCode;
            int level;
        } staff[] = {
            {"BOSS", "overseer", "CHIEF", "", 4},
            {"MARIA", "MARIA CRUZ", "ROSE", "000123", 3},
            {"JUAN", "JUAN SANTOS", "SUN", "000456", 1},
        };
        for (const auto &s : staff) {
            UserRow row;
            row.userName = s.name;
            row.realName = s.realName;
            row.level = s.level;
            row.nameCode = s.nameCode;
            if (auto id = users->add(row, s.password); !id)
                throw std::runtime_error(id.error().toStdString());
        }
        return made;
    }();
    const QString copy = files.path(name);
    if (!QFile::copy(master, copy))
        throw std::runtime_error("could not copy the users file");
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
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
