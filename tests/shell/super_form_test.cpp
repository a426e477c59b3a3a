/*
 * Drives the supervisor-password prompt with simulated keystrokes, reading the dialogs it raises
 * back from ScriptedDialogs. A parameterized test checks which typed passwords confirm and what a
 * refusal shows. Other tests cover retrying over the selected text, Esc, the modal
 * ConfirmSupervisor helper answered from a timer, and a users file that cannot be read. Each test
 * gets its own copy of the admin users file, and open() waits until the window is active so that
 * key events reach the password field.
 */
#include "shell/ui/super_form.h"

#include "admin_users.h"
#include "scripted_dialogs.h"
#include "store/ui/dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::TempFiles;

namespace {

class SuperFormTest : public ::testing::Test {
protected:
    SuperFormTest()
        : usersPath(test::copyAdminUsers(files)) {}

    // Destroying the form and then processing events lets pending events for it be handled before
    // the members, including the temporary files, are destroyed.
    ~SuperFormTest() override {
        form.reset();
        QApplication::processEvents();
    }

    // Fails if the window never becomes active, because the key clicks that follow go to whichever
    // widget has focus.
    void open() {
        form = std::make_unique<SuperForm>(usersPath);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Clearing first makes each attempt start empty instead of adding to text left from an earlier
    // try.
    void typeAndPress(const QString &text, Qt::Key key) {
        QLineEdit *field = form->passwordField();
        field->clear();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, key);
    }

    // Declared first, so it is built before usersPath, which the constructor fills from it, and
    // destroyed after it.
    TempFiles files;
    QString usersPath;
    // Read back through shown(), texts() and last() to check which dialogs the form raised, with
    // their kind, text and title.
    ScriptedDialogs dialogs;
    std::unique_ptr<SuperForm> form;
};

struct PasswordCase {
    const char *name;
    const char *typed;
    bool accepted;
};

class SupervisorPasswordTest : public SuperFormTest,
                               public ::testing::WithParamInterface<PasswordCase> {};

// The cases show that case is ignored and one leading $ is dropped, so "$$GUARD" leaves "$GUARD"
// and fails. A lone $ fails, any super user's password confirms, and a staff member's password
// does not.
TEST_P(SupervisorPasswordTest, OnlyASuperUsersPasswordConfirms) {
    const PasswordCase &c = GetParam();
    open();
    EXPECT_EQ(QApplication::focusWidget(), form->passwordField());
    typeAndPress(c.typed, Qt::Key_Return);

    EXPECT_EQ(form->confirmed(), c.accepted);
    // A confirmed prompt closes; a refused one stays open for another try.
    EXPECT_EQ(form->isVisible(), !c.accepted);
    if (c.accepted) {
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(form->result(), QDialog::Accepted);
    } else {
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].kind, "warning");
        EXPECT_EQ(dialogs.shown()[0].text, "Invalid supervisor password. Try again.");
        EXPECT_EQ(dialogs.shown()[0].title, kMessageTitle);
        // Selected for typing again.
        QLineEdit *field = form->passwordField();
        // The whole text being selected, and not empty, means the wrong entry was kept and
        // highlighted, so the next typing replaces it.
        EXPECT_EQ(field->selectedText(), field->text());
        EXPECT_FALSE(field->text().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SupervisorPasswordTest,
    ::testing::Values(PasswordCase{"SuperUser", "GUARD", true},
                      PasswordCase{"TypedInLowerCase", "guard", true},
                      PasswordCase{"ScannedWithDollar", "$GUARD", true},
                      PasswordCase{"SecondSuperUserWithLowerCaseRealName", "CHIEF", true},
                      PasswordCase{"Wrong", "WRONG", false},
                      PasswordCase{"StaffPasswordIsNoSupervisorPassword", "ROSE", false},
                      PasswordCase{"OnlyTheFirstDollarIsDropped", "$$GUARD", false},
                      PasswordCase{"DollarAlone", "$", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SuperFormTest, WrongThenRightPasswordConfirms) {
    open();
    typeAndPress("WRONG", Qt::Key_Return);
    // Typing over the selection replaces it.
    QTest::keyClicks(form->passwordField(), "GUARD");
    QTest::keyClick(form->passwordField(), Qt::Key_Return);
    EXPECT_TRUE(form->confirmed());
}

TEST_F(SuperFormTest, EscClosesWithoutConfirming) {
    open();
    EXPECT_EQ(form->windowTitle(), "Supervisor Password  vWin.8");
    EXPECT_EQ(form->label()->text(), "&Supervisor Password (Press ESC to Cancel)");
    EXPECT_EQ(form->passwordField()->echoMode(), QLineEdit::Password);
    QTest::keyClicks(form->passwordField(), "GUARD");
    QTest::keyClick(form->passwordField(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->confirmed());
}

// Runs `act` on the prompt once ConfirmSupervisor has shown it.
void whenPromptShows(std::function<void(SuperForm *)> act) {
    // Polls every 10 ms because ConfirmSupervisor blocks in its own event loop. The timer fires
    // inside that loop and does nothing until the prompt is the active modal widget.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *prompt = qobject_cast<SuperForm *>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        timer->stop();
        // Stopped and queued for deletion before act runs, so closing the prompt cannot fire it
        // again; deleteLater frees it once control is back in an event loop.
        timer->deleteLater();
        act(prompt);
    });
    timer->start(10);
}

TEST_F(SuperFormTest, ConfirmSupervisorAnswersForTheModalPrompt) {
    whenPromptShows([](SuperForm *prompt) {
        QTest::keyClicks(prompt->passwordField(), "$guard");
        QTest::keyClick(prompt->passwordField(), Qt::Key_Return);
    });
    // whenPromptShows has to be armed before this call, since ConfirmSupervisor does not return
    // until the prompt closes.
    EXPECT_TRUE(ConfirmSupervisor(usersPath));

    whenPromptShows(
        [](SuperForm *prompt) { QTest::keyClick(prompt->passwordField(), Qt::Key_Escape); });
    EXPECT_FALSE(ConfirmSupervisor(usersPath));
    // Neither the confirmed nor the cancelled prompt raised any dialog.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_F(SuperFormTest, AnUnreadableUserListIsNotCalledAWrongPassword) {
    // Built directly, not through open(), so the form can point at a file that does not exist in
    // the temporary folder.
    form = std::make_unique<SuperForm>(files.path("missing.dll"));
    form->show();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    typeAndPress("GUARD", Qt::Key_Return);
    EXPECT_FALSE(form->confirmed());
    // Exactly one warning, naming the file, is what tells a read failure apart from the
    // invalid-password warning.
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.last("warning").contains("missing.dll"));
}

} // namespace
