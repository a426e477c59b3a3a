/*
 * Tests TezClass, which moves focus through a group of line edits, shows date and number fields in
 * an editable form while focused, and checks what was typed. FieldWindow builds a window of line
 * edits followed by a SAVE button, hands the fields to aObject, and its event filter sends
 * focus-in to aGotFocus and Enter, Up and Down to aNextFocus. dClearTags gives each field a tag,
 * read back with TezClass::tag, and the tests set these tags before showing the window, since the
 * date and number behaviour depends on them. ScriptedDialogs records the warnings, so a test can
 * check their kind, title and text.
 */
#include "store/ui/tez_class.h"

#include "scripted_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;
using lumo::test::ScriptedDialogs;

namespace {

// A window with a field group and the button after it, wired as the entry areas wire theirs:
// entering a field calls aGotFocus, Enter and the arrows go to aNextFocus.
class FieldWindow : public QObject {
public:
    // Every field carries this object as its event filter and an object name with its index; the
    // button is added last so it follows the fields.
    explicit FieldWindow(int count) {
        auto *layout = new QVBoxLayout(&window);
        for (int i = 0; i < count; ++i) {
            auto *f = new QLineEdit(&window);
            f->setObjectName(QString("field%1").arg(i));
            f->installEventFilter(this);
            layout->addWidget(f);
            fields << f;
        }
        after = new QPushButton("SAVE = F2", &window);
        layout->addWidget(after);
        tez.aObject(fields);
    }

    // Focus changes and key clicks need an active window; an ASSERT in this helper returns only
    // from show, not from the calling test.
    void show() {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Gives the focused field's index, "after" for the button, or "none" for any other widget or
    // no focus at all.
    QString focused() const {
        QWidget *w = QApplication::focusWidget();
        if (w == after)
            return "after";
        const int i = int(fields.indexOf(qobject_cast<QLineEdit *>(w)));
        return i < 0 ? "none" : QString::number(i);
    }

    // Events of anything but a field pass through. Handled keys return true so the line edit never
    // sees them, while focus-in still reaches the field after aGotFocus runs.
    bool eventFilter(QObject *watched, QEvent *event) override {
        const int i = int(fields.indexOf(qobject_cast<QLineEdit *>(watched)));
        if (i < 0)
            return false;
        if (event->type() == QEvent::FocusIn)
            tez.aGotFocus(i);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Down || key == Qt::Key_Up || key == Qt::Key_Return) {
                // The button is where Enter goes once no focusable field follows index i.
                tez.aNextFocus(key, i, after);
                return true;
            }
        }
        return false;
    }

    QWidget window;
    QList<QLineEdit *> fields;
    QPushButton *after = nullptr;
    TezClass tez;
};

