#pragma once

#include "store/schema.h"

#include <QString>
#include <QTemporaryDir>

namespace lumo::test {

// A private folder per test, with database files made from the schema on request.
class TempFiles {
public:
    TempFiles();
    QString path(const QString &name) const;
    // A new file of the kind, named as the program names it unless a name is given.
    QString make(FileKind kind, const QString &name = {}) const;
    // A users file with the built-in account and the super-user, both with this password.
    QString makeUsers(const QString &password = QStringLiteral("KVX"),
                      const QString &name = QStringLiteral("WIN98NEW.DLL")) const;
    const QString &dir() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

} // namespace lumo::test
