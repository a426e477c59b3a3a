/*
 * Drives the Reports work area through the real main window using Qt test key clicks and scripted
 * dialog answers. Each test checks which panels show, which buttons are enabled, what the dialogs
 * said, and which ReportRequest values reach a runner that only records them. The fixture seeds a
 * posting-year database with two areas and one document per month from January to May. openWindow
 * copies that database in as the 2010 year file, signs a user in, confirms the working date
 * 03/05/2010 and opens the Reports area. Tests then read the session's working database to count
 * posted rows and to see who holds the work-table lock.
 */
#include "../stock/posting_year.h"
#include "main_window_steps.h"
#include "scripted_dialogs.h"

#include "rebates/ui/rebates_panel.h"
#include "reports/report_options.h"
#include "reports/ui/reports_area.h"
#include "reports/work_table_lock.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "shell/years.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <vector>

using namespace lumo;
using lumo::test::ScriptedDialogs;

namespace lumo {
// Lets gtest print a ReportRequest when an EXPECT_EQ fails, as its number and two of its text
// fields; requests that differ only in other fields print alike.
void PrintTo(const ReportRequest &r, std::ostream *os) {
    *os << r.number << " [" << r.formula0.toStdString() << "] [" << r.textB.toStdString() << "]";
}
} // namespace lumo

namespace {

// The main window past its date panel (March 5, 2010) with the Reports area joined; reports are
// recorded instead of shown.
class ReportsAreaTest : public testing::Test {
protected:
    ReportsAreaTest() {
        // The higher code is inserted first, so the sorted area list checked later does not merely
        // repeat insertion order.
        year.exec("INSERT INTO area (codes, Description) VALUES ('000002', 'LIPA'), "
                  "('000001', 'BATANGAS')");
        // One document per month from January to May, each dated the 10th; the number is
        // zero-padded to six digits, so month 3 becomes "000003".
        for (int m = 1; m <= 5; ++m)
            year.documents(QStringLiteral("%1").arg(m, 6, 10, QLatin1Char('0')),
                           QDate(2010, m, 10));
        data = year.files.path(QStringLiteral("data"));
        // mkpath creates the data folder and its 2010 subfolder in one call; openWindow later
        // copies the year database into this data path.
        QDir().mkpath(data + QStringLiteral("/2010"));
        settings.setDataPath(data);
    }

    ~ReportsAreaTest() override {
        // The window goes first and its pending events are handled while the session, settings and
        // clock it was built with still exist; the members are destroyed only after this body.
        form.reset();
        QApplication::processEvents();
    }

    void openWindow(const CurrentUser &user) {
        // Drops the fixture's handle on the year database before the file is copied. QFile::copy
        // refuses to overwrite, so a second openWindow needs the copy removed first, as the
        // posting-panel test does.
        year.db = Database();
        ASSERT_TRUE(QFile::copy(year.path, yearDatabasePath(data, 2010)));
        session.setCurrentUser(user);
        form = std::make_unique<KESOForm>(session);
        registerReportsArea(*form, session);
        // From here on a chosen report is appended to runs instead of being shown, so tests
        // compare requests rather than output.
        area()->setReportRunner([this](const ReportRequest &r) { runs.push_back(r); });
        form->showSignedInUser(user);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        test::confirmWorkingDate(*form, QStringLiteral("03/05/2010"));
        // If sign-in stalls on a dialog, the failure message lists every dialog text seen so far.
        ASSERT_TRUE(form->buttonsEnabled()) << dialogs.texts().join('|').toStdString();
        // Clears the sign-in dialogs, so each test sees only the texts its own steps produce.
        dialogs.clear();
        form->hButt(workareas::Reports)->click();
        ASSERT_EQ(form->openAreaIndex(), int(workareas::Reports));
        // The working database is opened from the session's path only after the area is open; the
        // dereference assumes the open succeeded.
        working = *Database::open(session.workingDatabase());
    }
    static CurrentUser user(int level, bool superUser = false) {
        CurrentUser u = test::testUser(level);
        u.superUser = superUser;
        return u;
    }

