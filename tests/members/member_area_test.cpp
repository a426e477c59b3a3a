/*
 * Drives the member area widget through keyboard clicks and button presses and checks the results:
 * which widget has focus, what fields show, which buttons are enabled, and the rows stored in a
 * throwaway member database. The fixture builds the settings file, a fixed clock and a session on
 * that database, and open() signs a user in if needed, then shows, activates and opens the area.
 * ScriptedDialogs records each dialog's text by kind and returns the answer set beforehand for
 * questions. Each test reads the stored data back with SQL so screen and database are checked
 * together.
 */
#include "members/ui/member_area.h"

#include "member_year.h"
#include "scripted_dialogs.h"

#include "shell/session.h"
#include "shell/ui/super_form.h"
#include "store/clock.h"
#include "store/settings.h"
#include "store/ui/field_group.h"
#include "store/ui/lookup_popup.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::MemberYear;
using lumo::test::ScriptedDialogs;

namespace {

using Button = MemberArea::Button;
using Field = MemberArea::Field;

class MemberAreaTest : public testing::Test {
protected:
    // The session must point at the test database before any area is built, because open()
    // constructs the area from this session.
    MemberAreaTest() { session.setWorkingDatabase(year.path); }

    // The area is destroyed first and pending events are then handled, so queued work such as
    // deferred deletions runs while the session and database still exist.
    ~MemberAreaTest() override {
        area.reset();
        QApplication::processEvents();
    }

    // Every test user is named ROSE; only the level and the super-user flag vary, and both gate
    // features checked below.
    void signIn(int level, bool superUser = false) {
        CurrentUser user;
        user.userName = QStringLiteral("ROSE");
        user.displayName = QStringLiteral("ROSE");
        user.level = level;
        user.superUser = superUser;
        session.setCurrentUser(user);
    }

    // A user is signed in only when none is, so a test that called signIn with its own level keeps
    // that level.
    void open(int level = 3) {
        if (!session.currentUser().signedIn())
            signIn(level);
        area = std::make_unique<MemberArea>(session);
        area->resize(1000, 700);
        area->show();
        area->activateWindow();
        // Key clicks go to the focused widget, so the window has to be active before any focus is
        // checked or keys are sent.
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        // openArea runs after the window is shown, so the focus it sets lands on a visible widget.
        area->openArea();
    }

    QLineEdit *field(int i) const { return area->field(i); }
    QPushButton *button(int i) const { return area->button(i); }
    QWidget *focus() const { return QApplication::focusWidget(); }

    // Types into a field as a user does: the field is entered, its text replaced.
    void type(int i, const QString &text) {
        // The Tab reason mimics entering the field from the keyboard, and selecting all makes the
        // typed text replace the old text.
        field(i)->setFocus(Qt::TabFocusReason);
        field(i)->selectAll();
        QTest::keyClicks(field(i), text);
    }
    // Keys go to whatever holds focus, so a run of keys follows the area's own focus chain.
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // An I.D. typed and left with Enter, as the keyboard path does.
    void enterId(const QString &typed) {
        type(Field::IdNo, typed);
        key(Qt::Key_Return);
    }

    // Indices run from 0 through AutoId inclusive, so the expected lists are in button-index order
    // and the auto-ID button always comes last.
    QStringList enabledButtons() const {
        QStringList names;
        for (int i = 0; i <= Button::AutoId; ++i)
            if (button(i)->isEnabled())
                names << button(i)->text();
        return names;
    }

