/*
 * Exercises each page of the Setup Library through SetupWindowTest: page order and sync buttons,
 * deletes that are refused when other tables refer to a code, capitalised edits, the item grid's
 * code picker, and the price page. Before every test SetupPagesTest seeds two areas, an S.T.R.
 * range, an O.R., two description and two type codes, two items with three prices and one
 * replacement line, so each test starts from the same references. PricePageTest also opens the
 * price page and adds helpers that address price cells by field name.
 */
#include "setup_window.h"

#include "setup/ui/price_panel.h"
#include "stock/ui/code_changer_panel.h"
#include "store/ui/lookup_popup.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

using namespace lumo;
using lumo::test::SetupWindowTest;

namespace {

class SetupPagesTest : public SetupWindowTest {
protected:
    // These references decide later outcomes. Area 000012 is the FromCode of the S.T.R., while
    // 000013 appears only on the O.R. Item 00000002 is on a replacement line and 00000001 is not.
    // Both items use type 02 and description 02, which leaves type 01 and description 01 unused.
    void SetUp() override {
        sql("INSERT INTO area (codes, Description, description2) VALUES "
            "('000012','TANAUAN','BATANGAS'), ('000013','LIPA','')");
        sql("INSERT INTO str (STRNo, FromCode, ToCode) VALUES ('000001','000012','000099')");
        sql("INSERT INTO ofr (ORNo, areacode) VALUES ('00000001','000013')");
        sql("INSERT INTO descz (desccode, descdesc) VALUES ('01','LIPSTICKS'), ('02','CREAMS')");
        sql("INSERT INTO typez (typecode, typedesc) VALUES ('01','COSMETICS'), ('02','SKIN CARE')");
        sql("INSERT INTO items VALUES ('00000001','BLUSH','02','CREAMS','02','SKIN CARE'), "
            "('00000002','CREAM','02','CREAMS','02','SKIN CARE')");
        sql("INSERT INTO itemprices (itemcode, pricecode, price) VALUES ('00000001','001',10), "
            "('00000001','002',12), ('00000002','001',20)");
        sql("INSERT INTO repdetails (ItemCode, drno) VALUES ('00000002','000001')");
    }
    // Row of the item grid's cursor, which is -1 when the grid has no current index.
    int currentRow() const { return grid(SetupLibrary::ItemPage)->currentIndex().row(); }
    // The WHERE clause is pasted in as text, and the default "1" matches every row.
    int count(const QString &table, const QString &where = QStringLiteral("1")) {
        return value("SELECT count(*) FROM " + table + " WHERE " + where).toInt();
    }
};

// The Area page is sorted by description, so 000013 (LIPA) comes before 000012. Each other page is
// then visited to check that its sync button is enabled exactly when it has a caption, and that
// its grid takes the focus. The price page is the exception, because its item list takes the focus
// there.
TEST_F(SetupPagesTest, EachPageShowsItsTableInItsOrder) {
    open();
    EXPECT_EQ(library->setupTab()->tabText(1), "T.&R.A. # Per Area");
    EXPECT_EQ(focused(), grid(SetupLibrary::AreaPage));
    EXPECT_EQ(cell(SetupLibrary::AreaPage, 0, "Codes"), "000013"); // LIPA before TANAUAN
    EXPECT_EQ(library->syncButton()->text(), "* SYNCHRONIZE AREA CODES");
    struct Case {
        int page;
        const char *sync; // "" when disabled
    };
    const Case cases[] = {{SetupLibrary::RangePage, ""},
                          {SetupLibrary::ItemPage, "* SYNCHRONIZE ITEM NAMES"},
                          {SetupLibrary::PricePage, ""},
                          {SetupLibrary::DescPage, "* SYNCHRONIZE ITEM DESCRIPTIONS"},
                          {SetupLibrary::TypePage, "* SYNCHRONIZE ITEM TYPES"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.page);
        library->setupTab()->setCurrentIndex(c.page);
        // An empty caption marks the disabled case, so *c.sync != 0 gives the expected enabled
        // state.
        EXPECT_EQ(library->syncButton()->isEnabled(), *c.sync != 0);
        if (*c.sync) {
            EXPECT_EQ(library->syncButton()->text(), c.sync);
        }
        if (c.page != SetupLibrary::PricePage) {
            EXPECT_EQ(focused(), grid(c.page));
        }
    }
    EXPECT_EQ(cell(SetupLibrary::DescPage, 0, "DescDesc"), "CREAMS");
    // closed() takes away the access-key ampersands that the open library added to the tab
    // captions.
    library->closed();
    EXPECT_EQ(library->setupTab()->tabText(1), "T.R.A. # Per Area");
}

TEST_F(SetupPagesTest, AreasUsedByDocumentsAreKept) {
    open();
    // LIPA is named only by an O.R.; TANAUAN sends an S.T.R.
    selectCell(SetupLibrary::AreaPage, 1, "Codes");
    // Row 1 is 000012, which is refused with a warning and no question because the S.T.R. refers
    // to it.
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts(), QStringList{"You can not delete Area Code 000012. It is being used "
                                           "by the system already."});
    EXPECT_EQ(dialogs.shown().value(0).kind, "warning");

