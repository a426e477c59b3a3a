/*
 * Widget tests that drive the stock document area the way an encoder does, by sending keys to
 * whichever widget has focus and then checking where focus moved, the field texts, the enabled
 * buttons, the lines grid and the rows stored in the year database. The fixture is built from a
 * year copy, settings in that copy's temporary folder, a clock fixed at 2010-03-20 09:00, and a
 * session that uses all three. The constructor signs in a level-3 staff user, so the Received
 * field is filled from that user. Scripted dialogs record each message the area would show and
 * return the answers that tests queue beforehand, so no dialog blocks.
 */
#include "stock/ui/stock_document_area.h"

#include "scripted_dialogs.h"
#include "stock_year.h"

#include "shell/session.h"
#include "stock/item_lines.h"
#include "stock/ui/item_line_panel.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::StockYear;

namespace {

class StockAreaTest : public testing::Test {
protected:
    // The working database and the user are set before any area is opened, because open() builds
    // the area from this session.
    StockAreaTest() {
        session.setWorkingDatabase(year.path);
        CurrentUser user;
        user.userName = QStringLiteral("ANA");
        user.displayName = QStringLiteral("ANA");
        user.level = 3;
        user.nameCode = QLatin1String(StockYear::kStaff);
        user.memberName = QStringLiteral("CRUZ, ANA B.");
        session.setCurrentUser(user);
        // This sets a mode on ItemLinePanel rather than on one panel, so typed lines run in
        // Look-Up mode, where a price code is asked for before the quantity.
        ItemLinePanel::setQuantityMode(QStringLiteral("Look-Up"));
    }
    // The area is destroyed first, and queued events are then run while the session, settings and
    // database it used still exist.
    ~StockAreaTest() override {
        area.reset();
        QApplication::processEvents();
    }

    // The window has to be shown and active before openArea, because key() sends keys to
    // QApplication::focusWidget(), and that widget is only set for an active window.
    void open(StockDoc doc) {
        area = std::make_unique<StockDocumentArea>(session, doc);
        area->resize(1000, 700);
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        area->openArea();
    }

    // field() reads the document header's inputs, and line() reads the inputs of the item line
    // panel.
    QLineEdit *field(int i) const { return area->field(i); }
    QLineEdit *line(int i) const { return area->itemPanel()->field(i); }
    QWidget *focus() const { return QApplication::focusWidget(); }
    // Keys always go to the focused widget, so each test also checks that focus moved where the
    // area should send it.
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Types into the focused field and leaves it with Enter.
    void enter(const QString &text) {
        QTest::keyClicks(focus(), text);
        key(Qt::Key_Return);
    }
    // Button texts are collected in index order from 0 through RemoveAll, which is why each
    // expected list below follows that order and not the order on screen.
    QStringList enabledButtons() const {
        QStringList names;
        for (int i = 0; i <= StockDocumentArea::RemoveAll; ++i)
            if (area->button(i)->isEnabled())
                names << area->button(i)->text();
        return names;
    }
    // This reads the year's database directly, which confirms what was written rather than what
    // the widgets display.
    int stored(const char *sql) {
        return year.db.scalar(QString::fromUtf8(sql))->toInt();
    }