    // Member order matters: settings, the clock and the session are built from earlier members,
    // and members are constructed in declaration order.
    MemberYear year;
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    // A fixed moment makes the default registration date predictable.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    Session session{settings, clock, year.files.dir()};
    ScriptedDialogs dialogs;
    std::unique_ptr<MemberArea> area;
};

TEST_F(MemberAreaTest, AddingAMemberByKeyboard) {
    open();
    // A fresh area offers only save, exit and auto ID, with the cursor on the I.D. field.
    EXPECT_EQ(focus(), field(Field::IdNo));
    EXPECT_EQ(button(Button::Save)->text(), "SAVE = F2");
    EXPECT_EQ(enabledButtons(), QStringList({"SAVE = F2", "EXIT = ESC", "GET AUTO I.D. NO. = F3"}));

    enterId("123");
    // On leaving the field, "123" is padded to six digits.
    EXPECT_EQ(field(Field::IdNo)->text(), "000123");
    EXPECT_EQ(focus(), field(Field::LastName));

    // The asterisk goes into the last name; Enter then moves to the first name, where "ana" is
    // typed before F2.
    QTest::keyClicks(focus(), "*x");
    key(Qt::Key_Return);
    QTest::keyClicks(focus(), "ana");
    key(Qt::Key_F2);
    EXPECT_EQ(dialogs.last("message"),
              "Asterisk in filename error. (*) character is reserved for rebates notation. "
              "Re-check entries.");
    // The refused save returns focus to the field that holds the asterisk, and nothing is stored.
    EXPECT_EQ(focus(), field(Field::LastName));
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "0");

    // The stored last name below is "DELA CRUZ", so this typing replaces the refused text.
    QTest::keyClicks(focus(), "dela cruz");
    // Five Enters pass the first and middle names and the two fields after them, which are stored
    // empty, to reach Sex.
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Return);
    ASSERT_EQ(focus(), field(Field::Sex));
    QTest::keyClicks(focus(), "m");
    // A single "m" expands to the full word and stays selected, so the next key replaces it.
    EXPECT_EQ(field(Field::Sex)->text(), "MALE");
    EXPECT_EQ(field(Field::Sex)->selectedText(), "MALE");
    key(Qt::Key_Return);
    QTest::keyClicks(focus(), "2");
    // Status code 2 fills its locked description.
    EXPECT_EQ(field(Field::StatDesc)->text(), "CERTIFIED BEAUTY CONSULTANT");
    // The description is locked: Enter passes over it.
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), field(Field::DateReg));
    // The registration date defaults to the clock's day, shown month first.
    EXPECT_EQ(field(Field::DateReg)->text(), "03/05/2010");
    // The two Enters pass the registration date and the active flag, which is stored as "YES", and
    // land on Credits.
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), field(Field::Credits));
    QTest::keyClicks(focus(), "2500");
    // Enter on the last field goes to the save button, which Enter presses.
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), button(Button::Save));
    // Leaving the field formats the credit line with a thousands separator and two decimals.
    EXPECT_EQ(field(Field::Credits)->text(), "2,500.00");
    dialogs.clear();
    key(Qt::Key_Return);

    EXPECT_EQ(dialogs.texts("information"),
              QStringList({"I.D. No. 000123 successfully saved. System\nwill now take you to the "
                           "Item Editor. Thank you."}));
    // Columns are compared by position: names are stored upper case, the date in ISO form, and the
    // credit line as a number in column 11.
    auto row = year.db.firstRow("SELECT * FROM members");
    ASSERT_TRUE(row);
    const QStringList expected = {
        "000123",     "DELA CRUZ", "ANA", "", "", "", "MALE", "2", "CERTIFIED BEAUTY CONSULTANT",
        "2010-03-05", "YES"};
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row->value(i).toString(), expected[i]) << i;
    EXPECT_DOUBLE_EQ(row->value(11).toDouble(), 2500);

    // Shown as stored, listed, and the upline picker opens at once.
    EXPECT_EQ(button(Button::Save)->text(), "UPDATE = F2");
    // A list entry is the I.D. followed by the tag of its status; status 2 reads CB.
    EXPECT_EQ(area->memberList()->item(0)->text(), "000123-CB");
    // The ampersand is the label's keyboard mnemonic, not shown text.
    EXPECT_EQ(area->countLabel()->text(), "1 &I.D. Nos.");
    ASSERT_TRUE(area->uplinePicker()->isVisible());
    // While the upline picker is open, the rest of the screen is disabled; Escape closes the
    // picker without storing an upline.
    EXPECT_FALSE(area->screen()->isEnabled());
    key(Qt::Key_Escape);
    EXPECT_FALSE(area->uplinePicker()->isVisible());
    EXPECT_TRUE(area->screen()->isEnabled());
    EXPECT_EQ(focus(), field(Field::IdNo));
    EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "0");

    // The values typed are the next new member's defaults.
    enterId("124");
    EXPECT_EQ(field(Field::Sex)->text(), "MALE");
    EXPECT_EQ(field(Field::StatCode)->text(), "2");
    EXPECT_EQ(field(Field::LastName)->text(), "");
}

