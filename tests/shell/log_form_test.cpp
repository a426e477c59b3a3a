/*
 * Checks the sign-in window. It covers refusals of bad input, a good sign-in that opens the main
 * window and stores the user name and access date, and the first-run search for the users file. It
 * also covers warnings for unreadable users files, cancelling, logging off and signing back into
 * the same main window, clearing settings, the user administration shortcut and quitting. The
 * fixture copies a staff users file into a temporary folder, points the settings at it and starts
 * the window. The clock is fixed, so the access date written at sign-in is known.
 */
#include "scripted_dialogs.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/log_form.h"
#include "shell/ui/time_panel.h"
#include "staff_users.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

namespace {

// Indexes passed to logText for the user name and password fields.
constexpr int kUser = 0;
constexpr int kPassword = 1;

// Follows "Sorry " and the cleaned, upper-cased user name in the wrong-password message.
const QString kRefusalTail = QStringLiteral(", access not granted to you by the system. Your "
                                            "password maybe invalid or you are not a valid user.");
const QDate kClockDate(2010, 3, 5);

class LogFormTest : public ::testing::Test {
protected:
    LogFormTest()
        : settings(files.path("VIZARED.ini"))
        , clock([] { return QDateTime(kClockDate, QTime(9, 30)); })
        , session(settings, clock, files.dir()) {}

    // The window is destroyed before the session and settings it was built over, and pending
    // events are processed first.
    ~LogFormTest() override {
        form.reset();
        QApplication::processEvents();
    }

    // A users file where the settings point, and the window started and shown.
    void startWithStaff() {
        usersFile = test::copyStaffUsers(files);
        settings.setPassPath(usersFile);
        start();
    }

    // The spy exists before start runs, so a programEnded emitted during start is counted. A false
    // result from start fails the helper, which callers wrap in ASSERT_NO_FATAL_FAILURE.
    void start() {
        form = std::make_unique<LogForm>(session);
        ended = std::make_unique<QSignalSpy>(form.get(), &LogForm::programEnded);
        ASSERT_TRUE(form->start());
        show();
    }

