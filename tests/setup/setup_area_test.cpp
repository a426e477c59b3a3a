/*
 * Drives the main window into the Setup area and back out again, checking the tab captions, the
 * focus and the first area row. The fixture copies a fresh year database into a 2010 folder, adds
 * one area row and points the settings at the data folder before any window exists. openWindow
 * then signs a user in, registers the Setup area on a new form and confirms the working date, so
 * each test has to call it first.
 */
#include "setup/ui/setup_area.h"

#include "fresh_year.h"
#include "main_window_steps.h"
#include "scripted_dialogs.h"

#include "setup/ui/setup_library.h"
#include "shell/areas.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/time_panel.h"
#include "shell/years.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::confirmWorkingDate;
using lumo::test::ScriptedDialogs;
using lumo::test::TempFiles;
using lumo::test::testUser;

namespace {

// The main window past its date panel with the Setup Library joined, over a 2010 year.
class SetupAreaTest : public ::testing::Test {
protected:
    // The year folder is made first because QFile::copy does not create missing directories; the
    // inserted area 000012 is the row the test later expects at the top of the Area page.
    SetupAreaTest() {
        const QString data = files.path(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/2010"));
        QFile::copy(test::freshYear(files), yearDatabasePath(data, 2010));
        auto db = Database::open(yearDatabasePath(data, 2010));
        EXPECT_TRUE(db->exec("INSERT INTO area (codes, Description) VALUES ('000012','LIPA')"));
        settings.setDataPath(data);
    }
    // Resetting the form and then running pending events lets deferred deletions of its widgets
    // run while the test's application and session are still in place.
    ~SetupAreaTest() override {
        form.reset();
        QApplication::processEvents();
    }

    // Signs in a user of the given level and takes the form past its date panel, typing a date
    // that falls in the year the fixed clock reports. The dialogs are cleared at the end so a test
    // sees only its own messages, and the assertion on enabled buttons prints any dialog text that
    // left them disabled.
    void openWindow(int level) {
        const CurrentUser user = testUser(level);
        session.setCurrentUser(user);
        form = std::make_unique<KESOForm>(session);
        registerSetupArea(*form, session);
        form->showSignedInUser(user);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        confirmWorkingDate(*form, QStringLiteral("03/05/2010"));
        ASSERT_TRUE(form->buttonsEnabled()) << dialogs.texts().join('|').toStdString();
        dialogs.clear();
    }
    // The Setup area is fetched from the form by its index and cast down, so this holds only after
    // registerSetupArea has run in openWindow.
    SetupLibrary *library() const {
        return static_cast<SetupArea *>(form->area(areas::Setup))->library();
    }

    TempFiles files;
    Settings settings{files.path(QStringLiteral("VIZARED.ini"))};
    // A fixed clock keeps the working date the same on every run, inside the 2010 year the fixture
    // builds.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 30)); }};
    Session session{settings, clock, files.dir()};
    ScriptedDialogs dialogs;
    std::unique_ptr<KESOForm> form;
};

// The access-key ampersand in the first tab caption is there only while the area is open and is
// gone after it closes.
TEST_F(SetupAreaTest, OpensOnTheAreaPageOfTheWorkingYearAndExitsToItsButton) {
    ASSERT_NO_FATAL_FAILURE(openWindow(4));
    form->openArea(areas::Setup);
    ASSERT_EQ(form->openAreaIndex(), areas::Setup);
    EXPECT_EQ(library()->setupTab()->currentIndex(), SetupLibrary::AreaPage);
    EXPECT_EQ(library()->setupTab()->tabText(0), "&Area Codes");
    EXPECT_EQ(QApplication::focusWidget(), library()->setGrid(SetupLibrary::AreaPage));
    EXPECT_EQ(library()->data(SetupLibrary::AreaPage).value("codes").toString(), "000012");

    // The first Escape moves the focus from the grid to the exit button, and a second Escape on
    // that button closes the area and hands the focus back to the area's main-window button.
    QTest::keyClick(library()->setGrid(SetupLibrary::AreaPage), Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), library()->exitButton());
    QTest::keyClick(library()->exitButton(), Qt::Key_Escape);
    EXPECT_EQ(form->openAreaIndex(), -1);
    EXPECT_TRUE(form->buttonsEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->hButt(areas::Setup));
    EXPECT_EQ(library()->setupTab()->tabText(0), "Area Codes");
}

} // namespace