TEST_F(MemberAreaTest, SaveChecksComeInOrder) {
    const struct {
        const char *id;
        const char *last;
        const char *first;
        const char *message;
        Field focus;
    } cases[] = {
        {"", "CRUZ", "ANA", "I.D. No. field should not be empty or 000000. Re-check entries.",
         Field::IdNo},
        {"0", "CRUZ", "ANA", "I.D. No. field should not be empty or 000000. Re-check entries.",
         Field::IdNo},
        {"5", "", "ANA", "Last Name field should not be empty. Re-check entries.", Field::LastName},
        {"5", "CRUZ", "", "First Name field should not be empty. Re-check entries.",
         Field::FirstName},
    };
    open();
    // Each case differs from a valid entry in one field, so only the first failing check's message
    // appears and focus moves to that field; "0" pads to 000000 and is rejected like an empty I.D.
    for (const auto &c : cases) {
        enterId(c.id);
        type(Field::LastName, c.last);
        type(Field::FirstName, c.first);
        dialogs.clear();
        // Clearing the dialogs first makes each case's message list hold only this F2's messages.
        key(Qt::Key_F2);
        EXPECT_EQ(dialogs.texts("message"), QStringList(c.message)) << c.id << c.last << c.first;
        EXPECT_EQ(focus(), field(c.focus)) << c.message;
    }
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "0");
}

// A field that refuses a key keeps its current text, still selected; the first Sex case keeps the
// default FEMALE.
TEST_F(MemberAreaTest, FieldsRefusingAValueKeepTheirText) {
    open();
    enterId("7");
    const struct {
        Field field;
        const char *typed;
        const char *shown;
    } cases[] = {
        {Field::Sex, "x", "FEMALE"}, {Field::Sex, "m", "MALE"},   {Field::Sex, "q", "MALE"},
        {Field::StatCode, "7", "1"}, {Field::StatCode, "4", "4"}, {Field::Actives, "n", "NO"},
        {Field::Actives, "z", "NO"},
    };
    // Cases run in order on one member: status 7 is refused while 1 remains, and 4 is taken, so
    // the description follows code 4.
    for (const auto &c : cases) {
        type(c.field, c.typed);
        EXPECT_EQ(field(c.field)->text(), c.shown) << c.typed;
        EXPECT_EQ(field(c.field)->selectedText(), c.shown) << c.typed;
    }
    EXPECT_EQ(field(Field::StatDesc)->text(), "MAIN CENTER STAFF");

    type(Field::Credits, "-1");
    // Up leaves the field; -1 is refused on leaving, reset to 0.00, and focus is held there along
    // with a range warning.
    key(Qt::Key_Up);
    EXPECT_EQ(field(Field::Credits)->text(), "0.00");
    EXPECT_EQ(focus(), field(Field::Credits));
    EXPECT_TRUE(dialogs.last("warning").startsWith("Only numeric values from 0.00 up to "
                                                   "99,999,999.00 are allowed here."));
}

TEST_F(MemberAreaTest, UpdateCarriesTheNameIntoDocuments) {
    year.member("000123", "SANTOS", "MARIA");
    // Both documents name the member by code and carry a copy of the name, which an update must
    // rewrite.
    year.row("dr", {"DRNo", "reccode", "recdesc"}, {"000001", "000123", "SANTOS, MARIA"});
    year.row("tra", {"TRANo", "namecode", "namedesc"}, {"000001", "000123", "SANTOS, MARIA"});
    open();
    enterId("123");
    EXPECT_EQ(field(Field::LastName)->text(), "SANTOS");
    EXPECT_EQ(button(Button::Save)->text(), "UPDATE = F2");
    EXPECT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "DELETE = F4", "EXIT = ESC",
                                             "ADD UPLINE = F5", "GET AUTO I.D. NO. = F3"}));

    type(Field::LastName, "o'hara");
    type(Field::MiddleName, "lim");
    key(Qt::Key_F2);
    EXPECT_EQ(dialogs.texts("information"),
              QStringList({"I.D. No. 000123 successfully updated. System\nwill focus you to the "
                           "Add Item button. Thank you."}));
    // The copied name is built as "LAST, FIRST M." with the middle initial, and the apostrophe
    // becomes a backquote.
    EXPECT_EQ(year.text("SELECT recdesc FROM dr"), "O`HARA, MARIA L.");
    EXPECT_EQ(year.text("SELECT namedesc FROM tra"), "O`HARA, MARIA L.");
    // An update moves focus to Add Upline and, unlike a new save, does not open the picker.
    EXPECT_EQ(focus(), button(Button::AddUpline));
    EXPECT_FALSE(area->uplinePicker()->isVisible());
}

