#include "members/ui/member_work_area.h"

#include "member_year.h"
#include "scripted_dialogs.h"

#include "members/ui/member_area.h"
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

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::MemberYear;
using lumo::test::ScriptedDialogs;

namespace {

// The main window of a signed-in encoder past its date panel, with the Member Entry area joined.
class MemberWorkAreaTest : public testing::Test {
protected:
    MemberWorkAreaTest() {
        year.member("000123", "SANTOS", "MARIA");
        year.member("000124", "CRUZ", "ANA");
        const QString data = year.files.path(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/2010"));
        QFile::copy(year.path, yearDatabasePath(data, 2010));
        settings.setDataPath(data);
    }

    ~MemberWorkAreaTest() override {
        form.reset();
        QApplication::processEvents();
    }

    void openWindow(int level) {
        CurrentUser user;
        user.userName = QStringLiteral("ANNA");
        user.displayName = QStringLiteral("Anna");
        user.level = level;
        user.levelName = levelName(level);
        session.setCurrentUser(user);
        form = std::make_unique<KESOForm>(session);
        registerMemberArea(*form, session);
        form->showSignedInUser(user);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        TimePanel *panel = form->timePanel();
        panel->dateText(0)->setFocus(Qt::TabFocusReason);
        panel->dateText(0)->selectAll();
        QTest::keyClicks(panel->dateText(0), "03/05/2010");
        QTest::keyClick(panel->dateText(0), Qt::Key_Return);
        QTest::keyClick(panel->timeButt(), Qt::Key_Return);
        QApplication::processEvents();
        ASSERT_TRUE(form->buttonsEnabled()) << dialogs.texts().join('|').toStdString();
        dialogs.clear();
    }

    MemberArea *area() const {
        return static_cast<MemberWorkArea *>(form->area(areas::Member))->area();
    }
    QWidget *focus() const { return QApplication::focusWidget(); }

    MemberYear year;
    ScriptedDialogs dialogs;
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    Session session{settings, clock, year.files.dir()};
    std::unique_ptr<KESOForm> form;
};

TEST_F(MemberWorkAreaTest, OpensAsAreaThreeAndClosesWithEsc) {
    openWindow(3);
    form->hButt(areas::Member)->click();
    ASSERT_EQ(form->openAreaIndex(), int(areas::Member));
    EXPECT_EQ(form->kesoTab()->currentWidget(), area());
    EXPECT_EQ(form->kesoPanel()->text(), MemberArea::title());
    EXPECT_EQ(area()->memberList()->count(), 2);
    EXPECT_EQ(focus(), area()->field(MemberArea::IdNo));
    EXPECT_EQ(form->refreshAction()->text(), "Refresh I.D. List");

    QTest::keyClicks(focus(), "124");
    QTest::keyClick(focus(), Qt::Key_Return);
    EXPECT_EQ(area()->field(MemberArea::LastName)->text(), "CRUZ");
    QAction *editId = form->menuAction(KESOForm::MenuItem::EditIdNo);
    EXPECT_TRUE(editId->isVisible());
    editId->trigger();
    EXPECT_EQ(dialogs.texts("message"),
              QStringList({"Only users with level access of 4 are allowed to use this option. "
                           "Your level of access Anna is only 3. Thank you."}));

    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_EQ(form->openAreaIndex(), -1);
    EXPECT_TRUE(form->buttonsEnabled());
    EXPECT_EQ(focus(), form->hButt(areas::Member));
    EXPECT_FALSE(editId->isVisible());

    // Opened again, the I.D. field kept its member, who is shown.
    form->hButt(areas::Member)->click();
    EXPECT_EQ(area()->field(MemberArea::LastName)->text(), "CRUZ");
    EXPECT_TRUE(editId->isVisible());
}

TEST_F(MemberWorkAreaTest, PreviewYesGoesOnToTheReportsArea) {
    openWindow(3);
    form->hButt(areas::Member)->click();
    // PREVIEW is there for a member with an upline.
    ASSERT_TRUE(Database::open(session.workingDatabase())
                    ->exec("INSERT INTO uplines (idno, idno2) VALUES ('000124', '000123')"));
    QTest::keyClicks(focus(), "124");
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_TRUE(area()->button(MemberArea::Preview)->isEnabled());
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(focus(), Qt::Key_F8);
    EXPECT_EQ(form->openAreaIndex(), int(areas::Reports));
}

} // namespace
