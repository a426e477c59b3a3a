#pragma once

#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace lumo {

// Who is building the shared work tables of a year, as the lock row tells it.
struct BuildHolder {
    QString user;
    QString workstation;
    qint64 pid = 0;
    QDateTime since;     // UTC
    QDateTime heartbeat; // UTC, the last sign of life
};

// One builder at a time per yearly database: the work tables (inventory, tracer, otc, cash,
// iou and their staging tables) are shared by every workstation, and two builds at once would
// delete or mix each other's rows. The lock is a row of `worktablelock` in the year itself, taken
// inside a write transaction, so two workstations can never both take it. The holder refreshes
// its heartbeat while it builds; a holder whose heartbeat is older than kStaleSeconds, or whose
// process is gone from this same workstation, no longer blocks anyone.
class WorkTableLock {
public:
    static constexpr int kStaleSeconds = 60;
    static constexpr int kHeartbeatSeconds = 5;

    // Takes the lock for `user` on this workstation; refused with busyMessage() while another
    // live build holds it.
    static OutcomeOf<WorkTableLock> take(Database &db, const QString &user);
    // The live holder, if any (a stale one is not reported).
    static Result<std::optional<BuildHolder>> holder(Database &db);
    // "The report work tables are being built by ... since ...": what a second workstation is told.
    static QString busyMessage(const BuildHolder &holder);

    WorkTableLock(WorkTableLock &&other) noexcept;
    WorkTableLock &operator=(WorkTableLock &&other) noexcept;
    WorkTableLock(const WorkTableLock &) = delete;
    WorkTableLock &operator=(const WorkTableLock &) = delete;
    // Releases the lock if still held.
    ~WorkTableLock();

    bool held() const { return !m_token.isEmpty(); }
    // Shows that the build is alive; writes at most every kHeartbeatSeconds. Cheap to call often.
    Status heartbeat();
    // Gives the tables free for the next build.
    Status release();
    // Refused with lostMessage() when the lock is no longer this holder's: it went stale and
    // another workstation built the tables again. Read through `db`, so that a save that
    // depends on the built tables checks it inside its own transaction.
    Outcome checkHeldIn(Database &db) const;
    static QString lostMessage();

private:
    WorkTableLock(Database db, QString token);
    Database m_db;
    QString m_token;
    QDateTime m_lastBeat;
};

} // namespace lumo