    StockYear year;
    // The settings file sits in the year's temporary folder, so the real settings of whoever runs
    // the tests are never read or written.
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    // Fixing "today" makes the kept date and any date-based lookup the same on every run.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 20), QTime(9, 0)); }};
    Session session{settings, clock, year.files.dir()};
    ScriptedDialogs dialogs;
    std::unique_ptr<StockDocumentArea> area;
};

TEST_F(StockAreaTest, AnEncoderEntersADRWithAScannedAndATypedLine) {
    open(StockDoc::DR);
    EXPECT_EQ(focus(), field(DocNumber));
    EXPECT_EQ(enabledButtons(), QStringList({"SAVE = F2", "EXIT = ESC"}));

    // The typed number is padded to six digits, so "7" becomes 000007. The S.I. is typed in lower
    // case and is stored as SI-1.
    enter("7");
    EXPECT_EQ(field(DocNumber)->text(), "000007");
    ASSERT_EQ(focus(), field(DocSino));
    enter("si-1");
    // Enter on the date field keeps the clock's date, 03/20/2010.
    key(Qt::Key_Return); // the date stays today's
    enter("1");
    EXPECT_EQ(field(DocToName)->text(), "TOWN A, PROVINCE");
    enter("2");
    EXPECT_EQ(field(DocFromName)->text(), "TOWN B");
    // Received is filled from the signed-in user and cannot be edited, so Enter after From skips
    // to Remarks.
    ASSERT_EQ(focus(), field(DocRemarks)) << "Received is locked";
    key(Qt::Key_Return);
    // The header discount is 10 percent. After it, focus moves to Save, and F2 saves the header
    // and opens the item editor.
    enter("10");
    ASSERT_EQ(focus(), area->button(StockDocumentArea::Save));
    key(Qt::Key_F2);
    EXPECT_EQ(dialogs.last("information"),
              "D.R. No. 000007 successfully saved. System\nwill now take you to the Item "
              "Editor. Thank you.");
    EXPECT_EQ(stored("SELECT count(*) FROM dr WHERE DRNo = '000007' AND sino = 'SI-1'"), 1);

    // The panel opens at once over the area.
    ItemLinePanel *panel = area->itemPanel();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->titleLabel()->text(), "D.R. No. 000007 (ITEM EDITOR LUMO Corporation)");
    EXPECT_EQ(focus(), line(LineItemCode));

    // A scanned line: one piece at the first valid price.
    key(Qt::Key_F5);
    EXPECT_EQ(panel->label(LineItemCode)->text(), "1");
    enter("$00000123");
    EXPECT_EQ(area->linesGrid()->rowCount(), 1);
    EXPECT_EQ(area->linesGrid()->item(0, 0)->text(), "00000123");
    EXPECT_EQ(area->linesGrid()->item(0, 6)->text(), "150.00");
    EXPECT_EQ(focus(), line(LineItemCode));

    // A typed line in Look-Up mode.
    key(Qt::Key_F4);
    enter("124");
    EXPECT_EQ(line(LineItemName)->text(), "FACE POWDER");
    EXPECT_TRUE(line(LineQty)->isEnabled());
    ASSERT_EQ(focus(), line(LinePriceCode));
    enter("1");
    EXPECT_EQ(line(LinePriceDesc)->text(), "RETAIL");
    EXPECT_EQ(line(LinePrice)->text(), "80.00");
    ASSERT_EQ(focus(), line(LineQty));
    // Two pieces at the RETAIL price of 80.00 gives a gross of 160.00. F2 then adds the line.
    enter("2");
    EXPECT_EQ(line(LineGross)->text(), "160.00");
    key(Qt::Key_F2);
    EXPECT_EQ(area->linesGrid()->rowCount(), 2);
    // The gross is 150 + 160 = 310, and the 10 percent header discount leaves 279. The entry count
    // is the number of lines (2), not the quantity (3).
    EXPECT_EQ(area->totalLabel(0)->text(), "Gross Total >>> 310.00");
    EXPECT_EQ(area->totalLabel(1)->text(), "Less Discount Total >>> 279.00");
    EXPECT_EQ(area->totalLabel(3)->text(), "Entry Count: 2.00");
    EXPECT_EQ(line(LineItemCode)->text(), "");
    EXPECT_EQ(line(LinePriceCode)->text(), "001") << "the price code carries over";

    // Escape closes the panel. With a saved header that has lines, the area offers Update, Preview
    // and the line buttons, and the list shows the new number.
    key(Qt::Key_Escape);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_EQ(focus(), area->button(StockDocumentArea::AddItem));
    EXPECT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "PREVIEW = F8", "EXIT = ESC",
                                             "ADD ITEM = F5", "REMOVE ITEM = F6",
                                             "REMOVE ALL ITEMS = F7"}));
    EXPECT_EQ(area->documentList()->item(0)->text(), "000007");
}

