/*
 * These tests check the workingdate functions without any widget. checkDate and checkTime parse
 * field text, and yearOf derives a year's file paths and message texts. confirm runs a whole
 * confirmation against a real Session, Settings and Clock, taking a Request plus a callback that
 * answers the create question. Its Outcome kind tells which path ran. Only Opened and Created may
 * change the session's database, the stored data path and the clock. Each test builds its files in
 * a temporary folder, with the clock fixed at kSystemNow.
 */
#include "shell/session.h"
#include "shell/working_date.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/settings.h"
#include "temp_files.h"
#include "year_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace lumo;
namespace wd = lumo::workingdate;

namespace {

// The clock's fixed time, 2010-03-05 09:30, stands in for the system time, so expectUntouched can
// tell whether confirm moved the clock.
const QDateTime kSystemNow(QDate(2010, 3, 5), QTime(9, 30));

// Dates are accepted as MM/DD/YYYY, MM-DD-YYYY or the long form shown after confirming. 02/29
// passes in the leap year 2012 but 02/30 fails, and empty text fails. Times are accepted in
// 24-hour form or with PM: "01:05:09 PM" gives 13:05:09.
TEST(WorkingDateFields, DatesFrom1980Through2099AndTimesOfTheDay) {
    const struct {
        const char *text;
        QDate expected; // invalid: refused
    } dates[] = {
        {"12/31/2099", QDate(2099, 12, 31)},
        {"01/01/1980", QDate(1980, 1, 1)},
        {"02-29-2012", QDate(2012, 2, 29)},
        {"January 5, 2011", QDate(2011, 1, 5)},
        {"01/01/2100", {}},
        {"12/31/1979", {}},
        {"02/30/2011", {}},
        {"TODAY", {}},
        {"", {}},
    };
    for (const auto &c : dates) {
        SCOPED_TRACE(c.text);
        const auto date = wd::checkDate(QString::fromLatin1(c.text));
        // value_or turns a refusal into an invalid QDate, so it can be compared with the empty
        // expected value.
        EXPECT_EQ(date.value_or(QDate()), c.expected);
    }

    const struct {
        const char *text;
        QTime expected;
    } times[] = {
        {"13:45:10", QTime(13, 45, 10)},
        {"01:05:09 PM", QTime(13, 5, 9)},
        {"00:00:00", QTime(0, 0)},
        {"25:00:00", {}},
        {"NOON", {}},
    };
    for (const auto &c : times) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(wd::checkTime(QString::fromLatin1(c.text)).value_or(QTime()), c.expected);
    }
}

// The year is the last four characters, "2011" from "January 5, 2011". The paths become
// folder/2011/KESO.mdb and TEMP.mdb beside it, and every message starts with that year text.
TEST(WorkingDateFields, YearComesFromTheLastFourCharactersOfTheDateField) {
    const wd::Year year = wd::yearOf("/srv/lumo", "January 5, 2011");
    EXPECT_EQ(year.yearText, "2011");
    EXPECT_EQ(year.database, "/srv/lumo/2011/KESO.mdb");
    EXPECT_EQ(year.companion, "/srv/lumo/2011/TEMP.mdb");
    EXPECT_EQ(wd::createQuestion(year),
              "2011 LUMO Database at path specified not yet created. Create it?");
    EXPECT_EQ(wd::refusalMessage(year), "2011 LUMO Database at path specified not yet created.\n"
                                        "Only supervisors can create a new LUMO Database.");
    EXPECT_EQ(wd::creationFailedMessage(year),
              "Message: An error was found while trying to create " +
                  QDir::toNativeSeparators("/srv/lumo/2011") + " folder.");
}

// The members are initialized in declaration order: files before year and settings, and settings
// and clock before session. Each constructor uses members built before it.
class WorkingDateConfirm : public ::testing::Test {
protected:
    WorkingDateConfirm()
        : year(files)
        , settings(files.path("VIZARED.ini"))
        , clock([] { return kSystemNow; })
        , session(settings, clock, year.programDir) {}

    void signIn(int level, const QString &nameCode = {}) {
        CurrentUser user;
        user.userName = "USER";
        user.displayName = "USER";
        user.level = level;
        user.nameCode = nameCode;
        session.setCurrentUser(user);
    }

