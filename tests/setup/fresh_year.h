#pragma once

#include "temp_files.h"

#include <QFile>

namespace lumo::test {

// A yearly database in the test's folder, copied from one built from the schema once per test
// program: building the schema for every test would cost more than the tests.
inline QString freshYear(const TempFiles &files) {
    static TempFiles templateFiles;
    static const QString made = templateFiles.make(FileKind::Year);
    const QString path = files.path(QStringLiteral("KESO.mdb"));
    QFile::copy(made, path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

} // namespace lumo::test
