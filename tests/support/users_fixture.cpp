/*
 * Builds a users file once per key in a folder that lasts for the whole test program, then hands
 * each caller a fresh copy in its own test folder.
 */
#include "users_fixture.h"

#include "shell/users.h"

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <stdexcept>

namespace lumo::test {

QString copyUsersFile(const TempFiles &files, const QString &key, const QString &starterPassword,
                      std::initializer_list<StaffUser> staff, const QString &name) {
    static QTemporaryDir dir;
    static QMap<QString, QString> masters;
    // Only the first call for a key uses starterPassword and staff. Later calls with that key copy
    // the first file whatever they pass.
    if (!masters.contains(key)) {
        const QString made = dir.filePath(key + QStringLiteral(".dll"));
        if (Status s = UsersFile::create(made, starterPassword); !s)
            throw std::runtime_error(s.error().toStdString());
        auto users = UsersFile::open(made);
        if (!users)
            throw std::runtime_error(users.error().toStdString());
        for (const StaffUser &s : staff) {
            UserRow row;
            row.userName = QString::fromUtf8(s.name);
            row.realName = QString::fromUtf8(s.realName);
            row.level = s.level;
            row.nameCode = QString::fromUtf8(s.nameCode);
            if (auto id = users->add(row, QString::fromUtf8(s.password)); !id)
                throw std::runtime_error(id.error().toStdString());
        }
        masters.insert(key, made);
    }
    const QString copy = files.path(name);
    // QFile::copy does not overwrite, so name must not yet exist in the test folder.
    if (!QFile::copy(masters.value(key), copy))
        throw std::runtime_error("could not copy the users file");
    // The copy is made readable and writable by its owner.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

} // namespace lumo::test
