/*
 * Drives the cashier's payment window and the supervisor receipt editor with Qt key clicks and
 * button presses against a seeded two-member year database. It checks focus, captions, dialog
 * texts and the rows written to the ofr table. The fixture ties a PayYear database, a settings
 * file inside its temporary files, a clock frozen at 10:00 on March 2, 2026 and a session
 * together. open() must run before a test touches form, because it sets the current user and
 * builds the window. Tests arm ScriptedDialogs before the action that raises a dialog and read it
 * back afterwards; OrDetailsTest reuses the same fixture for the editor alone.
 */
#include "cashier/or_details.h"
#include "cashier/ui/or_details_form.h"
#include "cashier/ui/pay_form.h"

#include "pay_year.h"
#include "scripted_dialogs.h"

#include "shell/session.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::PayYear;
using lumo::test::ScriptedDialogs;

namespace {

class PayFormTest : public testing::Test {
protected:
    // By the time the body runs, year, settings and clock are built, because members are
    // initialised in declaration order; the session then works on the year's database file.
    PayFormTest() { session.setWorkingDatabase(year.path); }
    // Destroys the window explicitly and drains the event queue, so events it queued are handled
    // while session and the year database still exist.
    ~PayFormTest() override {
        form.reset();
        QApplication::processEvents();
    }

    // The level decides what the form allows: 3 gets the Override Date prompt unless PopDateCash
    // is set, 4 has the ledger and inventory actions disabled, and 5 may edit receipts.
    void open(int level = 3) {
        CurrentUser user;
        user.userName = QStringLiteral("CARLA");
        user.displayName = QStringLiteral("Carla");
        user.level = level;
        session.setCurrentUser(user);
        form = std::make_unique<PayForm>(session);
        form->show();
        form->activateWindow();
        // Key clicks go to QApplication::focusWidget(), so the window must be active before any
        // typing reaches it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
    }
    // Returns the application-wide focus widget, so key() types into whatever the form focused
    // last.
    QWidget *focus() const { return QApplication::focusWidget(); }
    void key(Qt::Key k) { QTest::keyClick(focus(), k); }
    // Reads a cell of the dues table as displayed, with its formatting, for example "1,500.00".
    QString due(int row, int column) const { return form->dueList()->item(row, column)->text(); }
    QLineEdit *payField(int i) const { return form->paymentField(i); }