TEST_F(StockAreaTest, AnSTRImportsADRAndIsRefusedAQuantityBeyondStock) {
    // Seeds D.R. 000007 carrying five pieces of item 00000123, which becomes the stock that outlet
    // A can send.
    year.header("dr", "DRNo", "000007", "2010-03-01", StockYear::kOutletA, StockYear::kOutletB);
    year.exec("INSERT INTO drdetails (ItemCode, ItemDesc, PriceCode, Price, PriceDesc, QTY, "
              "GrossAmount, Discount, NetAmount, DRNo) VALUES ('00000123', 'LIPSTICK RED', "
              "'001', 150, 'RETAIL', 5, 750, 0, 750, '000007')");
    open(StockDoc::STR);
    // An S.T.R.'s S.I. field is filled with the main center and cannot be edited, so focus goes
    // from the number straight to the date.
    EXPECT_EQ(field(DocSino)->text(), StockDocuments::mainCenter());
    enter("5");
    ASSERT_EQ(focus(), field(DocDate)) << "the main center is read-only";
    key(Qt::Key_Return);
    enter("2");
    enter("1");
    key(Qt::Key_F2);
    ASSERT_TRUE(area->itemPanel()->isOpen());
    key(Qt::Key_Escape);

    // The answer is queued before the click, because the import asks for a D.R. number through an
    // input dialog.
    dialogs.answer(QStringLiteral("000007"));
    area->importButton()->click();
    EXPECT_EQ(dialogs.last("input"), "Enter D.R. Number:");
    // Importing copies the D.R.'s single five-piece line into the S.T.R., so one grid row holds
    // all five pieces.
    EXPECT_EQ(area->linesGrid()->rowCount(), 1);
    EXPECT_EQ(stored("SELECT sum(QTY) FROM strdetails WHERE STRNo = '000005'"), 5);

    // Outlet A received 5 and sent 5: nothing is left to send.
    area->button(StockDocumentArea::AddItem)->click();
    ASSERT_TRUE(area->itemPanel()->isOpen());
    // Item 123 with price code 1 and quantity 1: the five received are already committed by the
    // imported line, so nothing is left and the line is refused.
    enter("123");
    enter("1");
    enter("1");
    key(Qt::Key_F2);
    EXPECT_EQ(dialogs.last("message"), "Sorry, only 0 left for this item. Add Delivery Receipt "
                                       "items to increase inventory for this item.");
    // On refusal, focus goes back to the quantity and no second row is stored.
    EXPECT_EQ(focus(), line(LineQty));
    EXPECT_EQ(stored("SELECT count(*) FROM strdetails"), 1);
}

TEST_F(StockAreaTest, AReplacementShowsTheDealersIOUAndLowersIt) {
    // Dealer IOU of 1000 on a T.R.A. for 10 lipsticks, plus a D.R. of 20 lipsticks so the outlet
    // has stock to replace from.
    year.tra("000001", "2010-03-01", StockYear::kOutletA, StockYear::kDealer, "IOU");
    year.line("tradetails", "TRANo", "000001", StockYear::kLipstick, 10, 1000);
    year.header("dr", "DRNo", "000001", "2010-03-01", StockYear::kOutletA, StockYear::kOutletB);
    year.line("drdetails", "DRNo", "000001", StockYear::kLipstick, 20);
    open(StockDoc::Rep);
    enter("9");
    enter("si-9");
    key(Qt::Key_Return);
    // To is outlet 1, and From 200 is a franchise dealer, whose name and total IOU show on the
    // area.
    enter("1");
    enter("200");
    EXPECT_EQ(field(DocFromName)->text(), "REYES, JOSE");
    EXPECT_EQ(area->iouLabel()->text(), "Total I.O.U. >>> 1,000.00");
    key(Qt::Key_F2);
    ItemLinePanel *panel = area->itemPanel();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_TRUE(panel->iouLabel()->isVisible());
    EXPECT_EQ(panel->iouLabel()->text(), "Total I.O.U. >>> 1,000.00");
    EXPECT_EQ(panel->partyLabel()->text(), "REYES, JOSE");

    key(Qt::Key_F5);
    enter("$00000123");
    // One scanned lipstick at 150 lowers the IOU from 1,000.00 to 850.00 while the panel is open.
    EXPECT_EQ(panel->iouLabel()->text(), "Total I.O.U. >>> 850.00");
    key(Qt::Key_Escape);
    // The panel's IOU label hides when the panel closes, and the area's label keeps the lowered
    // total.
    EXPECT_FALSE(panel->iouLabel()->isVisible());
    EXPECT_EQ(area->iouLabel()->text(), "Total I.O.U. >>> 850.00");
}

