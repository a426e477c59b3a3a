/*
 * Drives the main window through the fixture and checks several things: which areas each access
 * level may open, the steps an area runs when it opens and closes, the find panel, access keys,
 * focus highlighting, level-dependent menus, options read from settings, the clock, the about
 * panel animation and the blinking alert. Most tests open a ready window, register fake areas that
 * log their calls, then press keys, click or trigger actions. They compare the log and the
 * scripted dialog texts with expected values. Table-driven tests reset the window after each case,
 * so the next openReady builds a fresh one over the same files.
 */
#include "keso_fixture.h"
#include "shell/ui/about_panel.h"
#include "shell/ui/blinking_alert.h"
#include "shell/ui/find_panel.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTabWidget>

using namespace lumo;
using lumo::test::KesoFixture;

namespace {

using MainWindow = KesoFixture;

// This text is appended to the refusal messages, and %1 takes the user's level; for example,
// arg(2) puts 2 into the last sentence.
const QString kLevel3Tail = " Your level of access Anna is only %1. Thank you.";

// Only tab n is visible and enabled, under its title.
void expectOnlyTab(const KESOForm &form, int n) {
    for (int i = 0; i < KESOForm::kAreaCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(form.kesoTab()->isTabVisible(i), i == n);
        EXPECT_EQ(form.kesoTab()->isTabEnabled(i), i == n);
    }
    EXPECT_EQ(form.kesoTab()->currentIndex(), n);
}

// Each case opens a ready window at one level, clicks one area button, then checks the refusal
// message, the cashier question, the payments callback, which area opened and the button state. A
// refused area stays closed with focus back on its button. An opened area disables the buttons and
// the system menu and shows only its tab, under the area title.
TEST_F(MainWindow, AreasOpenByLevel) {
    const struct {
        const char *what;
        int level;
        int area;
        std::optional<Dialogs::Answer> answer;
        QString message;
        bool opens;
        bool payments;
        QString title = {};
    } cases[] = {
        {"level 2 on D.R. Entry",
         2,
         0,
         {},
         "Only users with level access of 3 or 4 are allowed to use this option." +
             kLevel3Tail.arg(2),
         false,
         false},
        {"level 1 on Cashier Area",
         1,
         5,
         {},
         "Only users with level access of 3 or 4 are allowed to use this option." +
             kLevel3Tail.arg(1),
         false,
         false},
        {"level 1 on Reports Area",
         1,
         6,
         {},
         "",
         true,
         false,
         "Credit / Sales and Inventory Reports Area"},
        {"level 3 on Setup Library",
         3,
         7,
         {},
         "Only users with level access of 4 are allowed to use this option." + kLevel3Tail.arg(3),
         false,
         false},
        {"level 4 on Setup Library",
         4,
         7,
         {},
         "",
         true,
         false,
         "Library Setup and Database Management Area"},
        {"level 3 on Member Entry",
         3,
         3,
         {},
         "",
         true,
         false,
         "Franchise Dealers and Certified Beauty Consultants Editor"},
        {"Cashier answered Cancel", 3, 5, Dialogs::Answer::Cancel, "", false, false},
        {"Cashier answered Yes", 3, 5, Dialogs::Answer::Yes, "", false, true},
        {"Cashier answered No", 3, 5, Dialogs::Answer::No, "", true, false,
         "T.R.A. Payments (O.T.C.)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openReady(c.level));
        // Only the cashier case answered Yes should reach this callback, exactly once.
        int payments = 0;
        form->setPaymentsWindow([&] { ++payments; });
        // An answer is queued only for the cashier cases, so every other case expects no question
        // at all.
        if (c.answer)
            dialogs.answer(*c.answer);
        QTest::mouseClick(form->hButt(c.area), Qt::LeftButton);

        EXPECT_EQ(dialogs.texts("message"),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dialogs.texts("question"),
                  c.answer ? QStringList{"Yes = Cashier's O.R. Entry Area...\n"
                                         "No = Official Receipt Editor Area..."}
                           : QStringList());
        EXPECT_EQ(payments, c.payments ? 1 : 0);
        // -1 means no area is open, and the button row stays enabled exactly when nothing opened.
        EXPECT_EQ(form->openAreaIndex(), c.opens ? c.area : -1);
        EXPECT_EQ(form->buttonsEnabled(), !c.opens);
        EXPECT_EQ(form->kesoTab()->isVisibleTo(form.get()), c.opens);
        if (c.opens) {
            expectOnlyTab(*form, c.area);
            EXPECT_EQ(form->kesoPanel()->text(), c.title);
            EXPECT_FALSE(form->systemMenu()->isEnabled());
        } else {
            EXPECT_TRUE(form->hButt(c.area)->hasFocus());
        }
        form.reset();
    }
}

// Opening area 1 with Return runs its steps in a fixed order and reads postings once. It also
// switches menus, the refresh text and the find text to that area. Closing restores the system
// menu, hides the tab and find action, and returns focus to button 1.
TEST_F(MainWindow, AnEntryAreaOpensInTheDocumentedStepsAndClosesBackToItsButton) {
    ASSERT_NO_FATAL_FAILURE(openReady(3));
    int postingReads = 0;
    form->setPostingReader([&] { ++postingReads; });
    addFake(1);
    addFake(5);
    // Drops the entries logged while registering, so the first check sees only the opening steps.
    takeLog();

    form->hButt(1)->setFocus();
    QTest::keyClick(form->hButt(1), Qt::Key_Return);
    // The user's name reaches the area as surname, first name and middle initial, built from the
    // member record openReady wrote.
    EXPECT_EQ(takeLog(), (QStringList{"area1: shown", "area1: putCList", "area1: clearFields",
                                      "area1: showNumberField",
                                      "area1: receiving 000123 CRUZ, ANNA M.", "area1: focus"}));
    EXPECT_EQ(postingReads, 1);
    EXPECT_EQ(form->commentLabel()->text(),
              "Trust Receipt Agreements are entered in this area. Entries will be automatically "
              "linked to Inventory and Credit/Sales Databases.")
        << "the opened area's comment stays up";
    EXPECT_TRUE(form->zapMenu()->menuAction()->isVisible());
    EXPECT_FALSE(form->additionalReportsMenu()->menuAction()->isVisible());
    EXPECT_EQ(form->refreshAction()->text(), "Refresh T.R.A. List");
    EXPECT_EQ(form->findAction()->text(), "&Find T.R.A. No.");
    EXPECT_TRUE(form->findAction()->isVisible());
    EXPECT_TRUE(form->menuAction(KESOForm::MenuItem::IouBreakdown)->isVisible());
    EXPECT_FALSE(form->menuAction(KESOForm::MenuItem::IouBreakdown)->isEnabled())
        << "the breakdown window does not exist yet";

    QTest::keyClick(form.get(), Qt::Key_F1);
    // Only one entry appears, so refresh neither clears the fields nor moves the focus.
    EXPECT_EQ(takeLog(), QStringList{"area1: putCList"}) << "Refresh List refills the list";

    form->closeArea();
    EXPECT_EQ(takeLog(), QStringList{"area1: closed"});
    EXPECT_EQ(form->openAreaIndex(), -1);
    EXPECT_TRUE(form->buttonsEnabled());
    EXPECT_TRUE(form->systemMenu()->isEnabled());
    EXPECT_FALSE(form->zapMenu()->menuAction()->isVisible());
    EXPECT_FALSE(form->kesoTab()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->findAction()->isVisible());
    EXPECT_TRUE(form->hButt(1)->hasFocus());

    // Answering No to the cashier question opens area 5 itself instead of calling the payments
    // window.
    dialogs.answer(Dialogs::Answer::No);
    QTest::keyClick(form->hButt(5), Qt::Key_Return);
    EXPECT_TRUE(takeLog().contains("area5: Totals For the Year 2011..."));
    EXPECT_EQ(form->findAction()->text(), "&Find O.R. No.");
    EXPECT_FALSE(form->menuAction(KESOForm::MenuItem::IouBreakdown)->isVisible());
}

// Area 2 has no fake registered, so it opens as a placeholder page holding one title label.
// Refresh and find stay disabled, and Esc from whatever has focus closes it back to button 2.
TEST_F(MainWindow, AnAreaNotBuiltYetShowsAnEmptyTabThatClosesWithEsc) {
    ASSERT_NO_FATAL_FAILURE(openReady(3));
    QTest::mouseClick(form->hButt(2), Qt::LeftButton);
    ASSERT_EQ(form->openAreaIndex(), 2);
    QWidget *page = form->placeholderPage(2);
    ASSERT_TRUE(page);
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), "Stock Transfer Receipts Editor");
    EXPECT_FALSE(form->refreshAction()->isEnabled()) << "no list to refresh yet";
    EXPECT_FALSE(form->findAction()->isEnabled()) << "nothing to search yet";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(form->openAreaIndex(), -1);
    EXPECT_TRUE(form->hButt(2)->hasFocus());
}

