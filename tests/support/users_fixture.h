#pragma once

#include "temp_files.h"

#include <QString>

#include <initializer_list>

namespace lumo::test {

struct StaffUser {
    const char *name;
    const char *realName;
    const char *password;
    const char *nameCode;
    int level;
};

// A users file holding the built-in account and the super-user (both with `starterPassword`)
// and the given staff. Hashing passwords is slow, so each distinct `key` is made once per test
// program and copied into the test's folder under `name`.
QString copyUsersFile(const TempFiles &files, const QString &key, const QString &starterPassword,
                      std::initializer_list<StaffUser> staff, const QString &name);

} // namespace lumo::test
