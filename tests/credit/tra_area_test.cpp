/*
 * Drives the T.R.A. entry window with real key clicks against a seeded year database, with
 * ScriptedDialogs answering message boxes and the clock fixed at 2010-03-10 09:00. The fixture
 * seeds one item priced 150.00, ten of them delivered to the outlet, a number range 1 to 999 tied
 * to one outlet, and 60 weekly schedule windows, then signs in a level-3 user. Each test opens the
 * area and walks the fields with Enter. It saves through the upline choice window or directly,
 * then checks the stored tra row, the focus, the enabled buttons and the item panel opened after a
 * save.
 */
#include "credit/ui/tra_area.h"

#include "credit_year.h"
#include "scripted_dialogs.h"

#include "credit/schedules.h"
#include "credit/ui/choice_form.h"
#include "shell/session.h"
#include "shell/ui/blinking_alert.h"
#include "stock/ui/item_line_panel.h"
#include "store/clock.h"
#include "store/settings.h"
#include "store/ui/lookup_popup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Lets gtest print QString values as quoted text in failure messages. It sits outside the
// anonymous namespace so argument-dependent lookup finds it for QString.
inline void PrintTo(const QString &text, std::ostream *os) {
    *os << '"' << text.toStdString() << '"';
}

using namespace lumo;
using lumo::test::CreditYear;
using lumo::test::ScriptedDialogs;

namespace {

// Runs `act` on the choice window once it is shown.
void whenChoiceShows(std::function<void(ChoiceForm *)> act) {
    // The modal ChoiceForm runs its own event loop inside the save call, so the test can only
    // reach it from a timer polling every 10 ms until it is the active modal widget.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto *choice = qobject_cast<ChoiceForm *>(QApplication::activeModalWidget());
        if (!choice)
            return;
        // Stopping first keeps a later tick from acting on the same window while act runs.
        timer->stop();
        timer->deleteLater();
        EXPECT_TRUE(QTest::qWaitForWindowActive(choice));
        act(choice);
        if (choice->isVisible()) { // never hang the suite
            ADD_FAILURE() << "the choice window is still open";
            choice->reject();
        }
    });
    timer->start(10);
}

class TraAreaTest : public testing::Test {
protected:
    TraAreaTest() {
        year.traLibrary();
        year.exec(QStringLiteral("INSERT INTO items (itemcode, itemname, typecode, itemtype) "
                                 "VALUES ('00000123', 'LIPSTICK RED', '01', 'COSMETICS')"));
        year.exec(QStringLiteral("INSERT INTO itemprices (itemcode, pricecode, pricedesc, date1, "
                                 "date2, price) VALUES ('00000123', '001', 'RETAIL', "
                                 "'2010-01-01', '2010-12-31', 150)"));
        // Ten lipsticks delivered to the outlet.
        year.exec(QStringLiteral("INSERT INTO dr (DRNo, sino, Dates, ToCode, FromCode) VALUES "
                                 "('000001', 'SI', '2010-01-05', '000001', '000099')"));
        year.exec(QStringLiteral("INSERT INTO drdetails (ItemCode, QTY, NetAmount, DRNo) VALUES "
                                 "('00000123', 10, 1500, '000001')"));
        // Numbers 1 to 999 belong to outlet 000001, which is how a typed number fills in the
        // outlet name.
        year.exec(QStringLiteral("INSERT INTO setuptra (tralow, trahigh, areacode, areadesc) "
                                 "VALUES (1, 999, '000001', 'NAGA CITY, CAMARINES SUR')"));
        // Sixty weekly windows from 2010-01-04 reach well past the clock's date, so a save finds
        // its due date.
        EXPECT_TRUE(setupSchedules(year.db, QDate(2010, 1, 4), ScheduleSettings{6, 35, 60, 60}));
        session.setWorkingDatabase(year.path);
        CurrentUser user;
        user.userName = QStringLiteral("JUAN");
        user.displayName = QStringLiteral("JUAN");
        user.level = 3;
        user.nameCode = QStringLiteral("000002");
        user.memberName = QStringLiteral("CRUZ, JUAN");
        session.setCurrentUser(user);
        // The quantity mode is set on the ItemLinePanel class rather than an instance, so each
        // test sets it again.
        ItemLinePanel::setQuantityMode(QStringLiteral("Look-Up"));
    }
    // The area goes first, and pending deferred deletions are flushed while the session and
    // database it uses still exist.
    ~TraAreaTest() override {
        area.reset();
        QApplication::processEvents();
    }