TEST_F(MemberAreaTest, AGuardedUpdateWaitsForTheSupervisor) {
    year.member("000123", "SANTOS", "MARIA");
    // With this option set, an update first calls the supervisor prompt.
    session.setOptions(SessionOptions{true});
    open();
    bool given = false;
    int asked = 0;
    // The prompt is replaced by a lambda that counts calls and returns the flag, so no dialog is
    // shown.
    area->setSupervisorPrompt([&] {
        ++asked;
        return given;
    });
    enterId("123");
    type(Field::LastName, "REYES");
    key(Qt::Key_F2);
    EXPECT_EQ(asked, 1);
    // A refused prompt stores nothing and shows no success message.
    EXPECT_EQ(year.text("SELECT lastname FROM members"), "SANTOS");
    EXPECT_TRUE(dialogs.texts("information").isEmpty());

    given = true;
    // The last name is typed again before the second F2, this time with the prompt returning true.
    type(Field::LastName, "REYES");
    key(Qt::Key_F2);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(year.text("SELECT lastname FROM members"), "REYES");
}

TEST_F(MemberAreaTest, AFailedUpdateIsSaidNotCalledASuccess) {
    year.member("000123", "SANTOS", "MARIA");
    year.row("dr", {"DRNo", "reccode", "recdesc"}, {"000001", "000123", "SANTOS, MARIA"});
    open();
    enterId("123");
    type(Field::LastName, "REYES");
    // Another workstation deletes the member meanwhile.
    ASSERT_TRUE(year.db.exec("DELETE FROM members"));
    key(Qt::Key_F2);
    EXPECT_TRUE(dialogs.texts("information").isEmpty());
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.last("warning").startsWith("I.D. No. 000123 was not updated: "));
    // A failed update leaves the documents' copied name untouched.
    EXPECT_EQ(year.text("SELECT recdesc FROM dr"), "SANTOS, MARIA");
    // The screen shows what is stored: no such member.
    EXPECT_EQ(button(Button::Save)->text(), "SAVE = F2");
    EXPECT_EQ(field(Field::LastName)->text(), "");
    EXPECT_EQ(area->countLabel()->text(), "0 &I.D. Nos.");
}

TEST_F(MemberAreaTest, DeleteIsRefusedForAMemberADocumentNames) {
    year.member("000123", "SANTOS", "MARIA");
    year.member("000124", "CRUZ", "ANA");
    // A document that names 000123 blocks its deletion before any question is asked.
    year.row("dr", {"DRNo", "reccode"}, {"000001", "000123"});
    open();
    enterId("123");
    key(Qt::Key_F4);
    EXPECT_EQ(dialogs.texts("message"),
              QStringList({"I.D. No. 000123 is being used by the system. You can not delete this "
                           "I.D. number unless you remove its links. Thank you."}));
    EXPECT_TRUE(dialogs.texts("question").isEmpty());
    EXPECT_EQ(focus(), field(Field::IdNo));

    enterId("124");
    // Answering No to the confirmation keeps both members.
    dialogs.answer(Dialogs::Answer::No);
    key(Qt::Key_F4);
    EXPECT_EQ(dialogs.last("question"),
              "Do you really want to delete I.D. No. 000124 permanently?");
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "2");

    dialogs.answer(Dialogs::Answer::Yes);
    key(Qt::Key_F4);
    // Only 000124 goes; the I.D. field is cleared and the list shrinks to one entry.
    EXPECT_EQ(year.text("SELECT group_concat(idno) FROM members"), "000123");
    EXPECT_EQ(field(Field::IdNo)->text(), "");
    EXPECT_EQ(focus(), field(Field::IdNo));
    EXPECT_EQ(area->memberList()->count(), 1);
}

