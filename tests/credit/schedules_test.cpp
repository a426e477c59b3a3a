/*
 * Checks the schedule arithmetic and storage. scheduleWindows builds back-to-back windows from a
 * start date, and ScheduleSettings::read fills in and saves defaults. setupSchedules rewrites the
 * sched and sched2 tables as one unit, and PutDueDate finds the window holding a transaction date
 * and stores its due date on the tra row. PutDueDate searches the windows that setupSchedules
 * writes, so each due-date case first builds three windows from 2010-01-04.
 */
#include "credit/schedules.h"

#include "credit_year.h"

#include "store/formats.h"
#include "store/settings.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::CreditYear;

namespace {

// Parses ISO dates only. A malformed string yields an invalid QDate, which makes the comparisons
// fail.
QDate d(const char *iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

TEST(ScheduleWindowsTest, DefaultsGiveWeekLongWindowsWithoutGaps) {
    // The arguments are the start, the window length minus one (6 gives a seven-day window), the
    // days from a window's last day to its due date, and the window count. So 2010-01-04 + 6 =
    // 2010-01-10, and + 35 = 2010-02-14.
    const auto first = scheduleWindows(d("2010-01-04"), 6, 35, 500);
    ASSERT_EQ(first.size(), 500u);
    EXPECT_EQ(first[0].from, d("2010-01-04"));
    EXPECT_EQ(first[0].to, d("2010-01-10"));
    EXPECT_EQ(first[0].due, d("2010-02-14"));
    EXPECT_EQ(first[1].from, d("2010-01-11"));
    for (size_t i = 1; i < first.size(); ++i) {
        EXPECT_EQ(first[i].from, first[i - 1].to.addDays(1));
        EXPECT_EQ(first[i].from.daysTo(first[i].to), 6);
        EXPECT_EQ(first[i].to.daysTo(first[i].due), 35);
    }
    const auto second = scheduleWindows(d("2010-01-04"), 6, 60, 500);
    // With 60 days instead, 2010-01-10 + 60 = 2010-03-11.
    EXPECT_EQ(second[0].due, d("2010-03-11"));
}

TEST(ScheduleSettingsTest, MissingSettingsAreStoredWithTheirDefaults) {
    test::TempFiles files;
    Settings settings(files.path(QStringLiteral("settings.ini")));
    settings.setInterval(QStringLiteral("MonthInterval"), 30);
    // Only MonthInterval exists, so it keeps its 30 while the other three get their defaults and
    // are written back.
    const ScheduleSettings s = ScheduleSettings::read(settings);
    EXPECT_EQ(s.weekInterval, 6);
    EXPECT_EQ(s.monthInterval, 30);
    EXPECT_EQ(s.monthInterval2, 60);
    EXPECT_EQ(s.repetition, 500);
    for (const char *section : {"WeekInterval", "MonthInterval2", "Repetition"})
        EXPECT_TRUE(settings.contains(QLatin1String(section), QStringLiteral("Value"))) << section;
}

TEST(SetupSchedulesTest, ReplacesBothTablesFromTheStartingDate) {
    CreditYear year;
    // This 2009 row must be gone afterwards, which the count of 10 proves.
    year.exec(
        QStringLiteral("INSERT INTO sched VALUES ('2009-01-01', '2009-01-07', '2009-02-11')"));
    ScheduleSettings settings;
    settings.repetition = 10;
    ASSERT_TRUE(setupSchedules(year.db, d("2010-01-04"), settings));

    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM sched")).toInt(), 10);
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM sched2")).toInt(), 10);
    EXPECT_EQ(year.value(QStringLiteral("SELECT min(date1) FROM sched")).toString(),
              QStringLiteral("2010-01-04"));
    EXPECT_EQ(year.value(QStringLiteral("SELECT duedate FROM sched WHERE date1 = '2010-01-04'"))
                  .toString(),
              QStringLiteral("2010-02-14"));
    // sched2 uses the 60-day interval. The window 2010-01-11 to 2010-01-17 falls due 60 days after
    // its end, on 2010-03-18.
    EXPECT_EQ(year.value(QStringLiteral("SELECT duedate FROM sched2 WHERE date1 = '2010-01-11'"))
                  .toString(),
              QStringLiteral("2010-03-18"));
}

TEST(SetupSchedulesTest, AFailureLeavesTheOldSchedulesWhole) {
    CreditYear year;
    ASSERT_TRUE(setupSchedules(year.db, d("2009-01-05"), ScheduleSettings{6, 35, 60, 5}));
    // The second table cannot be written: the first one's replacement must not stay.
    year.exec(QStringLiteral("CREATE TRIGGER no_sched2 BEFORE INSERT ON sched2 "
                             "BEGIN SELECT RAISE(ABORT, 'sched2 is read-only'); END"));
    // The trigger aborts the sched2 insert, yet sched must still hold the five 2009 rows, so both
    // replacements behave as one transaction.
    const Outcome outcome =
        setupSchedules(year.db, d("2010-01-04"), ScheduleSettings{6, 35, 60, 5});
    EXPECT_TRUE(outcome.isFailed());
    EXPECT_TRUE(outcome.message().contains(QStringLiteral("sched2 is read-only")))
        << outcome.message().toStdString();
    EXPECT_EQ(year.value(QStringLiteral("SELECT min(date1) FROM sched")).toString(),
              QStringLiteral("2009-01-05"));
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM sched")).toInt(), 5);
    EXPECT_EQ(year.value(QStringLiteral("SELECT count(*) FROM sched2")).toInt(), 5);
}

// One due-date lookup: the transaction date, the schedule to search, the expected stored date and
// whether a window held the date.
struct DueCase {
    const char *name;
    const char *traDate;
    Schedule schedule;
    const char *due;
    bool windowFound;
};

// Prints only the case name so failure messages stay short.
void PrintTo(const DueCase &c, std::ostream *os) {
    *os << c.name;
}

class PutDueDateTest : public testing::TestWithParam<DueCase> {};

TEST_P(PutDueDateTest, StoresTheDueDateOfTheWindowHoldingTheDate) {
    const DueCase &c = GetParam();
    CreditYear year;
    // Three windows, 01-04 to 01-10, 01-11 to 01-17 and 01-18 to 01-24, fall due 35 days after
    // their end on the first schedule and 60 days after on the second.
    ASSERT_TRUE(setupSchedules(year.db, d("2010-01-04"), ScheduleSettings{6, 35, 60, 3}));
    year.tra(QStringLiteral("000123"), QStringLiteral("000001"), QLatin1String(c.traDate),
             QStringLiteral("09:00:00 AM"));

    auto due = PutDueDate(year.db, QStringLiteral("000123"), d(c.traDate), c.schedule);
    ASSERT_TRUE(due) << due.error().toStdString();
    EXPECT_EQ(due->windowFound, c.windowFound);
    EXPECT_EQ(due->due, d(c.due));
    EXPECT_EQ(year.value(QStringLiteral("SELECT duedate FROM tra WHERE TRANo = '000123'"))
                  .toString()
                  .toStdString(),
              c.due);
}

// Outside every window the stored due date falls back to the transaction date itself and
// windowFound is false. 2010-01-25 is one day past the third window.
INSTANTIATE_TEST_SUITE_P(
    Cases, PutDueDateTest,
    testing::Values(
        DueCase{"first_day", "2010-01-04", Schedule::First, "2010-02-14", true},
        DueCase{"last_day_of_a_window", "2010-01-10", Schedule::First, "2010-02-14", true},
        DueCase{"next_day_is_the_next_window", "2010-01-11", Schedule::First, "2010-02-21", true},
        DueCase{"second_schedule", "2010-01-10", Schedule::Second, "2010-03-11", true},
        DueCase{"before_every_window", "2010-01-03", Schedule::First, "2010-01-03", false},
        DueCase{"after_the_last_window", "2010-01-25", Schedule::Second, "2010-01-25", false}),
    [](const testing::TestParamInfo<DueCase> &info) { return std::string(info.param.name); });

TEST(PutDueDateTest, StatusOneUsesTheSecondSchedule) {
    // Status "1" maps to the 60-day second schedule, while the two other statuses shown map to the
    // first.
    EXPECT_EQ(scheduleForStatus(QStringLiteral("1")), Schedule::Second);
    EXPECT_EQ(scheduleForStatus(QStringLiteral("2")), Schedule::First);
    EXPECT_EQ(scheduleForStatus(QStringLiteral("3")), Schedule::First);
}

} // namespace