TEST_F(StockAreaTest, RemoveAndEditPutsTheLineBackIntoThePanel) {
    year.header("dr", "DRNo", "000003", "2010-03-01", StockYear::kOutletA, StockYear::kOutletB);
    open(StockDoc::DR);
    // A number in use typed again proposes a derived number; the list shows the stored one.
    enter("3");
    EXPECT_EQ(field(DocNumber)->text(), "00003A");
    EXPECT_FALSE(area->documentShown());
    area->documentList()->setCurrentRow(0);
    EXPECT_TRUE(area->documentShown());
    EXPECT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "DELETE = F4", "EXIT = ESC",
                                             "ADD ITEM = F5"}));
    // A lipstick line with quantity 2 is added directly in the database, and ShowDocument reloads
    // it. Once the document has a line, Delete is disabled.
    auto r = resolveLine(year.db, QStringLiteral("123"), QStringLiteral("1"), {},
                         QDate(2010, 3, 1), QStringLiteral("2"), QStringLiteral("0"));
    ASSERT_TRUE(addLine(year.db, StockDoc::DR, QStringLiteral("000003"), r->entry, {}));
    ASSERT_TRUE(area->ShowDocument());
    EXPECT_FALSE(area->button(StockDocumentArea::Delete)->isEnabled());

    // With the answer No, the row still leaves drdetails and comes back into the panel for
    // editing, with focus on its price code.
    dialogs.answer(Dialogs::Answer::No);
    area->button(StockDocumentArea::RemoveItem)->click();
    EXPECT_TRUE(dialogs.last("question").startsWith("Selected Row Details...\n\n       Item Code: "
                                                    "00000123\n"));
    EXPECT_EQ(stored("SELECT count(*) FROM drdetails"), 0);
    ASSERT_TRUE(area->itemPanel()->isOpen());
    EXPECT_EQ(line(LineItemCode)->text(), "00000123");
    EXPECT_EQ(line(LineItemName)->text(), "LIPSTICK RED");
    EXPECT_EQ(focus(), line(LinePriceCode));
    key(Qt::Key_Escape);
    // Escaping without re-adding the line leaves the document with no lines, so Delete is enabled
    // again.
    EXPECT_TRUE(area->button(StockDocumentArea::Delete)->isEnabled());
}

TEST_F(StockAreaTest, InsertInTheUnitPriceMakesADeductionLineOfTheLessDiscountTotal) {
    // Header with a 10 percent discount and one lipstick line worth 1000.
    year.header("dr", "DRNo", "000004", "2010-03-01", StockYear::kOutletA, StockYear::kOutletB,
                false, 10);
    year.line("drdetails", "DRNo", "000004", StockYear::kLipstick, 1, 1000);
    open(StockDoc::DR);
    area->documentList()->setCurrentRow(0);
    area->button(StockDocumentArea::AddItem)->click();
    ItemLinePanel *panel = area->itemPanel();
    ASSERT_TRUE(panel->isOpen());
    double given = -1;
    // The dialog that asks for the deduction is replaced by this lambda, which records the amount
    // it is given and returns 193.18.
    panel->setDeductionEditor([&given](double gross) {
        given = gross;
        return 193.18;
    });
    line(LinePrice)->setFocus(Qt::OtherFocusReason);
    key(Qt::Key_Insert);
    // Insert in the price field passes the less-discount total, 1000 × 0.9 = 900.
    EXPECT_DOUBLE_EQ(given, 900);
    EXPECT_EQ(line(LinePrice)->text(), "193.18");
    // The deduction becomes a line of quantity -1 at 193.18 with no discount, so its gross and net
    // are both -193.18.
    EXPECT_EQ(line(LineQty)->text(), "-1.00");
    EXPECT_EQ(line(LineDiscount)->text(), "0.00");
    EXPECT_EQ(line(LineGross)->text(), "-193.18");
    EXPECT_EQ(line(LineNet)->text(), "-193.18");
}

} // namespace
