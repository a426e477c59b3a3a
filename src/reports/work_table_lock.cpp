/*
 * Keeps one build of a year's shared work tables at a time through a single row in the
 * worktablelock table. take() creates the table if needed, then, inside one write transaction,
 * looks for a live holder and refuses if it finds one; otherwise it deletes the leftover rows and
 * inserts its own row under a fresh UUID token. The returned object owns that token: heartbeat()
 * refreshes the row and notices when it was taken over, checkHeldIn() looks for the token through
 * another connection, and release() or the destructor deletes the row.
 */
#include "reports/work_table_lock.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSysInfo>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <utility>

namespace lumo {

namespace {

// Older years were made before the lock existed; the table is added on first use.
const char *const kCreate =
    "CREATE TABLE IF NOT EXISTS worktablelock (token TEXT, username TEXT COLLATE NOCASE, "
    "workstation TEXT COLLATE NOCASE, pid INTEGER, started TEXT, heartbeat TEXT)";

// Lock times are wall-clock UTC: elapsed time between workstations, never a business date
// (the application clock may be set to another day).
QDateTime nowUtc() {
    return QDateTime::currentDateTimeUtc();
}

// Rows are written and parsed back in this same ISO format with milliseconds; a mismatch would
// leave every heartbeat invalid, so every holder would look stale.
QString stamp(const QDateTime &t) {
    return t.toString(Qt::ISODateWithMs);
}

QString thisWorkstation() {
    const QString name = QSysInfo::machineHostName();
    // An empty host name falls back to UNKNOWN, so unnamed workstations count as the same one in
    // isLive.
    return name.isEmpty() ? QStringLiteral("UNKNOWN") : name;
}

bool processGone(qint64 pid) {
    // A zero or negative pid is never called gone, since kill with such values addresses process
    // groups rather than one process.
    if (pid <= 0)
        return false;
    // Signal 0 only tests whether the process exists; EPERM means it exists, so only ESRCH counts
    // as gone.
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

bool isLive(const BuildHolder &h) {
    // Example: a heartbeat 61 seconds old exceeds kStaleSeconds (60) and is stale; an unparsable
    // heartbeat is stale too.
    if (!h.heartbeat.isValid() || h.heartbeat.secsTo(nowUtc()) > WorkTableLock::kStaleSeconds)
        return false;
    // A pid only identifies a process on its own workstation, so other workstations can only wait
    // for the heartbeat to age.
    if (h.workstation.compare(thisWorkstation(), Qt::CaseInsensitive) == 0 && processGone(h.pid))
        return false;
    return true;
}

Result<std::optional<BuildHolder>> liveHolder(Database &db) {
    if (!db.hasTable(QStringLiteral("worktablelock")))
        return std::optional<BuildHolder>();
    auto rows = db.query(QStringLiteral("SELECT username, workstation, pid, started, heartbeat "
                                        "FROM worktablelock ORDER BY rowid"));
    if (!rows)
        return rows.status();
    // The first live row in rowid order is returned; stale rows are skipped here, not deleted.
    while (rows->next()) {
        BuildHolder h;
        h.user = rows->value(0).toString();
        h.workstation = rows->value(1).toString();
        h.pid = rows->value(2).toLongLong();
        h.since = QDateTime::fromString(rows->value(3).toString(), Qt::ISODateWithMs);
        h.heartbeat = QDateTime::fromString(rows->value(4).toString(), Qt::ISODateWithMs);
        if (isLive(h))
            return std::optional<BuildHolder>(h);
    }
    return std::optional<BuildHolder>();
}

} // namespace

OutcomeOf<WorkTableLock> WorkTableLock::take(Database &db, const QString &user) {
    if (Status s = db.exec(QLatin1String(kCreate)); !s)
        return Outcome::failed(s.error());
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    // Read again inside the write transaction: the other workstation may have just taken it.
    auto holder = liveHolder(db);
    if (!holder)
        return Outcome::failed(holder.error());
    if (*holder)
        return Outcome::refused(busyMessage(**holder));
    // The token is what held() tests and what every later UPDATE and DELETE is keyed on.
    const QString token = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString now = stamp(nowUtc());
    // Any row still here is stale, since a live one was refused above; clearing them keeps the
    // table at one row.
    if (Status s = db.exec(QStringLiteral("DELETE FROM worktablelock")); !s)
        return Outcome::failed(s.error());
    if (Status s = db.exec(QStringLiteral("INSERT INTO worktablelock (token, username, "
                                          "workstation, pid, started, heartbeat) VALUES (?, ?, "
                                          "?, ?, ?, ?)"),
                           {token, user.isEmpty() ? QStringLiteral("UNKNOWN") : user,
                            thisWorkstation(), QCoreApplication::applicationPid(), now, now});
        !s)
        return Outcome::failed(s.error());
    if (Status s = work.commit(); !s)
        return Outcome::failed(s.error());
    // The first heartbeat is due at once: it is the first check that the lock is still ours.
    return OutcomeOf<WorkTableLock>(WorkTableLock(db, token));
}

Result<std::optional<BuildHolder>> WorkTableLock::holder(Database &db) {
    return liveHolder(db);
}

QString WorkTableLock::busyMessage(const BuildHolder &holder) {
    const QDateTime since = holder.since.toLocalTime();
    return QStringLiteral("The report work tables are being built by %1 on workstation %2 since "
                          "%3 %4. Wait until that report is done, or try again later.")
        .arg(holder.user, holder.workstation, since.toString(QStringLiteral("MM/dd/yyyy")),
             since.toString(QStringLiteral("hh:mm:ss AP")));
}

WorkTableLock::WorkTableLock(Database db, QString token)
    : m_db(std::move(db))
    , m_token(std::move(token)) {}

// The moved-from object keeps its database, but its empty token makes its destructor's release()
// do nothing.
WorkTableLock::WorkTableLock(WorkTableLock &&other) noexcept
    : m_db(other.m_db)
    , m_token(std::exchange(other.m_token, QString()))
    , m_lastBeat(other.m_lastBeat) {}

WorkTableLock &WorkTableLock::operator=(WorkTableLock &&other) noexcept {
    if (this != &other) {
        // The lock this object already holds is given up first, so its row does not outlive its
        // owner.
        release();
        m_db = other.m_db;
        m_token = std::exchange(other.m_token, QString());
        m_lastBeat = other.m_lastBeat;
    }
    return *this;
}

WorkTableLock::~WorkTableLock() {
    release();
}

Status WorkTableLock::heartbeat() {
    if (!held())
        return Status();
    const QDateTime now = nowUtc();
    // Example: after a beat at 10:00:00, a call at 10:00:03 writes nothing and one at 10:00:05
    // updates the row; m_lastBeat starts invalid, so the first call always writes.
    if (m_lastBeat.isValid() && m_lastBeat.secsTo(now) < kHeartbeatSeconds)
        return Status();
    Status s = m_db.exec(QStringLiteral("UPDATE worktablelock SET heartbeat = ? WHERE token = ?"),
                         {stamp(now), m_token});
    if (!s)
        return s;
    // No row changed: the lock went stale and another build took it; this one must stop writing.
    auto changed = m_db.scalar(QStringLiteral("SELECT changes()"));
    if (!changed)
        return changed.status();
    // Clearing the token makes held() false, so later calls stop touching the row that now belongs
    // to the other build.
    if (changed->toInt() == 0) {
        m_token.clear();
        return Status::failure(lostMessage());
    }
    m_lastBeat = now;
    return Status();
}

Outcome WorkTableLock::checkHeldIn(Database &db) const {
    if (!held() || !db.hasTable(QStringLiteral("worktablelock")))
        return Outcome::refused(lostMessage());
    auto rows =
        db.scalar(QStringLiteral("SELECT count(*) FROM worktablelock WHERE token = ?"), {m_token});
    if (!rows)
        return Outcome::failed(rows.error());
    return rows->toInt() > 0 ? Outcome::done() : Outcome::refused(lostMessage());
}

QString WorkTableLock::lostMessage() {
    return QStringLiteral("The report work tables were built again on another workstation while "
                          "they were in use here. Nothing was saved; open the report again.");
}

Status WorkTableLock::release() {
    // With the database closed, the row stays until it goes stale after kStaleSeconds.
    if (!held() || !m_db.isOpen())
        return Status();
    Status s = m_db.exec(QStringLiteral("DELETE FROM worktablelock WHERE token = ?"), {m_token});
    // The token is cleared even when the DELETE fails, so each token is released at most once.
    m_token.clear();
    return s;
}

} // namespace lumo
