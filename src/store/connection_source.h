#pragma once

#include "store/database.h"
#include "store/outcome.h"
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

    // `body` on a connection; a file that cannot be opened fails.
    template <class Body> Outcome run(Body body) const {
        auto db = open();
        if (!db)
            return Outcome::failed(db.error());
        return body(*db);
    }
    // `body` in one transaction: stored when it is done, rolled back when it refuses or fails.
    template <class Body> Outcome transaction(Body body) const {
        return run([&body](Database &db) {
            UnitOfWork work(db);
            if (!work.started())
                return Outcome::from(work.started());
            if (Outcome o = body(db); !o)
                return o;
            return Outcome::from(work.commit());
        });
    }

private:
    QString m_path;
    std::optional<Database> m_db;
};

} // namespace lumo