    ReportsArea *area() const {
        // The cast assumes the Reports slot of the form holds a ReportsWorkArea.
        return static_cast<ReportsWorkArea *>(form->area(workareas::Reports))->area();
    }
    QWidget *focus() const { return QApplication::focusWidget(); }
    // Keys go to whichever widget has focus, so tests steer the area by moving focus just as a
    // keyboard user would.
    void key(int k) { QTest::keyClick(focus(), Qt::Key(k)); }
    std::vector<bool> buttonStates() const {
        std::vector<bool> states;
        // Flags are collected in button index order 0 to kButtons-1 and compared as a whole
        // sequence against kIdle or a literal list.
        for (int n = 0; n < ReportsArea::kButtons; ++n)
            states.push_back(area()->button(n)->isEnabled());
        return states;
    }
    bool menuShown() const { return form->additionalReportsMenu()->menuAction()->isVisible(); }
    qint64 posted(const char *table) {
        auto v = working.scalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE posted = 1").arg(QLatin1String(table)));
        // -1 marks a query that gave no value, which keeps it apart from a real count of 0.
        return v ? v->toLongLong() : -1;
    }

    test::PostingYear year;
    QString data;
    ScriptedDialogs dialogs;
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    // The clock is fixed at 9:00 on March 5, 2010, so the "current month" the month panel
    // preselects is March.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    Session session{settings, clock, QCoreApplication::applicationDirPath()};
    std::unique_ptr<KESOForm> form;
    Database working;
    std::vector<ReportRequest> runs;
};

// Enabled flags by button index when no panel is open: buttons 0, 1, 3 and 4 enabled, 2 and 5
// disabled.
const std::vector<bool> kIdle = {true, true, false, true, true, false};

TEST_F(ReportsAreaTest, KeyboardPathThroughOptionMonthAndAreaPanels) {
    openWindow(user(3));
    EXPECT_EQ(area()->option(14)->text(), "D.R. Summary for the Month");
    EXPECT_EQ(area()->option(3)->text(), "C.B.C. Monthly Sales Per Area (Individual) *");
    EXPECT_EQ(area()->notice()->text(),
              "* Means exclusive reporting on the network (One at a time)");
    EXPECT_EQ(area()->button(ReportsArea::Unpost)->text(), "* DEVELOPER'S UNPOST POWER = F7");
    EXPECT_EQ(buttonStates(), kIdle);
    EXPECT_FALSE(area()->monthPanel()->isVisible());
    EXPECT_TRUE(menuShown());

    // A month summary: F4 on the option, the current month chosen, Down to April, F2.
    area()->option(14)->setChecked(true);
    area()->option(14)->setFocus();
    // F4 on a checked option opens the month panel with the clock's month selected and focused.
    // While it shows, only button 0 stays enabled and the option itself is disabled.
    key(Qt::Key_F4);
    ASSERT_TRUE(area()->monthPanel()->isVisible());
    EXPECT_EQ(focus(), area()->monthList());
    EXPECT_EQ(area()->monthList()->currentItem()->text(), "MARCH");
    EXPECT_EQ(buttonStates(), std::vector<bool>({true, false, false, false, false, false}));
    EXPECT_FALSE(area()->option(14)->isEnabled());
    EXPECT_FALSE(menuShown());
    key(Qt::Key_Down);
    // Down moves the selection from MARCH to APRIL, and F2 accepts it; the request carries the
    // month as 4 in its selection text.
    key(Qt::Key_F2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (ReportRequest{14, "aaa='2'", {}, {}, "month({DR.Dates})=4"}));
    EXPECT_FALSE(area()->monthPanel()->isVisible());
    EXPECT_EQ(buttonStates(), kIdle);
    EXPECT_TRUE(menuShown());

    // Enter on an option generates; Esc on the month panel goes back to GENERATE.
    area()->option(18)->setChecked(true);
    area()->option(18)->setFocus();
    key(Qt::Key_Return);
    ASSERT_TRUE(area()->monthPanel()->isVisible());
    key(Qt::Key_Escape);
    EXPECT_FALSE(area()->monthPanel()->isVisible());
    EXPECT_EQ(focus(), area()->button(ReportsArea::Generate));
    // Still one run, because Esc built no request.
    EXPECT_EQ(runs.size(), 1u);

    // A starred option: month, then the area panel, then its own refusal or question.
    const struct {
        int option;
        int areaRow;
        QStringList said;
        std::optional<ReportRequest> run; // built, then run
    } starred[] = {
        {0, 0, {"All areas option has been disabled since Version 3.5 of this system."}, {}},
        {3,
         2,
         {"Enter Code for Individual Report:"},
         ReportRequest{24, "aaTez='For the Month of APRIL'",
                       "aaTez2='C.B.C. MONTHLY SALES INDIVIDUAL REPORT PER AREA (WITH REBATES)'"}},
    };
    for (const auto &s : starred) {
        dialogs.clear();
        area()->option(s.option)->setChecked(true);
        area()->option(s.option)->setFocus();
        key(Qt::Key_F4);
        // F2 accepts the month panel's current row without moving it. The expected request names
        // APRIL, the month chosen earlier in this test, so the panel keeps its last selection.
        key(Qt::Key_F2);
        ASSERT_TRUE(area()->areaPanel()->isVisible());
        EXPECT_EQ(focus(), area()->areaList());
        QStringList lines;
        for (int i = 0; i < area()->areaList()->count(); ++i)
            lines << area()->areaList()->item(i)->text();
        EXPECT_EQ(lines,
                  QStringList({"ALL AREAS / OUTLETS-XXXXXX", "BATANGAS-000001", "LIPA-000002"}));
        for (int i = 0; i < s.areaRow; ++i)
            key(Qt::Key_Down);
        // runs is emptied so that runs.back() can only come from the Return below.
        runs.clear();
        key(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts(), s.said);
        EXPECT_EQ(runs.empty() ? std::optional<ReportRequest>() : runs.back(), s.run);
        EXPECT_FALSE(area()->monthPanel()->isVisible());
        EXPECT_EQ(buttonStates(), kIdle);
    }
    // The refusal text quotes the option's caption without its trailing " *".
    EXPECT_EQ(reportoptions::unavailableMessage(3),
              "\"C.B.C. Monthly Sales Per Area (Individual)\" is not available in this version of "
              "the system yet.");

    // The item list: each answer its report.
    const struct {
        // Each answer to the question on option 12 selects a request: Yes gives report 12 bare, No
        // gives report 12 limited to current prices, and Cancel gives report 122.
        Dialogs::Answer answer;
        ReportRequest run;
    } items[] = {{Dialogs::Answer::Yes, {12}},
                 {Dialogs::Answer::No, {12, {}, {}, {}, "{ITEMPRICES.Date2}>=CurrentDate"}},
                 {Dialogs::Answer::Cancel, {122}}};
    area()->option(12)->setChecked(true);
    area()->option(12)->setFocus();
    for (const auto &i : items) {
        runs.clear();
        // The answer is queued before the key, because the question is asked during the F4
        // handling itself.
        dialogs.answer(i.answer);
        key(Qt::Key_F4);
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0], i.run);
    }

    // The additional reports run from the menu.
    runs.clear();
    // This menu action runs report 31 at once, with no month or area panel.
    form->menuAction(KESOForm::MenuItem::SecretariesPerArea)->trigger();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], ReportRequest{31});

    // F8 leaves the area: no area is open and the additional-reports menu hides.
    key(Qt::Key_F8);
    EXPECT_EQ(form->openAreaIndex(), -1);
    EXPECT_FALSE(menuShown());
}