    PayYear year;
    // Declared after year because it opens an ini file inside year's temporary files.
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    // Monday, the day after CRUZ's Sunday due date.
    Clock clock{[] { return QDateTime(QDate(2026, 3, 2), QTime(10, 0)); }};
    // Must stay declared after settings and clock, which it receives by reference; moving it up
    // would hand it unbuilt members.
    Session session{settings, clock, year.files.dir()};
    // Records each message box and input the form raises; cancelInput() and answer() set the reply
    // for the next one.
    ScriptedDialogs dialogs;
    std::unique_ptr<PayForm> form;
};

TEST_F(PayFormTest, ACashierTakesAPaymentByKeyboard) {
    open();
    // The title carries the frozen clock's date and time.
    EXPECT_EQ(form->windowTitle(), " Cashier's Area vWin.8       March 2, 2026 (10:00:00 AM)");
    ASSERT_EQ(focus(), form->memberList());
    // One row for each member seeded by PayYear.
    ASSERT_EQ(form->memberList()->rowCount(), 2);

    // Type-ahead in the member list: the search text shows in the caption.
    QTest::keyClicks(focus(), "s");
    // Typing "s" jumps to SANTOS, and the barcode field mirrors that member's code.
    EXPECT_EQ(form->memberCaption()->text(), "s");
    EXPECT_EQ(form->selectedName(), "SANTOS, BEA");
    EXPECT_EQ(form->barcodeField()->text(), "000300");
    // Erasing the search text returns the selection to the first row.
    key(Qt::Key_Backspace);
    EXPECT_EQ(form->selectedName(), "CRUZ, ANA");

    // F4, then a scanned I.D.: the dues of that member.
    QTest::keyClick(form.get(), Qt::Key_F4);
    ASSERT_EQ(focus(), form->barcodeField());
    EXPECT_TRUE(form->barcodeField()->text().isEmpty());
    // The scanned form with a leading "$" is accepted and shows that member's dues.
    QTest::keyClicks(focus(), "$000300");
    key(Qt::Key_Return);
    EXPECT_EQ(form->dueCaption()->text(), "SANTOS, BEA");
    // The short entry "200" also finds the member coded 000200.
    QTest::keyClicks(focus(), "200");
    key(Qt::Key_Return);
    EXPECT_EQ(form->dueCaption()->text(), "CRUZ, ANA");
    // CRUZ's two O.T.C. T.R.A.s, 1,000.00 and 500.00, share the March 1 due date and so form one
    // row of 1,500.00.
    ASSERT_EQ(form->dueList()->rowCount(), 1);
    EXPECT_EQ(due(0, PayForm::DueDateColumn), "03/01/2026");
    EXPECT_EQ(due(0, PayForm::CreditsColumn), "1,500.00");
    EXPECT_EQ(due(0, PayForm::PaidColumn), "No");
    ASSERT_NE(form->paymentButton(), nullptr);
    EXPECT_EQ(form->dueList()->currentColumn(), PayForm::PaymentColumn);

    // Enter on the first row starts the payment; Cancel in the date box keeps today.
    form->dueList()->setFocus(Qt::TabFocusReason);
    // At level 3 without PopDateCash the form asks for the O.R. date, so the reply must be set
    // before Enter.
    dialogs.cancelInput();
    key(Qt::Key_Return);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, "input");
    EXPECT_EQ(dialogs.shown()[0].title, "Override Date");
    ASSERT_TRUE(form->paymentPanel()->isVisible());
    ASSERT_EQ(focus(), payField(AmountField));
    // The amount is prefilled with the whole balance, 1,500.00 less nothing paid. The status is On
    // Time because a Sunday due date may be paid on the Monday.
    EXPECT_EQ(payField(AmountField)->text(), "1500.00");
    EXPECT_TRUE(form->information()->text().contains("Status: On Time"));
    EXPECT_EQ(payField(SurchargeField)->text(), "0.00");
    EXPECT_EQ(payField(TypeOfPaymentField)->text(), "CASH");

    // More than the balance: refused, the amount back to 0.00 and selected.
    QTest::keyClicks(focus(), "2000");
    form->postButton()->click();
    EXPECT_EQ(dialogs.last("information"),
              "Payment should not be greater than the Total Balance amount.");
    EXPECT_EQ(focus(), payField(AmountField));
    EXPECT_EQ(payField(AmountField)->text(), "0.00");
    EXPECT_EQ(year.receipts(), 0);

    // The typed text replaces the selected 0.00; Enter reformats it with separators and moves on
    // to the surcharge.
    QTest::keyClicks(focus(), "1000");
    key(Qt::Key_Return);
    EXPECT_EQ(payField(AmountField)->text(), "1,000.00");
    EXPECT_EQ(focus(), payField(SurchargeField));
    key(Qt::Key_Return);
    QTest::keyClick(focus(), Qt::Key_Insert); // CASH <-> CHECK
    EXPECT_EQ(payField(TypeOfPaymentField)->text(), "CHECK");
    key(Qt::Key_Return);
    // Remarks are typed in lower case and stored upper-cased, as the row read back below shows.
    QTest::keyClicks(focus(), "first half");
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), form->postButton());
    // Enter on the Post button posts, just like a click.
    key(Qt::Key_Return);

    EXPECT_FALSE(form->paymentPanel()->isVisible());
    EXPECT_EQ(focus(), form->dueList());
    // The first receipt of the year takes O.R. number 00000001, and the due date is the row's, not
    // the O.R. date.
    EXPECT_EQ(year.value("SELECT ORNo || '|' || amount || '|' || charpay || '|' || remarks || "
                         "'|' || duedate FROM ofr")
                  .toString(),
              "00000001|1000.0|CHECK|FIRST HALF|2026-03-01");
    // The dues show the payment; the rest is still to pay.
    EXPECT_EQ(due(0, PayForm::PaymentColumn), "1,000.00");
    // The button stays because 500.00 of the row is still unpaid.
    EXPECT_NE(form->paymentButton(), nullptr);
    ASSERT_EQ(form->receiptList()->count(), 1);
    EXPECT_EQ(form->receiptList()->item(0)->text(), "00000001");
}

