/*
 * Holds what the running program shares: the working database path, which the report engine is
 * kept in step with, the signed-in user, the supervisor options and a scratch database made on
 * demand. The default member-name look-up reads the working database only once a path is set.
 * memberName turns a missing look-up or an empty name into "UNKNOWN".
 */
#include "shell/session.h"

#include "members/member_register.h"
#include "reports/report_engine.h"
#include "store/lookups.h"
#include "store/scratch_file.h"

namespace lumo {

Session::Session(Settings &settings, Clock &clock, QString programDir)
    : m_settings(settings)
    , m_clock(clock)
    , m_programDir(std::move(programDir))
    , m_reportEngine(std::make_unique<ReportEngine>(m_programDir, clock, &settings))
    , m_memberNameLookup([this](const QString &nameCode) {
        // With no working database the default look-up returns an empty name, which memberName
        // reports as "UNKNOWN".
        if (m_workingDatabase.isEmpty())
            return QString();
        const auto name = GetMemberName(m_workingDatabase, nameCode);
        return name ? *name : QString();
    }) {}

Session::~Session() = default;

void Session::setWorkingDatabase(const QString &path) {
    m_workingDatabase = path;
    // The report engine gets every change of path; otherwise it would keep reading rows from the
    // earlier file.
    m_reportEngine->setWorkingDatabase(path);
}

MemberRegister Session::members() const {
    return MemberRegister(
        m_workingDatabase,
        MemberEditor{m_currentUser.displayName, m_currentUser.level, m_currentUser.superUser});
}

void Session::setUserAdministration(std::function<void()> open) {
    m_userAdministration = std::move(open);
}

void Session::openUserAdministration() const {
    if (m_userAdministration)
        m_userAdministration();
}

void Session::setMemberNameLookup(std::function<QString(const QString &)> lookup) {
    m_memberNameLookup = std::move(lookup);
}

QString Session::memberName(const QString &nameCode) const {
    const QString unknown = QStringLiteral("UNKNOWN");
    if (!m_memberNameLookup)
        return unknown;
    const QString name = m_memberNameLookup(nameCode);
    return name.isEmpty() ? unknown : name;
}

} // namespace lumo

namespace lumo {

Result<Database> Session::openWorkingDatabase() const {
    if (m_workingDatabase.isEmpty())
        return Result<Database>::failure(QStringLiteral("No yearly database is open."));
    return Database::open(m_workingDatabase);
}

} // namespace lumo

namespace lumo {

Result<QString> Session::scratchDatabase() const {
    // The scratch file is made on the first call only. A failed create stores nothing, so the next
    // call tries again. Later calls return the same path, and the report engine is told of it only
    // when it is made.
    if (!m_scratch) {
        auto made = ScratchFile::create();
        if (!made)
            return made.status();
        m_scratch = std::move(*made);
        m_reportEngine->setScratchDatabase(m_scratch->path());
    }
    return m_scratch->path();
}

} // namespace lumo
