#pragma once

#include "shell/users.h"
#include "temp_files.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace lumo::test {

// A users file with staff of several levels. Hashing passwords is slow, so it is made once and
// copied for each test.
inline QString copyStaffUsers(const TempFiles &files,
                              const QString &name = QStringLiteral("WIN98NEW.DLL")) {
    static QTemporaryDir dir;
    static const QString master = [] {
        TempFiles maker;
        const QString made = maker.makeUsers(QStringLiteral("KVX"));
        auto users = UsersFile::open(made);
        if (!users)
            throw std::runtime_error(users.error().toStdString());
        const struct {
            const char *name, *realName, *password, *nameCode;
            int level;
        } staff[] = {
            {"ANNA", "ANNA CRUZ", "SECRET", "000123", 3},
            {"DEV", "DEVELOPER", "D3V", "", 5},
            {"ODD", "ODD LEVEL", "SEVEN", "", 7},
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
        const QString kept = dir.filePath(QStringLiteral("staff.dll"));
        QFile::copy(made, kept);
        return kept;
    }();
    const QString copy = files.path(name);
    if (!QFile::copy(master, copy))
        throw std::runtime_error("could not copy the staff users file");
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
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
