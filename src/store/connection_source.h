#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>

#include <optional>
#include <utility>

namespace lumo {

// Where a core service gets its connection: the file it opens for each call (the program's
// way: every routine opens its own), or a connection it was handed (a command that opens the
// file once, a test that sets the connection's busy wait).
class ConnectionSource {
public:
    ConnectionSource() = default;
    ConnectionSource(QString path)
        : m_path(std::move(path)) {}
    ConnectionSource(Database db)
        : m_path(db.path())
        , m_db(std::move(db)) {}

    const QString &path() const { return m_path; }
    Result<Database> open() const {
        if (m_db)
            return *m_db;
        return Database::open(m_path);
    }

private:
    QString m_path;
    std::optional<Database> m_db;
};

} // namespace lumo
