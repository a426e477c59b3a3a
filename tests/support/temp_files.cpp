/*
 * Gives each test a temporary folder for its lifetime and creates database or users files in it. A
 * failed creation throws std::runtime_error with the store's message.
 */
#include "temp_files.h"

#include "shell/users.h"

#include <QDir>

#include <stdexcept>

namespace lumo::test {

// m_path can read m_dir here because m_dir is declared first.
TempFiles::TempFiles()
    : m_path(m_dir.path()) {}

QString TempFiles::path(const QString &name) const {
    return QDir(m_path).filePath(name);
}

QString TempFiles::make(FileKind kind, const QString &name) const {
    const QString file = path(name.isEmpty() ? programFileName(kind) : name);
    if (Status s = createDatabaseFile(kind, file); !s)
        throw std::runtime_error(s.error().toStdString());
    return file;
}

QString TempFiles::makeUsers(const QString &password, const QString &name) const {
    const QString file = path(name);
    if (Status s = UsersFile::create(file, password); !s)
        throw std::runtime_error(s.error().toStdString());
    return file;
}

} // namespace lumo::test
