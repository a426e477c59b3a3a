/*
 * Drives the secretary panel of the setup library window, which assigns a member as the secretary
 * of an area and keeps that choice in the dummy table. Each test seeds members and areas with
 * sql() before open(), opens the panel with F7 or its button, and checks enabled state, focus,
 * dialogs and the dummy rows. secretaries() turns those rows, ordered by area code, into
 * pipe-joined strings so whole rows can be compared at once.
 */
#include "setup_window.h"

#include "setup/ui/secretary_panel.h"

#include <QLabel>
#include <QPushButton>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::SetupWindowTest;

namespace {

class SecretaryPanelTest : public SetupWindowTest {
protected:
    // Three members with ids 000005, 000012 and 000020. Member 000012 has an empty middle name,
    // which gives a name without an initial.
    void addMembers() {
        sql("INSERT INTO members (idno, lastname, firstname, middlename) VALUES "
            "('000005','CRUZ','ANA','BAUTISTA'), ('000012','REYES','JOSE',''), "
            "('000020','SANTOS','LIZA','DIAZ')");
    }
    QStringList secretaries() {
        QStringList out;
        auto q = db.query("SELECT areacode, areadesc, fdcode, fdname FROM dummy ORDER BY areacode");
        while (q->next())
            out << QStringList{q->value(0).toString(), q->value(1).toString(),
                               q->value(2).toString(), q->value(3).toString()}
                       .join('|');
        return out;
    }
    SecretaryPanel *panel() const { return library->secretaryPanel(); }
};

// Without any area row, F7 only warns and the panel stays hidden, even though members exist.
TEST_F(SecretaryPanelTest, NoAreaNoPanel) {
    addMembers();
    open();
    press(Qt::Key_F7);
    EXPECT_EQ(dialogs.texts("warning"), QStringList{"There's no area code recorded yet. Option "
                                                    "is not available at this time."});
    EXPECT_FALSE(panel()->isVisible());
}

// While the panel is open, the setup tab and the secretary button are disabled. With no secretary
// recorded, the second button is also off, and the member grid has focus. F2 before a member is
// chosen warns and stores nothing. Escape closes the panel, re-enables both controls and returns
// focus to the area grid.
TEST_F(SecretaryPanelTest, F2BeforeChoosingWarnsAndStoresNothing) {
    addMembers();
    sql("INSERT INTO area (codes, Description, description2) VALUES ('000012','LIPA','')");
    open();
    press(Qt::Key_F7);
    ASSERT_TRUE(panel()->isVisible());
    EXPECT_EQ(panel()->assignmentLabel()->text(), "NO SECRETARY/DUMMY F.D. RECORDED YET.");
    EXPECT_EQ(panel()->button(0)->text(), "ACCEPT NEW SECRETARY/DUMMY F.D. = F2");
    EXPECT_FALSE(panel()->button(1)->isEnabled());
    EXPECT_FALSE(library->setupTab()->isEnabled());
    EXPECT_FALSE(library->secretaryButton()->isEnabled());
    EXPECT_EQ(focused(), panel()->grid());

    press(Qt::Key_F2);
    EXPECT_EQ(dialogs.texts("warning"),
              QStringList{"You must select a name from the List of Members\nbefore you can "
                          "assign a Secretary/Dummy F.D."});
    EXPECT_EQ(focused(), panel()->grid());
    EXPECT_TRUE(secretaries().isEmpty());

    press(Qt::Key_Escape);
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_TRUE(library->setupTab()->isEnabled());
    EXPECT_TRUE(library->secretaryButton()->isEnabled());
    EXPECT_EQ(focused(), grid(SetupLibrary::AreaPage));
    EXPECT_TRUE(secretaries().isEmpty());
}

// province goes into the area's description2, stored is the expected dummy row, and message is the
// expected information text.
struct AssignCase {
    const char *name;
    const char *province;
    const char *digits; // typed in the member grid
    const char *stored;
    const char *message;
};

class AssignTest : public SecretaryPanelTest, public ::testing::WithParamInterface<AssignCase> {};

// Typing digits in the member grid and pressing Return pick that member and move focus to the
// accept button. F2 stores one row and closes the panel. The area text gets ", province" only when
// a province is given. The member name is "LAST, FIRST", followed by the middle initial and a dot
// when there is a middle name.
TEST_P(AssignTest, TheChosenMemberBecomesTheAreasSecretary) {
    const AssignCase &c = GetParam();
    addMembers();
    sql("INSERT INTO area (codes, Description, description2) VALUES ('000012','TANAUAN',?)",
        {QString(c.province)});
    open();
    library->secretaryButton()->click();
    ASSERT_TRUE(panel()->isVisible());
    type(c.digits);
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), panel()->button(0));
    press(Qt::Key_F2);

    EXPECT_EQ(secretaries(), QStringList{c.stored});
    EXPECT_EQ(dialogs.texts("information"), QStringList{c.message});
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(focused(), grid(SetupLibrary::AreaPage));
}