    dialogs.clear();
    selectCell(SetupLibrary::AreaPage, 0, "Codes");
    // A No answer leaves both areas in place. The Yes that follows deletes 000013, and the grid
    // then holds one record while keeping the focus.
    dialogs.answer(test::ScriptedDialogs::Answer::No);
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts("question"),
              QStringList{"Do you really want to delete Area Code 000013 permanently?"});
    EXPECT_EQ(count("area"), 2);
    dialogs.answer(test::ScriptedDialogs::Answer::Yes);
    press(Qt::Key_Delete);
    EXPECT_EQ(count("area", "codes = '000013'"), 0);
    EXPECT_EQ(library->data(SetupLibrary::AreaPage).recordCount(), 1);
    EXPECT_EQ(focused(), grid(SetupLibrary::AreaPage));
}

TEST_F(SetupPagesTest, DeleteOnANameEmptiesTheCell) {
    open();
    selectCell(SetupLibrary::AreaPage, 1, "Description2");
    // Delete on a name cell clears that value without any dialog and keeps the row.
    press(Qt::Key_Delete);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(value("SELECT description2 FROM area WHERE codes = '000012'").toString(), "");
    EXPECT_EQ(count("area"), 2);
}

TEST_F(SetupPagesTest, ChangedNamesAreStoredInCapitals) {
    struct Case {
        int page;
        int row;
        const char *field;
        const char *select;
    };
    const Case cases[] = {
        {SetupLibrary::AreaPage, 0, "Description",
         "SELECT Description FROM area WHERE codes = "
         "'000013'"},
        {SetupLibrary::ItemPage, 0, "ItemName",
         "SELECT itemname FROM items WHERE itemcode = "
         "'00000001'"},
        {SetupLibrary::TypePage, 0, "TypeDesc",
         "SELECT typedesc FROM typez WHERE typecode = "
         "'01'"},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        library->setupTab()->setCurrentIndex(c.page);
        auto *model = library->gridModel(c.page);
        // The typed text is trimmed and upper-cased, and its apostrophe is stored as a backtick,
        // so "  sta. rosa's " becomes "STA. ROSA`S" in both the database and the grid.
        editCell(grid(c.page), c.row, model->columnOf(c.field), "  sta. rosa's ");
        EXPECT_EQ(value(c.select).toString(), "STA. ROSA`S");
        EXPECT_EQ(cell(c.page, c.row, c.field), "STA. ROSA`S");
    }
    // codes are not changed in the grids
    auto *areas = library->gridModel(SetupLibrary::AreaPage);
    // Column 0 of the area grid carries no editable flag.
    EXPECT_FALSE(areas->flags(areas->index(0, 0)) & Qt::ItemIsEditable);
}