TEST_F(PayFormTest, AfterAReprintOrAnotherMemberThePaymentAsksForDisplayDetailsFirst) {
    // A receipt of 100.00 already paid by CRUZ against the March 1 due date.
    year.exec("INSERT INTO ofr (ORNo, Dates, times, paycode, amount, duedate) VALUES "
              "('00000005', '2026-02-20', '09:00:00 AM', '000200', 100, '2026-03-01')");
    // PopDateCash gives a level-3 cashier today's date without asking.
    settings.setSupervisorOption(QStringLiteral("PopDateCash"), true);
    // The session keeps its own options, so they are read again after the setting changes and
    // before the form is built.
    session.setOptions(SessionOptions::read(settings, 3));
    open(3);
    // Loads the selected member's dues and receipts, which fills the receipt list with the one
    // seeded receipt.
    form->displayDetails();
    ASSERT_EQ(form->receiptList()->count(), 1);

    // Reprinting a receipt rebuilds the scratch tables for it.
    form->reprintReceipt(0);
    EXPECT_TRUE(form->refreshNeeded());
    dialogs.clear();
    // While a refresh is needed the payment is refused and focus goes to the Display Details
    // button.
    form->paymentButton()->click();
    EXPECT_EQ(dialogs.texts(), QStringList{"You have to click Display Details button first to "
                                           "refresh selection."});
    EXPECT_EQ(focus(), form->displayButton());
    EXPECT_FALSE(form->paymentPanel()->isVisible());

    // Space presses the focused Display Details button, which clears the flag.
    QTest::keyClick(focus(), Qt::Key_Space);
    EXPECT_FALSE(form->refreshNeeded());
    dialogs.clear();
    form->paymentButton()->click();
    // No dialog at all: PopDateCash spares the level-3 cashier the date prompt.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    ASSERT_TRUE(form->paymentPanel()->isVisible());
    // 1,500.00 due less the 100.00 already paid.
    EXPECT_EQ(payField(AmountField)->text(), "1400.00");
    // Escape closes only the payment panel, not the form.
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_FALSE(form->paymentPanel()->isVisible());
    EXPECT_TRUE(form->isVisible());

    // Another member chosen in the list while CRUZ's dues are shown.
    form->memberList()->setCurrentCell(1, 0);
    form->paymentButton()->click();
    EXPECT_EQ(dialogs.last("information"),
              "You have to click Display Details button first to refresh selection.");
    EXPECT_FALSE(form->paymentPanel()->isVisible());
}

TEST_F(PayFormTest, LevelFiveMayEditAReceiptFromTheReceiptList) {
    year.exec("INSERT INTO ofr (ORNo, Dates, times, paycode, amount, duedate) VALUES "
              "('00000005', '2026-02-20', '09:00:00 AM', '000200', 100, '2026-03-01')");
    open(5);
    form->displayDetails();
    ASSERT_EQ(form->receiptList()->count(), 1);
    // Yes to the Edit Details / Preview question that a level-5 reprint asks.
    dialogs.answer(Dialogs::Answer::Yes);
    QString editorTitle;
    QString editorNumber;
    // The editor runs modally inside reprintReceipt. This timer fires from its event loop, reads
    // the title and number and cancels it so reprintReceipt can return. If no editor is active,
    // the strings stay empty and the checks below fail.
    QTimer::singleShot(0, [&] {
        auto *editor = qobject_cast<OrDetailsForm *>(QApplication::activeModalWidget());
        if (!editor)
            return;
        editorTitle = editor->windowTitle();
        editorNumber = editor->numberLabel()->text();
        editor->cancelButton()->click();
    });
    form->reprintReceipt(0);
    EXPECT_EQ(dialogs.last("question"),
              "Choose an Option:\n\n Yes = Edit Details\n    No = Preview O.R.");
    EXPECT_EQ(editorTitle, "Supervisor O.R. Details Editor  vWin.8");
    EXPECT_EQ(editorNumber, "00000005");
    // Even a cancelled edit leaves the dues marked for a refresh.
    EXPECT_TRUE(form->refreshNeeded());
}