// Each kind number maps to its area; for example, kind 3 reaches area 4 and kind 4 reaches area 2.
// Kinds outside 1 to 6, here 7 and 0, reach no area and log nothing.
TEST_F(MainWindow, ResetAndListKindsReachTheirAreas) {
    const struct {
        int kind;
        int area;
    } kinds[] = {{1, 0}, {2, 1}, {3, 4}, {4, 2}, {5, 3}, {6, 5}};
    // The date panel is still up, yet direct calls to ClearFields and PutCList still reach the
    // registered areas.
    ASSERT_NO_FATAL_FAILURE(openWindow(3));
    for (int n = 0; n <= 5; ++n)
        addFake(n);
    takeLog();
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.kind);
        form->ClearFields(k.kind);
        form->PutCList(k.kind);
        EXPECT_EQ(takeLog(), (QStringList{QString("area%1: clearFields").arg(k.area),
                                          QString("area%1: putCList").arg(k.area)}));
    }
    form->ClearFields(7);
    form->PutCList(0);
    EXPECT_TRUE(log.isEmpty());
}

// The find field starts as zeros of the area's number width. On leaving, a typed number is
// left-padded to that width, for example "12" to "000012", or to "00000012" for the eight-digit
// O.R. numbers. The padded number is searched, and a warning appears when the fake does not know
// it. Esc hides the panel, re-enables the tab and hands focus back to the area.
TEST_F(MainWindow, FindPanelPadsTheNumberAndWarnsWhenItIsNotFound) {
    const struct {
        const char *what;
        int area;
        int level;
        QString start;
        QString typed;
        QString padded;
        bool known;
        QString notFound;
    } cases[] = {
        {"S.T.R. number found", 2, 3, "000000", "12", "000012", true, ""},
        {"T.R.A. number missing", 1, 3, "000000", "4", "000004", false,
         "T.R.A. No. 000004 not found in database."},
        {"replacements carry D.R. numbers", 4, 3, "000000", "77", "000077", false,
         "D.R. No. 000077 not found in database."},
        {"O.R. numbers have eight digits", 5, 3, "00000000", "12", "00000012", false,
         "O.R. No. 00000012 not found in database."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openReady(c.level));
        // The fake knows the padded number only in the found case, so every other case must
        // produce the not-found warning.
        addFake(c.area, {}, c.known ? QStringList{c.padded} : QStringList());
        dialogs.answer(Dialogs::Answer::No); // the Cashier question
        form->openArea(c.area);
        takeLog();
        dialogs.clear();

        // While the panel is up the tab is disabled and the label carries an & access key; Esc
        // removes it again.
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier);
        FindPanel *find = form->findPanel();
        ASSERT_TRUE(find->isVisible());
        EXPECT_FALSE(form->kesoTab()->isEnabled());
        EXPECT_EQ(find->fText()->text(), c.start);
        EXPECT_EQ(find->label()->text(), "&Search No.");
        EXPECT_TRUE(find->fText()->hasFocus());

        type(find->fText(), c.typed);
        QTest::keyClick(find->fText(), Qt::Key_Return);
        EXPECT_EQ(find->fText()->text(), c.padded) << "padded when left";
        EXPECT_TRUE(find->fButt(0)->hasFocus());
        QTest::keyClick(find->fButt(0), Qt::Key_Return);

        EXPECT_EQ(takeLog(), QStringList{QString("area%1: find ").arg(c.area) + c.padded});
        EXPECT_EQ(dialogs.texts("warning"),
                  c.notFound.isEmpty() ? QStringList() : QStringList{c.notFound});
        EXPECT_TRUE(find->fText()->hasFocus());

        QTest::keyClick(find->fText(), Qt::Key_Escape);
        EXPECT_FALSE(find->isVisible());
        EXPECT_TRUE(form->kesoTab()->isEnabled());
        EXPECT_EQ(find->label()->text(), "Search No.");
        EXPECT_EQ(takeLog(), QStringList{QString("area%1: focusAfterFind").arg(c.area)});
        form.reset();
    }
}

