/*
 * Drives the item and code editors of the setup library window with key presses, then checks their
 * fields, focus, dialogs and stored rows. Return moves to the next field, and Insert on a code
 * field opens that field's lookup list. F2, or Return on ADD CODE, adds the entry. A refused add
 * shows a message and keeps focus on the field at fault.
 */
#include "setup_window.h"

#include "setup/ui/code_editor.h"
#include "setup/ui/item_editor.h"
#include "store/ui/lookup_popup.h"

#include <QLabel>
#include <QPushButton>

using namespace lumo;
using lumo::test::SetupWindowTest;

namespace {

class ItemEditorTest : public SetupWindowTest {
protected:
    // The rows go in before open(), so the item page starts with them, and Insert on the code
    // column must raise a visible item editor before any test runs.
    void SetUp() override {
        sql("INSERT INTO descz (desccode, descdesc) VALUES ('01','LIPSTICKS'), ('02','CREAMS')");
        sql("INSERT INTO typez (typecode, typedesc) VALUES ('01','COSMETICS'), ('02','SKIN CARE')");
        sql("INSERT INTO items VALUES ('00000123','ROSE LIPSTICK','01','LIPSTICKS','01',"
            "'COSMETICS')");
        open(SetupLibrary::ItemPage);
        press(Qt::Key_Insert); // on the item code column
        editor = library->itemEditor();
        ASSERT_TRUE(editor->isVisible());
    }
    // In these editors Return is the key that leaves a field for the next one.
    void next() { press(Qt::Key_Return); }
    ItemEditor *editor = nullptr;
};

// Both name fields read UNKNOWN until a code is known. On leaving the field, 123 is padded to
// 00000123, the seeded item fills every field, and ADD CODE is off because that code already
// exists.
TEST_F(ItemEditorTest, AnExistingItemIsShownAndCannotBeAddedAgain) {
    EXPECT_EQ(editor->captionLabel()->text(), "ITEM CODES EDITOR");
    EXPECT_EQ(editor->field(3)->text(), "UNKNOWN");
    EXPECT_EQ(editor->field(5)->text(), "UNKNOWN");
    type("123");
    next();
    EXPECT_EQ(editor->field(0)->text(), "00000123");
    const QStringList shown = {editor->field(1)->text(), editor->field(2)->text(),
                               editor->field(3)->text(), editor->field(4)->text(),
                               editor->field(5)->text()};
    EXPECT_EQ(shown, (QStringList{"ROSE LIPSTICK", "01", "LIPSTICKS", "01", "COSMETICS"}));
    EXPECT_FALSE(editor->addButton()->isEnabled());
}

// Description 2 is padded to 02 and named CREAMS, and focus skips the name field to land on the
// type code. Type 3 has no row, so F2 is refused and focus stays on the type code. With type 2 the
// add stores the item name upper-cased, together with the texts of both codes.
TEST_F(ItemEditorTest, AddsAnItemWithTheNamesOfItsCodes) {
    type("124");
    next();
    type("pink blush");
    next();
    type("2");
    next();
    EXPECT_EQ(editor->field(2)->text(), "02");
    EXPECT_EQ(editor->field(3)->text(), "CREAMS");
    EXPECT_EQ(focused(), editor->field(4));
    type("3");
    press(Qt::Key_F2);
    EXPECT_EQ(dialogs.texts("message"),
              QStringList{"Type Code not found in Library Database. Re-check entries."});
    EXPECT_EQ(focused(), editor->field(4));

    // dialogs keeps every dialog shown so far, so it is emptied before the check that the add
    // shows none.
    dialogs.clear();
    retype("2");
    next(); // past the type's name to ADD CODE
    EXPECT_EQ(editor->field(5)->text(), "SKIN CARE");
    EXPECT_EQ(focused(), editor->addButton());
    press(Qt::Key_Return);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(value("SELECT itemname || '|' || itemdesc || '|' || itemtype FROM items WHERE "
                    "itemcode = '00000124'")
                  .toString(),
              "PINK BLUSH|CREAMS|SKIN CARE");
    // the codes stay for the next item
    EXPECT_EQ(editor->field(0)->text(), "");
    EXPECT_EQ(editor->field(1)->text(), "");
    EXPECT_EQ(editor->field(2)->text(), "02");
    EXPECT_EQ(focused(), editor->field(0));
    // A count of two records shows the page was reloaded with the new item beside the seeded one.
    EXPECT_EQ(library->data(SetupLibrary::ItemPage).recordCount(), 2);
}

// The popup opens on its first row by name, 02 CREAMS. Down then Return picks 01 and moves focus
// to the type code. For the type code, F6 then Return picks 02 and moves focus to ADD CODE.
TEST_F(ItemEditorTest, CodesArePickedFromTheirLists) {
    editor->field(2)->setFocus();
    press(Qt::Key_Insert);
    LookupPopup *picker = editor->picker();
    ASSERT_TRUE(picker->isVisible());
    // ordered by name: CREAMS first
    EXPECT_EQ(picker->data().value("desccode").toString(), "02");
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(editor->field(2)->text(), "01");
    EXPECT_EQ(editor->field(3)->text(), "LIPSTICKS");
    EXPECT_EQ(focused(), editor->field(4));

    press(Qt::Key_Insert);
    ASSERT_TRUE(picker->isVisible());
    press(Qt::Key_F6);
    press(Qt::Key_Return);
    EXPECT_EQ(editor->field(4)->text(), "02");
    EXPECT_EQ(editor->field(5)->text(), "SKIN CARE");
    EXPECT_EQ(focused(), editor->addButton());
}

// -- description and type codes --------------------------------------------------------------

class CodeEditorTest : public SetupWindowTest {};

// With 01, 02 and 04 taken, the proposal is the gap 03. The text UNKNOWN counts as empty, so F2 is
// refused and focus goes to the text field. Once the add stores HAIR CARE, the proposal becomes
// 05, because 03 and 04 are now both taken.
TEST_F(CodeEditorTest, ProposesTheLowestFreeCodeAgainAfterEachAdd) {
    sql("INSERT INTO typez (typecode, typedesc) VALUES ('01','A'), ('02','B'), ('04','D')");
    open(SetupLibrary::TypePage);
    press(Qt::Key_Insert);
    CodeEditor *editor = library->codeEditor(CodeTable::Types);
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->captionLabel()->text(), "TYPE CODES EDITOR");
    EXPECT_EQ(editor->field(0)->text(), "03");
    EXPECT_EQ(editor->field(1)->text(), "UNKNOWN");
    EXPECT_EQ(focused(), editor->field(0));

