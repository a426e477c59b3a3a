/*
 * Table-driven tests for Settings on an ini file: each case either stores a value or leaves the
 * key absent, reads it through one accessor, and checks the result and then what a fresh Settings
 * object finds in the file. Some accessors write their default back when the key is absent or
 * empty, while others leave the key absent, and the case says which. The second test checks that
 * clearBrightloom removes only the Brightloom section while SuperVisor and interval values stay in
 * the file.
 */
#include "store/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace lumo;

namespace {

// Turns a boolean into text so boolean accessors fit the same string comparison as the others.
QString yesNo(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

// One row of the table; read wraps the accessor under test and returns text, so numeric, boolean
// and string accessors share one column.
struct ReadCase {
    const char *what;
    QString section;
    QString key;
    std::optional<QString> stored; // nullopt: the key is absent
    std::function<QString(Settings &)> read;
    QString expected;
    std::optional<QString> storedAfter; // nullopt: absent afterwards
};

} // namespace

TEST(Settings, DefaultsAndWriteBacks) {
    const auto printSetting = [](Settings &s) { return QString::number(s.printSetting()); };
    const auto listSetting = [](Settings &s) { return QString::number(s.listSetting()); };
    // Each factory returns a reader bound to one section or key; the captured pointers name string
    // literals, which live for the whole program.
    const auto interval = [](const char *section) {
        return [section](Settings &s) { return QString::number(s.interval(section)); };
    };
    const auto option = [](const char *key, bool defaultOn) {
        return [key, defaultOn](Settings &s) { return yesNo(s.supervisorOption(key, defaultOn)); };
    };
    const auto flag = [](const char *key) {
        return [key](Settings &s) { return yesNo(s.flag(key)); };
    };

    // An interval stored as -1 or absent reads as its section's default and that default is
    // written back, e.g. WeekInterval -1 reads 6 and the file then holds 6, while a stored 9 is
    // kept. A supervisor option is off only for exactly NO, so "no" and the empty string are on,
    // and an absent one takes the given default without being written.
    const ReadCase cases[] = {
        {"print setting absent: screen, written back", "Brightloom", "PrintSetting", std::nullopt,
         printSetting, "1", "1"},
        {"print setting empty: screen, written back", "Brightloom", "PrintSetting", "",
         printSetting, "1", "1"},
        {"print setting printer is kept", "Brightloom", "PrintSetting", "2", printSetting, "2",
         "2"},
        {"list setting absent: descending, written back", "Brightloom", "ListSetting", std::nullopt,
         listSetting, "2", "2"},
        {"list setting empty: descending, written back", "Brightloom", "ListSetting", "",
         listSetting, "2", "2"},
        {"list setting ascending is kept", "Brightloom", "ListSetting", "1", listSetting, "1", "1"},
        {"week interval -1", "WeekInterval", "Value", "-1", interval("WeekInterval"), "6", "6"},
        {"week interval absent", "WeekInterval", "Value", std::nullopt, interval("WeekInterval"),
         "6", "6"},
        {"month interval -1", "MonthInterval", "Value", "-1", interval("MonthInterval"), "35",
         "35"},
        {"second month interval -1", "MonthInterval2", "Value", "-1", interval("MonthInterval2"),
         "60", "60"},
        {"repetition -1", "Repetition", "Value", "-1", interval("Repetition"), "500", "500"},
        {"a set interval is kept", "WeekInterval", "Value", "9", interval("WeekInterval"), "9",
         "9"},
        {"Delete absent is off", "SuperVisor", "Delete", std::nullopt, option("Delete", false),
         "off", std::nullopt},
        {"Delete YES is on", "SuperVisor", "Delete", "YES", option("Delete", false), "on", "YES"},
        {"Delete NO is off", "SuperVisor", "Delete", "NO", option("Delete", false), "off", "NO"},
        {"only exactly NO is off", "SuperVisor", "DRAccess", "no", option("DRAccess", false), "on",
         "no"},
        {"any other text is on", "SuperVisor", "DRAccess", "", option("DRAccess", false), "on", ""},
        {"CashLimit absent, ticked in user administration", "SuperVisor", "CashLimit", std::nullopt,
         option("CashLimit", true), "on", std::nullopt},
        {"AZI True", "Brightloom", "AZI", "True", flag("AZI"), "on", "True"},
        {"AZI False", "Brightloom", "AZI", "False", flag("AZI"), "off", "False"},
        {"AZI absent is False", "Brightloom", "AZI", std::nullopt, flag("AZI"), "off",
         std::nullopt},
        {"BegLockOpen True", "Brightloom", "BegLockOpen", "True", flag("BegLockOpen"), "on",
         "True"},
        {"OldLog absent is guest", "Brightloom", "OldLog", std::nullopt,
         [](Settings &s) { return s.oldLog(); }, "guest", std::nullopt},
        {"PassPath absent is the program folder", "Brightloom", "PassPath", std::nullopt,
         [](Settings &s) { return s.passPath("/opt/lumo"); }, "/opt/lumo", std::nullopt},
        {"reset password absent is KVX", "SuperVisor", "ResetPassword", std::nullopt,
         [](Settings &s) { return s.resetPassword(); }, "KVX", std::nullopt},
    };

    for (const ReadCase &c : cases) {
        SCOPED_TRACE(c.what);
        // A new temporary folder per case, so no case reads a file left by another.
        QTemporaryDir dir;
        const QString ini = dir.filePath("VIZARED.ini");
        {
            Settings settings(ini);
            if (c.stored)
                settings.setValue(c.section, c.key, *c.stored);
            EXPECT_EQ(c.read(settings), c.expected);
        }
        // What was written back must be in the file, not only in memory.
        Settings reread(ini);
        // Presence must match exactly: a default written back when it should not be fails here, as
        // does one that never reached the file.
        EXPECT_EQ(reread.contains(c.section, c.key), c.storedAfter.has_value());
        if (c.storedAfter) {
            EXPECT_EQ(reread.value(c.section, c.key), *c.storedAfter);
        }
    }
}

TEST(Settings, ClearingRemovesOnlyTheBrightloomSection) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("VIZARED.ini");
    {
        Settings settings(ini);
        settings.setPassPath("/data/WIN98NEW.DLL");
        settings.setOldLog("ANNA");
        settings.setSupervisorOption("Delete", true);
        settings.setInterval("Repetition", 12);
        // Values were written to Brightloom, SuperVisor and Repetition first, so the rereading can
        // tell which sections the clear removed.
        settings.clearBrightloom();
    }
    Settings reread(ini);
    EXPECT_FALSE(reread.contains("Brightloom", "PassPath"));
    EXPECT_FALSE(reread.contains("Brightloom", "OldLog"));
    // An option set to true is stored as the text YES.
    EXPECT_EQ(reread.value("SuperVisor", "Delete"), "YES");
    EXPECT_EQ(reread.interval("Repetition"), 12);
}