// Runs `act` on the supervisor prompt once it is shown.
void whenPromptShows(std::function<void(SuperForm *)> act) {
    // The supervisor form is modal and runs its own event loop, so the test cannot act after the
    // key press; a timer firing inside that loop acts instead.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        // qobject_cast yields null while no SuperForm is the active modal widget, so polling goes
        // on until it appears.
        auto *prompt = qobject_cast<SuperForm *>(QApplication::activeModalWidget());
        if (!prompt)
            return;
        // The timer has no parent, so once it finds the form it stops and schedules its own
        // deletion before acting.
        timer->stop();
        timer->deleteLater();
        act(prompt);
    });
    timer->start(10);
}

TEST_F(MemberAreaTest, WithTheOptionOnADeleteAsksTheSupervisorAndEscCancelsIt) {
    // The users file holds GUARD, whose password the second prompt is given.
    session.setUsersFilePath(year.files.makeUsers(QStringLiteral("GUARD")));
    session.setOptions(SessionOptions{true});
    year.member("000124", "CRUZ", "ANA");
    open();
    enterId("124");
    whenPromptShows(
        [](SuperForm *prompt) { QTest::keyClick(prompt->passwordField(), Qt::Key_Escape); });
    // The key is sent straight to the I.D. field, because focus() cannot be relied on while the
    // modal form is showing.
    QTest::keyClick(field(Field::IdNo), Qt::Key_F4);
    // Escape on the password cancels the delete before any confirmation is asked.
    EXPECT_TRUE(dialogs.texts("question").isEmpty());
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "1");

    whenPromptShows([](SuperForm *prompt) {
        QTest::keyClicks(prompt->passwordField(), "guard");
        QTest::keyClick(prompt->passwordField(), Qt::Key_Return);
    });
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(field(Field::IdNo), Qt::Key_F4);
    // The right password lets the delete reach its confirmation, and Yes removes the member.
    EXPECT_EQ(dialogs.last("question"),
              "Do you really want to delete I.D. No. 000124 permanently?");
    EXPECT_EQ(year.text("SELECT count(*) FROM members"), "0");
}

