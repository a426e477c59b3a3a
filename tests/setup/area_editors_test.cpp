/*
 * Drives the setup library's area and T.R.A. range editors by keystrokes. The checks cover what
 * the editors show, where focus lands, which messages appear and what reaches the database. Each
 * fixture inserts rows with sql(), opens the library, presses Insert to open its editor and keeps
 * a pointer to it. The helpers inherited from SetupWindowTest act on the focused widget and read
 * grid cells and query results. Return moves on from a field, F2 adds, and Escape closes.
 */
#include "setup_window.h"

#include "store/ui/field_routines.h"

#include "setup/ui/area_editor.h"
#include "setup/ui/range_editor.h"
#include "store/ui/lookup_popup.h"

#include <QLabel>
#include <QPushButton>

using namespace lumo;
using lumo::test::SetupWindowTest;

namespace {

class AreaEditorTest : public SetupWindowTest {
protected:
    void SetUp() override {
        // Two areas exist before the editor opens, one with an empty second description, so a
        // typed code can turn out to be either known or new.
        sql("INSERT INTO area (codes, Description, description2) VALUES "
            "('000012','TANAUAN','BATANGAS'), ('000013','LIPA','')");
        open();
        press(Qt::Key_Insert);
        editor = library->areaEditor();
        ASSERT_TRUE(editor->isVisible());
    }
    AreaEditor *editor = nullptr;
};

// The setup tabs are disabled while the editor is open. Escape closes it, enables them again and
// returns focus to the area grid.
TEST_F(AreaEditorTest, OpensEmptyOverDisabledTabs) {
    EXPECT_EQ(editor->captionLabel()->text(), "AREA CODES EDITOR");
    EXPECT_EQ(focused(), editor->field(0));
    EXPECT_EQ(editor->statusLabel()->text(), "Available...");
    EXPECT_FALSE(library->setupTab()->isEnabled());

    press(Qt::Key_Escape);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_TRUE(library->setupTab()->isEnabled());
    EXPECT_EQ(focused(), grid(SetupLibrary::AreaPage));
}

TEST_F(AreaEditorTest, AnExistingCodeIsShownAndCannotBeAddedAgain) {
    // Return pads 12 to 000012. Since that code exists, its other fields are filled and adding is
    // disabled.
    type("12");
    press(Qt::Key_Return);
    EXPECT_EQ(editor->field(0)->text(), "000012");
    EXPECT_EQ(editor->field(1)->text(), "TANAUAN");
    EXPECT_EQ(editor->field(2)->text(), "BATANGAS");
    EXPECT_EQ(editor->statusLabel()->text(), "Existed...");
    EXPECT_FALSE(editor->addButton()->isEnabled());

    // typing in the code again starts over
    editor->field(0)->setFocus();
    // Retyping clears the looked-up fields and the status. Adding stays disabled until Return
    // checks the new code, 000014, and moves on to the next field.
    retype("14");
    EXPECT_EQ(editor->field(1)->text(), "");
    EXPECT_EQ(editor->statusLabel()->text(), "Available...");
    EXPECT_FALSE(editor->addButton()->isEnabled());
    press(Qt::Key_Return);
    EXPECT_TRUE(editor->addButton()->isEnabled());
    EXPECT_EQ(focused(), editor->field(1));
}

TEST_F(AreaEditorTest, AddsANewCodeAndWaitsForTheNext) {
    type("14");
    press(Qt::Key_Return);
    type("san jose");
    press(Qt::Key_Return);
    type("batangas");
    press(Qt::Key_Return); // the last field goes to ADD CODE
    EXPECT_EQ(focused(), editor->addButton());
    // F2 on the add button stores the text upper-cased with no dialog, clears the fields for the
    // next code and rereads the grid, where 000014 lands in row 1.
    press(Qt::Key_F2);

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(value("SELECT Description || '|' || description2 FROM area WHERE codes = '000014'")
                  .toString(),
              "SAN JOSE|BATANGAS");
    EXPECT_EQ(editor->field(0)->text(), "");
    EXPECT_EQ(editor->field(1)->text(), "");
    EXPECT_EQ(focused(), editor->field(0));
    // the area list was read again, in its order
    EXPECT_EQ(cell(SetupLibrary::AreaPage, 1, "Codes"), "000014");
}

// Each refusal shows exactly one message and puts focus on the field to correct: an empty code
// points to the first field, an empty town to the second. Neither adds a row, so the count stays
// at 2.
TEST_F(AreaEditorTest, RefusalsNameTheFieldToFix) {
    struct Case {
        const char *code;
        const char *town;
        const char *message;
        int field;
    };
    const Case cases[] = {
        {"", "LIPA", "Area Code should not be empty or 000000. Re-check entries.", 0},
        {"15", "", "Barangay/Town/City field should not be empty. Re-check entries.", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        editor->field(0)->setFocus();
        retype(c.code);
        press(Qt::Key_Return);
        retype(c.town);
        press(Qt::Key_F2); // from inside the field
        EXPECT_EQ(dialogs.texts("message"), QStringList{c.message});
        EXPECT_EQ(focused(), editor->field(c.field));
    }
    EXPECT_EQ(value("SELECT count(*) FROM area").toInt(), 2);
}

// -- T.R.A. ranges -----------------------------------------------------------------------------

class RangeEditorTest : public SetupWindowTest {
protected:
    void SetUp() override {
        // One stored range, 100 to 199 for area 000013, exists before the editor opens, so new
        // ranges can collide with it.
        sql("INSERT INTO area (codes, Description, description2) VALUES "
            "('000012','TANAUAN','BATANGAS'), ('000013','LIPA',''), ('000112','ROSARIO','')");
        sql("INSERT INTO setuptra (tralow, trahigh, areacode, areadesc) VALUES "
            "(100, 199, '000013', 'LIPA')");
        open(SetupLibrary::RangePage);
        press(Qt::Key_Insert);
        editor = library->rangeEditor();
        ASSERT_TRUE(editor->isVisible());
    }
    // Fills from, up to and area in that order, each ended with Return, starting at the first
    // field whatever had focus.
    void enter(const QString &from, const QString &upTo, const QString &area) {
        editor->field(0)->setFocus();
        retype(from);
        press(Qt::Key_Return);
        retype(upTo);
        press(Qt::Key_Return);
        retype(area);
        press(Qt::Key_Return);
    }
    RangeEditor *editor = nullptr;
};

// The editor starts with 000000 at both ends, no area code and the name UNKNOWN, while the grid
// already shows the stored range.
TEST_F(RangeEditorTest, OpensWithZeroRangeAndNoArea) {
    EXPECT_EQ(editor->field(0)->text(), "000000");
    EXPECT_EQ(editor->field(1)->text(), "000000");
    EXPECT_EQ(editor->field(2)->text(), "");
    EXPECT_EQ(editor->field(3)->text(), "UNKNOWN");
    EXPECT_EQ(focused(), editor->field(0));
    EXPECT_EQ(cell(SetupLibrary::RangePage, 0, "TRALow"), "000100");
}

TEST_F(RangeEditorTest, ChecksTheRangeAndAddsIt) {
    struct Case {
        const char *from, *upTo, *area;
        const char *message; // "" when added
        int field;
    };
    // The cases run in one editor in order, and only the last, 50 to 99, is added. Each refusal
    // names the first rule broken: 150 lies inside 100 to 199; 300 to 300 does not increase; area
    // 99, padded to 000099, does not exist.
    const Case cases[] = {
        {"150", "300", "12", "From value already being used by the system. Re-check entries.", 0},
        {"300", "300", "12", "Up To value should be greater than the From Value. Re-check entries.",
         1},
        {"300", "400", "99", "Area Code 000099 not found in database. Re-check entries.", 2},
        // neither end inside the stored range, but the stored range inside the new one
        {"50", "250", "12", "Up To value already being used by the system. Re-check entries.", 1},
        {"50", "99", "12", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        enter(c.from, c.upTo, c.area);
        press(Qt::Key_F2);
        if (*c.message) {
            EXPECT_EQ(dialogs.texts("message"), QStringList{c.message});
            EXPECT_EQ(focused(), editor->field(c.field));
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(editor->field(0)->text(), "000000");
            EXPECT_EQ(focused(), editor->field(0));
        }
    }
    // The added range stores the area's two descriptions joined by a comma. The table then holds 2
    // rows, and the new range is the grid's first row.
    EXPECT_EQ(value("SELECT areadesc FROM setuptra WHERE tralow = 50").toString(),
              "TANAUAN, BATANGAS");
    EXPECT_EQ(value("SELECT count(*) FROM setuptra").toInt(), 2);
    EXPECT_EQ(cell(SetupLibrary::RangePage, 0, "TRAHigh"), "000099");
}

TEST_F(RangeEditorTest, AfterARefusalOnlyTheFieldWithTheCursorIsHighlighted) {
    // Messages are modal here, and the test waits briefly after F2 before reading focus and field
    // colours.
    dialogs.modalMessages = true;
    const auto lit = [this](int i) {
        return editor->field(i)->palette().color(QPalette::Base) == kFocusBackground;
    };
    struct Case {
        const char *from, *upTo;
        int typedIn; // the field F2 is pressed in
        int refused;
    };
    // An up-to of 000 is refused at the second field, whether F2 is pressed there or after Up has
    // moved back to the first. A from of 1A is refused at the first field, even with F2 pressed in
    // the second.
    const Case cases[] = {{"300", "000", 0, 1}, {"300", "000", 1, 1}, {"1A", "400", 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.upTo + " F2 in " + std::to_string(c.typedIn));
        dialogs.clear();
        editor->field(0)->setFocus();
        retype(c.from);
        press(Qt::Key_Return);
        retype(c.upTo);
        if (c.typedIn == 0)
            press(Qt::Key_Up);
        press(Qt::Key_F2);
        QTest::qWait(50);
        EXPECT_EQ(dialogs.texts("message").size(), 1);
        EXPECT_EQ(focused(), editor->field(c.refused));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(lit(i), i == c.refused) << "field " << i;
    }
}

TEST_F(RangeEditorTest, TheAreaCodeShowsItsNameAndTypingForgetsIt) {
    // Leaving the code field with Return pads 12 to 000012 and fills the name from both
    // descriptions.
    enter("200", "300", "12");
    EXPECT_EQ(editor->field(2)->text(), "000012");
    EXPECT_EQ(editor->field(3)->text(), "TANAUAN, BATANGAS");
    editor->field(2)->setFocus();
    // Retyping the code resets the name to UNKNOWN at once, before any lookup.
    retype("13");
    EXPECT_EQ(editor->field(3)->text(), "UNKNOWN");
    // F2 without leaving the field: the name was not looked up
    press(Qt::Key_F2);
    EXPECT_EQ(dialogs.texts("message"),
              QStringList{"Area Code 13 not found in database. Re-check entries."});
}

// Insert in the empty code field opens the picker with an empty caption. Digits typed there build
// a zero-padded six-digit code, and the selection follows the matching area. Return takes the
// picked area into the editor and moves focus to the add button.
TEST_F(RangeEditorTest, ThePickerFindsAreasByTheirCodeDigits) {
    enter("200", "300", "");
    editor->field(2)->setFocus();
    press(Qt::Key_Insert);
    LookupPopup *picker = editor->picker();
    ASSERT_TRUE(picker->isVisible());
    EXPECT_EQ(focused(), picker->view());
    EXPECT_EQ(picker->caption()->text(), "");

    type("12");
    EXPECT_EQ(picker->caption()->text(), "Search Code: 000012");
    EXPECT_EQ(picker->data().value("codes").toString(), "000012");
    type("1"); // no area 000121: back to the first row, LIPA
    EXPECT_EQ(picker->caption()->text(), "Search Code: 000121");
    EXPECT_EQ(picker->data().value("codes").toString(), "000013");
    press(Qt::Key_Down); // a new code starts
    type("112");
    EXPECT_EQ(picker->data().value("codes").toString(), "000112");
    press(Qt::Key_Return);

    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(editor->field(2)->text(), "000112");
    // An area with no second description shows its name alone, without a comma.
    EXPECT_EQ(editor->field(3)->text(), "ROSARIO");
    EXPECT_EQ(focused(), editor->addButton());
    press(Qt::Key_F2);
    EXPECT_EQ(value("SELECT areacode FROM setuptra WHERE tralow = 200").toString(), "000112");
}

// Escape closes only the picker: focus returns to the code field and the editor stays open.
TEST_F(RangeEditorTest, EscClosesThePickerBackToTheCode) {
    editor->field(2)->setFocus();
    press(Qt::Key_Insert);
    ASSERT_TRUE(editor->picker()->isVisible());
    press(Qt::Key_Escape);
    EXPECT_FALSE(editor->picker()->isVisible());
    EXPECT_EQ(focused(), editor->field(2));
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
