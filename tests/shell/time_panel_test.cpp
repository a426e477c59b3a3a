/*
 * These tests drive the main form's date/time panel through real keystrokes and clicks, using the
 * fixture's year files, scripted dialogs, clock and session. Each test opens the window at a user
 * level with openWindow and acts on the date, time and folder fields. It then checks the dialog
 * texts, the focus, whether the panel is visible, the form's buttons, and what reached the
 * session, settings and clock. Across the tests, a refused field or a failed open always leaves
 * the panel up with the focus back on the date field. Scripted answers are queued with
 * dialogs.answer before the action that shows the box.
 */
#include "keso_fixture.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>

using namespace lumo;
using lumo::test::KesoFixture;

namespace {

using DatePanel = KesoFixture;

// A level 1 user confirms an existing 2011 year. Return moves the focus from date to time to the
// OK button and reformats each field on the way: "01/05/2011" becomes "January 5, 2011" and
// "14:15:30" becomes "02:15:30 PM". The confirmation must then hide the panel, enable the form,
// emit workingDatabaseChanged exactly once and set the clock to 2011-01-05 14:15:30.
TEST_F(DatePanel, ConfirmingAnExistingYearOpensItAndEnablesTheButtons) {
    const QString database = year.makeYear(2011);
    test::YearFiles::addMember(database, "000123", "CRUZ", "ANNA", "MARIE");
    ASSERT_NO_FATAL_FAILURE(openWindow(1));
    // The log check near the end expects a line starting "area6: database" that names the opened
    // file.
    addFake(6);
    QSignalSpy changed(form.get(), &KESOForm::workingDatabaseChanged);

    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(form->buttonsEnabled());
    EXPECT_FALSE(form->systemMenu()->isEnabled());
    EXPECT_TRUE(dateField()->hasFocus());
    EXPECT_EQ(dateField()->text(), "03/05/2010") << "today's date while editing";
    EXPECT_EQ(panel()->folderField()->text(), QDir::toNativeSeparators(year.dataDir));
    EXPECT_FALSE(panel()->folderField()->isEnabled()) << "level 1 keeps the stored folder";
    EXPECT_TRUE(panel()->cover()->isVisible());

    type(dateField(), "01/05/2011");
    QTest::keyClick(dateField(), Qt::Key_Return);
    EXPECT_TRUE(timeField()->hasFocus());
    EXPECT_EQ(dateField()->text(), "January 5, 2011");
    type(timeField(), "14:15:30");
    QTest::keyClick(timeField(), Qt::Key_Return);
    EXPECT_TRUE(panel()->timeButt()->hasFocus());
    EXPECT_EQ(timeField()->text(), "02:15:30 PM");
    QTest::keyClick(panel()->timeButt(), Qt::Key_Return);

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join("|").toStdString();
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(form->dataLabel()->text(), "Using 2011 database...");
    EXPECT_EQ(form->dateLabel()->text(),
              "Today is " + QLocale().toString(QDate(2011, 1, 5), QLocale::LongFormat));
    EXPECT_TRUE(form->buttonsEnabled());
    EXPECT_TRUE(form->systemMenu()->isEnabled());
    EXPECT_FALSE(form->zapMenu()->menuAction()->isVisible());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(session.workingDatabase(), database);
    EXPECT_TRUE(log.contains("area6: database " + database)) << log.join("|").toStdString();
    // The member's name is built from the three name parts added above: "CRUZ", "ANNA", "MARIE"
    // becomes "CRUZ, ANNA M.", with the middle name cut to its initial.
    EXPECT_EQ(session.currentUser().memberName, "CRUZ, ANNA M.");
    EXPECT_EQ(clock.now(), QDateTime(QDate(2011, 1, 5), QTime(14, 15, 30)));
}

// Each row types into the date field (0) or the time field (1) and leaves it with Key_Down.
// Accepted text is reformatted and the focus moves on. Refused text shows one message, puts back
// the previous text in edit form and keeps the focus. The limits are exact: 12/31/2099 and
// 01/01/1980 pass, while one day beyond either fails, and 24:00:00 fails.
TEST_F(DatePanel, FieldChecksRefuseRestoreAndKeepTheFocus) {
    const QString badDate = "You entered an invalid date format. Acceptable formats are "
                            "MM/DD/YYYY and MM-DD-YYYY from January 1, 1980 through December 31, "
                            "2099. Please try again.";
    const QString badTime = "You entered an invalid time format. Acceptable formats is HH:MM:SS, "
                            "24 hour format. Please try again.";
    const struct {
        const char *typed;
        int field;
        QString message; // "" when accepted
        QString shown;   // the field afterwards: refused, the old text back in edit form
    } cases[] = {
        {"12/31/2099", 0, "", "December 31, 2099"}, {"01-01-1980", 0, "", "January 1, 1980"},
        {"01/01/2100", 0, badDate, "03/05/2010"},   {"12/31/1979", 0, badDate, "03/05/2010"},
        {"13/01/2011", 0, badDate, "03/05/2010"},   {"23:59:59", 1, "", "11:59:59 PM"},
        {"24:00:00", 1, badTime, "09:30:00"},       {"LATE", 1, badTime, "09:30:00"},
    };
    ASSERT_NO_FATAL_FAILURE(openWindow(4));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        // Refilling from the clock on every row resets both fields, so a refused row always
        // restores "03/05/2010" or "09:30:00", whatever earlier rows typed.
        panel()->fill(clock.now(), year.dataDir);
        QLineEdit *field = panel()->dateText(c.field);
        QLineEdit *other = panel()->dateText(1 - c.field);
        // Starting with the focus on the other field makes typing give the field under test a
        // fresh focus.
        other->setFocus();
        QApplication::processEvents();
        dialogs.clear();
        type(field, c.typed);
        QTest::keyClick(field, Qt::Key_Down);
        QApplication::processEvents();

        EXPECT_EQ(dialogs.texts("message"),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(field->text(), c.shown);
        EXPECT_EQ(field->hasFocus(), !c.message.isEmpty());
        EXPECT_TRUE(panel()->isVisible());
    }
}

// Both cases must restore "07/01/2012", the text fill() put there while the form was inactive, not
// the text the field showed before the refill.
TEST_F(DatePanel, ARefusedDateRestoresTheTextTheProgramFocusedItWith) {
    // The program fills the panel and places the focus while another window is active (a menu,
    // a message box): the field gets the focus event only when its window comes back, and still
    // remembers what it showed.
    const struct {
        const char *name;
        bool dateHadTheFocus;
    } cases[] = {{"focus moved into the date field", false},
                 {"date field refilled under the focus", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(openWindow(4));
        dialogs.clear();
        (c.dateHadTheFocus ? dateField() : timeField())->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        QWidget other;
        other.show();
        QApplication::setActiveWindow(&other);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        panel()->fill(QDateTime(QDate(2012, 7, 1), QTime(8, 0)), year.dataDir);
        panel()->focusDate();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
        ASSERT_TRUE(dateField()->hasFocus());

        dateField()->selectAll();
        QTest::keyClicks(dateField(), "99/99/2012");
        QTest::keyClick(dateField(), Qt::Key_Down);
        QApplication::processEvents();

        EXPECT_EQ(dialogs.texts("message").size(), 1);
        EXPECT_EQ(dateField()->text(), "07/01/2012");
        EXPECT_TRUE(dateField()->hasFocus());
        // Destroying the form lets the next case's openWindow start from a fresh window.
        form.reset();
        QApplication::processEvents();
    }
}

// Clicking OK while the date field holds a bad date must only refuse the date: one message, no
// create question, no working database. The field falls back to the 2011-01-05 entered before, so
// the second click confirms that date.
TEST_F(DatePanel, ARefusedDateIsNotConfirmedByTheButtonPressThatLeftIt) {
    year.makeYear(2011);
    ASSERT_NO_FATAL_FAILURE(openWindow(4));
    type(dateField(), "01/05/2011");
    QTest::keyClick(dateField(), Qt::Key_Return);
    type(dateField(), "99/99/2011");
    QTest::mouseClick(panel()->timeButt(), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(dialogs.texts("message").size(), 1);
    EXPECT_TRUE(dialogs.texts("question").isEmpty());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(dateField()->hasFocus());
    EXPECT_TRUE(session.workingDatabase().isEmpty());

    // The next press goes through with the restored date.
    QTest::mouseClick(panel()->timeButt(), Qt::LeftButton);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(clock.today(), QDate(2011, 1, 5));
}

TEST_F(DatePanel, AYearWithoutItsFileIsCreatedOnlyWhenASupervisorSaysYes) {
    const QString question = "2012 LUMO Database at path specified not yet created. Create it?";
    const QString created = QDir(year.dataDir).filePath("2012/KESO.mdb");
    const struct {
        const char *what;
        int level;
        std::optional<Dialogs::Answer> answer; // none: the preselected answer
        bool removeTemplate;
        bool opens;
        QString kind; // the box shown after the question, if any
        QString text;
    } cases[] = {
        {"encoder", 3, std::nullopt, false, false, "information",
         "2012 LUMO Database at path specified not yet created.\n"
         "Only supervisors can create a new LUMO Database."},
        {"supervisor takes the preselected No", 4, std::nullopt, false, false, "", ""},
        {"template missing", 4, Dialogs::Answer::Yes, true, false, "warning",
         "Message: An error was found while trying to create " +
             QDir::toNativeSeparators(QDir(year.dataDir).filePath("2012")) + " folder."},
        {"supervisor says Yes", 5, Dialogs::Answer::Yes, false, true, "", ""},
    };
    // The 2012 folder exists beforehand, so the template row shows the failure message naming the
    // folder even though only the template is missing.
    QDir().mkpath(QDir(year.dataDir).filePath("2012"));
    const QString keso = QDir(year.programDir).filePath("KESO.mdb");
    const QString kept = files.path("KESO.kept");
    // The template is copied aside so that the template-missing row can put it back for the rows
    // after it.
    ASSERT_TRUE(QFile::copy(keso, kept));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openWindow(c.level));
        if (c.removeTemplate)
            QFile::remove(keso);
        dialogs.clear();
        if (c.answer)
            dialogs.answer(*c.answer);
        confirmDate("03/01/2012");

        EXPECT_EQ(dialogs.texts("question"), c.level >= 4 ? QStringList{question} : QStringList());
        const QStringList after = c.kind.isEmpty() ? QStringList() : dialogs.texts(c.kind);
        EXPECT_EQ(after, c.text.isEmpty() ? QStringList() : QStringList{c.text});
        EXPECT_EQ(dialogs.shown().size(), (c.level >= 4 ? 1 : 0) + (c.kind.isEmpty() ? 0 : 1));
        EXPECT_EQ(QFileInfo::exists(created), c.opens);
        EXPECT_EQ(panel()->isVisible(), !c.opens);
        EXPECT_EQ(form->buttonsEnabled(), c.opens);
        if (!c.opens) {
            EXPECT_TRUE(dateField()->hasFocus());
            EXPECT_TRUE(session.workingDatabase().isEmpty());
        } else {
            EXPECT_EQ(form->dataLabel()->text(), "Using 2012 database...");
        }
        if (c.removeTemplate) {
            ASSERT_TRUE(QFile::copy(kept, keso));
        }
        // The window is destroyed so the next row's openWindow starts clean.
        form.reset();
    }
}

// 2048 bytes of filler stand where the 2015 year file goes. The open must fail with the "damaged"
// warning, ask no create question and leave the panel up.
TEST_F(DatePanel, ALockedOrDamagedYearFileIsNamedAndThePanelStays) {
    const QString database = QDir(year.dataDir).filePath("2015/KESO.mdb");
    QDir().mkpath(QFileInfo(database).path());
    {
        QFile f(database);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, '\x7f'));
    }
    ASSERT_NO_FATAL_FAILURE(openWindow(5));
    // A 100 ms busy timeout keeps the failed open from waiting long.
    panel()->setBusyTimeoutMs(100);
    confirmDate("07/04/2015");

    EXPECT_EQ(dialogs.texts("warning"),
              QStringList{"The LUMO database " + QDir::toNativeSeparators(database) +
                          " is damaged or is not a LUMO database."});
    EXPECT_TRUE(dialogs.texts("question").isEmpty());
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(form->buttonsEnabled());
    EXPECT_TRUE(dateField()->hasFocus());
}

