/*
 * Drives the schedule-setup menu command end to end, with a scripted stub answering the dialogs.
 * The menu item stays disabled until registerScheduleSetup is called. A cancelled date prompt
 * leaves the sched table empty. A non-date answer brings a warning and a second prompt, after
 * which both schedule tables are rebuilt and a success message is shown.
 */
#include "credit/ui/schedule_setup.h"

#include "credit_year.h"
#include "scripted_dialogs.h"

#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QAction>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

TEST(ScheduleSetupCommand, AsksTheStartingDateUntilItIsADateAndReplacesBothTables) {
    test::CreditYear year;
    test::ScriptedDialogs dialogs;
    Settings settings(year.files.path("VIZARED.ini"));
    // A Repetition of 4 is why each table ends up with exactly four rows below.
    settings.setInterval("Repetition", 4);
    // The fixed clock makes the run independent of the real date.
    Clock clock([] { return QDateTime(QDate(2010, 3, 5), QTime(9, 30)); });
    Session session(settings, clock, QCoreApplication::applicationDirPath());
    session.setWorkingDatabase(year.path);
    KESOForm form(session);
    QAction *item = form.menuAction(KESOForm::MenuItem::ScheduleSetup);
    EXPECT_FALSE(item->isEnabled()) << "nothing to run before the command is given";
    registerScheduleSetup(form, session);
    ASSERT_TRUE(item->isEnabled());

    dialogs.cancelInput();
    item->trigger();
    EXPECT_EQ(year.value("SELECT count(*) FROM sched").toInt(), 0) << "Cancel changes nothing";

    dialogs.clear();
    dialogs.answer(QStringLiteral("SOON"));
    // Read month first, 01/04/2010 is 4 January 2010. Its first window ends on 10 January, and 35
    // days later gives the 2010-02-14 due date checked below.
    dialogs.answer(QStringLiteral("01/04/2010"));
    item->trigger();
    ASSERT_EQ(dialogs.shown().size(), 4);
    EXPECT_EQ(dialogs.shown()[0].kind, "input");
    EXPECT_EQ(dialogs.shown()[0].text, "Enter Starting Date:");
    EXPECT_EQ(dialogs.shown()[0].title, "Brightloom 2010. DuvevIvir Inc.");
    EXPECT_EQ(dialogs.shown()[1].kind, "warning");
    EXPECT_EQ(dialogs.shown()[1].text, "Only date values are allowed here.");
    EXPECT_EQ(dialogs.shown()[2].kind, "input");
    EXPECT_EQ(dialogs.shown()[3].kind, "information");
    EXPECT_EQ(dialogs.shown()[3].text, "Schedule successfully updated.");

    EXPECT_EQ(year.value("SELECT count(*) FROM sched").toInt(), 4);
    EXPECT_EQ(year.value("SELECT count(*) FROM sched2").toInt(), 4);
    EXPECT_EQ(year.value("SELECT duedate FROM sched ORDER BY date1 LIMIT 1").toString(),
              "2010-02-14");
    // The command writes the defaults of the interval settings it found missing back to the
    // settings file.
    for (const char *section : {"WeekInterval", "MonthInterval", "MonthInterval2"})
        EXPECT_TRUE(settings.contains(QLatin1String(section), "Value")) << section;
}

} // namespace
