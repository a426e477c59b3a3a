#pragma once

#include "setup/setup_registers.h"
#include "shell/session_options.h"
#include "shell/users.h"
#include "store/database.h"
#include "store/result.h"

#include <QString>

#include <functional>
#include <memory>

namespace lumo {

class Clock;
class MemberRegister;
class ScratchFile;
class ReportEngine;
class Settings;

// What the running program shares between its windows and routines. Windows receive it; nothing
// reaches it as a global.
class Session {
public:
    Session(Settings &settings, Clock &clock, QString programDir);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    Settings &settings() const { return m_settings; }
    Clock &clock() const { return m_clock; }
    // The folder of the executable: templates, scratch files, report templates.
    const QString &programDir() const { return m_programDir; }

    const QString &usersFilePath() const { return m_usersFilePath; }
    void setUsersFilePath(const QString &path) { m_usersFilePath = path; }

    // Changes only when a sign-in succeeds.
    const CurrentUser &currentUser() const { return m_currentUser; }
    void setCurrentUser(const CurrentUser &user) { m_currentUser = user; }

    // The yearly database; empty until the working date is confirmed.
    const QString &workingDatabase() const { return m_workingDatabase; }
    // The report engine follows it.
    void setWorkingDatabase(const QString &path);
    // A connection to the working database for one piece of work: windows get theirs here and
    // never open a file themselves.
    Result<Database> openWorkingDatabase() const;

    // This program's own scratch database (statements, receipts, the payment journal), made on
    // first use; the report engine reads its statement reports from it from then on.
    Result<QString> scratchDatabase() const;

    // The member register of the working database, for the signed-in user.
    MemberRegister members() const;
    // The Setup Library's registers over the working database.
    SetupRegisters setupRegisters() const { return SetupRegisters(m_workingDatabase); }

    // The program's one report engine: templates from the program folder, today from the clock,
    // rows from the working database.
    ReportEngine &reportEngine() const { return *m_reportEngine; }

    // The user administration window (Ctrl+F8). Nothing happens until a window is provided.
    void setUserAdministration(std::function<void()> open);
    void openUserAdministration() const;

    // The supervisor switches as the main window last read them.
    const SessionOptions &options() const { return m_options; }
    void setOptions(const SessionOptions &options) { m_options = options; }

    // The member name of a name code in the working database; "UNKNOWN" before a working
    // database is fixed or when the code is not found. Tests may put their own look-up in.
    void setMemberNameLookup(std::function<QString(const QString &)> lookup);
    QString memberName(const QString &nameCode) const;

private:
    Settings &m_settings;
    Clock &m_clock;
    QString m_programDir;
    QString m_usersFilePath;
    CurrentUser m_currentUser;
    QString m_workingDatabase;
    std::unique_ptr<ReportEngine> m_reportEngine;
    SessionOptions m_options;
    std::function<void()> m_userAdministration;
    std::function<QString(const QString &)> m_memberNameLookup;
    mutable std::unique_ptr<ScratchFile> m_scratch;
};

} // namespace lumo