TEST_F(MemberAreaTest, UplinesAreAddedFromThePickerAndRemoved) {
    year.member("000123", "SANTOS", "MARIA");
    year.member("000007", "CRUZ", "ANA", "LIM");
    year.member("000008", "CRISOSTOMO", "JUAN");
    year.member("000009", "ABAD", "LUZ");
    open();
    enterId("123");
    EXPECT_TRUE(button(Button::Delete)->isEnabled());

    key(Qt::Key_F5);
    LookupPopup *picker = area->uplinePicker();
    ASSERT_TRUE(picker->isVisible());
    // The picker lists members by last name, so ABAD comes first, with the last-name column
    // current.
    EXPECT_EQ(focus(), picker->view());
    // Ordered by last name, the last-name column current.
    EXPECT_EQ(picker->data().value("lastname").toString(), "ABAD");
    EXPECT_EQ(picker->view()->currentIndex().column(), 1);
    // Typed letters build a search caption; "CRU" matches CRUZ, not CRISOSTOMO.
    QTest::keyClicks(picker->view(), "CRU");
    EXPECT_EQ(picker->caption()->text(), "CRU");
    EXPECT_EQ(picker->data().value("idno").toString(), "000007");
    // Enter stores the chosen row as the member's upline, copying its names and status
    // description.
    QTest::keyClick(picker->view(), Qt::Key_Return);

    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(year.text("SELECT idno || idno2 || lastname || firstname || middlename || statdesc "
                        "FROM uplines"),
              "000123000007CRUZANALIMFRANCHISE DEALER");
    EXPECT_EQ(focus(), button(Button::AddUpline));
    EXPECT_EQ(area->uplineData().recordCount(), 1);
    // With an upline stored, Delete is disabled while Preview and the remove buttons are enabled.
    EXPECT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "PREVIEW = F8", "EXIT = ESC",
                                             "ADD UPLINE = F5", "REMOVE UPLINE = F6",
                                             "REMOVE ALL UPLINES = F7", "GET AUTO I.D. NO. = F3"}));

    // A second upline is refused before the picker opens.
    key(Qt::Key_F5);
    EXPECT_EQ(dialogs.last("information"), "Only one Upline is allowed for this system.");
    EXPECT_FALSE(picker->isVisible());

    const QString details = "Selected Row Details...\n\n"
                            "       I.D. No.: 000007\n"
                            "       Last Name: CRUZ\n"
                            "       First Name: ANA\n"
                            "       Middle Name: LIM\n"
                            "       Status: FRANCHISE DEALER\n\n";
    dialogs.answer(Dialogs::Answer::Yes);
    // The confirmation for a removal shows the row's details ahead of the question.
    key(Qt::Key_F6);
    EXPECT_EQ(dialogs.last("question"),
              details + "Do you really want to remove selected table row?");
    EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "0");
    EXPECT_TRUE(button(Button::Delete)->isEnabled());
    // With no upline left, Delete comes back and removing is disabled again.
    EXPECT_FALSE(button(Button::RemoveUpline)->isEnabled());
    EXPECT_EQ(focus(), button(Button::AddUpline));

    // An upline on one of the member's T.R.A.s stays until all are removed.
    ASSERT_TRUE(year.db.exec("INSERT INTO uplines (idno, idno2, lastname, firstname, middlename, "
                             "statdesc) VALUES ('000123', '000007', 'CRUZ', 'ANA', 'LIM', "
                             "'FRANCHISE DEALER')"));
    // A T.R.A. of member 000123 names 000007 as its upline, which blocks removing that single row.
    year.row("tra", {"TRANo", "namecode", "upcode"}, {"000001", "000123", "000007"});
    // The I.D. is entered again so the area reloads the upline inserted directly into the
    // database.
    enterId("123");
    dialogs.clear();
    key(Qt::Key_F6);
    EXPECT_EQ(
        dialogs.texts("message"),
        QStringList(details + "Upline is being used by the system, can not remove this one."));
    EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "1");
    EXPECT_EQ(focus(), field(Field::IdNo));

    dialogs.answer(Dialogs::Answer::Yes);
    // Removing all uplines is not blocked by the T.R.A. link, and the button set returns to that
    // of a member without uplines.
    key(Qt::Key_F7);
    EXPECT_EQ(dialogs.last("question"), "CAUTION: Do you really want to remove all entries?");
    EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "0");
    EXPECT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "DELETE = F4", "EXIT = ESC",
                                             "ADD UPLINE = F5", "GET AUTO I.D. NO. = F3"}));
}

TEST_F(MemberAreaTest, ListFiltersByStatusAndShowsTheChosenMember) {
    year.member("000001", "A", "A", "", "1");
    year.member("000002", "B", "B", "", "2");
    year.member("000003", "C", "C", "", "2");
    // List setting 1 makes the list show every member at open, marked by the filter label X.
    settings.setListSetting(1);
    open();
    QListWidget *list = area->memberList();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "000001-FD");
    EXPECT_EQ(area->countLabel()->text(), "3 &I.D. Nos.");
    EXPECT_EQ(area->filterLabel()->text(), "X");

    // Each filter reads as the tag of the members it lists.
    EXPECT_EQ(area->filterButton(1)->text(), "CB");
    // This filter lists status 2 members, sets label C, moves focus to the list and shows its
    // first member.
    area->filterButton(1)->click();
    EXPECT_EQ(area->filterLabel()->text(), "C");
    EXPECT_EQ(area->countLabel()->text(), "2 &I.D. Nos.");
    EXPECT_EQ(focus(), list);
    EXPECT_EQ(field(Field::IdNo)->text(), "000002");
    EXPECT_EQ(field(Field::LastName)->text(), "B");

    // Moving through the list shows each member in the fields; Enter returns to the I.D. field.
    key(Qt::Key_Down);
    EXPECT_EQ(field(Field::LastName)->text(), "C");
    key(Qt::Key_Return);
    EXPECT_EQ(focus(), field(Field::IdNo));

    // A filter with no members leaves the list empty and sends focus back to the I.D. field.
    area->filterButton(3)->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(focus(), field(Field::IdNo));
}

