#pragma once

#include "store/database.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <vector>

namespace lumo::bench {

// The engine itself, for the floors: no adapter between the statement and the file.
class RawDb {
public:
    explicit RawDb(const QString &path) {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(m_db, Database::kBusyTimeoutMs);
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb &) = delete;
    RawDb &operator=(const RawDb &) = delete;
    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

// Prepares, binds texts, steps every row (handing it to `row`) and finalizes: what running a
// statement costs. False when the engine refuses it.
template <class Row>
bool runRaw(sqlite3 *db, const char *sql, const std::vector<QByteArray> &texts, Row &&row) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return false;
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(stmt, int(i + 1), texts[i].constData(), int(texts[i].size()),
                          SQLITE_STATIC);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        row(stmt);
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE;
}

inline bool runRaw(sqlite3 *db, const char *sql, const std::vector<QByteArray> &texts) {
    return runRaw(db, sql, texts, [](sqlite3_stmt *) {});
}

// The adapter's connection for a figure; a file that does not open skips the figure.
template <class State> Database openOrFail(const QString &path, State &state) {
    auto db = Database::open(path);
    if (!db) {
        state.SkipWithError(db.error().toStdString().c_str());
        return {};
    }
    return *db;
}

} // namespace lumo::bench
