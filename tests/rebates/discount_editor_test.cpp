/*
 * Drives a discount editor opened for 500.00 with the keyboard. Return moves between the three
 * fields, and the amounts are computed once the last field is left. F2 on ACCEPT closes the
 * editor, and Esc closes it with an amount of 0. Worked case: 25 gives 125.00, and (500 − 125) /
 * 1.10 × 20% = 68.18. 375 − 68.18 = 306.82, and amount() returns 125 + 68.18 = 193.18.
 */
#include "rebates/ui/discount_editor.h"

#include "scripted_dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

struct DiscountEditorTest : testing::Test {
    test::ScriptedDialogs dialogs;
    // 500 is the amount the editor starts from, shown in the first amount label.
    DiscountEditor editor{500};

    void SetUp() override {
        editor.show();
        editor.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        // Typing starts in the first field, since focus() targets whatever widget has focus.
        editor.field(0)->setFocus(Qt::OtherFocusReason);
    }
    QWidget *focus() const { return QApplication::focusWidget(); }
    void enter(const char *text) {
        QTest::keyClicks(focus(), QLatin1String(text));
        QTest::keyClick(focus(), Qt::Key_Return);
    }
};

TEST_F(DiscountEditorTest, TheThreeNumbersGiveBackTheDiscountAndTheRebate) {
    EXPECT_EQ(editor.windowTitle(), "Discount Editor  vWin.8");
    EXPECT_EQ(editor.field(0)->text(), "0.00");
    EXPECT_EQ(editor.field(1)->text(), "1.00");
    EXPECT_EQ(editor.amountLabel(0)->text(), "500.00");
    enter("25");
    enter("1.10");
    QTest::keyClicks(focus(), "20");
    // Typing holds ACCEPT until the field is left.
    EXPECT_FALSE(editor.acceptButton()->isEnabled());
    EXPECT_EQ(editor.amountLabel(1)->text(), "0.00");
    QTest::keyClick(focus(), Qt::Key_F2);
    EXPECT_TRUE(editor.isVisible());
    // Leaving the last field fills in the amounts and moves focus to ACCEPT.
    QTest::keyClick(focus(), Qt::Key_Return);
    ASSERT_EQ(focus(), editor.acceptButton());
    EXPECT_EQ(editor.amountLabel(1)->text(), "125.00");
    EXPECT_EQ(editor.amountLabel(3)->text(), "68.18");
    EXPECT_EQ(editor.amountLabel(4)->text(), "306.82");
    EXPECT_EQ(editor.secondLine()->text(), "375.00 / 1.10 x 20.00% = 68.18");
    QTest::keyClick(focus(), Qt::Key_F2);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_NEAR(editor.amount(), 193.18, 0.005);
}

TEST_F(DiscountEditorTest, ADivisorOfZeroIsRefusedAndEscGivesNothing) {
    // Return on the first field keeps its 0.00 and moves to the divisor.
    QTest::keyClick(focus(), Qt::Key_Return);
    enter("0");
    EXPECT_TRUE(dialogs.last("warning").startsWith("Only numeric values from 0.01 up to 100.00"))
        << dialogs.last("warning").toStdString();
    // The refused 0 is put back to the previous 1.00.
    EXPECT_EQ(editor.field(1)->text(), "1.00");
    QTest::keyClick(focus(), Qt::Key_Escape);
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.amount(), 0);
}

} // namespace