// The typed digits 5 and 12 pick members 000005 and 000012, so ids are matched without their
// leading zeros.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssignTest,
    ::testing::Values(
        AssignCase{
            "WithProvinceAndMiddleName", "BATANGAS", "5",
            "000012|TANAUAN, BATANGAS|000005|CRUZ, ANA B.",
            "CRUZ, ANA B. is now the Secretary/Dummy F.D.\nof TANAUAN, BATANGAS. Thank you."},
        AssignCase{"NoProvinceNoMiddleName", "", "12", "000012|TANAUAN|000012|REYES, JOSE",
                   "REYES, JOSE is now the Secretary/Dummy F.D.\nof TANAUAN. Thank you."}),
    [](const auto &info) { return std::string(info.param.name); });

// With a dummy row already present, the panel shows the id and name, offers UPDATE, enables
// removal and selects that member in the grid. F5 then Return picks member 000005, and F2 replaces
// the row, so the area still has one row. F8 asks first: No keeps the row and the panel, while Yes
// deletes the row, reports it and closes the panel.
TEST_F(SecretaryPanelTest, AnAreasSecretaryIsShownUpdatedAndDeleted) {
    addMembers();
    sql("INSERT INTO area (codes, Description, description2) VALUES "
        "('000012','TANAUAN','BATANGAS')");
    sql("INSERT INTO dummy VALUES ('000012','TANAUAN, BATANGAS','000020','SANTOS, LIZA D.')");
    open();
    press(Qt::Key_F7);
    EXPECT_EQ(panel()->assignmentLabel()->text(), "000020: SANTOS, LIZA D.");
    EXPECT_EQ(panel()->button(0)->text(), "UPDATE SECRETARY/DUMMY F.D. = F2");
    EXPECT_TRUE(panel()->button(1)->isEnabled());
    EXPECT_EQ(panel()->members().value("idno").toString(), "000020");
    EXPECT_EQ(panel()->grid()->currentIndex().row(), 2);

    // another member, then update: still one row for the area
    press(Qt::Key_F5);
    press(Qt::Key_Return);
    press(Qt::Key_F2);
    EXPECT_EQ(secretaries(), QStringList{"000012|TANAUAN, BATANGAS|000005|CRUZ, ANA B."});

    press(Qt::Key_F7);
    dialogs.clear();
    dialogs.answer(ScriptedDialogs::Answer::No);
    press(Qt::Key_F8);
    EXPECT_EQ(dialogs.texts("question"),
              QStringList{"Do you really want to remove the Secretary/Dummy F.D. of\nTANAUAN, "
                          "BATANGAS?"});
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_EQ(secretaries().size(), 1);

    dialogs.answer(ScriptedDialogs::Answer::Yes);
    press(Qt::Key_F8);
    EXPECT_TRUE(secretaries().isEmpty());
    EXPECT_EQ(dialogs.last("information"),
              "Secretary/Dummy F.D. of\nTANAUAN, BATANGAS\nsuccessfully deleted.");
    EXPECT_FALSE(panel()->isVisible());
    EXPECT_EQ(focused(), grid(SetupLibrary::AreaPage));
}

} // namespace
