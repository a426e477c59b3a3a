#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

namespace lumo {

// The per-user settings store of application "VIZARED" (an INI file). Sections and keys are the
// program's documented ones; readers apply the documented defaults and write-backs.
class Settings {
public:
    Settings();                                // the user's own store
    explicit Settings(const QString &iniFile); // a given file (tests, tools)
    ~Settings();
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    bool contains(const QString &section, const QString &key) const;
    // The only deletion the program makes: the whole "Brightloom" section.
    void clearBrightloom();
    void sync();
    QString fileName() const;

    // "Brightloom"
    QString passPath(const QString &programDir) const;
    void setPassPath(const QString &path);
    QString dataPath(const QString &programDir) const;
    void setDataPath(const QString &path);
    QString oldLog() const;
    void setOldLog(const QString &userName);
    int printSetting(); // 1 screen, 2 printer; empty is written back as "1"
    void setPrintSetting(int value);
    int listSetting(); // 1 ascending, 2 descending; empty is written back as "2"
    void setListSetting(int value);
    bool flag(const QString &key) const; // "AZI", "BegLockOpen": "True"/"False"
    void setFlag(const QString &key, bool on);

    // "SuperVisor": on unless the stored text is exactly "NO"; absent reads as defaultOn.
    bool supervisorOption(const QString &key, bool defaultOn) const;
    void setSupervisorOption(const QString &key, bool on);

    bool preTra() const; // "PreTRA"/"Value" not 0
    void setPreTra(bool on);
    bool orFormat() const; // "ORFormat"/"Value" on unless "NO"
    void setOrFormat(bool on);

    // "WeekInterval", "MonthInterval", "MonthInterval2", "Repetition": absent or -1 writes the
    // built-in value back and uses it.
    int interval(const QString &section);
    void setInterval(const QString &section, int value);
    static int defaultInterval(const QString &section);

    // The password that user editing gives a changed row ("KVX" unless set).
    QString resetPassword() const;

private:
    std::unique_ptr<QSettings> m_store;
};

} // namespace lumo
