#pragma once

#include <QString>

#include <memory>

class QLockFile;

namespace lumo {

// Keeps a second copy of the program from running for the same user. The lock is a file in the
// temporary folder; a lock left by a copy that crashed is taken over.
class SingleInstance {
public:
    explicit SingleInstance(const QString &key = defaultKey(), const QString &folder = {});
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // False while another running copy holds the lock.
    bool acquire();
    bool held() const { return m_held; }
    void release();
    QString lockPath() const { return m_path; }

    // The program's name and the user's, so that two users of one machine do not block each other.
    static QString defaultKey();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace lumo