    void open() {
        area = std::make_unique<TraArea>(session);
        area->resize(1000, 700);
        area->show();
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area.get()));
        area->openArea();
    }

    QLineEdit *field(int i) const { return area->field(i); }
    QWidget *focus() const { return QApplication::focusWidget(); }
    // Keys go to whatever has focus, so each step also checks where focus moved.
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // After a modal window the area's window is active again a moment later.
    void backFromModal() { ASSERT_TRUE(QTest::qWaitForWindowActive(area.get())); }
    void enter(const QString &text) {
        QTest::keyClicks(focus(), text);
        key(Qt::Key_Return);
    }
    QStringList enabledButtons() const {
        QStringList names;
        // Walks button indexes from 0 through RemoveAll, so expected lists follow button order,
        // not label order.
        for (int i = 0; i <= TraArea::RemoveAll; ++i)
            if (area->button(i)->isEnabled())
                names << area->button(i)->text();
        return names;
    }
    QStringList listed() const {
        QStringList entries;
        for (int r = 0; r < area->documentList()->count(); ++r)
            entries << area->documentList()->item(r)->text();
        return entries;
    }
    QString stored(const QString &sql) { return year.value(sql).toString(); }

    // Declaration order matters. settings and session are built from year's files, and area,
    // declared last, is destroyed first.
    CreditYear year;
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    Clock clock{[] { return QDateTime(QDate(2010, 3, 10), QTime(9, 0)); }};
    Session session{settings, clock, year.files.dir()};
    ScriptedDialogs dialogs;
    std::unique_ptr<TraArea> area;
};