TEST_F(SetupPagesTest, TypeAndDescriptionCodesOfItemsStay) {
    open(SetupLibrary::TypePage);
    // types by name: COSMETICS (01), SKIN CARE (02)
    selectCell(SetupLibrary::TypePage, 1, "TypeCode");
    // Type 02 is used by both items, so the delete is refused and both types remain.
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.texts("warning"), QStringList{"You can not delete Type Code 02. It is "
                                                    "being used by the system already."});
    EXPECT_EQ(count("typez"), 2);

    library->setupTab()->setCurrentIndex(SetupLibrary::DescPage);
    // descriptions by name: CREAMS (02), LIPSTICKS (01)
    selectCell(SetupLibrary::DescPage, 1, "DescCode");
    dialogs.answer(test::ScriptedDialogs::Answer::Yes);
    // Description 01 is unused, so it goes once the question is answered Yes.
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.last("question"), "Do you really want to delete Desc. Code 01 permanently?");
    EXPECT_EQ(count("descz"), 1);
    EXPECT_EQ(count("descz", "desccode = '01'"), 0);
}

TEST_F(SetupPagesTest, AnUnusedItemGoesWithItsPricesAndAUsedOneOffersTheCodeChanger) {
    open(SetupLibrary::ItemPage);
    CodeChangerPanel *changer = library->codeChanger();

    // items by name: BLUSH (unused), CREAM (on a replacement line)
    selectCell(SetupLibrary::ItemPage, 1, "ItemCode");
    dialogs.answer(test::ScriptedDialogs::Answer::No);
    // When an item is in use, Delete becomes an offer of the code changer, and a No leaves the
    // changer hidden.
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.last("question"),
              "You can not delete Item Code 00000002. It is being used by the system already.\n"
              "However, you can still change this Item Code if you wish to. Change Item Code?");
    EXPECT_FALSE(changer->isVisible());

    dialogs.answer(test::ScriptedDialogs::Answer::Yes);
    // Yes shows the changer with the item's caption and a zero code and disables the tabs until
    // Escape returns both the tabs and the focus to the grid.
    press(Qt::Key_Delete);
    ASSERT_TRUE(changer->isVisible());
    EXPECT_EQ(changer->captionLabel()->text(), "00000002 - CREAM");
    EXPECT_EQ(changer->newCodeField()->text(), "00000000");
    EXPECT_FALSE(library->setupTab()->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_FALSE(changer->isVisible());
    EXPECT_TRUE(library->setupTab()->isEnabled());
    EXPECT_EQ(focused(), grid(SetupLibrary::ItemPage));

    // renamed, the item is current under its new code
    dialogs.answer(test::ScriptedDialogs::Answer::Yes);
    press(Qt::Key_Delete);
    dialogs.answer(test::ScriptedDialogs::Answer::Yes);
    // With a second Yes preset for the confirmation, typing 7 and pressing F2 moves the
    // replacement line to 00000007, and the grid's current row follows the item under its new
    // code.
    retype("7");
    press(Qt::Key_F2);
    EXPECT_FALSE(changer->isVisible());
    EXPECT_EQ(count("repdetails", "ItemCode = '00000007'"), 1);
    EXPECT_EQ(focused(), grid(SetupLibrary::ItemPage));
    EXPECT_EQ(library->data(SetupLibrary::ItemPage).value("itemcode").toString(), "00000007");
    EXPECT_EQ(cell(SetupLibrary::ItemPage, currentRow(), "ItemCode"), "00000007");

    selectCell(SetupLibrary::ItemPage, 0, "ItemCode");
    dialogs.answer(test::ScriptedDialogs::Answer::Yes);
    // Row 0 is BLUSH, which is unused, so one Yes removes the item together with both of its
    // prices and leaves only CREAM's price.
    press(Qt::Key_Delete);
    EXPECT_EQ(dialogs.last("question"),
              "Do you really want to delete Item Code 00000001 permanently?");
    EXPECT_EQ(count("items", "itemcode = '00000001'"), 0);
    EXPECT_EQ(count("itemprices", "itemcode = '00000001'"), 0);
    EXPECT_EQ(count("itemprices"), 1);
}