    void show() {
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QLineEdit *field(int n) const { return form->logText(n); }
    bool hasFocus(int n) const { return QApplication::focusWidget() == field(n); }

    // Types into a field as a user would: focus first, then keys.
    void type(int n, const QString &text) {
        field(n)->setFocus();
        field(n)->clear();
        QTest::keyClicks(field(n), text);
    }

    // User name, Enter (leaving the field cleans it), password, then Enter or "&ENTER".
    void signInAs(const QString &user, const QString &password, bool withEnter = true) {
        // The password is cleared here because keyClicks appends, while type() clears the user
        // name itself.
        field(kPassword)->clear();
        type(kUser, user);
        // Return in the user name field moves focus to the password field, so the password keys
        // land there.
        QTest::keyClick(field(kUser), Qt::Key_Return);
        QTest::keyClicks(field(kPassword), password);
        if (withEnter)
            QTest::keyClick(field(kPassword), Qt::Key_Return);
        else
            QTest::mouseClick(form->logButton(0), Qt::LeftButton);
    }

    void signInAsAnna() {
        signInAs("anna", "secret");
        ASSERT_TRUE(form->mainWindow());
        ASSERT_TRUE(form->mainWindow()->isVisible());
    }

    test::TempFiles files;
    test::ScriptedDialogs dialogs;
    Settings settings;
    Clock clock;
    Session session;
    QString usersFile;
    std::unique_ptr<LogForm> form;
    std::unique_ptr<QSignalSpy> ended;
};

} // namespace

// Each refusal shows exactly one message-kind dialog and leaves focus on the field to correct: the
// user name for blank names and wrong passwords, the password when it is empty. No one is signed
// in, and no main window is made.
TEST_F(LogFormTest, RefusalsGoToTheMessageWindowAndFocusTheField) {
    const struct {
        const char *what;
        QString user, password;
        bool withEnter;
        QString message;
        int focus;
    } cases[] = {
        {"user name of only spaces is cleaned to nothing", "   ", "secret", true,
         "Username field is empty. Please input something.", kUser},
        {"empty password", "anna", "", true, "Password field is empty. Please input something.",
         kPassword},
        {"wrong password; the user name was cleaned when left", "anna", "wrong", true,
         "Sorry ANNA" + kRefusalTail, kUser},
        {"scanned password through the button keeps its $", "anna", "$secret", false,
         "Sorry ANNA" + kRefusalTail, kUser},
    };
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        signInAs(c.user, c.password, c.withEnter);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_EQ(dialogs.shown().value(0).kind, "message");
        EXPECT_TRUE(hasFocus(c.focus));
        EXPECT_FALSE(session.currentUser().signedIn());
        EXPECT_EQ(form->mainWindow(), nullptr);
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(settings.oldLog(), "guest") << "only a successful sign-in writes OldLog";
    EXPECT_FALSE(test::lastAccessOf(usersFile, "ANNA").isValid());
}

// The same $-prefixed password that the button refuses in the previous test signs in when
// confirmed with Return.
TEST_F(LogFormTest, ScannedPasswordWithEnterSignsInAndOpensTheMainWindow) {
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    signInAs("anna", "$secret");

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join("|").toStdString();
    KESOForm *main = form->mainWindow();
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(form->isVisible());
    // The caption joins the system name, the upper-cased user name and the level with its name,
    // separated by runs of nine spaces.
    EXPECT_EQ(main->windowTitle(),
              "Online LUMO Credit/Sales and Inventory System vWin.8         Username: ANNA"
              "         Level of Access: 3 (Encoder Access)");
    EXPECT_EQ(main->aboutAction()->text(),
              "&About Online LUMO Credit/Sales and Inventory System vWin.8...");
    EXPECT_EQ(main->logOffAction()->text(), "&Log Off ANNA...");

    const CurrentUser &user = session.currentUser();
    EXPECT_EQ(user.userName, "ANNA");
    EXPECT_EQ(user.nameCode, "000123");
    // No member name lookup is installed in this test, and the member name reads UNKNOWN.
    EXPECT_EQ(user.memberName, "UNKNOWN");
    EXPECT_EQ(settings.oldLog(), "ANNA");
    EXPECT_EQ(test::lastAccessOf(usersFile, "ANNA"), kClockDate)
        << "the date comes from the application clock";
    EXPECT_EQ(ended->count(), 0);
}

// Level 5 has a name, while level 7 has none and shows empty parentheses.
TEST_F(LogFormTest, CaptionShowsTheLevelAndItsName) {
    const struct {
        QString user, password, levelText;
    } cases[] = {
        {"dev", "d3v", "Level of Access: 5 (Developer)"},
        {"odd", "seven", "Level of Access: 7 ()"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.user.toStdString());
        ASSERT_NO_FATAL_FAILURE(startWithStaff());
        signInAs(c.user, c.password);
        ASSERT_TRUE(form->mainWindow());
        EXPECT_TRUE(form->mainWindow()->windowTitle().endsWith("         " + c.levelText))
            << form->mainWindow()->windowTitle().toStdString();
        // The window and the copied users file are removed, so the next startWithStaff copies a
        // fresh file.
        form.reset();
        QFile::remove(usersFile);
    }
}

// A remembered name fills the user field and sends focus to the password; an empty one leaves
// focus on the user name.
TEST_F(LogFormTest, StartFocusFollowsTheRememberedUserName) {
    const struct {
        QString oldLog;
        int focus;
    } cases[] = {{"ANNA", kPassword}, {"", kUser}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oldLog.toStdString());
        settings.setOldLog(c.oldLog);
        ASSERT_NO_FATAL_FAILURE(startWithStaff());
        EXPECT_EQ(field(kUser)->text(), c.oldLog);
        EXPECT_TRUE(field(kPassword)->text().isEmpty());
        EXPECT_TRUE(hasFocus(c.focus));
        form.reset();
        QFile::remove(usersFile);
    }
}