TEST_F(TraAreaTest, AnEncoderSavesAnOTCTraThroughTheChoiceWindowAndScansALine) {
    open();
    // A new area starts on the number field with only SAVE and EXIT usable.
    EXPECT_EQ(focus(), field(TraNoField));
    EXPECT_EQ(enabledButtons(), QStringList({"SAVE = F2", "EXIT = ESC"}));

    // Typing 7 is padded to the six-digit 000007.
    enter("7");
    EXPECT_EQ(field(TraNoField)->text(), "000007");
    EXPECT_EQ(field(TraOutletNameField)->text(), "NAGA CITY, CAMARINES SUR")
        << "the outlet follows from the number's range";
    ASSERT_EQ(focus(), field(TraDateField));
    key(Qt::Key_Return);
    EXPECT_EQ(area->dayCounterLabel()->text(), "Days Lapsed To Date");
    // Accepting the shown date gives 0 days lapsed.
    EXPECT_EQ(area->dayCounterText()->text(), "0 day(s)");
    ASSERT_EQ(focus(), field(TraOutletField));
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), field(TraMemberField));
    enter("7");
    EXPECT_EQ(field(TraMemberField)->text(), "000007");
    EXPECT_EQ(field(TraMemberNameField)->text(), "SANTOS, MARIA L.");
    EXPECT_EQ(field(TraAddressField)->text(), "PUROK 1, SAN ROQUE");
    EXPECT_EQ(field(TraTypeField)->text(), "");
    EXPECT_EQ(field(TraUplineField)->text(), "000002");
    EXPECT_EQ(area->memberStatusLabel()->text(), "STATUS 1");
    ASSERT_EQ(focus(), area->button(TraArea::Save)) << "Enter on the last field goes to SAVE";

    QString caption;
    int uplines = 0;
    // In the choice window Iou is disabled for this member. Enter in the grid moves focus to Otc,
    // and F6 picks the OTC type.
    whenChoiceShows([&](ChoiceForm *choice) {
        caption = choice->windowTitle();
        uplines = choice->grid()->rowCount();
        EXPECT_FALSE(choice->button(ChoiceForm::Iou)->isEnabled());
        choice->timeBox()->setText(QStringLiteral("01:05:00 PM"));
        QTest::keyClick(choice->grid(), Qt::Key_Return);
        EXPECT_EQ(choice->focusWidget(), choice->button(ChoiceForm::Otc));
        QTest::keyClick(choice->grid(), Qt::Key_F6);
    });
    key(Qt::Key_F2);
    backFromModal();
    EXPECT_EQ(caption, "Please select upline for SANTOS, MARIA L.");
    EXPECT_EQ(uplines, 1);
    EXPECT_EQ(dialogs.last("information"),
              "T.R.A. No. 000007 successfully saved. System\nwill now take you to the Item "
              "Editor. Thank you.");
    // Member status 1 uses the 60-day schedule. 2010-03-10 falls in the window 2010-03-08 to
    // 2010-03-14, and 60 days after 2010-03-14 is 2010-05-13.
    EXPECT_EQ(stored("SELECT tratype || '|' || UpCode || '|' || times || '|' || recdesc || '|' "
                     "|| duedate FROM tra WHERE TRANo = '000007'"),
              "OTC|000002|01:05:00 PM|CRUZ, JUAN|2010-05-13");

    // The item line panel opens at once, with the dealer's credit beside it.
    ItemLinePanel *panel = area->itemPanel();
    ASSERT_TRUE(panel->isOpen());
    EXPECT_EQ(panel->titleLabel()->text(),
              "OTC T.R.A. No. 000007 (ITEM EDITOR LUMO Corporation)");
    EXPECT_TRUE(area->creditLimitLabel()->isVisible());
    EXPECT_EQ(area->creditLimitLabel()->text(), "Credit Limit >>> 5,000.00");
    EXPECT_EQ(area->balanceLabel()->text(), "Total O.T.C. Balance >>> 0.00");
    EXPECT_FALSE(area->limitBlink()->isRunning());

    // F5 switches to one piece a scan, and the $ prefix marks a scanned code, so one 150.00
    // lipstick fills one row.
    key(Qt::Key_F5); // one piece a scan
    enter("$00000123");
    EXPECT_EQ(area->linesGrid()->rowCount(), 1);
    EXPECT_EQ(area->balanceLabel()->text(), "Total O.T.C. Balance >>> 150.00");
    EXPECT_EQ(area->totalLabel(0)->text(), "Gross Total >>> 150.00");
    EXPECT_EQ(area->totalLabel(1)->text(), "Less Discount Total >>> 150.00");

    key(Qt::Key_Escape);
    EXPECT_FALSE(panel->isOpen());
    EXPECT_FALSE(area->creditLimitLabel()->isVisible());
    EXPECT_EQ(focus(), area->button(TraArea::AddItem));
    // With a saved T.R.A., the save button reads UPDATE and the preview and item buttons become
    // usable.
    EXPECT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "PREVIEW = F8", "EXIT = ESC",
                                             "ADD ITEM = F5", "REMOVE ITEM = F6",
                                             "REMOVE ALL ITEMS = F7"}));
    EXPECT_EQ(listed(), QStringList({"000007-OTC"}));
    EXPECT_EQ(area->documentList()->currentRow(), 0);
}