TEST_F(PayFormTest, OnlyTheOverseerAboveLevelThreeMayChangeTheLedgerAndInventoryOptions) {
    open(4);
    EXPECT_FALSE(form->action(PayForm::Item::LockBeginningBalance)->isEnabled());
    EXPECT_FALSE(form->action(PayForm::Item::NegativeInventory)->isEnabled());
    EXPECT_EQ(form->action(PayForm::Item::ImportExport)->text(),
              "&Export Database (Get Data from Server)");
    // This menu option writes to the settings file as soon as it is triggered.
    form->action(PayForm::Item::SeparateReceiptPaper)->trigger();
    EXPECT_EQ(settings.value("ORFormat", "Value"), "YES");
}

class OrDetailsTest : public PayFormTest {
protected:
    // The user has level 5 and no name; the editor is opened directly on the given O.R. number.
    void openEditor(const QString &number) {
        CurrentUser user;
        user.level = 5;
        session.setCurrentUser(user);
        editor = std::make_unique<OrDetailsForm>(session, number);
        editor->show();
        editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(editor.get()));
        QApplication::processEvents();
    }
    QLineEdit *field(int i) const { return editor->field(i); }
    std::unique_ptr<OrDetailsForm> editor;
};

TEST_F(OrDetailsTest, CorrectsAmountAndDatesAndStoresThePlainNumber) {
    year.exec("INSERT INTO ofr (ORNo, Dates, paycode, amount, duedate) VALUES "
              "('00000005', '2026-02-20', '000200', 100, '2026-03-01')");
    openEditor("00000005");
    EXPECT_EQ(editor->windowTitle(), "Supervisor O.R. Details Editor  vWin.8");
    EXPECT_EQ(editor->numberLabel()->text(), "00000005");
    ASSERT_EQ(focus(), field(OrAmountField));
    EXPECT_EQ(field(OrAmountField)->text(), "100.00");
    // The date is shown in long form until the field is edited.
    EXPECT_EQ(field(OrDateField)->text(), "February 20, 2026");

    QTest::keyClicks(focus(), "abc");
    key(Qt::Key_Return);
    // A non-numeric amount is refused with a warning and focus stays in the field.
    EXPECT_EQ(dialogs.last("warning"), "Only numeric values are allowed here.");
    EXPECT_EQ(focus(), field(OrAmountField));
    QTest::keyClicks(focus(), "1,234.50");
    key(Qt::Key_Return);
    EXPECT_EQ(field(OrAmountField)->text(), "1,234.50");
    // Once the amount is accepted, the date field switches to MM/dd/yyyy for editing.
    EXPECT_EQ(field(OrDateField)->text(), "02/20/2026");
    // The typed date replaces the shown one; the next entry is the due date.
    QTest::keyClicks(focus(), "02/21/2026");
    key(Qt::Key_Return);
    QTest::keyClicks(focus(), "03/02/2026");
    key(Qt::Key_Return);
    ASSERT_EQ(focus(), editor->updateButton());
    editor->updateButton()->click();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    // The amount is stored as a plain number, 1234.5, and both dates are stored in ISO form.
    EXPECT_EQ(year.value("SELECT amount || '|' || Dates || '|' || duedate FROM ofr").toString(),
              "1234.5|2026-02-21|2026-03-02");
}

TEST_F(OrDetailsTest, AnUnknownNumberOpensWithZeroAndTodayAndChangesNothing) {
    // The only receipt is 00000005, so 00000099 matches nothing.
    year.exec("INSERT INTO ofr (ORNo, Dates, amount) VALUES ('00000005', '2026-02-20', 100)");
    openEditor("00000099");
    EXPECT_EQ(field(OrAmountField)->text(), "0.00");
    // With no receipt found, the due date defaults to the clock's today.
    EXPECT_EQ(field(OrDueDateField)->text(), "March 2, 2026");
    editor->update();
    // Updating an unknown number leaves the existing row untouched.
    EXPECT_EQ(year.value("SELECT amount || '|' || Dates FROM ofr").toString(), "100.0|2026-02-20");
}

} // namespace