TEST_F(ReportsAreaTest, AdditionalReportsAndTheQuestionsOfTheMonthlyOptions) {
    openWindow(user(2));
    // Rebates of a month: the month panel, then report 27 with its formula and selection.
    form->menuAction(KESOForm::MenuItem::RebatesPerArea)->trigger();
    ASSERT_TRUE(area()->monthPanel()->isVisible());
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(buttonStates(), std::vector<bool>({true, false, false, false, false, false}));
    key(Qt::Key_Down);
    key(Qt::Key_F2);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(
        runs[0],
        (ReportRequest{
            27, "aaTez='REBATES PER AREA FOR THE MONTH OF APRIL'", {}, {}, "{rebates.monthz}=4"}));
    EXPECT_EQ(buttonStates(), kIdle);
    EXPECT_TRUE(menuShown());

    // The dummy F.D. reports ask month and area; Esc in the area list gives up.
    form->menuAction(KESOForm::MenuItem::MonthlySalesSummarized)->trigger();
    key(Qt::Key_F2);
    ASSERT_TRUE(area()->areaPanel()->isVisible());
    // Esc in the area list closes both panels without a run, so runs still holds only the rebates
    // request.
    key(Qt::Key_Escape);
    EXPECT_FALSE(area()->monthPanel()->isVisible());
    EXPECT_EQ(runs.size(), 1u);

    // Daily payments: Yes the T.R.A. payments, No the cash payments, Cancel nothing.
    runs.clear();
    // One trigger per answer. Cancel adds nothing, so two requests are recorded, and the last
    // question text is checked once.
    for (auto answer : {Dialogs::Answer::Yes, Dialogs::Answer::No, Dialogs::Answer::Cancel}) {
        dialogs.answer(answer);
        form->menuAction(KESOForm::MenuItem::DailyPayments)->trigger();
    }
    EXPECT_EQ(runs, (std::vector<ReportRequest>{{33}, {333}}));
    EXPECT_EQ(dialogs.last("question"),
              "Choose an Option:\r\n\r\n    Yes = TRA Payments\r\n    No = Cash Payment");

    // Option 10 refuses levels 1 and 2 after the area; option 9's Cancel builds nothing.
    const struct {
        int option;
        QString said;
    } refused[] = {
        {10, "Only users with level access of 3 or 4 are allowed to use this option. Your level "
             "of access Anna is only 2. Thank you."},
        {9, "Select Output...\n          YES = With Rebates\n          NO = No Rebates"},
    };
    runs.clear();
    for (const auto &r : refused) {
        dialogs.clear();
        dialogs.answer(Dialogs::Answer::Cancel);
        area()->option(r.option)->setChecked(true);
        area()->option(r.option)->setFocus();
        key(Qt::Key_F4);
        key(Qt::Key_F2);
        key(Qt::Key_Return);
        EXPECT_EQ(dialogs.texts().join("|").toStdString(), r.said.toStdString());
        EXPECT_EQ(buttonStates(), kIdle);
        EXPECT_FALSE(area()->monthPanel()->isVisible());
    }
    // Neither refusal nor Cancel built a request.
    EXPECT_TRUE(runs.empty());
}