    // Every call clears questions and confirms with the fixed time "02:15:30 PM". The callback
    // records each question and gives the same answer to all of them.
    wd::Outcome confirm(const QString &date, bool answer = true, int busyMs = 100) {
        questions.clear();
        wd::Request request;
        request.folder = year.dataDir;
        request.dateText = date;
        request.timeText = "02:15:30 PM";
        request.busyTimeoutMs = busyMs;
        return wd::confirm(session, request, [&](const QString &q) {
            questions << q;
            return answer;
        });
    }

    // Nothing of a refused or failed confirmation reaches the session, settings or clock.
    void expectUntouched() {
        EXPECT_TRUE(session.workingDatabase().isEmpty());
        EXPECT_FALSE(settings.contains("Brightloom", "DataPath"));
        EXPECT_EQ(clock.now(), kSystemNow);
    }

    test::TempFiles files;
    test::YearFiles year;
    Settings settings;
    Clock clock;
    Session session;
    QStringList questions;
};

// Level 1 opens an existing year without a question. The clock takes the request's date and time,
// and the member name is looked up by nameCode in the year file.
TEST_F(WorkingDateConfirm, AnExistingYearOpensForAnyLevelAndSetsTheClock) {
    const QString database = year.makeYear(2011);
    test::YearFiles::addMember(database, "000123", "CRUZ", "ANNA", "MARIE");
    signIn(1, "000123");

    const wd::Outcome outcome = confirm("January 5, 2011");

    EXPECT_EQ(outcome.kind, wd::Outcome::Kind::Opened);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(session.workingDatabase(), database);
    EXPECT_EQ(settings.dataPath("unused"), year.dataDir);
    EXPECT_EQ(clock.now(), QDateTime(QDate(2011, 1, 5), QTime(14, 15, 30)));
    EXPECT_EQ(session.currentUser().memberName, "CRUZ, ANNA M.");
}

// A created year is a real database containing the table "tra". The code "000999" is not a member
// of it, so the member name comes out as "UNKNOWN".
TEST_F(WorkingDateConfirm, ASupervisorCreatesTheYearInAnExistingFolder) {
    QDir().mkpath(QDir(year.dataDir).filePath("2012"));
    signIn(4, "000999");

    const wd::Outcome outcome = confirm("March 1, 2012");

    EXPECT_EQ(outcome.kind, wd::Outcome::Kind::Created);
    EXPECT_EQ(questions,
              QStringList{"2012 LUMO Database at path specified not yet created. Create it?"});
    const QString database = QDir(year.dataDir).filePath("2012/KESO.mdb");
    EXPECT_TRUE(QFileInfo(database).isFile());
    auto db = Database::open(database);
    ASSERT_TRUE(db) << db.error().toStdString();
    EXPECT_TRUE(db->hasTable("tra"));
    EXPECT_EQ(session.workingDatabase(), database);
    EXPECT_EQ(settings.dataPath("unused"), year.dataDir);
    EXPECT_EQ(clock.today(), QDate(2012, 3, 1));
    EXPECT_EQ(session.currentUser().memberName, "UNKNOWN");
}

