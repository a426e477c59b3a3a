/*
 * Window tests of `FieldGroup` and the field look. They check that a refused entry brings back the
 * field's earlier text however the field got the focus. They check that a trip to another window
 * counts as neither entering nor leaving, that a locked field keeps its locked colours while
 * focused, and that the focused button shows a frame in `kFocusFrame`. `GroupWindow` builds a
 * window with three fields and a button that follows the group. `test::ScriptedDialogs` catches
 * message boxes so the tests can count warnings and read their text.
 */
#include "store/ui/field_group.h"

#include "scripted_dialogs.h"
#include "store/ui/field_routines.h"
#include "store/ui/program_style.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// A window with a plain field, a date field and a number field, as an entry area has them.
class GroupWindow {
public:
    GroupWindow() {
        auto *layout = new QVBoxLayout(&window);
        for (const char *name : {"Name", "Date", "Amount"}) {
            // Each field is added with a label carrying an `&` mnemonic. The label is put in the
            // layout just above its field, taken by the index of the field just added.
            QLineEdit *f = group.addField(&window, name, QString("&") + name, 20);
            layout->addWidget(group.label(group.size() - 1));
            layout->addWidget(f);
        }
        // One tag per field, in field order; the first field gets none.
        group.setTags(QString(), "1-", "2-");
        after = new QPushButton("SAVE = F2", &window);
        layout->addWidget(after);
        // The group asks this callable for the widget that follows its last field.
        group.setAfterGroup([this] { return after; });
    }

    static void activate(QWidget *w) {
        w->show();
        QApplication::setActiveWindow(w);
        // `ASSERT_TRUE` here returns only from `activate`, and the test goes on after it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QApplication::processEvents();
    }

    QWidget window;
    FieldGroup group;
    QPushButton *after = nullptr;
};

TEST(FieldGroup, ARefusedFieldGetsBackTheTextItHadHoweverItGotTheFocus) {
    const char *badDate = "You entered an invalid date format. Acceptable formats are MM/DD/YYYY "
                          "and MM-DD-YYYY from January 1, 1900 up to December 31, 2099. Please "
                          "try again.";
    const struct {
        const char *how;
        int field;
        const char *before;
        const char *typed;
        const char *restored;
    } cases[] = {
        // The user moves there.
        {"tab", 1, "January 5, 2011", "99/99/2011", "01/05/2011"},
        // The program places the focus while another window (a message box) is up: the field
        // gets the focus event only when its window comes back.
        {"program, window inactive", 1, "January 5, 2011", "99/99/2011", "01/05/2011"},
        {"program, window inactive", 2, "1,250.50", "ABC", "1250.50"},
        // The program places it while the window is active.
        {"program, window active", 1, "March 1, 2012", "13/13/2012", "03/01/2012"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + c.typed);
        test::ScriptedDialogs dialogs;
        GroupWindow w;
        GroupWindow::activate(&w.window);
        // Field 0 gets the focus first, so the field under test is always entered from another
        // field.
        w.group.field(0)->setFocus(Qt::TabFocusReason);
        QLineEdit *f = w.group.field(c.field);
        // `setQuietly` sets the starting text. The restored text can be a reformatted form of it:
        // "January 5, 2011" comes back as "01/05/2011", and "1,250.50" as "1250.50".
        w.group.setQuietly(c.field, c.before);
        const QString how = c.how;
        if (how == "tab") {
            f->setFocus(Qt::TabFocusReason);
        } else if (how == "program, window active") {
            f->setFocus(Qt::OtherFocusReason);
        } else {
            // Another window is active while `setFocus` is called, so the field gets its focus
            // event only when `w.window` is activated again.
            QWidget other;
            GroupWindow::activate(&other);
            f->setFocus(Qt::OtherFocusReason);
            GroupWindow::activate(&w.window);
        }
        QApplication::processEvents();
        ASSERT_TRUE(f->hasFocus());

        f->selectAll();
        QTest::keyClicks(f, c.typed);
        // Down leaves the field, which makes the group check the typed text.
        QTest::keyClick(f, Qt::Key_Down);
        QApplication::processEvents();

        // Exactly one warning is expected for each refusal; on failure, every dialog text is
        // shown.
        ASSERT_EQ(dialogs.texts("warning").size(), 1) << dialogs.texts().join("|").toStdString();
        if (c.field == 1)
            EXPECT_EQ(dialogs.texts("warning").front(), badDate);
        EXPECT_EQ(f->text(), c.restored);
        EXPECT_TRUE(f->hasFocus());
    }
}