// The panel's second button edits a found number. Level 3 is refused with a message. Level 4
// searches, but 00000099 is unknown and draws a warning. Level 5 finds 00000012 and calls the
// editor with area 5, a label, the number and width 8.
TEST_F(MainWindow, EditOnTheFindPanelIsForSupervisors) {
    const struct {
        int level;
        QString typed;
        QString message;
        QString warning;
        QString editorLabel;
    } cases[] = {
        {3, "12",
         "Only users with level access of 4 (Supervisor) or 5 (Developer) are allowed to use this "
         "option." +
             kLevel3Tail.arg(3),
         "", ""},
        {4, "99", "", "O.R. No. 00000099 not found in database.", ""},
        {5, "12", "", "", "O.R. No. 00000012"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        ASSERT_NO_FATAL_FAILURE(openReady(c.level));
        addFake(5, {}, {"00000012"});
        QStringList editor;
        form->setNumberEditor(
            [&](int area, const QString &label, const QString &number, int width) {
                // Records each editor call as area|label|number|width, for example 5|O.R. No.
                // 00000012|00000012|8.
                editor << QString("%1|%2|%3|%4").arg(area).arg(label, number).arg(width);
            });
        dialogs.answer(Dialogs::Answer::No);
        form->openArea(5);
        dialogs.clear();
        form->findAction()->trigger();
        type(form->findPanel()->fText(), c.typed);
        QTest::mouseClick(form->findPanel()->fButt(1), Qt::LeftButton);

        EXPECT_EQ(dialogs.texts("message"),
                  c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dialogs.texts("warning"),
                  c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        EXPECT_EQ(editor, c.editorLabel.isEmpty()
                              ? QStringList()
                              : QStringList{"5|" + c.editorLabel + "|00000012|8"});
        form.reset();
    }
}

// Only the open area's label keeps its & marker. While area 0 is open, Alt+Q reaches its field;
// once area 1 is open, Alt+Q does nothing and Alt+A works instead.
TEST_F(MainWindow, AccessKeysWorkOnlyInsideTheOpenArea) {
    ASSERT_NO_FATAL_FAILURE(openReady(3));
    test::FakeArea *dr = addFake(0, "&Quantity");
    test::FakeArea *tra = addFake(1, "&Amount");

    form->openArea(0);
    EXPECT_EQ(dr->label()->text(), "&Quantity");
    EXPECT_EQ(tra->label()->text(), "Amount");
    // Focus is removed first, so regaining it proves the access key worked.
    dr->field()->clearFocus();
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_TRUE(dr->field()->hasFocus());
    form->closeArea();

    form->openArea(1);
    EXPECT_EQ(dr->label()->text(), "Quantity");
    EXPECT_EQ(tra->label()->text(), "&Amount");
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::AltModifier);
    EXPECT_FALSE(dr->field()->hasFocus());
    QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(tra->field()->hasFocus());
}

// A focused button is marked through its label's style sheet (red, 28pt instead of 24pt), shows
// the arrow label and sets the comment text; moving away with Down clears all of that. Entering a
// label gives its button focus, and clicking a label opens that area.
TEST_F(MainWindow, AreaButtonsShowTheFocusAndFollowTheMouse) {
    ASSERT_NO_FATAL_FAILURE(openReady(1));
    form->hButt(3)->setFocus();
    EXPECT_TRUE(form->hLabel(3)->styleSheet().contains("color: red"));
    EXPECT_TRUE(form->hLabel(3)->styleSheet().contains("28pt"));
    EXPECT_TRUE(form->arrowLabel(3)->isVisible());
    EXPECT_EQ(form->arrowLabel(3)->text(), "-->");
    EXPECT_EQ(form->commentLabel()->text(),
              "F.D. and C.B.C. information are entered in this area. Entries will be "
              "automatically linked to F.D. and C.B.C. Databases.");

    QTest::keyClick(form->hButt(3), Qt::Key_Down);
    EXPECT_TRUE(form->hButt(4)->hasFocus());
    EXPECT_TRUE(form->hLabel(3)->styleSheet().contains("24pt"));
    EXPECT_FALSE(form->hLabel(3)->styleSheet().contains("red"));
    EXPECT_FALSE(form->arrowLabel(3)->isVisible());

    // The same Enter event is sent twice; the second send targets button 0 while area 6 is open
    // and the buttons are disabled.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(form->hLabel(8), &enter);
    EXPECT_TRUE(form->hButt(8)->hasFocus());
    EXPECT_EQ(form->commentLabel()->text(),
              "If you want to exit from this system, just press Enter or Click your mouse. Thank "
              "you !!!");

    QTest::mouseClick(form->hLabel(6), Qt::LeftButton);
    EXPECT_EQ(form->openAreaIndex(), 6) << "a label click acts as its button";
    EXPECT_FALSE(form->zapMenu()->menuAction()->isVisible());
    EXPECT_TRUE(form->additionalReportsMenu()->menuAction()->isVisible());
    for (QAction *report : form->additionalReportsMenu()->actions())
        EXPECT_FALSE(report->isEnabled()) << report->text().toStdString();

    // Disabled buttons ignore the mouse.
    QApplication::sendEvent(form->hLabel(0), &enter);
    EXPECT_FALSE(form->hButt(0)->hasFocus());
}

// Counts exact pixel colours in grabbed images. A label that looks open has lit pixels and no grey
// ones. While area 2 is open, buttons 0, 2 and 8 are disabled, their centre pixel is under half
// the lightness of an enabled button, and their labels turn grey.
TEST_F(MainWindow, AreaLabelsGreyOutWithTheirButtonsWhileAnAreaIsOpen) {
    ASSERT_NO_FATAL_FAILURE(openReady(3));
    const QColor lit(255, 255, 192), grey(96, 112, 112);
    auto pixels = [](QLabel *label, const QColor &colour) {
        const QImage image = label->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == colour;
        return n;
    };
    // Focus goes to button 4, so label 0 is measured without the focus highlight.
    form->hButt(4)->setFocus();
    EXPECT_GT(pixels(form->hLabel(0), lit), 0);
    EXPECT_EQ(pixels(form->hLabel(0), grey), 0);

    auto middle = [](QPushButton *b) {
        const QImage image = b->grab().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2).lightness();
    };
    // Measured while button 0 is still enabled, as the reference lightness.
    const int litButton = middle(form->hButt(0));
    form->openArea(2);
    for (int n : {0, 2, 8}) {
        SCOPED_TRACE(n);
        EXPECT_FALSE(form->hButt(n)->isEnabled());
        EXPECT_LT(middle(form->hButt(n)), litButton / 2) << "a disabled button looks sunk";
        EXPECT_EQ(pixels(form->hLabel(n), lit), 0) << "a closed area's label does not look open";
        EXPECT_GT(pixels(form->hLabel(n), grey), 0);
    }
    form->closeArea();
    EXPECT_GT(pixels(form->hLabel(0), lit), 0);
}