TEST_F(MemberAreaTest, AutoIdProposesTheFirstGap) {
    // I.D.s 1 to 4 and 6 are taken, so the first gap is 5.
    for (const char *id : {"000001", "000002", "000003", "000004", "000006"})
        year.member(id, "X", "Y");
    open();
    enterId("1");
    EXPECT_EQ(button(Button::Save)->text(), "UPDATE = F2");
    // F3 on a shown member switches to a new entry with the proposed I.D. and clears the other
    // fields.
    key(Qt::Key_F3);
    EXPECT_EQ(field(Field::IdNo)->text(), "000005");
    EXPECT_EQ(focus(), field(Field::IdNo));
    EXPECT_EQ(button(Button::Save)->text(), "SAVE = F2");
    EXPECT_EQ(field(Field::LastName)->text(), "");
}

TEST_F(MemberAreaTest, CreditLineOfAShownMemberIsTheSuperUsersOnly) {
    const struct {
        int level;
        bool superUser;
        bool shownLocked;
    } cases[] = {{4, false, true}, {3, true, true}, {4, true, false}, {5, true, false}};
    year.member("000123", "SANTOS", "MARIA");
    // A shown member's credit line is locked unless the user is a super user at level 4 or above;
    // the cases cover each side of both conditions.
    for (const auto &c : cases) {
        signIn(c.level, c.superUser);
        open();
        enterId("123");
        // The lock is checked on entering the field, so focus is given before reading it.
        field(Field::Credits)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(field(Field::Credits)->isReadOnly(), c.shownLocked) << c.level << c.superUser;
        key(Qt::Key_Up);
        // Leaving the field lifts the lock again.
        EXPECT_FALSE(field(Field::Credits)->isReadOnly());

        // A new member's credit line is always open.
        enterId("999");
        // A new member's credit line is open whatever the user's level.
        field(Field::Credits)->setFocus(Qt::TabFocusReason);
        EXPECT_FALSE(field(Field::Credits)->isReadOnly()) << c.level << c.superUser;
        key(Qt::Key_Up);
    }
}

TEST_F(MemberAreaTest, PreviewSendsToTheReportsAreaOnYes) {
    open();
    // The spies count the area's exit and reports signals.
    QSignalSpy exits(area.get(), &MemberArea::exitRequested);
    QSignalSpy reports(area.get(), &MemberArea::reportsRequested);
    // Answering No leaves the area open and sends no signal.
    dialogs.answer(Dialogs::Answer::No);
    area->preview();
    EXPECT_EQ(dialogs.last("question"),
              "You have to use the Reports Area to view the list of Staff,\nF.D. and C.B.C. Do "
              "you want to transfer to the Reports Area?");
    EXPECT_EQ(exits.count(), 0);
    dialogs.answer(Dialogs::Answer::Yes);
    area->preview();
    EXPECT_EQ(exits.count(), 1);
    ASSERT_EQ(reports.count(), 1);
    // Yes requests both an exit and the reports area, passing 11 as the signal's argument.
    EXPECT_EQ(reports[0][0].toInt(), 11);

    // Escape on the I.D. field also requests an exit.
    QTest::keyClick(field(Field::IdNo), Qt::Key_Escape);
    EXPECT_EQ(exits.count(), 2);
}

TEST_F(MemberAreaTest, EditIdNoIsForSupervisors) {
    year.member("000123", "SANTOS", "MARIA");
    QStringList edited;
    // The area is rebuilt for each level; the user is signed in first, so open() does not sign in
    // again.
    for (int level : {3, 4}) {
        signIn(level);
        open();
        area->setNumberEditor([&](const QString &id) { edited << id; });
        // The edit-I.D. action is hidden until a member is shown.
        EXPECT_FALSE(area->editIdAction()->isVisible());
        enterId("123");
        EXPECT_TRUE(area->editIdAction()->isVisible());
        QTest::keyClick(field(Field::IdNo), Qt::Key_E, Qt::ControlModifier);
    }
    EXPECT_EQ(dialogs.texts("message"),
              QStringList({"Only users with level access of 4 are allowed to use this option. "
                           "Your level of access ROSE is only 3. Thank you."}));
    // Level 3 gets the refusal message, and only level 4 reaches the editor, which receives the
    // padded I.D.
    EXPECT_EQ(edited, QStringList({"000123"}));
}

} // namespace