TEST_F(TraAreaTest, ACashTraGetsItsReceiptNumberOnceAndABadTimeBecomesNow) {
    // A member with a credit line of only 100.00 already owes 300.00 on T.R.A. 000001.
    year.member(QStringLiteral("000010"), QStringLiteral("LIM"), QStringLiteral("ROY"),
                QStringLiteral("1"), 100);
    year.upline(QStringLiteral("000010"), QStringLiteral("000002"), QStringLiteral("CRUZ"),
                QStringLiteral("JUAN"));
    year.exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, NameCode, tratype) VALUES "
                             "('000001', '2010-03-01', '000010', 'OTC')"));
    year.line(QStringLiteral("000001"), QStringLiteral("00000123"), 300);
    open();

    // F9 proposes the next free number and jumps to the outlet field.
    key(Qt::Key_F9);
    EXPECT_EQ(field(TraNoField)->text(), "000002");
    ASSERT_EQ(focus(), field(TraOutletField));
    key(Qt::Key_Return);
    enter("10");
    // An unreadable time brings a warning, and the save goes on with the clock's 09:00:00 AM. F7
    // picks cash.
    whenChoiceShows([](ChoiceForm *choice) {
        choice->timeBox()->setText(QStringLiteral("NOON"));
        QTest::keyClick(choice->grid(), Qt::Key_F7);
    });
    key(Qt::Key_F2);
    backFromModal();
    EXPECT_EQ(dialogs.last("warning"), "Only time values are allowed here.");
    const QString address = stored("SELECT nameadd FROM tra WHERE TRANo = '000002'");
    EXPECT_TRUE(address.startsWith("PUROK 1, SAN ROQUE - ")) << address.toStdString();
    // A cash T.R.A. gets a cash number appended to its address after " - ".
    EXPECT_TRUE(endsInCashNumber(address)) << address.toStdString();
    EXPECT_EQ(stored("SELECT tratype || '|' || times FROM tra WHERE TRANo = '000002'"),
              "CSH|09:00:00 AM");
    // Over the limit: 300.00 owed against 100.00 of credit.
    ASSERT_TRUE(area->itemPanel()->isOpen());
    EXPECT_EQ(area->balanceLabel()->text(), "Total O.T.C. Balance >>> 300.00");
    EXPECT_TRUE(area->limitBlink()->isRunning());
    key(Qt::Key_Escape);

    // Updated as cash again, the receipt number stays the one it has.
    whenChoiceShows([](ChoiceForm *choice) { QTest::keyClick(choice->grid(), Qt::Key_F7); });
    area->button(TraArea::Save)->click();
    backFromModal();
    EXPECT_EQ(dialogs.last("information"),
              "T.R.A. No. 000002 successfully updated. System\nwill focus you to the Add Item "
              "button. Thank you.");
    // Saving as cash again leaves the address with its first number.
    EXPECT_EQ(stored("SELECT nameadd FROM tra WHERE TRANo = '000002'"), address);
    EXPECT_EQ(field(TraAddressField)->text(), address);
    EXPECT_EQ(focus(), area->button(TraArea::AddItem));

    // Cancelling the choice saves nothing and goes back to the member.
    whenChoiceShows([](ChoiceForm *choice) { QTest::keyClick(choice->grid(), Qt::Key_Escape); });
    area->button(TraArea::Save)->click();
    backFromModal();
    EXPECT_EQ(focus(), field(TraMemberField));
    EXPECT_EQ(stored("SELECT tratype FROM tra WHERE TRANo = '000002'"), "CSH");
}

TEST_F(TraAreaTest, TheFiltersListOneTypeAndAPostedTraCannotBeChanged) {
    // Saved out of number order to show that the list sorts by number.
    for (const auto &[n, type] : {std::pair{"000003", "CSH"}, std::pair{"000001", "OTC"},
                                  std::pair{"000004", "IOU"}, std::pair{"000002", "OTC"}})
        year.tra(QLatin1String(n), QStringLiteral("000007"), QStringLiteral("2010-03-01"),
                 QStringLiteral("10:00:00 AM"), QStringLiteral("1"), QLatin1String(type));
    year.exec(QStringLiteral("UPDATE tra SET posted = 1 WHERE TRANo = '000002'"));
    // With list setting 1, all four types are listed, the posted one suffixed -P, and the filter
    // letter reads X.
    settings.setListSetting(1);
    open();
    EXPECT_EQ(listed(), QStringList({"000001-OTC", "000002-OTC-P", "000003-CSH", "000004-IOU"}));
    EXPECT_EQ(area->countLabel()->text(), "4 T.&R.A. Nos.");
    EXPECT_EQ(area->filterLabel()->text(), "X");

    struct Case {
        int filter;
        QStringList entries;
        const char *letter;
    };
    const Case cases[] = {{TraArea::OtcFilter, {"000001-OTC", "000002-OTC-P"}, "O"},
                          {TraArea::IouFilter, {"000004-IOU"}, "I"},
                          {TraArea::CashFilter, {"000003-CSH"}, "C"}};
    // Each filter button lists one type, shows its letter, moves focus to the list and loads the
    // first entry into the fields.
    for (const Case &c : cases) {
        area->filterButton(c.filter)->click();
        EXPECT_EQ(listed(), c.entries) << c.letter;
        EXPECT_EQ(area->filterLabel()->text(), c.letter);
        EXPECT_EQ(focus(), area->documentList());
        EXPECT_EQ(field(TraNoField)->text(), c.entries.first().left(6)) << "the first is shown";
    }
    // The count follows the last filter applied, cash, which lists one.
    EXPECT_EQ(area->countLabel()->text(), "1 T.&R.A. Nos.");

    // A posted T.R.A. is shown with nothing to change.
    area->filterButton(TraArea::OtcFilter)->click();
    QTest::keyClick(area->documentList(), Qt::Key_Down);
    EXPECT_EQ(field(TraNoField)->text(), "000002");
    // A posted T.R.A. can only be previewed or left.
    EXPECT_EQ(enabledButtons(), QStringList({"PREVIEW = F8", "EXIT = ESC"}));
    QTest::keyClick(area->documentList(), Qt::Key_Return);
    EXPECT_EQ(focus(), field(TraNoField));
}