// No answer is queued for the first press, so the question shows and the window stays. After Yes
// is queued, the second press hides the window and emits programEnded once.
TEST_F(MainWindow, QuitSystemButtonAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(openReady(1));
    QSignalSpy ended(form.get(), &KESOForm::programEnded);
    QTest::keyClick(form->hButt(8), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts("question"),
              QStringList{"Do you really want to quit Online LUMO Credit/Sales and Inventory "
                          "System vWin.8?"});
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->openAreaIndex(), -1);
    dialogs.answer(Dialogs::Answer::Yes);
    QTest::keyClick(form->hButt(8), Qt::Key_Return);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ended.count(), 1);
}

// One window is reused while the signed-in level changes, and activationSteps reapplies the level
// each time. Email shows from level 4 and schedule setup only at 5. The stored supervisor prompt
// and D.R. access options apply below level 5 and are off at 5. The folder field is enabled from
// level 4.
TEST_F(MainWindow, MenusAndOptionsFollowTheLevelAtEveryActivation) {
    settings.setSupervisorOption("Delete", true);
    settings.setSupervisorOption("DRAccess", true);
    const struct {
        int level;
        bool email, schedule, askSupervisor;
    } cases[] = {
        {1, false, false, true},
        {3, false, false, true},
        {4, true, false, true},
        {5, true, true, false},
    };
    ASSERT_NO_FATAL_FAILURE(openWindow(1));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.level);
        signIn(c.level);
        form->activationSteps();
        EXPECT_EQ(form->menuAction(KESOForm::MenuItem::EmailDatabase)->isVisible(), c.email);
        EXPECT_EQ(form->menuAction(KESOForm::MenuItem::ScheduleSetup)->isVisible(), c.schedule);
        EXPECT_EQ(session.options().askSupervisor, c.askSupervisor);
        EXPECT_EQ(session.options().drAccess, c.askSupervisor);
        EXPECT_FALSE(session.options().cashLimit) << "off unless stored";
        EXPECT_EQ(form->timePanel()->folderField()->isEnabled(), c.level >= 4);
    }
    // A value stored after activation takes effect only at the next activationSteps call.
    settings.setSupervisorOption("CashLimit", true);
    form->activationSteps();
    EXPECT_TRUE(session.options().cashLimit);
}

