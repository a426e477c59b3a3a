/*
 * Exercises the supervisor setup window with simulated input. It covers changing a password
 * through four fields, unlocking the user grid with the built-in account and editing its cells,
 * the keys that move between fields, the menus, and the option ticks stored under the SuperVisor
 * section of the settings. Each test gets a fresh settings file and a fresh copy of the admin
 * users file, and open() builds the form for a given access level and waits until it is active.
 * Grid edits reach the users file as each cell is committed; the tests check them by reading the
 * file back with the test helpers.
 */
#include "shell/ui/supervisor_form.h"

#include "admin_users.h"
#include "scripted_dialogs.h"
#include "shell/ui/users_model.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::TempFiles;

namespace {

// Indices given to passText() and used as expected focus targets: user name, old password, new
// password and retyped password.
constexpr int kUser = 0;
constexpr int kOld = 1;
constexpr int kNew = 2;
constexpr int kRetyped = 3;

// End of the refusal for a user name and old password that do not match. The tests put "Sorry "
// and the user name in capitals in front of it, even when it was typed in lower case, as in the
// maria case.
const QString kNotGranted = QStringLiteral(
    ", access is not granted for you. Your password maybe invalid or you are not a valid user. "
    "-Duvevivir");
// Messages the form shows through the message dialog, each ending with the same signature.
const QString kBothFirst =
    QStringLiteral("Please input both the Username and the Old Password fields first. -Duvevivir");
const QString kNotConfirmed =
    QStringLiteral("New Password not confirmed or empty. Please try again. -Duvevivir");
const QString kNeedSupervisor =
    QStringLiteral("You need to be a Supervisor to access this option. -Duvevivir");
const QString kLevelRefusal =
    QStringLiteral("Only numeric values [1 to 5] are allowed here. -Duvevivir");

class SupervisorFormTest : public ::testing::Test {
protected:
    SupervisorFormTest()
        : settings(files.path("VIZARED.ini"))
        , usersPath(test::copyAdminUsers(files)) {}

