/*
 * Reads and writes the program's INI settings through one owned QSettings, each named accessor
 * fixing a section, a key and a default. Every write is synced to disk at once. Several readers
 * are not const because an empty or unusable stored value is replaced by its default and written
 * back, so the file gains the entry on first read.
 */
#include "store/settings.h"

#include <QSettings>

namespace lumo {

namespace {
const QString kBrightloom = QStringLiteral("Brightloom");
const QString kSuperVisor = QStringLiteral("SuperVisor");

// QSettings reads "section/key" as the key inside an INI group, for example "Brightloom/DataPath".
QString keyOf(const QString &section, const QString &key) {
    return section + QLatin1Char('/') + key;
}
} // namespace

// The default store is the per-user INI file that QSettings places for organisation and
// application "VIZARED".
Settings::Settings()
    : m_store(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                          QStringLiteral("VIZARED"), QStringLiteral("VIZARED"))) {}

Settings::Settings(const QString &iniFile)
    : m_store(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

Settings::~Settings() = default;

QString Settings::value(const QString &section, const QString &key, const QString &fallback) const {
    return m_store->value(keyOf(section, key), fallback).toString();
}

void Settings::setValue(const QString &section, const QString &key, const QString &value) {
    // Syncing on each write puts the change in the file immediately instead of at QSettings' next
    // flush.
    m_store->setValue(keyOf(section, key), value);
    m_store->sync();
}

bool Settings::contains(const QString &section, const QString &key) const {
    return m_store->contains(keyOf(section, key));
}

void Settings::clearBrightloom() {
    m_store->remove(kBrightloom);
    m_store->sync();
}

void Settings::sync() {
    m_store->sync();
}

QString Settings::fileName() const {
    return m_store->fileName();
}

QString Settings::passPath(const QString &programDir) const {
    return value(kBrightloom, QStringLiteral("PassPath"), programDir);
}

void Settings::setPassPath(const QString &path) {
    setValue(kBrightloom, QStringLiteral("PassPath"), path);
}

QString Settings::dataPath(const QString &programDir) const {
    return value(kBrightloom, QStringLiteral("DataPath"), programDir);
}

void Settings::setDataPath(const QString &path) {
    setValue(kBrightloom, QStringLiteral("DataPath"), path);
}

QString Settings::oldLog() const {
    return value(kBrightloom, QStringLiteral("OldLog"), QStringLiteral("guest"));
}

void Settings::setOldLog(const QString &userName) {
    setValue(kBrightloom, QStringLiteral("OldLog"), userName);
}

int Settings::printSetting() {
    const QString v = value(kBrightloom, QStringLiteral("PrintSetting"));
    // An absent key and a stored empty text both read empty here and both are written back as 1;
    // any other text that is not a number reads as 0.
    if (v.isEmpty()) {
        setPrintSetting(1);
        return 1;
    }
    return v.toInt();
}

void Settings::setPrintSetting(int value) {
    setValue(kBrightloom, QStringLiteral("PrintSetting"), QString::number(value));
}

int Settings::listSetting() {
    const QString v = value(kBrightloom, QStringLiteral("ListSetting"));
    if (v.isEmpty()) {
        setListSetting(2);
        return 2;
    }
    return v.toInt();
}

void Settings::setListSetting(int value) {
    setValue(kBrightloom, QStringLiteral("ListSetting"), QString::number(value));
}

bool Settings::flag(const QString &key) const {
    // Only "True" in any letter case is on; absent, "False" or any other text reads as off.
    return value(kBrightloom, key, QStringLiteral("False"))
               .compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

void Settings::setFlag(const QString &key, bool on) {
    setValue(kBrightloom, key, on ? QStringLiteral("True") : QStringLiteral("False"));
}

bool Settings::supervisorOption(const QString &key, bool defaultOn) const {
    // The comparison is case-sensitive: only exactly "NO" is off, so a stored "no" or an empty
    // text reads as on.
    return value(kSuperVisor, key, defaultOn ? QStringLiteral("YES") : QStringLiteral("NO")) !=
           QLatin1String("NO");
}

void Settings::setSupervisorOption(const QString &key, bool on) {
    setValue(kSuperVisor, key, on ? QStringLiteral("YES") : QStringLiteral("NO"));
}

bool Settings::preTra() const {
    // A text that is not a number converts to 0 and so reads as off.
    return value(QStringLiteral("PreTRA"), QStringLiteral("Value"), QStringLiteral("0")).toInt() !=
           0;
}

void Settings::setPreTra(bool on) {
    setValue(QStringLiteral("PreTRA"), QStringLiteral("Value"),
             on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Settings::orFormat() const {
    return value(QStringLiteral("ORFormat"), QStringLiteral("Value"), QStringLiteral("NO")) !=
           QLatin1String("NO");
}

void Settings::setOrFormat(bool on) {
    setValue(QStringLiteral("ORFormat"), QStringLiteral("Value"),
             on ? QStringLiteral("YES") : QStringLiteral("NO"));
}

int Settings::defaultInterval(const QString &section) {
    if (section == QLatin1String("WeekInterval"))
        return 6;
    if (section == QLatin1String("MonthInterval"))
        return 35;
    if (section == QLatin1String("MonthInterval2"))
        return 60;
    if (section == QLatin1String("Repetition"))
        return 500;
    // Any other section has no built-in value; -1 is returned and, through interval, written back.
    return -1;
}

int Settings::interval(const QString &section) {
    bool ok = false;
    const int v = value(section, QStringLiteral("Value"), QStringLiteral("-1")).toInt(&ok);
    // A stored value that is not a number, or is -1, counts as absent. Example: "abc" under
    // "MonthInterval" is replaced by 35, written back and returned.
    if (ok && v != -1)
        return v;
    const int fallback = defaultInterval(section);
    setInterval(section, fallback);
    return fallback;
}

void Settings::setInterval(const QString &section, int value) {
    setValue(section, QStringLiteral("Value"), QString::number(value));
}

QString Settings::resetPassword() const {
    return value(kSuperVisor, QStringLiteral("ResetPassword"), QStringLiteral("KVX"));
}

} // namespace lumo
