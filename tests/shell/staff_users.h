#pragma once

#include "shell/users.h"
#include "store/database.h"
#include "temp_files.h"
#include "users_fixture.h"

#include <QDate>

namespace lumo::test {

// A users file with staff of several levels; the starter accounts have "KVX".
inline QString copyStaffUsers(const TempFiles &files,
                              const QString &name = QStringLiteral("WIN98NEW.DLL")) {
    return copyUsersFile(files, QStringLiteral("staff"), QStringLiteral("KVX"),
                         {
                             {"ANNA", "ANNA CRUZ", "SECRET", "000123", 3},
                             {"DEV", "DEVELOPER", "D3V", "", 5},
                             {"ODD", "ODD LEVEL", "SEVEN", "", 7},
                         },
                         name);
}

// The stored last sign-in date of a user, invalid when never set.
inline QDate lastAccessOf(const QString &usersFile, const QString &userName) {
    auto db = Database::open(usersFile);
    if (!db)
        return {};
    auto v =
        db->scalar(QStringLiteral("SELECT lastaccess FROM Logger WHERE Username = ?"), {userName});
    return v && !v->isNull() ? QDate::fromString(v->toString(), Qt::ISODate) : QDate();
}

} // namespace lumo::test
