/*
 * Drives the whole main window through real key and mouse events, with the member and reports
 * areas registered. It runs against a copy of a member year placed where the session looks for the
 * 2010 data. The fixture inserts two members, copies the file into data/2010, and points the
 * settings there. A fixed clock and a date panel confirmed as 03/05/2010 select that year.
 * ScriptedDialogs records every dialog shown and hands out queued answers, so tests check its
 * texts instead of clicking boxes. The tests cover opening and closing the Member Entry area, the
 * level-4 refusal for editing an I.D., and F8 leading through two questions into the reports
 * area's preview.
 */
#include "members/ui/member_work_area.h"

#include "main_window_steps.h"
#include "member_year.h"
#include "scripted_dialogs.h"

#include "members/ui/member_area.h"
#include "reports/engine/text_dump.h"
#include "reports/ui/report_preview.h"
#include "reports/ui/reports_area.h"
#include "shell/areas.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/time_panel.h"
#include "shell/years.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::MemberYear;
using lumo::test::ScriptedDialogs;
using lumo::test::confirmWorkingDate;
using lumo::test::testUser;

namespace {

// The main window of a signed-in encoder past its date panel, with the Member Entry area joined.
class MemberWorkAreaTest : public testing::Test {
protected:
    // The members are inserted before the copy below, so the 2010 file already holds both.
    MemberWorkAreaTest() {
        year.member("000123", "SANTOS", "MARIA");
        year.member("000124", "CRUZ", "ANA");
        const QString data = year.files.path(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/2010"));
        // The copy goes into the year folder for 2010, the year of the clock and of the date
        // confirmed in openWindow, so the working database is this file.
        QFile::copy(year.path, yearDatabasePath(data, 2010));
        settings.setDataPath(data);
    }

    // The form is destroyed and pending events run while the session, settings and files it uses
    // still exist.
    ~MemberWorkAreaTest() override {
        form.reset();
        QApplication::processEvents();
    }

    // The order matters: the user is set on the session before the form is built, and areas are
    // registered before the window is shown. The date panel is passed before checking that the
    // buttons are enabled. Dialogs are then cleared so tests see only their own.
    void openWindow(int level) {
        const CurrentUser user = testUser(level);
        session.setCurrentUser(user);
        form = std::make_unique<KESOForm>(session);
        registerMemberArea(*form, session);
        registerReportsArea(*form, session);
        form->showSignedInUser(user);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        confirmWorkingDate(*form, QStringLiteral("03/05/2010"));
        ASSERT_TRUE(form->buttonsEnabled()) << dialogs.texts().join('|').toStdString();
        dialogs.clear();
    }

    MemberArea *area() const {
        // The cast is unchecked; it takes the widget registered at the Member index to be a
        // MemberWorkArea.
        return static_cast<MemberWorkArea *>(form->area(areas::Member))->area();
    }
    QWidget *focus() const { return QApplication::focusWidget(); }

    MemberYear year;
    ScriptedDialogs dialogs;
    // Members are built in declaration order, so settings can use year.files and the session can
    // use settings and the clock. Moving these lines would use members that are not yet built.
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    // Always 09:00 on 5 March 2010, matching the date confirmed in openWindow.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    // The program folder holds the report templates.
    Session session{settings, clock, QCoreApplication::applicationDirPath()};
    std::unique_ptr<KESOForm> form;
};

TEST_F(MemberWorkAreaTest, OpensAsAreaThreeAndClosesWithEsc) {
    openWindow(3);
    form->hButt(areas::Member)->click();
    ASSERT_EQ(form->openAreaIndex(), int(areas::Member));
    EXPECT_EQ(form->kesoTab()->currentWidget(), area());
    EXPECT_EQ(form->kesoPanel()->text(), MemberArea::title());
    // The two members inserted by the constructor.
    EXPECT_EQ(area()->memberList()->count(), 2);
    EXPECT_EQ(focus(), area()->field(MemberArea::IdNo));
    EXPECT_EQ(form->refreshAction()->text(), "Refresh I.D. List");

    // Typing 124 and pressing Return in the I.D. field loads CRUZ, whose I.D. is 000124.
    QTest::keyClicks(focus(), "124");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(area()->field(MemberArea::LastName)->text(), "CRUZ");
    QAction *editId = form->menuAction(KESOForm::MenuItem::EditIdNo);
    EXPECT_TRUE(editId->isVisible());
    // The test user has level 3, so the option only shows the refusal message and changes nothing.
    editId->trigger();
    EXPECT_EQ(dialogs.texts("message"),
              QStringList({"Only users with level access of 4 are allowed to use this option. "
                           "Your level of access Anna is only 3. Thank you."}));

    // Esc closes the area with no area open (index -1), and gives focus back to the area's button.
    // It also hides the I.D. menu item again.
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_EQ(form->openAreaIndex(), -1);
    EXPECT_TRUE(form->buttonsEnabled());
    EXPECT_EQ(focus(), form->hButt(areas::Member));
    EXPECT_FALSE(editId->isVisible());

    // Opened again, the I.D. field kept its member, who is shown.
    form->hButt(areas::Member)->click();
    // Closing kept the loaded member, so reopening shows CRUZ without typing the I.D. again.
    EXPECT_EQ(area()->field(MemberArea::LastName)->text(), "CRUZ");
    EXPECT_TRUE(editId->isVisible());
}

// What the preview window showed: the first one found among the top-level widgets while it was
// open. It is closed once read.
struct PreviewSeen {
    // Stays false when no preview ever appears, which is how the Cancel case is told apart.
    bool shown = false;
    QString windowTitle;
    QString reportTitle;
    int pages = 0;
    QString text;
};

TEST_F(MemberWorkAreaTest, PreviewYesRunsTheStaffListChosenInTheReportsArea) {
    struct Case {
        const char *name;
        Dialogs::Answer answer;
        bool preview;
        QString reportTitle;
    };
    // The answer to the second question picks the report: Yes for all areas, No per area, Cancel
    // for none.
    const QList<Case> cases = {
        {"Yes: all areas", Dialogs::Answer::Yes, true, "LIST OF STAFFS, FDs AND CBCs"},
        {"No: per area", Dialogs::Answer::No, true, "LIST OF STAFFS, FDs AND CBCs PER AREA"},
        {"Cancel: nothing", Dialogs::Answer::Cancel, false, {}},
    };
    openWindow(3);
    // PREVIEW is there for a member with an upline.
    ASSERT_TRUE(Database::open(session.workingDatabase())
                    ->exec("INSERT INTO uplines (idno, idno2) VALUES ('000124', '000123')"));
    // Each case reopens the member area, because closeArea at the end of the loop leaves no area
    // open.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        form->hButt(areas::Member)->click();
        ASSERT_EQ(form->openAreaIndex(), int(areas::Member));
        QTest::keyClicks(focus(), "124");
        QTest::keyClick(focus(), Qt::Key_Return);
        ASSERT_TRUE(area()->button(MemberArea::Preview)->isEnabled());
        dialogs.clear();
        // Two answers are queued: the first question is answered Yes, and the case's answer goes
        // to the report choice.
        dialogs.answer(Dialogs::Answer::Yes);
        dialogs.answer(c.answer);

        PreviewSeen seen;
        // The F8 key click may not return while the preview is open. A 10 ms timer firing during
        // it records the first visible preview and closes it, so the click can return.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *preview = qobject_cast<ReportPreview *>(w);
                if (!preview || !preview->isVisible())
                    continue;
                seen = {true, preview->windowTitle(), preview->document().title,
                        int(preview->document().pages.size()), textDump(preview->document())};
                preview->close();
            }
        });
        poll.start();
        QTest::keyClick(focus(), Qt::Key_F8);
        poll.stop();
        // The main window has the keys again.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));

        // Exactly two questions are expected; on failure every recorded dialog text is printed.
        ASSERT_EQ(dialogs.texts("question").size(), 2) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(dialogs.texts("question")[1], "Select Report...\n          Yes = All Areas\n"
                                                "          No = Per Area");
        EXPECT_EQ(dialogs.shown()[1].title, kMessageTitle);
        // The reports area is left open even when the choice was cancelled.
        EXPECT_EQ(form->openAreaIndex(), int(areas::Reports));
        EXPECT_EQ(seen.shown, c.preview);
        if (c.preview) {
            EXPECT_EQ(seen.windowTitle, ReportPreview::kTitle);
            EXPECT_EQ(seen.reportTitle, c.reportTitle);
            EXPECT_GE(seen.pages, 1);
            // The rows come from the year the date panel fixed.
            EXPECT_TRUE(seen.text.contains("SANTOS, MARIA")) << seen.text.toStdString();
            EXPECT_TRUE(seen.text.contains("CRUZ, ANA")) << seen.text.toStdString();
        }
        // No information box may appear on any of the three paths.
        EXPECT_EQ(dialogs.texts("information"), QStringList());
        form->closeArea();
    }
}

} // namespace