// Return, Enter, Up and Down all move from the user name to the password, and Up or Down move
// back. None of them raises a dialog, even with the fields empty.
TEST_F(LogFormTest, EnterAndArrowsMoveBetweenTheFields) {
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {kUser, Qt::Key_Return, kPassword}, {kUser, Qt::Key_Enter, kPassword},
        {kUser, Qt::Key_Down, kPassword},   {kUser, Qt::Key_Up, kPassword},
        {kPassword, Qt::Key_Down, kUser},   {kPassword, Qt::Key_Up, kUser},
    };
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    for (const auto &c : cases) {
        SCOPED_TRACE(QTest::toString(QKeySequence(c.key)));
        field(c.from)->setFocus();
        QTest::keyClick(field(c.from), c.key);
        EXPECT_TRUE(hasFocus(c.to));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Without a usable PassPath, start shows the locator text and then a file dialog. WIN98NEW.DLL in
// either letter case is accepted: it becomes PassPath, the data path becomes the temporary folder
// and the user field shows guest. Any other name, or a cancel, gives the warning, ends the program
// and stores no data path.
TEST_F(LogFormTest, FirstRunLocatorAcceptsOnlyTheUsersFile) {
    const struct {
        const char *what;
        bool stalePassPath; // a PassPath whose file is gone, instead of none at all
        QString chosen;     // "" cancels the file dialog
        bool accepted;
    } cases[] = {
        {"users file named in lower case", false, "win98new.dll", true},
        {"users file after its old place vanished", true, "WIN98NEW.DLL", true},
        {"another file", false, "users.dll", false},
        {"cancelled", false, "", false},
    };
    const QString locatorText =
        "This message usually appears during the first run of the system or\n"
        "when the supervisor file could not be found at the specified path.\n"
        "Please enter the supervisor file that you want to use for this system.";
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with the settings section empty, or holding only the stale path set
        // next.
        settings.clearBrightloom();
        dialogs.clear();
        if (c.stalePassPath)
            settings.setPassPath(files.path("gone/WIN98NEW.DLL"));
        QString chosen;
        if (!c.chosen.isEmpty()) {
            QDir(files.dir()).mkpath("picked");
            chosen = test::copyStaffUsers(files, "picked/" + c.chosen);
        }
        // An empty string is queued as the file dialog's answer in the cancel case.
        dialogs.answer(chosen);

        form = std::make_unique<LogForm>(session);
        QSignalSpy endSpy(form.get(), &LogForm::programEnded);
        EXPECT_EQ(form->start(), c.accepted);

        ASSERT_GE(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[0].kind, "information");
        EXPECT_EQ(dialogs.shown()[0].text, locatorText);
        EXPECT_EQ(dialogs.shown()[1].kind, "openFile");
        EXPECT_EQ(dialogs.shown()[1].title, "Supervisor File Locator (Brightloom Software) vWin.8");
        if (c.accepted) {
            EXPECT_EQ(dialogs.shown().size(), 2);
            EXPECT_EQ(settings.value("Brightloom", "PassPath"), chosen);
            EXPECT_EQ(settings.value("Brightloom", "DataPath"), files.dir());
            EXPECT_EQ(session.usersFilePath(), chosen);
            EXPECT_EQ(field(kUser)->text(), "guest");
            EXPECT_EQ(endSpy.count(), 0);
        } else {
            EXPECT_EQ(dialogs.last("warning"),
                      "The Supervisor file you entered is not valid. Please contact the "
                      "developer.");
            EXPECT_EQ(endSpy.count(), 1);
            EXPECT_TRUE(form->hasEnded());
            EXPECT_FALSE(settings.contains("Brightloom", "DataPath"));
        }
        form.reset();
        QDir(files.path("picked")).removeRecursively();
    }
}