TEST(TezFocus, EnterAndArrowsMoveThroughFocusableFields) {
    // Down and Up wrap around the group and skip disabled, read-only and hidden fields, while
    // Enter only moves forward and leaves for the button past the last usable field. In "a walk",
    // with field 2 disabled: Enter 0 to 1, Enter 1 to 3, Up 3 to 1, Up 1 to 0, Up wraps from 0 to
    // 4.
    const struct {
        const char *name;
        QList<int> disabled;
        QList<int> readOnly;
        QList<int> hidden;
        int start;
        QList<int> keys;
        const char *expected;
    } cases[] = {
        {"down to next", {}, {}, {}, 0, {Qt::Key_Down}, "1"},
        {"down on last wraps to first", {}, {}, {}, 4, {Qt::Key_Down}, "0"},
        {"down on last skips a locked first", {0}, {}, {}, 4, {Qt::Key_Down}, "1"},
        {"down skips disabled and read-only", {2}, {3}, {}, 1, {Qt::Key_Down}, "4"},
        {"down wraps past locked tail", {}, {3, 4}, {}, 2, {Qt::Key_Down}, "0"},
        {"up at first goes to last", {}, {}, {}, 0, {Qt::Key_Up}, "4"},
        {"up at first skips locked last", {}, {4}, {}, 0, {Qt::Key_Up}, "3"},
        {"up skips locked", {2}, {3}, {}, 4, {Qt::Key_Up}, "1"},
        {"up wraps to the bottom", {0}, {}, {}, 1, {Qt::Key_Up}, "4"},
        {"enter to next", {}, {}, {}, 0, {Qt::Key_Return}, "1"},
        {"enter skips locked and hidden", {1}, {2}, {3}, 0, {Qt::Key_Return}, "4"},
        {"enter on last leaves the group", {}, {}, {}, 4, {Qt::Key_Return}, "after"},
        {"enter never wraps", {}, {3}, {4}, 2, {Qt::Key_Return}, "after"},
        {"a walk",
         {2},
         {},
         {},
         0,
         {Qt::Key_Return, Qt::Key_Return, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up},
         "4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new window per case, so no state from another case is left in the fields or in tez.
        FieldWindow w(5);
        for (int i : c.disabled)
            w.fields[i]->setEnabled(false);
        for (int i : c.readOnly)
            w.fields[i]->setReadOnly(true);
        for (int i : c.hidden)
            w.fields[i]->hide();
        w.show();
        w.fields[c.start]->setFocus();
        // The start must really hold focus, or a wrong result would come from setup and not from
        // the keys.
        ASSERT_EQ(w.focused(), QString::number(c.start));
        for (int key : c.keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        EXPECT_EQ(w.focused(), c.expected);
    }
}

// The list overload of aNextFocus focuses the element chosen by the last argument once Enter
// leaves the last field; an index outside the group's two fields returns false.
TEST(TezFocus, EnterOnLastFocusesTheChosenElementOfAControlGroup) {
    FieldWindow w(2);
    auto *first = new QPushButton("A", &w.window);
    auto *second = new QPushButton("B", &w.window);
    w.window.layout()->addWidget(first);
    w.window.layout()->addWidget(second);
    w.show();
    w.fields[1]->setFocus();
    EXPECT_TRUE(w.tez.aNextFocus(Qt::Key_Return, 1, QList<QWidget *>{first, second}, 1));
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_FALSE(w.tez.aNextFocus(Qt::Key_Return, 7, w.after));
}

TEST(TezGotFocus, ShowsDatesAndNumbersForEditingAndRemembersTheText) {
    FieldWindow w(3);
    // The first call tags every field as saved, the second marks field 0 as a date and the third
    // marks field 1 as a number; field 2 keeps the plain tag.
    w.tez.dClearTags(w.fields, "", 1);
    w.tez.dClearTags(w.fields, "0-", 2);
    w.tez.dClearTags(w.fields, "1-", 3);
    w.fields[0]->setText("March 5, 2010");
    w.fields[1]->setText("1,234.50");
    w.fields[2]->setText("March 5, 2010");
    w.show();

    const struct {
        int index;
        const char *shown;
    } cases[] = {{0, "03/05/2010"}, {1, "1234.50"}, {2, "March 5, 2010"}};
    // Focusing shows a date as MM/DD/YYYY and a number without its grouping, selects the whole
    // text, and records the index and the shown text in xIndex and xOldText; a plain field is
    // shown unchanged.
    for (const auto &c : cases) {
        w.fields[c.index]->setFocus();
        EXPECT_EQ(w.fields[c.index]->text(), c.shown);
        EXPECT_EQ(w.fields[c.index]->selectedText(), c.shown);
        EXPECT_EQ(w.tez.xIndex, c.index);
        EXPECT_EQ(w.tez.xOldText, c.shown);
    }
}

// aCheckDate accepts MM/DD/YYYY or M-D-YYYY from 1900 to 2099 and rewrites it in the long form;
// anything else restores the text from when the field took focus, selects it, keeps focus there
// and shows exactly one warning.
TEST(TezCheckDate, AcceptsDatesFrom1900To2099AndRestoresTheOldTextOtherwise) {
    const QString warning =
        "You entered an invalid date format. Acceptable formats are MM/DD/YYYY and MM-DD-YYYY "
        "from January 1, 1900 up to December 31, 2099. Please try again.";
    const struct {
        const char *typed;
        const char *result; // nullptr: refused
    } cases[] = {
        {"03/05/2011", "March 5, 2011"},
        {"3-5-2011", "March 5, 2011"},
        {"01/01/1900", "January 1, 1900"},
        {"12/31/2099", "December 31, 2099"},
        {"02/30/2010", nullptr},
        {"12/31/1899", nullptr},
        {"01/01/2100", nullptr},
        {"TOMORROW", nullptr},
        {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDialogs dialogs;
        FieldWindow w(2);
        w.tez.dClearTags(w.fields, "", 1);
        w.tez.dClearTags(w.fields, "0-", 2);
        w.fields[0]->setText("March 5, 2010");
        w.show();
        w.fields[0]->setFocus(); // shown as 03/05/2010 for editing
        // Typing replaces the editing form, so a refusal must bring back 03/05/2010, the text
        // recorded at focus, and not the long form.
        w.fields[0]->setText(c.typed);
        const Status s = w.tez.aCheckDate(0);
        if (c.result) {
            EXPECT_TRUE(s);
            EXPECT_EQ(w.fields[0]->text(), c.result);
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            EXPECT_FALSE(s);
            EXPECT_EQ(w.fields[0]->text(), "03/05/2010");
            EXPECT_EQ(w.fields[0]->selectedText(), "03/05/2010");
            EXPECT_EQ(QApplication::focusWidget(), w.fields[0]);
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown()[0].kind, "warning");
            EXPECT_EQ(dialogs.shown()[0].title, kMessageTitle);
            EXPECT_EQ(dialogs.shown()[0].text, warning);
        }
    }
}

// Accepted values come back with grouping and two decimals; 99999999.01 is refused although it
// tops the limit of 99,999,999 by a single cent.
TEST(TezCheckNumber, KeepsValuesInsideTheRangeAndNamesBothLimitsOtherwise) {
    const QString warning = "Only numeric values from 0.00 up to 99,999,999.00 are allowed here.\n"
                            "Please try again and be sure to enter a valid number, thank you.";
    const struct {
        const char *typed;
        const char *result; // nullptr: refused
    } cases[] = {
        {"0", "0.00"},           {"99999999", "99,999,999.00"},
        {"1,234.5", "1,234.50"}, {"-1", nullptr},
        {"100000000", nullptr},  {"99999999.01", nullptr},
        {"12ABC", nullptr},      {"", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedDialogs dialogs;
        FieldWindow w(2);
        w.tez.dClearTags(w.fields, "", 1);
        w.tez.dClearTags(w.fields, "1-", 3);
        w.fields[1]->setText("500.00");
        w.show();
        w.fields[1]->setFocus();
        w.fields[1]->setText(c.typed);
        const Status s = w.tez.aCheckNumber(1, 0, 99999999);
        if (c.result) {
            EXPECT_TRUE(s);
            EXPECT_EQ(w.fields[1]->text(), c.result);
            EXPECT_TRUE(dialogs.shown().isEmpty());
        } else {
            EXPECT_FALSE(s);
            EXPECT_EQ(w.fields[1]->text(), "500.00");
            EXPECT_EQ(QApplication::focusWidget(), w.fields[1]);
            EXPECT_EQ(dialogs.last("warning"), warning);
        }
    }
}

// A tag's leading digit tells saved from locked, and a date or number call keeps that digit while
// changing the rest: after 1- locks field 1, 0-1- gives 1DATE and 2DATE. A list naming index 9
// among four fields leaves every tag unchanged.
TEST(TezClearTags, MarksSavedLockedDateAndNumberFields) {
    const struct {
        const char *name;
        QList<QPair<QString, int>> calls;
        QStringList tags;
    } cases[] = {
        {"empty code saves all", {{"", 1}}, {"1ADDEDIT", "1ADDEDIT", "1ADDEDIT", "1ADDEDIT"}},
        {"listed are locked", {{"1-3-", 1}}, {"1ADDEDIT", "2DATALOCK", "1ADDEDIT", "2DATALOCK"}},
        {"dates keep the saved mark",
         {{"1-", 1}, {"0-1-", 2}},
         {"1DATE", "2DATE", "1ADDEDIT", "1ADDEDIT"}},
        {"the three calls of an area",
         {{"", 1}, {"2-", 2}, {"3-", 3}},
         {"1ADDEDIT", "1ADDEDIT", "1DATE", "1NUMBER"}},
        {"a bad list changes nothing",
         {{"", 1}, {"1-9-", 1}},
         {"1ADDEDIT", "1ADDEDIT", "1ADDEDIT", "1ADDEDIT"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FieldWindow w(4);
        for (const auto &call : c.calls)
            w.tez.dClearTags(w.fields, call.first, call.second);
        QStringList tags;
        for (QLineEdit *f : w.fields)
            tags << TezClass::tag(f);
        EXPECT_EQ(tags, c.tags);
    }
    FieldWindow w(2);
    // A list naming field 5 of only two fields fails, and so does mode 4.
    EXPECT_FALSE(w.tez.dClearTags(w.fields, "5-", 1));
    EXPECT_FALSE(w.tez.dClearTags(w.fields, "", 4));
}

} // namespace