TEST_F(SetupPagesTest, TheItemGridPicksDescriptionAndTypeCodes) {
    open(SetupLibrary::ItemPage);
    selectCell(SetupLibrary::ItemPage, 0, "DescCode");
    // Insert on a code cell opens the picker. Return stores code 01 along with its name on the
    // item and moves the cursor on to the TypeCode column.
    press(Qt::Key_Insert);
    LookupPopup *picker = library->itemGridPicker();
    ASSERT_TRUE(picker->isVisible());
    press(Qt::Key_F6); // LIPSTICKS
    press(Qt::Key_Return);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(value("SELECT desccode || '|' || itemdesc FROM items WHERE itemcode = '00000001'")
                  .toString(),
              "01|LIPSTICKS");
    EXPECT_EQ(focused(), grid(SetupLibrary::ItemPage));
    EXPECT_EQ(library->gridModel(SetupLibrary::ItemPage)
                  ->fieldOf(grid(SetupLibrary::ItemPage)->currentIndex().column()),
              "TypeCode");

    press(Qt::Key_Insert);
    ASSERT_TRUE(picker->isVisible());
    // Escape closes the picker without touching the stored type code 02.
    press(Qt::Key_Escape);
    EXPECT_EQ(value("SELECT typecode FROM items WHERE itemcode = '00000001'").toString(), "02");
    EXPECT_EQ(focused(), grid(SetupLibrary::ItemPage));
}

// -- prices ------------------------------------------------------------------------------------

class PricePageTest : public SetupPagesTest {
protected:
    void SetUp() override {
        SetupPagesTest::SetUp();
        // Every price test starts on the price page with the panel at hand; the panel shows the
        // prices of whichever item was opened from the list.
        open(SetupLibrary::PricePage);
        prices = library->pricePanel();
    }
    void editPrice(int row, const char *field, const QString &text) {
        editCell(prices->grid(), row, prices->model()->columnOf(field), text);
    }
    QString priceCell(int row, const char *field) {
        return prices->model()->index(row, prices->model()->columnOf(field)).data().toString();
    }
    PricePanel *prices = nullptr;
};

TEST_F(PricePageTest, TheItemListOpensThePricesOfAnItem) {
    // The caption counts both items. Insert opens the current item's two prices with the cursor on
    // PriceCode, and F7 closes the panel and returns the focus to the list.
    EXPECT_EQ(library->itemListCaption()->text(),
              "2 Items Available (Press Insert Key or Double Click to Edit Prices)");
    EXPECT_EQ(library->itemList()->item(0)->text(), "BLUSH - 00000001");
    EXPECT_EQ(focused(), library->itemList());
    EXPECT_FALSE(prices->isVisible());

    press(Qt::Key_Insert);
    ASSERT_TRUE(prices->isVisible());
    EXPECT_EQ(prices->heading()->text(), "BLUSH - 00000001");
    EXPECT_EQ(prices->prices().recordCount(), 2);
    EXPECT_EQ(focused(), prices->grid());
    EXPECT_EQ(prices->model()->fieldOf(prices->grid()->currentIndex().column()), "PriceCode");

    press(Qt::Key_F7);
    EXPECT_FALSE(prices->isVisible());
    EXPECT_EQ(focused(), library->itemList());
}