TEST_F(ReportsAreaTest, ComputeRebatesBuildsClearsOrphansAndOpensThePanel) {
    // March at BATANGAS: one F.D. sale, a rebate of a dealer who has no T.R.A. any more.
    year.exec("INSERT INTO typez VALUES ('02', 'COSMETICS')");
    year.exec("INSERT INTO items VALUES ('00001234', 'LIPSTICK', '01', 'LIPS', '02', "
              "'COSMETICS')");
    year.exec("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, statcode, "
              "tratype) VALUES ('000777', '2010-03-02', '000001', 'BATANGAS', '000011', "
              "'SANTOS, MARIA', '1', 'OTC')");
    year.exec("INSERT INTO tradetails (ItemCode, NetAmount, TRANo) VALUES ('00001234', 500, "
              "'000777')");
    year.exec("INSERT INTO rebates (fdcode, fdname, statcode, monthz) VALUES ('000012', "
              "'GONE, ANA', '1', 3)");
    openWindow(user(3));
    area()->option(10)->setChecked(true);
    area()->option(10)->setFocus();
    key(Qt::Key_F4);
    key(Qt::Key_F2);
    // In a fresh window F2 accepts March, and Down moves from ALL AREAS to BATANGAS-000001.
    key(Qt::Key_Down);
    dialogs.answer(Dialogs::Answer::Yes); // F.D.
    dialogs.answer(Dialogs::Answer::Yes); // clear the orphan
    key(Qt::Key_Return);
    EXPECT_EQ(dialogs.texts("question"),
              QStringList({"Select Output...\n          YES = F.D.\n          NO = C.B.C.",
                           "T.R.A. Record of GONE, ANA has been deleted.\nDo you want to clear "
                           "his/her recorded rebates too?"}));
    // Answering Yes to the second question leaves the rebates table empty.
    EXPECT_EQ(*working.scalar("SELECT count(*) FROM rebates"), 0);

    RebatesPanel *panel = area()->rebatesPanel();
    ASSERT_TRUE(panel->isVisible());
    // The work table the panel reads stays locked until it closes.
    auto holder = WorkTableLock::holder(working);
    ASSERT_TRUE(holder.ok());
    EXPECT_TRUE(holder->has_value());
    // The tab bar and menu stay disabled while the rebates panel is open, so the user cannot leave
    // the area.
    EXPECT_FALSE(form->kesoTab()->tabBar()->isEnabled());
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(panel->title()->text(), "F.D. REBATES FOR THE MONTH OF MARCH");
    EXPECT_EQ(focus(), panel->typeList());
    ASSERT_EQ(panel->dealerList()->count(), 1);
    // Only the dealer with a March T.R.A. at that area is listed, shown as name-code.
    EXPECT_EQ(panel->dealerList()->item(0)->text(), "SANTOS, MARIA-000011");

    // Closing the panel releases the lock and restores the tab bar, menu and idle buttons; no
    // report runs.
    panel->doneButton()->click();
    EXPECT_FALSE(panel->isVisible());
    holder = WorkTableLock::holder(working);
    ASSERT_TRUE(holder.ok());
    EXPECT_FALSE(holder->has_value());
    EXPECT_TRUE(form->kesoTab()->tabBar()->isEnabled());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(buttonStates(), kIdle);
    EXPECT_TRUE(runs.empty());
}

