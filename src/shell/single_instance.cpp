#include "shell/single_instance.h"

#include <QDir>
#include <QLockFile>
#include <QRegularExpression>

namespace lumo {

SingleInstance::SingleInstance(const QString &key, const QString &folder)
    : m_path(QDir(folder.isEmpty() ? QDir::tempPath() : folder)
                 .filePath(key + QStringLiteral(".lock")))
    , m_lock(std::make_unique<QLockFile>(m_path)) {
    // Age alone must never break the lock of a copy that has been running for hours; only a dead
    // owner makes it stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    release();
}

bool SingleInstance::acquire() {
    if (!m_held)
        m_held = m_lock->tryLock(0);
    return m_held;
}

void SingleInstance::release() {
    if (m_held)
        m_lock->unlock();
    m_held = false;
}

QString SingleInstance::defaultKey() {
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    if (user.isEmpty())
        user = qEnvironmentVariable("LOGNAME");
    if (user.isEmpty())
        user = QDir::home().dirName();
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return user.isEmpty() ? QStringLiteral("lumo") : QStringLiteral("lumo-") + user;
}

} // namespace lumo