// At level 4 the folder field and drive box are enabled and the cover is hidden. The browse dialog
// is answered with the new folder, and Return on the folder field moves to OK. Yes then creates
// the clock's year, 2010, under that folder, and the folder is stored in settings.
TEST_F(DatePanel, SupervisorsChooseTheFolderAndTheChoiceIsKept) {
    const QString other = files.path("elsewhere");
    QDir().mkpath(other);
    ASSERT_NO_FATAL_FAILURE(openWindow(4));
    EXPECT_TRUE(panel()->folderField()->isEnabled());
    EXPECT_TRUE(panel()->drive()->isEnabled());
    EXPECT_FALSE(panel()->cover()->isVisible());

    dialogs.answer(other);
    QTest::mouseClick(panel()->browseButton(), Qt::LeftButton);
    EXPECT_EQ(panel()->folderField()->text(), QDir::toNativeSeparators(other));
    QTest::keyClick(panel()->folderField(), Qt::Key_Return);
    EXPECT_TRUE(panel()->timeButt()->hasFocus());

    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(panel()->timeButt(), Qt::Key_Return);
    EXPECT_FALSE(panel()->isVisible()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(settings.dataPath("unused"), other);
    EXPECT_TRUE(QFileInfo::exists(QDir(other).filePath("2010/KESO.mdb")));

    // Ctrl+T brings the panel back with the clock's date and the kept folder.
    form->setDateTimeAction()->trigger();
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_FALSE(form->buttonsEnabled());
    EXPECT_EQ(panel()->folderField()->text(), QDir::toNativeSeparators(other));
    EXPECT_TRUE(dateField()->hasFocus());
}

// The first click gets the preselected No, so the form stays open. Only after a Yes does the
// window close and programEnded fire once.
TEST_F(DatePanel, QuitSystemAsksBeforeTheWindowCloses) {
    ASSERT_NO_FATAL_FAILURE(openWindow(3));
    QSignalSpy ended(form.get(), &KESOForm::programEnded);
    QTest::mouseClick(panel()->quitButt(), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts("question"),
              QStringList{"Do you really want to quit Online LUMO Credit/Sales and Inventory "
                          "System vWin.8?"});
    EXPECT_TRUE(form->isVisible()) << "No is preselected";
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::mouseClick(panel()->quitButt(), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ended.count(), 1);
}

} // namespace