// Each case leaves an unusable users file: 4096 bytes of x, a database without a user table, or a
// real copy with bytes overwritten. Starting shows one warning naming the path. A sign-in then
// adds a second warning instead of a refusal message and signs no one in.
TEST_F(LogFormTest, UnreadableUsersFileIsReportedByNameWithoutSigningIn) {
    const struct {
        const char *what;
        std::function<void(const QString &)> make;
    } cases[] = {
        {"not a database",
         [](const QString &path) {
             QFile f(path);
             f.open(QIODevice::WriteOnly);
             f.write(QByteArray(4096, 'x'));
         }},
        {"no user table",
         [this](const QString &path) {
             QFile::copy(files.make(FileKind::Scratch, "scratch.mdb"), path);
         }},
        {"damaged",
         [this](const QString &path) {
             test::copyStaffUsers(files, "WIN98NEW.DLL");
             QFile f(path);
             f.open(QIODevice::ReadWrite);
             // Overwrites 2000 bytes from offset 100 with 0xff.
             f.seek(100);
             f.write(QByteArray(2000, '\xff'));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        const QString path = files.path("WIN98NEW.DLL");
        // Files from the previous case are removed first, because QFile::copy does not overwrite
        // an existing target.
        QFile::remove(path);
        QFile::remove(files.path("scratch.mdb"));
        c.make(path);
        settings.setPassPath(path);
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_EQ(dialogs.texts("warning").size(), 1);
        EXPECT_TRUE(dialogs.last("warning").contains(path)) << dialogs.last().toStdString();

        signInAs("anna", "secret");
        EXPECT_EQ(dialogs.texts("warning").size(), 2);
        EXPECT_TRUE(dialogs.last("warning").contains(path));
        EXPECT_TRUE(dialogs.texts("message").isEmpty());
        EXPECT_FALSE(session.currentUser().signedIn());
        EXPECT_EQ(form->mainWindow(), nullptr);
        EXPECT_TRUE(form->isVisible());
        form.reset();
    }
}

// On the first sign-in, the CANCEL button and Esc in either field each end the program once, with
// no one signed in.
TEST_F(LogFormTest, CancelOnTheFirstSignInEndsTheProgram) {
    const struct {
        const char *what;
        std::function<void(LogForm &)> cancel;
    } cases[] = {
        {"CANCEL button", [](LogForm &f) { QTest::mouseClick(f.logButton(1), Qt::LeftButton); }},
        {"Esc in the user name",
         [](LogForm &f) { QTest::keyClick(f.logText(kUser), Qt::Key_Escape); }},
        {"Esc in the password",
         [](LogForm &f) { QTest::keyClick(f.logText(kPassword), Qt::Key_Escape); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startWithStaff());
        c.cancel(*form);
        EXPECT_EQ(ended->count(), 1);
        EXPECT_TRUE(form->hasEnded());
        EXPECT_FALSE(session.currentUser().signedIn());
        form.reset();
        QFile::remove(usersFile);
    }
}

// Log off shows the sign-in window application-modal, with the current name filled in and focus on
// it. Esc hides it again and keeps the user, caption and main window, even after another name was
// typed, and the program does not end.
TEST_F(LogFormTest, LogOffOffersTheCurrentUserAndCancelKeepsHim) {
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    signInAsAnna();
    KESOForm *main = form->mainWindow();
    const QString caption = main->windowTitle();

    main->logOffAction()->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(field(kUser)->text(), "ANNA");
    EXPECT_TRUE(field(kPassword)->text().isEmpty());
    EXPECT_TRUE(hasFocus(kUser)) << "with the main window open the user name gets the focus";

    type(kUser, "dev");
    QTest::keyClick(field(kUser), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(session.currentUser().userName, "ANNA");
    EXPECT_EQ(main->windowTitle(), caption);
    EXPECT_EQ(ended->count(), 0);
}

// After log off, a new sign-in reuses the same main window and updates its caption, log-off text,
// member name and remembered name. The lookup installed here resolves only code 000123.
TEST_F(LogFormTest, LogOffSignsAnotherUserIntoTheSameMainWindow) {
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    session.setMemberNameLookup(
        [](const QString &code) { return code == "000123" ? "CRUZ, ANNA" : ""; });
    signInAs("dev", "d3v");
    KESOForm *main = form->mainWindow();
    ASSERT_TRUE(main);
    EXPECT_EQ(session.currentUser().memberName, "UNKNOWN")
        << "no member name before the main window is open";

    main->logOffAction()->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    signInAs("anna", "secret");
    EXPECT_EQ(form->mainWindow(), main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(main->windowTitle().endsWith("Username: ANNA         Level of Access: 3 "
                                             "(Encoder Access)"));
    EXPECT_EQ(main->logOffAction()->text(), "&Log Off ANNA...");
    EXPECT_EQ(session.currentUser().memberName, "CRUZ, ANNA");
    EXPECT_EQ(settings.oldLog(), "ANNA");
}

// After log off and a new sign-in, the main window must be active again so its access keys work
// without a click. Alt+D from the time field reaching the date field shows this.
TEST_F(LogFormTest, AfterLogOffAndANewSignInTheMainWindowTakesItsKeysWithoutAClick) {
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    signInAs("dev", "d3v");
    KESOForm *main = form->mainWindow();
    ASSERT_TRUE(main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));

    main->logOffAction()->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    signInAs("anna", "secret");
    QApplication::processEvents();

    ASSERT_EQ(QApplication::activeWindow(), main);
    // The date panel is up: its access keys are the main window's keys of the moment.
    main->timePanel()->dateText(1)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(main->timePanel()->dateText(0)->hasFocus()) << "Alt+D reaches the main window";
}

// A plain press on the title does nothing but drag, while a Ctrl+Alt press asks first. Yes removes
// PassPath and OldLog, keeps the SuperVisor section and ends the program; No leaves everything.
TEST_F(LogFormTest, ClearSettingsGestureAsksFirst) {
    const struct {
        Dialogs::Answer answer;
        bool cleared;
    } cases[] = {{Dialogs::Answer::No, false}, {Dialogs::Answer::Yes, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cleared ? "Yes" : "No");
        dialogs.clear();
        ASSERT_NO_FATAL_FAILURE(startWithStaff());
        settings.setOldLog("ANNA");
        settings.setSupervisorOption("Delete", true);

        QTest::mousePress(form->titleLabel(), Qt::LeftButton, Qt::NoModifier);
        QTest::mouseRelease(form->titleLabel(), Qt::LeftButton, Qt::NoModifier);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << "a plain press only drags the window";

        dialogs.answer(c.answer);
        QTest::mousePress(form->titleLabel(), Qt::LeftButton,
                          Qt::ControlModifier | Qt::AltModifier);
        EXPECT_EQ(dialogs.texts("question"),
                  QStringList{"Are you really sure you want to clear Supervisor File Settings?"});
        EXPECT_EQ(settings.contains("Brightloom", "PassPath"), !c.cleared);
        EXPECT_EQ(settings.contains("Brightloom", "OldLog"), !c.cleared);
        EXPECT_TRUE(settings.contains("SuperVisor", "Delete")) << "other sections stay";
        EXPECT_EQ(ended->count(), c.cleared ? 1 : 0);
        form.reset();
        QFile::remove(usersFile);
    }
}

// Ctrl+F8 from either field or the ENTER button calls the administration callback. The users file
// it leaves behind is read at the next sign-in, where supervisor reaches level 5.
TEST_F(LogFormTest, CtrlF8OpensUserAdministrationAndRereadsTheUsers) {
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    // The administration window stands in here: it replaces the users file by one where only
    // the built-in account and the super-user exist, with the password "NEW".
    int opened = 0;
    session.setUserAdministration([&] {
        ++opened;
        QFile::remove(usersFile);
        files.makeUsers("NEW");
    });

    const struct {
        const char *what;
        QWidget *target;
    } places[] = {
        {"user name", field(kUser)},
        {"password", field(kPassword)},
        {"ENTER button", form->logButton(0)},
    };
    for (const auto &p : places) {
        SCOPED_TRACE(p.what);
        const int before = opened;
        QTest::keyClick(p.target, Qt::Key_F8, Qt::ControlModifier);
        EXPECT_EQ(opened, before + 1);
    }

    signInAs("supervisor", "new");
    ASSERT_TRUE(form->mainWindow()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(session.currentUser().level, 5);

    const int before = opened;
    form->mainWindow()->supervisorAction()->trigger();
    EXPECT_EQ(opened, before + 1) << "the main window's Ctrl+F8 opens the same window";
}

// Without an administration callback, Ctrl+F8 shows nothing and the usual sign-in still works.
TEST_F(LogFormTest, CtrlF8WithoutAdministrationWindowChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(startWithStaff());
    QTest::keyClick(field(kPassword), Qt::Key_F8, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    signInAsAnna();
}

// The quit action and the close box ask the same question. Yes hides the main window and ends the
// program once, while No keeps it visible.
TEST_F(LogFormTest, QuittingTheMainWindowAsksFirst) {
    const struct {
        const char *what;
        bool useMenu; // else the window's close box
        Dialogs::Answer answer;
    } cases[] = {
        {"menu, No", true, Dialogs::Answer::No},
        {"menu, Yes", true, Dialogs::Answer::Yes},
        {"close box, No", false, Dialogs::Answer::No},
        {"close box, Yes", false, Dialogs::Answer::Yes},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(startWithStaff());
        signInAsAnna();
        KESOForm *main = form->mainWindow();
        dialogs.clear();
        dialogs.answer(c.answer);
        if (c.useMenu)
            main->quitAction()->trigger();
        else
            main->close();
        const bool yes = c.answer == Dialogs::Answer::Yes;
        EXPECT_EQ(dialogs.texts("question"),
                  QStringList{"Do you really want to quit Online LUMO Credit/Sales and Inventory "
                              "System vWin.8?"});
        EXPECT_EQ(main->isVisible(), !yes);
        EXPECT_EQ(ended->count(), yes ? 1 : 0);
        form.reset();
        QFile::remove(usersFile);
    }
}
