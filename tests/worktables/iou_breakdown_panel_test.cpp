/*
 * Drives the main window through scripted dialogs to test the I.O.U. breakdown panel of the
 * Replace area. The fixture posts IOU T.R.A.s and two replacements into a WorkYear, copies its
 * database to where the session looks for 2010, and points the settings at that data path.
 * openReplaceArea signs a user in, registers the stock areas and the breakdown command, confirms
 * the working date and opens the given replacement. One test shows the panel with Ctrl+B and hides
 * it with Escape; the other sends an unknown dealer to the message window.
 */
#include "main_window_steps.h"
#include "scripted_dialogs.h"
#include "work_year.h"

#include "reports/ui/iou_breakdown_panel.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "shell/years.h"
#include "stock/ui/stock_document_area.h"
#include "stock/ui/stock_work_area.h"
#include "store/clock.h"
#include "store/settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <memory>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::WorkYear;

namespace {

const QString O = QString::fromLatin1(WorkYear::kOutlet);

// The main window past its date panel, with the Replace area open on a replacement of a dealer
// who owes more cosmetics than she sent back fashion.
class IouBreakdownPanelTest : public testing::Test {
protected:
    IouBreakdownPanelTest() {
        year.tra("000001", "2010-02-01", O, WorkYear::kFD, "IOU", "1", "00000001", 1, 1000, 10);
        year.tra("000002", "2010-02-02", O, WorkYear::kFD, "IOU", "1", "00000002", 1, 300);
        year.stock("rep", "000031", "2010-03-01", WorkYear::kFD, O, "00000002", 1, 500);
        year.stock("rep", "000032", "2010-03-02", "000999", O, "00000002", 1, 10);
        // Gives the replacement from the unlisted code 000999 a description, so only the code
        // lookup can fail.
        year.exec("UPDATE rep SET FromDesc = 'UNKNOWN' WHERE drno = '000032'");
        const QString data = year.files.path(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/2010"));
        // The session reads the year from yearDatabasePath under the data path, so the built
        // database is copied there.
        QFile::copy(year.path, yearDatabasePath(data, 2010));
        settings.setDataPath(data);
    }
    // The form is destroyed and pending events are processed before the session and settings it
    // uses are destroyed.
    ~IouBreakdownPanelTest() override {
        form.reset();
        QApplication::processEvents();
    }

    void openReplaceArea(const QString &number) {
        const CurrentUser user = test::testUser(3);
        session.setCurrentUser(user);
        form = std::make_unique<KESOForm>(session);
        registerStockAreas(*form, session);
        registerIouBreakdownCommand(*form);
        form->showSignedInUser(user);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Matches the fixed clock's date, which lets the toolbar buttons become enabled.
        test::confirmWorkingDate(*form, QStringLiteral("03/05/2010"));
        ASSERT_TRUE(form->buttonsEnabled()) << dialogs.texts().join('|').toStdString();
        form->openArea(workareas::Replace);
        ASSERT_EQ(form->openAreaIndex(), int(workareas::Replace));
        ASSERT_TRUE(work()->findDocument(number));
        // Drops messages left over from sign-in, so the tests see only their own.
        dialogs.clear();
    }
    StockWorkArea *work() const {
        // Relies on the Replace area being a StockWorkArea.
        return static_cast<StockWorkArea *>(form->area(workareas::Replace));
    }
    QAction *command() const { return form->menuAction(KESOForm::MenuItem::IouBreakdown); }

    // Declaration order matters: settings is built from year.files, and session needs settings and
    // clock to exist first.
    WorkYear year;
    ScriptedDialogs dialogs;
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    // Fixed at 5 March 2010, 09:00.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    Session session{settings, clock, QCoreApplication::applicationDirPath()};
    std::unique_ptr<KESOForm> form;
};

TEST_F(IouBreakdownPanelTest, CtrlBShowsTheDealersBreakdownAndEscHidesIt) {
    openReplaceArea("000031");
    ASSERT_TRUE(command()->isEnabled());
    // Ctrl+B goes to whichever widget holds focus, as a user's key press would.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    IouBreakdownPanel *panel = work()->iouBreakdown();
    ASSERT_TRUE(panel && panel->isVisible()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(panel->titleLabel()->text(), "DEALER 000201");
    QStringList lines;
    for (int i = 0; i < panel->list()->count(); ++i)
        lines << panel->list()->item(i)->text();
    // Worked: the total is 900 − 200 + 0 + 0 = 700, with the negative shown in parentheses.
    EXPECT_EQ(lines, QStringList({"FASHION - 900.00", "COSMETICS - (200.00)", "FRAGRANCE - 0.00",
                                  "SKIN CARE - 0.00", "--------------------------------------",
                                  "TOTAL I.O.U. >>> 700.00"}));
    // Row 5 is the total line, which is selected when the panel opens.
    EXPECT_EQ(panel->list()->currentRow(), 5);
    EXPECT_EQ(panel->hint()->text(), "PRESS ESCAPE TO HIDE...");
    EXPECT_EQ(QApplication::focusWidget(), panel->list());
    // The command is hidden while the panel is showing and comes back once the panel is hidden.
    EXPECT_FALSE(command()->isVisible());

    QTest::keyClick(panel->list(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(command()->isVisible());
    // Focus goes back to the document-number field of the area.
    EXPECT_EQ(QApplication::focusWidget(), work()->area()->field(DocNumber));
    EXPECT_EQ(form->openAreaIndex(), int(workareas::Replace)) << "Esc stays in the panel";
}

TEST_F(IouBreakdownPanelTest, AnUnknownDealerGoesToTheMessageWindow) {
    openReplaceArea("000032");
    // Triggered directly rather than through the key, to reach the same command.
    command()->trigger();
    EXPECT_EQ(dialogs.texts("message"),
              QStringList{"I.D. Code 000999 not found. Re-check entries."});
    EXPECT_FALSE(work()->iouBreakdown()->isVisible());
    EXPECT_TRUE(command()->isVisible());
}

} // namespace