// Each row builds its own folder, settings, clock and session, so a removed template or a blocking
// file cannot affect later rows. Levels 4 and up are asked exactly once, even when creation then
// fails, and level 3 is never asked.
TEST_F(WorkingDateConfirm, RefusalsAndFailuresLeaveEverythingAsItWas) {
    const struct {
        const char *what;
        int level;
        bool answer;
        std::function<void(test::YearFiles &)> arrange;
        wd::Outcome::Kind kind;
        QString message; // creation failures: the message naming the year folder
    } cases[] = {
        {"encoder", 3, true, nullptr, wd::Outcome::Kind::Refused,
         "2013 LUMO Database at path specified not yet created.\n"
         "Only supervisors can create a new LUMO Database."},
        {"supervisor answers No", 4, false, nullptr, wd::Outcome::Kind::Declined, ""},
        {"template missing", 5, true,
         [](test::YearFiles &y) { QFile::remove(QDir(y.programDir).filePath("KESO.mdb")); },
         wd::Outcome::Kind::CreationFailed, ""},
        {"a file stands where the year folder goes", 4, true,
         [](test::YearFiles &y) {
             // A plain file named 2013 takes the place of the year folder, so creation must fail.
             QFile f(QDir(y.dataDir).filePath("2013"));
             f.open(QIODevice::WriteOnly);
             f.write("not a folder");
         },
         wd::Outcome::Kind::CreationFailed, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        test::TempFiles own;
        test::YearFiles y(own);
        Settings s(own.path("VIZARED.ini"));
        Clock k([] { return kSystemNow; });
        Session sess(s, k, y.programDir);
        CurrentUser user;
        user.userName = "USER";
        user.level = c.level;
        sess.setCurrentUser(user);
        if (c.arrange)
            c.arrange(y);

        wd::Request request;
        request.folder = y.dataDir;
        request.dateText = "June 30, 2013";
        request.timeText = "08:00:00 AM";
        int asked = 0;
        const wd::Outcome outcome = wd::confirm(sess, request, [&](const QString &) {
            ++asked;
            return c.answer;
        });

        EXPECT_EQ(outcome.kind, c.kind);
        EXPECT_EQ(asked, c.level >= 4 ? 1 : 0);
        if (c.kind == wd::Outcome::Kind::CreationFailed)
            EXPECT_EQ(outcome.message,
                      "Message: An error was found while trying to create " +
                          QDir::toNativeSeparators(QDir(y.dataDir).filePath("2013")) + " folder.");
        else
            EXPECT_EQ(outcome.message, c.message);
        EXPECT_FALSE(outcome.opened());
        EXPECT_FALSE(QFileInfo::exists(QDir(y.dataDir).filePath("2013/KESO.mdb")));
        EXPECT_TRUE(sess.workingDatabase().isEmpty());
        EXPECT_FALSE(s.contains("Brightloom", "DataPath"));
        EXPECT_EQ(k.now(), kSystemNow);
    }
}

// There are three kinds of unusable year file: garbage, a database of another kind, and a good
// file locked by another connection. The message tells damaged apart from locked. None of them is
// replaced or asked about, and after the lock is released the same confirm opens the file.
TEST_F(WorkingDateConfirm, AYearFileThatCannotBeWorkedWithIsNamedAndNotOpened) {
    const QString database = QDir(year.dataDir).filePath("2014/KESO.mdb");
    const QString shown = QDir::toNativeSeparators(database);
    const auto writeFile = [&](const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(database).path());
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    signIn(5);

    // Garbage where the database should be.
    writeFile(QByteArray(4096, 'x'));
    wd::Outcome outcome = confirm("May 2, 2014");
    EXPECT_EQ(outcome.kind, wd::Outcome::Kind::Unusable);
    EXPECT_EQ(outcome.message,
              "The LUMO database " + shown + " is damaged or is not a LUMO database.");
    EXPECT_TRUE(questions.isEmpty()) << "an existing file is never replaced";
    expectUntouched();

    // A database, but of another kind (a users file under the year's name).
    QFile::remove(database);
    // A users file copied under the year's name is a valid database but not a year file.
    ASSERT_TRUE(QFile::copy(files.makeUsers("KVX", "users.dll"), database));
    outcome = confirm("May 2, 2014");
    EXPECT_EQ(outcome.kind, wd::Outcome::Kind::Unusable);
    EXPECT_EQ(outcome.message,
              "The LUMO database " + shown + " is damaged or is not a LUMO database.");
    expectUntouched();

    // A good year file that another workstation holds locked.
    QFile::remove(database);
    year.makeYear(2014);
    auto holder = Database::open(database);
    ASSERT_TRUE(holder);
    // An exclusive transaction with a pending insert holds the lock until the ROLLBACK below, and
    // confirm gives up after the 100 ms busy timeout.
    ASSERT_TRUE(holder->exec("BEGIN EXCLUSIVE"));
    ASSERT_TRUE(holder->exec("INSERT INTO area (codes) VALUES ('000001')"));
    outcome = confirm("May 2, 2014");
    EXPECT_EQ(outcome.kind, wd::Outcome::Kind::Unusable);
    EXPECT_EQ(outcome.message, "The LUMO database " + shown +
                                   " is locked by another workstation. Please try again later.");
    expectUntouched();

    ASSERT_TRUE(holder->exec("ROLLBACK"));
    outcome = confirm("May 2, 2014");
    EXPECT_EQ(outcome.kind, wd::Outcome::Kind::Opened) << outcome.message.toStdString();
}

} // namespace