TEST(FieldGroup, FocusComingBackFromAnotherWindowKeepsWhatWasTypedAndIsNoLeaving) {
    test::ScriptedDialogs dialogs;
    GroupWindow w;
    GroupWindow::activate(&w.window);
    int entered = 0, left = 0;
    // Only entries to and exits from field 1, the date field, are counted.
    QObject::connect(&w.group, &FieldGroup::entered, [&](int i) { entered += i == 1; });
    QObject::connect(&w.group, &FieldGroup::left, [&](int i, bool) { left += i == 1; });
    QLineEdit *date = w.group.field(1);
    w.group.setQuietly(1, "January 5, 2011");
    date->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(entered, 1);
    date->selectAll();
    QTest::keyClicks(date, "02/0");

    {
        QWidget box; // a message box comes and goes
        GroupWindow::activate(&box);
    }
    // Coming back from the other window must not count as a new entry or as leaving, and the part
    // typed so far stays.
    GroupWindow::activate(&w.window);
    EXPECT_TRUE(date->hasFocus());
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(date->text(), "02/0");

    // Still the text from before the typing comes back on a refusal.
    QTest::keyClick(date, Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(date->text(), "01/05/2011");
}

TEST(FieldLook, ALockedFieldLooksLockedWhileItHasTheFocus) {
    test::ScriptedDialogs dialogs;
    GroupWindow w;
    w.group.setQuietly(2, "0.00");
    GroupWindow::activate(&w.window);
    QLineEdit *f = w.group.field(0);
    // Reads the field's background colour as it is painted now.
    auto base = [f] { return f->palette().color(QPalette::Base); };

    f->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(base(), kFocusBackground);
    setFieldLocked(f, true);
    EXPECT_TRUE(f->isReadOnly());
    EXPECT_EQ(base(), kLockedBackground);
    EXPECT_EQ(f->palette().color(QPalette::Text), kLockedText);

    // Leaving and coming back: still locked, still looks it.
    w.group.field(2)->setFocus(Qt::TabFocusReason);
    // Once focus has moved to field 2, field 0 shows a plain white background.
    EXPECT_EQ(base(), QColor(Qt::white));
    f->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(base(), kLockedBackground);

    setFieldLocked(f, false);
    EXPECT_FALSE(f->isReadOnly());
    EXPECT_EQ(base(), kFocusBackground);
}

} // namespace

namespace {

TEST(FieldLook, TheFocusedButtonWearsAThickFrameInTheFocusColour) {
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *save = new QPushButton("SAVE = F2", &window);
    auto *exit = new QPushButton("EXIT = ESC", &window);
    layout->addWidget(save);
    layout->addWidget(exit);
    GroupWindow::activate(&window);
    auto frameAt = [](QPushButton *b) {
        // Counts the pixels in column 1 of the button's image that match `kFocusFrame`. More than
        // half the button's height means a frame runs down its left edge, and zero means there is
        // none.
        const QImage image = b->grab().toImage();
        int framed = 0;
        for (int y = 0; y < image.height(); ++y)
            framed += image.pixelColor(1, y) == kFocusFrame;
        return framed;
    };

    save->setFocus(Qt::TabFocusReason);
    EXPECT_GT(frameAt(save), save->height() / 2);
    EXPECT_EQ(frameAt(exit), 0);
    exit->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(frameAt(save), 0);
    EXPECT_GT(frameAt(exit), exit->height() / 2);
}

} // namespace
