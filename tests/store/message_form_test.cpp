/*
 * Checks MsgForm, the message dialog. The tests cover its window flags, its fixed size given in
 * twips and converted to pixels, its fixed texts and object names, and closing with Enter or
 * Escape whether focus is on OK or in the text. They also cover that the longest messages fit at a
 * legible bold font, and that a long text is read-only and scrolls. Modal runs go through exec,
 * with timers that act inside its event loop.
 */
#include "store/ui/message_form.h"

#include "store/ui/field_routines.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Shows the form and waits until the window system reports it active, so keys and focus land on
// it. A failed ASSERT ends only this helper, not the test that calls it.
void showActive(MsgForm &form) {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
}

TEST(MsgForm, IsAFramelessToolWindowWithTheMessageInItsBox) {
    MsgForm form("I.D. No. field should not be empty or 000000. Re-check entries.");
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    // 5685 by 3795 twips, with each axis converted on its own by the field_routines helpers.
    EXPECT_EQ(form.size(), QSize(twipsToPixelsX(5685), twipsToPixelsY(3795)));
    EXPECT_EQ(form.heading()->text(), "Please read the message below.");
    EXPECT_EQ(form.hint()->text(), "Press Enter or Escape Key to continue...");
    EXPECT_EQ(form.messageBox()->objectName(), "MsgText");
    EXPECT_EQ(form.okButton()->objectName(), "MsgButt");
    EXPECT_EQ(form.okButton()->text(), "OK");
    EXPECT_EQ(form.messageBox()->toPlainText(),
              "I.D. No. field should not be empty or 000000. Re-check entries.");
}

TEST(MsgForm, EnterOrEscapeClosesItEvenAfterClickingIntoTheText) {
    const struct {
        const char *name;
        bool focusText;
        Qt::Key key;
    } cases[] = {
        {"enter on OK", false, Qt::Key_Return},
        {"enter after focusing the text", true, Qt::Key_Return},
        {"escape on OK", false, Qt::Key_Escape},
        {"escape after focusing the text", true, Qt::Key_Escape},
    };
    // Each case builds a fresh form, because the key press closes it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MsgForm form("Last Name field should not be empty. Re-check entries.");
        bool closed = false;
        // exec blocks until the dialog closes, so the key press is queued with a zero timer and
        // runs inside the dialog's event loop.
        QTimer::singleShot(0, &form, [&] {
            QApplication::setActiveWindow(&form);
            ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
            if (c.focusText) {
                QTest::mouseClick(form.messageBox()->viewport(), Qt::LeftButton);
                form.messageBox()->setFocus();
            }
            // The text box passes the focus on, so the key always reaches "OK".
            EXPECT_EQ(QApplication::focusWidget(), form.okButton());
            QTest::keyClick(QApplication::focusWidget(), c.key);
            // Read while exec is still running; a dialog that closed is no longer visible.
            closed = !form.isVisible();
        });
        QTimer::singleShot(2000, &form, [&] { form.done(99); }); // never hang the suite
        const int result = form.exec();
        EXPECT_TRUE(closed);
        // 99 comes only from the fallback timer, so any other result means that the key closed the
        // dialog.
        EXPECT_NE(result, 99);
    }
}

// Each of the longest messages must keep the fixed size, show with no vertical scroll range, and
// stay bold at 7 points or more. A short message must stay at 9 points or more, so the font size
// depends on the message.
TEST(MsgForm, TheLongestMessagesReadWholeWithoutScrollingAtALegibleSize) {
    const char *longest[] = {
        // An upline that is in use: its details, then why it stays.
        "Selected Row Details...\n\n"
        "       I.D. No.: 000123\n"
        "       Last Name: DELA CRUZ-SANTIAGO\n"
        "       First Name: MARIA CRISTINA\n"
        "       Middle Name: BUENAVENTURA\n"
        "       Status: FRANCHISE DEALER\n\n"
        "Upline is being used by the system, can not remove this one.",
        "You entered an invalid date format. Acceptable formats are MM/DD/YYYY and MM-DD-YYYY "
        "from January 1, 1980 through December 31, 2099. Please try again.",
        "Only users with level access of 4 (Supervisor) or 5 (Developer) are allowed to use this "
        "option. Your level of access MARIA CRISTINA BUENAVENTURA DELA CRUZ is only 3. Thank "
        "you.",
        "Sorry MARIA CRISTINA BUENAVENTURA DELA CRUZ, access is not granted for you. Your "
        "password maybe invalid or you are not a valid user. -Duvevivir",
    };
    for (const char *text : longest) {
        SCOPED_TRACE(text);
        MsgForm form(text);
        showActive(form);
        // Lets pending layout events run before the scroll range is read.
        QApplication::processEvents();
        EXPECT_EQ(form.size(), QSize(twipsToPixelsX(5685), twipsToPixelsY(3795)));
        EXPECT_EQ(form.messageBox()->verticalScrollBar()->maximum(), 0) << "the whole text shows";
        EXPECT_GE(form.messageBox()->font().pointSizeF(), 7.0);
        EXPECT_TRUE(form.messageBox()->font().bold());
    }
    // A short message keeps a comfortable size.
    MsgForm brief("Last Name field should not be empty. Re-check entries.");
    showActive(brief);
    EXPECT_GE(brief.messageBox()->font().pointSizeF(), 9.0);
}

// Sixty lines overflow the box. Typed letters and a Backspace must leave the text unchanged, while
// the scroll bar still reaches its end and the form stays open.
TEST(MsgForm, TextCannotBeChangedAndALongTextScrolls) {
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QString("Line %1 of a long message.").arg(i);
    MsgForm form(lines.join('\n'));
    showActive(form);
    QPlainTextEdit *box = form.messageBox();
    EXPECT_TRUE(box->isReadOnly());

    box->setFocus();
    QTest::keyClicks(box, "XYZ");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->toPlainText(), lines.join('\n'));

    QScrollBar *bar = box->verticalScrollBar();
    EXPECT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum());
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(form.isVisible());
}

} // namespace