    // Processing events and then flushing deferred deletes lets objects queued with deleteLater,
    // such as closed cell editors, go away before the members are destroyed.
    ~SupervisorFormTest() override {
        form.reset();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The level defaults to 3; tests that need the level-5 options or the level-4 barcode editor
    // pass their own.
    void open(int level = 3) {
        form = std::make_unique<SupervisorForm>(level, usersPath, settings);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    QLineEdit *field(int n) const { return form->passText(n); }
    QWidget *focused() const { return QApplication::focusWidget(); }

    // Sets all four fields together; the new and retyped fields default to empty, so Edit Users
    // tests fill only the first two.
    void fill(const QString &user, const QString &old, const QString &fresh = {},
              const QString &retyped = {}) {
        field(kUser)->setText(user);
        field(kOld)->setText(old);
        field(kNew)->setText(fresh);
        field(kRetyped)->setText(retyped);
    }

    // The built-in account opens the list for editing.
    void startEditing() {
        // Both the built-in account name and its password are given in lower case, so this also
        // checks that case is ignored.
        fill("custodians", test::kCustodiansPassword.toLower());
        // passButt(1) is the Edit Users button; the Apply Changes tests click passButt(0).
        form->passButt(1)->click();
        ASSERT_TRUE(form->editingUsers());
    }

    UsersModel *model() const { return form->usersModel(); }

    // Returns -1 when the name is absent, which is how the tests show the built-in account is
    // hidden while editing.
    int rowOf(const QString &userName) const {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->index(r, UsersModel::UserName).data().toString() == userName)
                return r;
        return -1;
    }

    // Types into a cell through the grid's own editor, as the supervisor would.
    void typeInCell(int row, int column, const QString &text) {
        QTableView *grid = form->passGrid();
        const QModelIndex cell = model()->index(row, column);
        grid->setCurrentIndex(cell);
        // Opens the editor through the view, as the supervisor would, instead of calling setData.
        // The assertions make sure the focused line edit is that cell's editor and not one of the
        // form's fields.
        grid->edit(cell);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(grid->viewport()->isAncestorOf(editor));
        // Selecting everything first makes the typed text replace the cell's old value.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid hands the text in once the key has been handled.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // files comes first, so the temporary folder exists before settings and usersPath are built
    // from it, and it is destroyed after them.
    TempFiles files;
    Settings settings;
    QString usersPath;
    ScriptedDialogs dialogs;
    std::unique_ptr<SupervisorForm> form;
};

// -- Apply Changes -------------------------------------------------------------------------

struct ApplyRefusal {
    const char *name;
    const char *user, *old, *fresh, *retyped;
    QString message;
    // The field that should hold focus after the refusal, one of kUser to kRetyped.
    int focus;
};

class ApplyRefusalTest : public SupervisorFormTest,
                         public ::testing::WithParamInterface<ApplyRefusal> {};

// Whatever the refusal, MARIA's stored password must still be the old one and neither of the
// proposed new ones.
TEST_P(ApplyRefusalTest, RefusesAndStoresNothing) {
    const ApplyRefusal &c = GetParam();
    open();
    fill(c.user, c.old, c.fresh, c.retyped);
    form->passButt(0)->click();

    EXPECT_EQ(dialogs.texts("message"), QStringList{c.message});
    EXPECT_EQ(focused(), field(c.focus));
    EXPECT_TRUE(test::passwordVerifies(usersPath, "MARIA", "ROSE"));
    EXPECT_FALSE(test::passwordVerifies(usersPath, "MARIA", "LILY"));
    EXPECT_FALSE(test::passwordVerifies(usersPath, "MARIA", "TULIP"));
}

// An old password of only spaces counts as empty, so the fields are trimmed before checking. A
// wrong old password and another user's correct password get the same refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ApplyRefusalTest,
    ::testing::Values(
        ApplyRefusal{"BothEmpty", "", "", "LILY", "LILY", kBothFirst, kUser},
        ApplyRefusal{"OldPasswordEmpty", "MARIA", "  ", "LILY", "LILY", kBothFirst, kUser},
        ApplyRefusal{"WrongOldPassword", "maria", "THORN", "LILY", "LILY",
                     "Sorry MARIA" + kNotGranted, kUser},
        ApplyRefusal{"UnknownUser", "PEDRO", "ROSE", "LILY", "LILY", "Sorry PEDRO" + kNotGranted,
                     kUser},
        ApplyRefusal{"AnotherUsersPassword", "MARIA", "SUN", "LILY", "LILY",
                     "Sorry MARIA" + kNotGranted, kUser},
        ApplyRefusal{"NewPasswordEmpty", "MARIA", "ROSE", "", "", kNotConfirmed, kNew},
        ApplyRefusal{"RetypedDiffers", "MARIA", "ROSE", "LILY", "TULIP", kNotConfirmed, kNew}),
    [](const auto &info) { return std::string(info.param.name); });

// The new and retyped values match after trimming (" lily " against "lily"), and the saved
// password then verifies as "LILY".
TEST_F(SupervisorFormTest, ApplyChangesWithF4SavesTheRetypedPasswordCleaned) {
    open();
    fill("maria", "rose", " lily ", "lily");
    // F4 is the Apply Changes key, sent here from the last field.
    field(kRetyped)->setFocus();
    QTest::keyClick(field(kRetyped), Qt::Key_F4);

    EXPECT_EQ(dialogs.texts("message"),
              QStringList{"Your new password MARIA is successfully saved. -Duvevivir"});
    EXPECT_TRUE(test::passwordVerifies(usersPath, "MARIA", "LILY"));
    EXPECT_FALSE(test::passwordVerifies(usersPath, "MARIA", "ROSE"));
    // Another user's password is left as it was.
    EXPECT_TRUE(test::passwordVerifies(usersPath, "JUAN", "SUN"));
    // After saving, focus goes back to the user name field.
    EXPECT_EQ(focused(), field(kUser));
}

// -- Edit Users ----------------------------------------------------------------------------

struct EditRefusal {
    const char *name;
    const char *user, *password;
    QString message;
};

class EditRefusalTest : public SupervisorFormTest,
                        public ::testing::WithParamInterface<EditRefusal> {};

// Opened at level 5, which shows that even the highest level does not unlock the grid without the
// built-in account.
TEST_P(EditRefusalTest, KeepsTheListReadOnly) {
    const EditRefusal &c = GetParam();
    open(5);
    fill(c.user, c.password);
    form->passButt(1)->click();

    EXPECT_EQ(dialogs.texts("message"), QStringList{c.message});
    EXPECT_FALSE(form->editingUsers());
    EXPECT_EQ(focused(), field(kUser));
    // The grid stays read-only: a cell in the first row is not editable.
    EXPECT_FALSE(model()->flags(model()->index(0, UsersModel::RealName)) & Qt::ItemIsEditable);
}

// Only the built-in account with its password opens editing. Another user, even a super user, and
// the built-in account with no password all get the same message; a wrong password for the
// built-in account gets its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditRefusalTest,
    ::testing::Values(
        EditRefusal{"OtherUserWithHisPassword", "MARIA", "ROSE", kNeedSupervisor},
        EditRefusal{"SuperUserIsNotTheBuiltInAccount", "SUPERVISOR", "GUARD", kNeedSupervisor},
        EditRefusal{"BuiltInAccountWithoutPassword", "CUSTODIANS", "", kNeedSupervisor},
        EditRefusal{"WrongPassword", "custodians", "ROSE",
                    "Sorry CUSTODIANS, access is not granted for you. Your password maybe "
                    "invalid. Re-enter password."}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SupervisorFormTest, BuiltInAccountInLowerCaseOpensEditingWithoutItself) {
    open();
    startEditing();

    EXPECT_TRUE(dialogs.shown().isEmpty());
    // The built-in account is left out of the list while editing.
    EXPECT_EQ(rowOf("CUSTODIANS"), -1);
    EXPECT_GE(rowOf("SUPERVISOR"), 0);
    EXPECT_GE(rowOf("MARIA"), 0);
    // Levels descending, then user name; one empty row for a new user at the end.
    EXPECT_EQ(model()->index(0, UsersModel::UserName).data().toString(), "SUPERVISOR");
    EXPECT_EQ(model()->index(1, UsersModel::UserName).data().toString(), "BOSS");
    // Four stored users once the built-in account is left out, plus the empty row.
    EXPECT_EQ(model()->rowCount(), 5);
    EXPECT_EQ(model()->index(4, UsersModel::UserName).data().toString(), "");
    EXPECT_EQ(focused(), form->passGrid());

    for (int c :
         {UsersModel::UserName, UsersModel::RealName, UsersModel::Level, UsersModel::UserCode})
        EXPECT_TRUE(model()->flags(model()->index(0, c)) & Qt::ItemIsEditable) << c;
    // The password column cannot be edited; passwords change only through the reset.
    EXPECT_FALSE(model()->flags(model()->index(0, UsersModel::Password)) & Qt::ItemIsEditable);
}

TEST_F(SupervisorFormTest, ChangingARowResetsOnlyItsPassword) {
    open();
    startEditing();
    // Typed in lower case; the stored real name comes back in capitals.
    typeInCell(rowOf("MARIA"), UsersModel::RealName, "maria reyes");

    const UserRow maria = test::storedUser(usersPath, "MARIA");
    EXPECT_EQ(maria.realName, "MARIA REYES");
    EXPECT_EQ(maria.level, 3);
    EXPECT_EQ(maria.nameCode, "000123");
    // Changing any cell of a row resets that row's password, here to "KVX" because the settings
    // name no reset password. Other rows keep theirs.
    EXPECT_TRUE(test::passwordVerifies(usersPath, "MARIA", "KVX"));
    EXPECT_FALSE(test::passwordVerifies(usersPath, "MARIA", "ROSE"));
    EXPECT_TRUE(test::passwordVerifies(usersPath, "JUAN", "SUN"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The file takes the row but not its password (a trigger stands for a write that fails half
// way): the supervisor is warned and nothing of the change is kept.
TEST_F(SupervisorFormTest, ARowWhosePasswordCannotBeResetIsNotChangedEither) {
    {
        // Kept in its own block so this handle goes out of scope before the form opens the file.
        auto db = *Database::open(usersPath);
        ASSERT_TRUE(db.exec("CREATE TRIGGER frozen BEFORE UPDATE OF Password ON Logger BEGIN "
                            "SELECT RAISE(ABORT, 'passwords are frozen'); END"));
    }
    open();
    startEditing();
    typeInCell(rowOf("MARIA"), UsersModel::RealName, "maria reyes");

    // The database's error text is what the warning shows.
    EXPECT_EQ(dialogs.last("warning"), "passwords are frozen");
    // Neither the file nor the model keeps the new real name: the name change and the password
    // reset stand or fall together.
    EXPECT_EQ(test::storedUser(usersPath, "MARIA").realName, "MARIA CRUZ");
    EXPECT_TRUE(test::passwordVerifies(usersPath, "MARIA", "ROSE"));
    EXPECT_EQ(model()->index(rowOf("MARIA"), UsersModel::RealName).data().toString(), "MARIA CRUZ");
}

TEST_F(SupervisorFormTest, TheResetPasswordComesFromTheSettings) {
    // Stored before the form opens and then used for the reset in place of the default.
    settings.setValue("SuperVisor", "ResetPassword", "START");
    open();
    startEditing();
    typeInCell(rowOf("JUAN"), UsersModel::UserCode, "000789");

    EXPECT_EQ(test::storedUser(usersPath, "JUAN").nameCode, "000789");
    EXPECT_TRUE(test::passwordVerifies(usersPath, "JUAN", "START"));
    EXPECT_FALSE(test::passwordVerifies(usersPath, "JUAN", "SUN"));
}

// JUAN's level is already 1, as LevelTest's refused cases also show, so entering 1 again is no
// change and the password stays.
TEST_F(SupervisorFormTest, AnUnchangedCellLeavesThePassword) {
    open();
    startEditing();
    typeInCell(rowOf("JUAN"), UsersModel::Level, "1");
    EXPECT_TRUE(test::passwordVerifies(usersPath, "JUAN", "SUN"));
}

struct LevelCase {
    const char *name;
    const char *typed;
    bool accepted;
};

class LevelTest : public SupervisorFormTest, public ::testing::WithParamInterface<LevelCase> {};

// Calls setData directly, so only the model's check on levels is tested, not the grid editor.
TEST_P(LevelTest, OnlyWholeLevelsOneToFiveAreTaken) {
    const LevelCase &c = GetParam();
    open();
    startEditing();
    const QModelIndex cell = model()->index(rowOf("JUAN"), UsersModel::Level);
    // Handed a string, as the cell editor would hand in.
    const bool taken = model()->setData(cell, QString(c.typed));

    EXPECT_EQ(taken, c.accepted);
    const UserRow juan = test::storedUser(usersPath, "JUAN");
    if (c.accepted) {
        EXPECT_TRUE(dialogs.shown().isEmpty());
        // " 4 " is stored as 4 because the text is trimmed before it is checked.
        EXPECT_EQ(juan.level, QString(c.typed).trimmed().toInt());
        EXPECT_TRUE(test::passwordVerifies(usersPath, "JUAN", "KVX"));
    } else {
        EXPECT_EQ(dialogs.texts("message"), QStringList{kLevelRefusal});
        // On refusal the stored level, the cell and the password all keep their old values.
        EXPECT_EQ(juan.level, 1);
        EXPECT_EQ(cell.data().toString(), "1");
        EXPECT_TRUE(test::passwordVerifies(usersPath, "JUAN", "SUN"));
    }
}

// Six, zero, negatives, letters, empty text and fractions are refused; only whole numbers 1 to 5,
// with or without surrounding spaces, are taken.
INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTest,
    ::testing::Values(LevelCase{"Six", "6", false}, LevelCase{"Zero", "0", false},
                      LevelCase{"Negative", "-1", false}, LevelCase{"Letters", "X", false},
                      LevelCase{"Empty", "", false}, LevelCase{"Fraction", "2.5", false},
                      LevelCase{"Five", "5", true}, LevelCase{"FourWithSpaces", " 4 ", true}),
    [](const auto &info) { return std::string(info.param.name); });

// The same rule through the grid editor; MARIA's level stays 3 and her password is not reset.
TEST_F(SupervisorFormTest, LevelSixTypedInTheGridIsRefused) {
    open();
    startEditing();
    typeInCell(rowOf("MARIA"), UsersModel::Level, "6");
    EXPECT_EQ(dialogs.texts("message"), QStringList{kLevelRefusal});
    EXPECT_EQ(test::storedUser(usersPath, "MARIA").level, 3);
    EXPECT_TRUE(test::passwordVerifies(usersPath, "MARIA", "ROSE"));
}

TEST_F(SupervisorFormTest, TheEmptyRowBecomesANewUserWithTheResetPassword) {
    open();
    startEditing();
    // The last row is the empty one for a new user.
    const int before = model()->rowCount();
    // A user name typed into the empty row creates the user, stored in capitals, with the reset
    // password. The level typed next updates that same stored row.
    typeInCell(before - 1, UsersModel::UserName, "pedro");
    typeInCell(before - 1, UsersModel::Level, "2");

    const UserRow pedro = test::storedUser(usersPath, "PEDRO");
    // Checked to be non-zero before the other fields of the stored row are trusted.
    ASSERT_NE(pedro.rowId, 0);
    EXPECT_EQ(pedro.level, 2);
    EXPECT_TRUE(test::passwordVerifies(usersPath, "PEDRO", "KVX"));
    // A new empty row follows the new user at the end.
    EXPECT_EQ(model()->rowCount(), before + 1);
    EXPECT_EQ(model()->index(before, UsersModel::UserName).data().toString(), "");
}

TEST_F(SupervisorFormTest, ThePasswordColumnShowsAMaskAndNeverTheHash) {
    open();
    auto check = [&] {
        const QString heading =
            model()->headerData(UsersModel::Password, Qt::Horizontal).toString();
        EXPECT_EQ(heading, "Password");
        for (int r = 0; r < model()->rowCount(); ++r) {
            const bool userRow =
                !model()->index(r, UsersModel::UserName).data().toString().isEmpty();
            // Both the display and edit roles are checked, since an editor would be filled from
            // the edit role.
            for (int role : {int(Qt::DisplayRole), int(Qt::EditRole)}) {
                const QString shown = model()->index(r, UsersModel::Password).data(role).toString();
                EXPECT_EQ(shown, userRow ? UsersModel::passwordMask() : QString()) << r;
                // The hash must not show up through any other column either.
                for (int c = 0; c < model()->columnCount(); ++c)
                    EXPECT_FALSE(model()->index(r, c).data(role).toString().contains("argon"));
            }
        }
    };
    // Checked both in the read-only list and again while editing.
    check();
    EXPECT_EQ(model()->rowCount(), 5);
    startEditing();
    check();
    // Even while editing, a password cell refuses a value written to it.
    EXPECT_FALSE(model()->setData(model()->index(0, UsersModel::Password), "OPEN"));
}

TEST_F(SupervisorFormTest, LeavingTheGridReturnsToTheReadOnlyListAndEscThenCloses) {
    open();
    startEditing();
    // Esc while editing keeps the window.
    QTest::keyClick(form->passGrid(), Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->editingUsers());

    // Moving focus out of the grid ends editing once the focus change is processed. The built-in
    // account reappears and the list is read-only again.
    field(kUser)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(form->editingUsers());
    EXPECT_GE(rowOf("CUSTODIANS"), 0);
    EXPECT_EQ(model()->rowCount(), 5);
    EXPECT_FALSE(model()->flags(model()->index(0, UsersModel::UserName)) & Qt::ItemIsEditable);

    // Esc with the read-only grid focused closes the window as rejected.
    form->passGrid()->setFocus();
    QTest::keyClick(form->passGrid(), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
}

// -- fields and keys -----------------------------------------------------------------------

TEST_F(SupervisorFormTest, EnterAndArrowsMoveBetweenFieldsAndEscCloses) {
    open();
    EXPECT_EQ(form->windowTitle(), "Supervisor System Setup (Ctrl-F8)");
    for (int i = 0; i < 4; ++i) {
        // All four fields take at most 50 characters, and only the user name is shown in clear.
        EXPECT_EQ(field(i)->maxLength(), 50);
        EXPECT_EQ(field(i)->echoMode(), i == kUser ? QLineEdit::Normal : QLineEdit::Password);
    }
    field(kUser)->setFocus();
    QTest::keyClick(field(kUser), Qt::Key_Return);
    EXPECT_EQ(focused(), field(kOld));
    // Enter moves from the old to the new to the retyped field.
    QTest::keyClick(field(kOld), Qt::Key_Return);
    QTest::keyClick(field(kNew), Qt::Key_Return);
    EXPECT_EQ(focused(), field(kRetyped));
    QTest::keyClick(field(kRetyped), Qt::Key_Return);
    EXPECT_EQ(focused(), form->passButt(0));
    EXPECT_TRUE(dialogs.shown().isEmpty()); // Enter there moved on, it did not apply

    field(kRetyped)->setFocus();
    // Down from the last field wraps to the first, and Up from the first wraps to the last.
    QTest::keyClick(field(kRetyped), Qt::Key_Down);
    EXPECT_EQ(focused(), field(kUser));
    QTest::keyClick(field(kUser), Qt::Key_Up);
    EXPECT_EQ(focused(), field(kRetyped));
    QTest::keyClick(field(kRetyped), Qt::Key_Up);
    EXPECT_EQ(focused(), field(kNew));

    // Esc from a field closes the window.
    QTest::keyClick(field(kNew), Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SupervisorFormTest, MenusHoldTheirItemsInOrderWithTheirKeys) {
    open(5);
    auto *bar = form->findChild<QMenuBar *>();
    ASSERT_NE(bar, nullptr);
    QStringList menus;
    QStringList items;
    // Walks each top-level menu in order, skipping separators, and records each item as
    // "text|shortcut", with nothing after the bar when there is no key.
    for (QAction *menu : bar->actions()) {
        menus << menu->text();
        for (QAction *item : menu->menu()->actions())
            if (!item->isSeparator())
                items << item->text() + "|" + item->shortcut().toString();
    }
    EXPECT_EQ(menus, QStringList({"&File", "&Tools"}));
    // Three options have no key, and the Barcode Editor under Tools has F7.
    EXPECT_EQ(items,
              QStringList({"&Apply Changes|F4", "&Edit Users|F5",
                           "Ask &Supervisor Every Delete Transaction|F6",
                           "&Only Level Access 4 Can Use D.R. Editor|",
                           "Apply &Credit Limit for Cash Purchases|",
                           "Pop-Up Date Editor on Cashier|", "E&xit|", "&Barcode Editor|F7"}));
    form->exitAction()->trigger();
    EXPECT_FALSE(form->isVisible());
}

// -- supervisor options --------------------------------------------------------------------

struct OptionCase {
    const char *name;
    const char *key;
    // nullopt leaves the key out of the settings file, so the default applies.
    std::optional<const char *> stored;
    bool ticked;
};

class OptionTickTest : public SupervisorFormTest,
                       public ::testing::WithParamInterface<OptionCase> {};

TEST_P(OptionTickTest, ReadsTheStoredValueWithItsDefault) {
    const OptionCase &c = GetParam();
    if (c.stored)
        settings.setValue("SuperVisor", c.key, *c.stored);
    open(5);
    EXPECT_EQ(form->option(c.key)->isChecked(), c.ticked);
}

// Delete and DRAccess default to unticked, CashLimit and PopDateCash to ticked; a stored YES or NO
// overrides the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, OptionTickTest,
    ::testing::Values(OptionCase{"DeleteAbsent", "Delete", std::nullopt, false},
                      OptionCase{"DeleteYes", "Delete", "YES", true},
                      OptionCase{"DeleteNo", "Delete", "NO", false},
                      OptionCase{"DRAccessAbsent", "DRAccess", std::nullopt, false},
                      OptionCase{"DRAccessYes", "DRAccess", "YES", true},
                      OptionCase{"CashLimitAbsent", "CashLimit", std::nullopt, true},
                      OptionCase{"CashLimitNo", "CashLimit", "NO", false},
                      OptionCase{"CashLimitYes", "CashLimit", "YES", true},
                      OptionCase{"PopDateCashAbsent", "PopDateCash", std::nullopt, true},
                      OptionCase{"PopDateCashNo", "PopDateCash", "NO", false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SupervisorFormTest, TogglingWritesYesOrNo) {
    open(5);
    for (const char *key : {"Delete", "DRAccess", "CashLimit", "PopDateCash"}) {
        QAction *a = form->option(key);
        const bool before = a->isChecked();
        // Each trigger flips the tick and writes the new state at once: YES when ticked, NO when
        // not.
        a->trigger();
        EXPECT_EQ(a->isChecked(), !before) << key;
        EXPECT_EQ(settings.value("SuperVisor", key), before ? "NO" : "YES") << key;
        a->trigger();
        EXPECT_EQ(settings.value("SuperVisor", key), before ? "YES" : "NO") << key;
    }
    // F6 is the delete option's key.
    field(kUser)->setFocus();
    // Two triggers brought Delete back to unticked, with NO stored, so F6 ticks it and writes YES.
    QTest::keyClick(field(kUser), Qt::Key_F6);
    EXPECT_EQ(settings.value("SuperVisor", "Delete"), "YES");
}

TEST_F(SupervisorFormTest, OnlyLevelFiveSeesTheThreeDeveloperOptions) {
    // Only Delete, DRAccess and CashLimit are hidden below level 5; PopDateCash shows at level 4
    // as well.
    for (int level : {4, 5}) {
        // Each open() replaces and destroys the previous form.
        open(level);
        EXPECT_EQ(form->option("Delete")->isVisible(), level == 5);
        EXPECT_EQ(form->option("DRAccess")->isVisible(), level == 5);
        EXPECT_EQ(form->option("CashLimit")->isVisible(), level == 5);
        EXPECT_TRUE(form->option("PopDateCash")->isVisible());
    }
    // At level 4, F6 for the hidden Delete option does nothing, and the key is never written to
    // the settings.
    open(4);
    field(kUser)->setFocus();
    QTest::keyClick(field(kUser), Qt::Key_F6);
    EXPECT_FALSE(settings.contains("SuperVisor", "Delete"));
}

TEST_F(SupervisorFormTest, TicksAreReadAgainAtEveryActivation) {
    open(5);
    EXPECT_FALSE(form->option("Delete")->isChecked());
    settings.setSupervisorOption("Delete", true);
    settings.setSupervisorOption("PopDateCash", false);
    // Sending WindowActivate directly stands for returning to the window, which makes the form
    // read every tick from the settings again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_TRUE(form->option("Delete")->isChecked());
    EXPECT_FALSE(form->option("PopDateCash")->isChecked());
}

TEST_F(SupervisorFormTest, BarcodeEditorNeedsLevelFour) {
    for (int level : {3, 4}) {
        // Cleared so the level-4 pass does not see the message from the level-3 pass.
        dialogs.clear();
        open(level);
        int opened = 0;
        // Replaces the barcode editor with a counter, so the test sees whether F7 would open it.
        form->setBarcodeEditor([&] { ++opened; });
        field(kUser)->setFocus();
        // F7 is pressed in a field, which shows the Tools menu's key works from the form's fields.
        QTest::keyClick(field(kUser), Qt::Key_F7);
        if (level < 4) {
            EXPECT_EQ(dialogs.texts("message"),
                      QStringList{"Only users with level access greater than 3 can use this "
                                  "option."});
            EXPECT_EQ(opened, 0);
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(opened, 1);
        }
    }
}

} // namespace