TEST_F(TraAreaTest, ATakenNumberIsProposedWithALetterAndAConsultantOfStatusThreeIsXXX) {
    year.tra(QStringLiteral("000005"), QStringLiteral("000007"), QStringLiteral("2010-03-01"),
             QStringLiteral("10:00:00 AM"));
    open();
    enter("5");
    // Number 5 is taken, so the area proposes 00005A instead of reusing it.
    EXPECT_EQ(field(TraNoField)->text(), "00005A");
    EXPECT_EQ(enabledButtons(), QStringList({"SAVE = F2", "EXIT = ESC"}));
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    enter("8");
    // Member 000008 has status 3, which sets type XXX and starts the blinking type field.
    EXPECT_EQ(field(TraTypeField)->text(), "XXX");
    EXPECT_EQ(field(TraUplineField)->text(), "000002");
    EXPECT_TRUE(area->typeBlink()->isRunning());
    key(Qt::Key_F2); // no choice window: it would wait here for an answer
    // An XXX T.R.A. is saved with no upline even though the field shows 000002.
    EXPECT_EQ(stored("SELECT tratype || '|' || ifnull(UpCode, '') FROM tra WHERE TRANo = '00005A'"), "XXX|");
    ASSERT_TRUE(area->itemPanel()->isOpen());
    EXPECT_FALSE(area->typeBlink()->isRunning()) << "adding items stops the blinking";
    key(Qt::Key_Escape);

    // Quick-save: a scanned member card saves at once.
    key(Qt::Key_F3);
    // F3 turns on quick-save, flagged by the * on the member label. A scanned card then saves
    // without the choice window.
    EXPECT_EQ(area->fieldLabel(TraMemberField)->text(), "*Nam&e");
    key(Qt::Key_F9);
    EXPECT_EQ(field(TraNoField)->text(), "000006");
    ASSERT_EQ(focus(), field(TraMemberField));
    enter("$000008");
    EXPECT_EQ(stored("SELECT NameCode || '|' || tratype FROM tra WHERE TRANo = '000006'"),
              "000008|XXX");
    EXPECT_TRUE(area->itemPanel()->isOpen());
}

TEST_F(TraAreaTest, F7InTheMemberGridChecksTheListedTrasOfTheMemberFoundByTyping) {
    year.tra(QStringLiteral("000001"), QStringLiteral("000007"), QStringLiteral("2010-03-01"),
             QStringLiteral("10:00:00 AM"));
    year.tra(QStringLiteral("000002"), QStringLiteral("000008"), QStringLiteral("2010-03-01"),
             QStringLiteral("10:00:00 AM"), QStringLiteral("3"), QStringLiteral("XXX"));
    open();
    QStringList asked;
    // The stub replaces the statement builder and records each member and T.R.A. it is asked
    // about. Its return of 2 is treated as over the limit.
    area->setStatementCheck([&](Database &, const QString &member, const QString &trano,
                                const QDate &) -> Result<int> {
        asked << member + "/" + trano;
        return 2;
    });
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), field(TraMemberField));
    key(Qt::Key_Insert);
    LookupPopup *grid = area->lookup();
    ASSERT_TRUE(grid->isOpen());
    // Typing in the grid searches by name and keeps the typed text in its caption.
    QTest::keyClicks(grid->view(), "SAN");
    EXPECT_EQ(grid->caption()->text(), "SAN");
    EXPECT_EQ(grid->data().value(QStringLiteral("idno")).toString(), "000007");
    QTest::keyClick(grid->view(), Qt::Key_F7);
    // Only 000001 is checked, since 000002 belongs to another member.
    EXPECT_EQ(asked, QStringList({"000007/000001"}));
    EXPECT_EQ(dialogs.last("warning"), "Reached Credit Limits with TRA# 000001.");
}