TEST_F(ReportsAreaTest, TheWorkTablesStayLockedUntilTheReportHasReadThem) {
    openWindow(user(3));
    std::vector<bool> heldWhileRunning;
    // The runner samples the lock while it is being called, which shows the lock is taken before
    // the report runs and still held during the call.
    area()->setReportRunner([this, &heldWhileRunning](const ReportRequest &r) {
        runs.push_back(r);
        auto holder = WorkTableLock::holder(working);
        heldWhileRunning.push_back(holder.ok() && holder->has_value());
    });
    area()->option(8)->setChecked(true);
    area()->option(8)->setFocus();
    key(Qt::Key_F4);
    key(Qt::Key_F2);
    key(Qt::Key_Return); // all areas
    ASSERT_EQ(runs.size(), 1u);
    // Option 8 with all areas maps to report 24.
    EXPECT_EQ(runs[0].number, 24);
    EXPECT_EQ(heldWhileRunning, std::vector<bool>({true}));
    // Once the runner returns, no session holds the lock.
    auto after = WorkTableLock::holder(working);
    ASSERT_TRUE(after.ok());
    EXPECT_FALSE(after->has_value());
}

TEST_F(ReportsAreaTest, PostingPanelIsForDevelopersAndTheLevelFourSuperUser) {
    const struct {
        const char *name;
        CurrentUser who;
        QString refusal;
    } cases[] = {
        {"level 3", user(3),
         "Only users with level access of 4 are allowed to use this option. Your level of "
         "access Anna is only 3. Thank you."},
        {"level 4", user(4), "Only SUPERVISORS are allowed to use this option. Thank you."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens a fresh window on a fresh copy of the year database.
        openWindow(c.who);
        key(Qt::Key_F5);
        EXPECT_EQ(dialogs.texts("message"), QStringList({c.refusal}));
        EXPECT_FALSE(area()->postingPanel()->isVisible());
        // F7 is refused as well, giving a second message, and nothing is posted.
        key(Qt::Key_F7);
        EXPECT_EQ(dialogs.texts("message").size(), 2);
        EXPECT_EQ(posted("dr"), 0);
        form.reset();
        // The copied year file is removed because openWindow's copy will not overwrite it, and the
        // fixture's handle is reopened because openWindow closed it.
        QFile::remove(yearDatabasePath(data, 2010));
        year.db = *Database::open(year.path);
    }
}

TEST_F(ReportsAreaTest, PostsAMonthAfterTheQuestionAndTheDeveloperUnpostsTheYear) {
    // February is posted before the window opens, so the panel starts from March.
    ASSERT_TRUE(PostMonth(year.db, 2, 2010).outcome.isDone());
    openWindow(user(4, true));
    key(Qt::Key_F5);
    ASSERT_TRUE(area()->postingPanel()->isVisible());
    EXPECT_EQ(area()->postingCaption(0)->text(), "Ready...");
    EXPECT_EQ(area()->postingCaption(1)->text(), "Ready...");
    EXPECT_EQ(buttonStates(), std::vector<bool>({true, false, true, false, false, true}));
    EXPECT_FALSE(area()->option(0)->isEnabled());
    EXPECT_FALSE(menuShown());
    EXPECT_EQ(focus(), area()->button(ReportsArea::Post));
    // Posted months are disabled, and the first unposted month is checked: March here, April once
    // March is posted.
    EXPECT_FALSE(area()->postingMonth(2)->isEnabled());
    EXPECT_TRUE(area()->postingMonth(3)->isEnabled());
    EXPECT_TRUE(area()->postingMonth(3)->isChecked());
    EXPECT_EQ(area()->postingMonth(3)->text(), "MARCH");

    // No keeps the panel; Yes posts March.
    dialogs.answer(Dialogs::Answer::No);
    key(Qt::Key_F6);
    EXPECT_EQ(dialogs.texts("question"),
              QStringList({"Do you really want to post reports for the month of MARCH?"}));
    EXPECT_TRUE(area()->postingPanel()->isVisible());
    // No leaves the count at the two documents posted during setup.
    EXPECT_EQ(posted("dr"), 2);
    dialogs.answer(Dialogs::Answer::Yes);
    key(Qt::Key_F6);
    EXPECT_EQ(dialogs.texts("information"),
              QStringList({"MARCH reports successfully posted. Thank you very much."}));
    EXPECT_FALSE(area()->postingPanel()->isVisible());
    EXPECT_EQ(buttonStates(), kIdle);
    EXPECT_TRUE(area()->option(0)->isEnabled());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(focus(), area()->button(ReportsArea::FinalPosting));
    // Posting March adds its document to both dr and ofr, giving 3 in each.
    EXPECT_EQ(posted("dr"), 3);
    EXPECT_EQ(posted("ofr"), 3);
    EXPECT_EQ(area()->postingBar()->value(), 100);
    // The working database now refuses February as posted and still accepts April.
    EXPECT_TRUE(postedMonthRefusal(working, QDate(2010, 2, 1), -1).isRefused());
    EXPECT_TRUE(postedMonthRefusal(working, QDate(2010, 4, 1), -1).isDone());

    // Esc closes the panel without posting.
    key(Qt::Key_F5);
    EXPECT_TRUE(area()->postingMonth(4)->isChecked());
    key(Qt::Key_Escape);
    EXPECT_FALSE(area()->postingPanel()->isVisible());
    EXPECT_EQ(buttonStates(), kIdle);

    dialogs.clear();
    dialogs.answer(Dialogs::Answer::Yes);
    key(Qt::Key_F7);
    // The unpost question comes first, then the success message, and all three tables are left
    // with no posted rows.
    EXPECT_EQ(dialogs.texts(),
              QStringList({"Do you really want to unpost all reports for the year 2010?",
                           "All reports for the year 2010 successfully unposted. Thank you very "
                           "much."}));
    EXPECT_EQ(posted("dr") + posted("tra") + posted("ofr"), 0);
    EXPECT_FALSE(area()->postingPanel()->isVisible());
    EXPECT_EQ(buttonStates(), kIdle);
}

TEST_F(ReportsAreaTest, CancelDuringAPostingRunStopsItWithTheWindowAlive) {
    // The 3000 extra January documents go in one transaction; with the seed's 000001 that makes
    // 3001 January documents.
    year.exec("BEGIN");
    for (int i = 100; i < 3100; ++i)
        year.documents(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QDate(2010, 1, 3), 1);
    year.exec("COMMIT");
    // A level-5 user opens the posting panel here without the superUser flag.
    openWindow(user(5));
    key(Qt::Key_F5);
    area()->postingMonth(1)->setChecked(true);
    dialogs.answer(Dialogs::Answer::Yes);
    // CANCEL is pressed from the event loop that the run keeps turning, once the bar moved.
    QString caption;
    QTimer press;
    // Interval 0 fires whenever the event loop is idle. The posting run keeps processing events,
    // so the lambda runs during the run and waits until the bar reaches 10.
    press.setInterval(0);
    QObject::connect(&press, &QTimer::timeout, area(), [&] {
        if (area()->postingBar()->value() < 10)
            return;
        press.stop();
        caption = area()->postingCaption(0)->text();
        // Records the caption in use at that moment, then presses Esc on CANCEL, which stops the
        // run partway.
        QTest::keyClick(area()->button(ReportsArea::Cancel), Qt::Key_Escape);
    });
    press.start();
    key(Qt::Key_F6);
    // Stops the timer in case the run ended before the bar reached 10.
    press.stop();
    EXPECT_TRUE(caption.startsWith("Analyzing D.R. No. ")) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith("%")) << caption.toStdString();
    // A cancelled run shows no success message.
    EXPECT_EQ(dialogs.texts("information"), QStringList());
    EXPECT_FALSE(area()->postingPanel()->isVisible());
    EXPECT_EQ(buttonStates(), kIdle);
    const qint64 partly = posted("dr");
    EXPECT_GT(partly, 0);
    // Some but not all 3001 January documents were marked posted, and no T.R.A. rows were.
    EXPECT_LT(partly, 3001);
    EXPECT_EQ(posted("tra"), 0);

    // POST again completes January.
    key(Qt::Key_F5);
    // January stays checked because it is still the first unposted month.
    EXPECT_TRUE(area()->postingMonth(1)->isChecked());
    dialogs.answer(Dialogs::Answer::Yes);
    key(Qt::Key_F6);
    EXPECT_EQ(dialogs.texts("information"),
              QStringList({"JANUARY reports successfully posted. Thank you very much."}));
    EXPECT_EQ(posted("dr"), 3001);
    EXPECT_EQ(posted("rep"), 3001);
}

} // namespace