TEST_F(PricePageTest, CellsArePaddedCheckedAndRefused) {
    press(Qt::Key_Insert);
    struct Case {
        const char *field;
        const char *typed;
        const char *shown;   // afterwards
        const char *message; // "" when accepted
    };
    // Price codes keep three digits: 7 is padded to 007, and 12345 keeps its last three digits,
    // 345. A refused date or price leaves the previous value in place and shows one message. The
    // closing query finds the row by price > 1000 because its code has been changed to 345.
    const Case cases[] = {
        {"PriceCode", "7", "007", ""},
        {"PriceCode", "12345", "345", ""},
        {"PriceDesc", "regular", "REGULAR", ""},
        {"Date1", "01/15/2010", "01/15/2010", ""},
        {"Date1", "13/40/2010", "01/15/2010",
         "Only date formats [mm/dd/yyyy] or [mm-dd-yyyy] "
         "are allowed here."},
        {"Price", "1,250.5", "1,250.50", ""},
        {"Price", "abc", "1,250.50", "Only numeric values are allowed here."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        dialogs.clear();
        // the price coded 002 stays in the second row whatever the first is changed to
        editPrice(1, c.field, c.typed);
        EXPECT_EQ(priceCell(1, c.field), c.shown);
        EXPECT_EQ(dialogs.texts("message"), *c.message ? QStringList{c.message} : QStringList{});
    }
    EXPECT_EQ(value("SELECT pricecode || '|' || pricedesc || '|' || date1 || '|' || price "
                    "FROM itemprices WHERE itemcode = '00000001' AND price > 1000")
                  .toString(),
              "345|REGULAR|2010-01-15|1250.5");
}

TEST_F(PricePageTest, ARefusedCellIsEditedAgainAndWhatIsTypedNextIsStored) {
    // With modalMessages set, each refusal raises a modal window over the cell that closes itself
    // and hands activation back shortly afterwards.
    dialogs.modalMessages = true;
    press(Qt::Key_Insert);
    const struct {
        const char *field;
        const char *refused;
        const char *typedNext;
        const char *stored;
    } cases[] = {
        {"Date1", "13/40/2010", "01/20/2010", "2010-01-20"},
        {"Price", "abc", "15", "15"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        dialogs.clear();
        editPrice(1, c.field, c.refused);
        // The wait covers the modal window's self-close and the activation handed back after it,
        // so that the reopened editor has the focus.
        QTest::qWait(100);
        EXPECT_EQ(dialogs.texts("message").size(), 1);
        // the cell is open again with its old value, for the next try
        auto *editor = qobject_cast<QLineEdit *>(focused());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->parentWidget(), prices->grid()->viewport());
        EXPECT_EQ(prices->grid()->currentIndex(),
                  prices->model()->index(1, prices->model()->columnOf(c.field)));
        // The retyped value is stored in the code-002 row and brings no second message, so the
        // count stays at one.
        retype(c.typedNext);
        press(Qt::Key_Return);
        EXPECT_EQ(value(QString("SELECT %1 FROM itemprices WHERE itemcode = '00000001' AND "
                                "pricecode = '002'")
                            .arg(c.field))
                      .toString(),
                  c.stored);
        EXPECT_EQ(focused(), prices->grid());
        EXPECT_EQ(dialogs.texts("message").size(), 1);
    }
}

TEST_F(PricePageTest, ANewPriceBelongsToTheItemAndRemoveTakesTheCurrentRow) {
    press(Qt::Key_Insert);
    // The row after the last record is the empty new row.
    const int newRow = prices->prices().recordCount();
    EXPECT_TRUE(prices->model()->isNewRow(newRow));
    // Typing code 3 on the new row stores price 003 with the opened item's code filled in, even
    // though no item code was typed.
    editPrice(newRow, "PriceCode", "3");
    EXPECT_EQ(count("itemprices", "itemcode = '00000001' AND pricecode = '003'"), 1);
    EXPECT_EQ(prices->prices().recordCount(), 3);
    EXPECT_EQ(priceCell(2, "ItemCode"), "00000001");

    prices->grid()->setCurrentIndex(prices->model()->index(0, 1));
    // F8 removes the current row, code 001, and leaves the other item's price alone.
    press(Qt::Key_F8);
    EXPECT_EQ(count("itemprices", "itemcode = '00000001'"), 2);
    EXPECT_EQ(count("itemprices", "pricecode = '001' AND itemcode = '00000001'"), 0);
    EXPECT_EQ(count("itemprices", "itemcode = '00000002'"), 1);

    // the empty line is no row to remove
    prices->grid()->setCurrentIndex(prices->model()->index(2, 1));
    // After the removal, row 2 is the empty new row, and F8 there removes nothing.
    press(Qt::Key_F8);
    EXPECT_EQ(count("itemprices", "itemcode = '00000001'"), 2);
}

} // namespace