// Print setting 2 selects the printer and list setting 1 selects ascending order. Empty or other
// values, such as 3 and 7, fall back to screen and descending and are written back as 1 and 2.
TEST_F(MainWindow, ReportDestinationAndListOrderComeFromTheSettings) {
    const struct {
        const char *print, *list;
        bool screen, ascending;
        const char *printAfter, *listAfter;
    } cases[] = {
        {"", "", true, false, "1", "2"},
        {"2", "1", false, true, "2", "1"},
        {"3", "7", true, false, "1", "2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.print) + "/" + c.list);
        settings.setValue("Brightloom", "PrintSetting", c.print);
        settings.setValue("Brightloom", "ListSetting", c.list);
        ASSERT_NO_FATAL_FAILURE(openWindow(1));
        EXPECT_EQ(form->screenAction()->isChecked(), c.screen);
        EXPECT_EQ(form->printerAction()->isChecked(), !c.screen);
        EXPECT_EQ(form->ascendingAction()->isChecked(), c.ascending);
        EXPECT_EQ(form->descendingAction()->isChecked(), !c.ascending);
        EXPECT_EQ(settings.value("Brightloom", "PrintSetting"), c.printAfter);
        EXPECT_EQ(settings.value("Brightloom", "ListSetting"), c.listAfter);
        form.reset();
    }

    ASSERT_NO_FATAL_FAILURE(openWindow(1));
    // Each trigger writes the choice straight back to the settings.
    form->printerAction()->trigger();
    form->ascendingAction()->trigger();
    EXPECT_EQ(settings.value("Brightloom", "PrintSetting"), "2");
    EXPECT_EQ(settings.value("Brightloom", "ListSetting"), "1");
    EXPECT_FALSE(form->screenAction()->isChecked());
    form->printerAction()->trigger();
    EXPECT_TRUE(form->printerAction()->isChecked()) << "choosing the ticked one keeps it";
}

// The label shows the time confirmed on the date panel in 12-hour form, and QTRY waits for the
// first update. Ctrl+D toggles the display clock action and hides or shows both labels.
TEST_F(MainWindow, ClockShowsTheApplicationTimeUntilHidden) {
    ASSERT_NO_FATAL_FAILURE(openReady(1));
    QTRY_COMPARE(form->timeLabel()->text(), QString("02:15:30 PM"));
    EXPECT_TRUE(form->timeLabel()->isVisible());
    EXPECT_TRUE(form->dateLabel()->isVisible());

    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(form->displayClockAction()->isChecked());
    EXPECT_FALSE(form->timeLabel()->isVisible());
    EXPECT_FALSE(form->dateLabel()->isVisible());
    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_TRUE(form->timeLabel()->isVisible());
}

// With the date panel up, Ctrl+D and Ctrl+A do nothing. With an area open, Ctrl+T and Ctrl+D do
// nothing, and after closing it Ctrl+T brings the time panel back.
TEST_F(MainWindow, SystemMenuKeysAreDeadWhileThePanelOrAnAreaIsUp) {
    ASSERT_NO_FATAL_FAILURE(openWindow(4));
    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->displayClockAction()->isChecked()) << "date panel up";
    EXPECT_FALSE(form->aboutPanel()->isVisible());
    form.reset();

    ASSERT_NO_FATAL_FAILURE(openReady(4));
    form->openArea(2);
    QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_FALSE(form->timePanel()->isVisible()) << "area open";
    EXPECT_TRUE(form->displayClockAction()->isChecked());
    form->closeArea();
    QTest::keyClick(form.get(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(form->timePanel()->isVisible());
}

// The about panel disables the buttons and system menu while it animates. Each tick moves the
// title down 50 twips and changes the growing font size. After 146 ticks the offset is 146 × 50 =
// 7300 and the size is 8 + 146 % 36 = 10, and the next tick wraps the offset to 0.
TEST_F(MainWindow, AboutPanelAnimatesAndGivesTheButtonsBack) {
    ASSERT_NO_FATAL_FAILURE(openReady(1));
    QTest::keyClick(form.get(), Qt::Key_A, Qt::ControlModifier);
    AboutPanel *about = form->aboutPanel();
    ASSERT_TRUE(about->isVisible());
    EXPECT_TRUE(about->isAnimating());
    EXPECT_FALSE(form->buttonsEnabled());
    EXPECT_FALSE(form->systemMenu()->isEnabled());
    EXPECT_EQ(about->heading()->text(), "   About the system...");
    EXPECT_EQ(about->title()->text(), "Online LUMO Credit/Sales and Inventory System vWin.8");
    EXPECT_EQ(about->exitButton()->text(), "E&XIT = ESC");

    // Restarting resets the animation, so the first tick below gives offset 50 and size 9.
    about->stop();
    about->start();
    const int top = about->title()->y();
    about->tick();
    EXPECT_EQ(about->titleOffsetTwips(), 50);
    EXPECT_GT(about->title()->y(), top);
    EXPECT_EQ(about->growingPointSize(), 9);
    for (int i = 1; i < 146; ++i)
        about->tick();
    EXPECT_EQ(about->titleOffsetTwips(), 7300);
    EXPECT_EQ(about->growingPointSize(), 8 + 146 % 36);
    about->tick();
    EXPECT_EQ(about->titleOffsetTwips(), 0) << "back to the top after 7300";

    QTest::keyClick(about->exitButton(), Qt::Key_Escape);
    EXPECT_FALSE(about->isVisible());
    EXPECT_FALSE(about->isAnimating());
    EXPECT_TRUE(form->buttonsEnabled());
    EXPECT_TRUE(form->systemMenu()->isEnabled());
}

// The alert starts on the first colour and each tick swaps to the other. Its own timer also swaps
// them, which QTRY waits for within a second. Stopping rests the label on the stopped colour, set
// to blue before starting.
TEST(BlinkingAlert, SwapsTwoColoursAndRestsOnTheStoppedOne) {
    QLabel label("Credit Limit >>>");
    const QColor red(Qt::red), blue(0, 0, 128);
    BlinkingAlert alert(&label, red, blue);
    alert.setStoppedColor(blue);
    EXPECT_EQ(label.palette().color(QPalette::WindowText), blue);

    alert.start();
    EXPECT_TRUE(alert.isRunning());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), red);
    alert.tick();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), blue);
    alert.tick();
    EXPECT_EQ(label.palette().color(QPalette::WindowText), red);
    QTRY_COMPARE_WITH_TIMEOUT(label.palette().color(QPalette::WindowText), blue, 1000);

    alert.stop();
    EXPECT_FALSE(alert.isRunning());
    EXPECT_EQ(label.palette().color(QPalette::WindowText), blue);
}

} // namespace
