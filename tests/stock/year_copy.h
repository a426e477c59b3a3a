#pragma once

#include "temp_files.h"

#include <QFile>

namespace lumo::test {

// A yearly database in the test's folder, copied from one schema file made once per program:
// building the schema for every case costs more than the cases themselves.
inline QString copyOfEmptyYear(const TempFiles &files,
                               const QString &name = QStringLiteral("KESO.mdb")) {
    static TempFiles templateFiles;
    static const QString made = templateFiles.make(FileKind::Year);
    const QString path = files.path(name);
    QFile::copy(made, path);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
    return path;
}

} // namespace lumo::test