    press(Qt::Key_Return);
    press(Qt::Key_F2); // the description still reads UNKNOWN
    EXPECT_EQ(dialogs.texts("message"),
              QStringList{"Type Description field should not be empty. Re-check entries."});
    EXPECT_EQ(focused(), editor->field(1));
    retype("hair care");
    press(Qt::Key_F2);
    EXPECT_EQ(value("SELECT typedesc FROM typez WHERE typecode = '03'").toString(), "HAIR CARE");
    EXPECT_EQ(editor->field(0)->text(), "05");
    EXPECT_EQ(editor->field(1)->text(), "UNKNOWN");
    EXPECT_EQ(focused(), editor->field(0));
}

// With 01 taken the first proposal is 02. Retyping 1 turns ADD CODE off at once, before the field
// is left, and Return then pads the code to 01 and shows LIPSTICKS. F2 on a taken code adds
// nothing and shows no dialog.
TEST_F(CodeEditorTest, AnExistingCodeShowsItsTextAndCannotBeAdded) {
    sql("INSERT INTO descz (desccode, descdesc) VALUES ('01','LIPSTICKS')");
    open(SetupLibrary::DescPage);
    press(Qt::Key_Insert);
    CodeEditor *editor = library->codeEditor(CodeTable::Descriptions);
    EXPECT_EQ(editor->captionLabel()->text(), "DESCRIPTION CODES EDITOR");
    EXPECT_EQ(editor->field(0)->text(), "02");
    retype("1");
    EXPECT_FALSE(editor->addButton()->isEnabled());
    press(Qt::Key_Return);
    EXPECT_EQ(editor->field(0)->text(), "01");
    EXPECT_EQ(editor->field(1)->text(), "LIPSTICKS");
    EXPECT_FALSE(editor->addButton()->isEnabled());
    press(Qt::Key_Return); // the last field: ADD CODE is off, back to the code
    EXPECT_EQ(focused(), editor->field(0));
    press(Qt::Key_F2);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(value("SELECT count(*) FROM descz").toInt(), 1);
}

} // namespace