TEST_F(TraAreaTest, PreviewMarksTheTraAndWarnsOverTheLimitAndTheMemberCheckFindsIt) {
    year.member(QStringLiteral("000010"), QStringLiteral("LIM"), QStringLiteral("ROY"),
                QStringLiteral("1"), 100);
    year.exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, NameCode, namedesc, "
                             "reccode, recdesc, statcode, tratype, UpCode, times) VALUES "
                             "('000001', '2010-03-01', '000001', '000010', 'LIM, ROY', '000002', "
                             "'CRUZ, JUAN', '1', 'OTC', '000002', '10:00:00 AM')"));
    // 300.00 of lines against a 100.00 credit line, so the preview holds the print.
    year.line(QStringLiteral("000001"), QStringLiteral("00000123"), 300);
    open();
    area->documentList()->setCurrentRow(0);
    ASSERT_EQ(enabledButtons(), QStringList({"UPDATE = F2", "PREVIEW = F8", "EXIT = ESC",
                                             "ADD ITEM = F5", "REMOVE ITEM = F6",
                                             "REMOVE ALL ITEMS = F7"}));
    // F8 on the list previews. It stores the net of 300.00, warns once, marks the personnel name
    // with º and * and returns focus to the date field.
    QTest::keyClick(area->documentList(), Qt::Key_F8);
    EXPECT_EQ(dialogs.texts("warning"),
              QStringList({"You reached your Credit Limits. Printing disabled."}));
    EXPECT_EQ(focus(), field(TraDateField));
    EXPECT_EQ(year.value(QStringLiteral("SELECT nets FROM tra WHERE TRANo = '000001'")).toDouble(),
              300);
    EXPECT_EQ(field(TraPersonnelNameField)->text(), QStringLiteral("CRUZ, JUAN\u00BA*"))
        << "previewed, and held over the limit";

    // The member check builds the same statement: over the limit again.
    dialogs.clear();
    // checkMemberRecords builds the statement again and warns naming T.R.A. 000001, and the marks
    // stay as they were.
    area->checkMemberRecords(QStringLiteral("000010"));
    EXPECT_EQ(dialogs.texts("warning"), QStringList({"Reached Credit Limits with TRA# 000001."}));
    EXPECT_EQ(stored("SELECT recdesc FROM tra WHERE TRANo = '000001'"),
              QStringLiteral("CRUZ, JUAN\u00BA*"));

    // Adding items takes the preview mark off; the mark of the limit stays.
    area->button(TraArea::AddItem)->click();
    EXPECT_EQ(stored("SELECT recdesc FROM tra WHERE TRANo = '000001'"),
              QStringLiteral("CRUZ, JUAN*"));
}

TEST_F(TraAreaTest, AddingItemsStopsWhenThePreviewMarkCannotBeTakenOff) {
    year.member(QStringLiteral("000010"), QStringLiteral("LIM"), QStringLiteral("ROY"),
                QStringLiteral("1"), 5000);
    year.exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, NameCode, namedesc, "
                             "reccode, recdesc, statcode, tratype, UpCode, times) VALUES "
                             "('000001', '2010-03-01', '000001', '000010', 'LIM, ROY', '000002', "
                             "'CRUZ, JUAN\u00BA', '1', 'OTC', '000002', '10:00:00 AM')"));
    // The trigger makes every recdesc update fail, so taking off the º mark fails.
    year.exec(QStringLiteral("CREATE TRIGGER held BEFORE UPDATE OF recdesc ON tra BEGIN "
                             "SELECT RAISE(ABORT, 'the row is held'); END"));
    open();
    area->documentList()->setCurrentRow(0);
    area->button(TraArea::AddItem)->click();
    ASSERT_EQ(dialogs.texts("warning").size(), 1);
    EXPECT_TRUE(dialogs.last("warning").contains(QLatin1String("the row is held")));
    // A failed mark update shows the database message once and keeps the item panel closed,
    // leaving recdesc as it was.
    EXPECT_FALSE(area->itemPanel()->isOpen());
    EXPECT_EQ(stored("SELECT recdesc FROM tra WHERE TRANo = '000001'"),
              QStringLiteral("CRUZ, JUAN\u00BA"));
}

} // namespace
