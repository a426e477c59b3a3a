/*
 * Drives the description-synchronising panel in a real window with six tab pages, using keyboard
 * presses and scripted dialog answers. The fixture attaches the panel to the tab widget and to a
 * copy of an empty year that holds ten items whose drdetails lines still read OLD. The tests check
 * which pages enable the button, and that a run disables the pages and shows the bar and stop
 * button while it works. They also check what a Yes, the default answer, an Escape in mid-run and
 * a failing statement leave in the lines and in the dialogs shown.
 */
#include "exchange/ui/description_sync_panel.h"

#include "../stock/year_copy.h"
#include "exchange/description_sync.h"
#include "scripted_dialogs.h"

#include <QApplication>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

using namespace lumo;
using lumo::test::ScriptedDialogs;
using lumo::test::TempFiles;

namespace {

// The Setup Library's six pages with a grid each, and the synchronise button under them.
class SyncPanelTest : public ::testing::Test {
protected:
    SyncPanelTest() {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        tabs = new QTabWidget(window.get());
        for (const char *caption : {"&Area Codes", "T.&R.A. # Per Area", "Item &Names",
                                    "Item &Prices", "Item &Descriptions", "Item &Types"})
            tabs->addTab(new QTableView, QString::fromLatin1(caption));
        panel = new DescriptionSyncPanel(window.get());
        panel->setDatabase(path);
        panel->attachTabs(tabs);
        layout->addWidget(tabs);
        layout->addWidget(panel);
        window->show();
        window->activateWindow();
        // Key clicks go to the focused widget, so the window must be active before any test
        // presses a key.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));

        // Ten items whose lines still carry an old name.
        auto db = *Database::open(path);
        for (int i = 0; i < 10; ++i) {
            // Codes run from 00000000 to 00000009 and names from ITEM A to ITEM J, so both sort in
            // the same order.
            const QString code = QStringLiteral("0000000%1").arg(i);
            EXPECT_TRUE(db.exec("INSERT INTO items (itemcode, itemname) VALUES (?, ?)",
                                {code, QStringLiteral("ITEM %1").arg(QChar('A' + i))}));
            EXPECT_TRUE(
                db.exec("INSERT INTO drdetails (ItemCode, ItemDesc) VALUES (?, 'OLD')", {code}));
        }
    }
    // The window owns the tabs and the panel. It is destroyed first, and the pending events are
    // then processed before the remaining members go.
    ~SyncPanelTest() override {
        window.reset();
        QApplication::processEvents();
    }

    // Reads the line names in item-code order as one comma-separated text.
    QString lineNames() {
        auto db = *Database::open(path);
        return db
            .scalar("SELECT group_concat(ItemDesc, ',') FROM (SELECT ItemDesc FROM drdetails "
                    "ORDER BY ItemCode)")
            ->toString();
    }
    bool anyTabEnabled() const {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isEnabled())
                return true;
        return false;
    }
    // Unlike anyTabEnabled, this also requires the tab widget itself to be enabled.
    bool allTabsEnabled() const {
        for (int i = 0; i < tabs->count(); ++i)
            if (!tabs->widget(i)->isEnabled())
                return false;
        return tabs->isEnabled();
    }
    // Presses the button from the keyboard, as a user tabbing to it would.
    void pressSync() {
        panel->syncButton()->setFocus();
        QTest::keyClick(panel->syncButton(), Qt::Key_Return);
    }

    TempFiles files;
    // Declared after files because its initialiser stores the copy in files, and members are built
    // in declaration order.
    QString path = test::copyOfEmptyYear(files);
    ScriptedDialogs dialogs;
    std::unique_ptr<QWidget> window;
    QTabWidget *tabs = nullptr;
    DescriptionSyncPanel *panel = nullptr;
};

// On pages 1 and 3 the button must be disabled; on the other four its caption names the page's
// table.
TEST_F(SyncPanelTest, TheButtonFollowsThePage) {
    const struct {
        int page;
        const char *caption; // nullptr: disabled
    } cases[] = {
        {0, "* SYNCHRONIZE AREA CODES"},        {1, nullptr},
        {2, "* SYNCHRONIZE ITEM NAMES"},        {3, nullptr},
        {4, "* SYNCHRONIZE ITEM DESCRIPTIONS"}, {5, "* SYNCHRONIZE ITEM TYPES"},
    };
    for (const auto &c : cases) {
        tabs->setCurrentIndex(c.page);
        EXPECT_EQ(panel->syncButton()->isEnabled(), c.caption != nullptr) << c.page;
        if (c.caption) {
            EXPECT_EQ(panel->syncButton()->text(), c.caption);
        }
    }
}

TEST_F(SyncPanelTest, AYesRewritesTheCopiesWithTheTabsHeldMeanwhile) {
    tabs->setCurrentIndex(2);
    bool heldDuringRun = true;
    // Runs on every progress step, so heldDuringRun stays true only if each step saw the pages and
    // button disabled and the bar and stop button visible.
    QObject::connect(panel->syncBar(), &QProgressBar::valueChanged, [&] {
        heldDuringRun = heldDuringRun && !anyTabEnabled() && !panel->syncButton()->isEnabled() &&
                        panel->syncBar()->isVisible() && panel->cancelButton()->isVisible();
    });
    dialogs.answer(Dialogs::Answer::Yes);
    pressSync();

    // One question comes before the run and one report after it.
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].kind, "question");
    EXPECT_EQ(dialogs.shown()[0].text,
              "Synchronizing may take a few minutes depending on the\nsize of the database. Make "
              "sure that add/update/delete\ntransaction in the network is put on hold before "
              "doing\nthe synchronization. Are you ready to synchronize now?");
    EXPECT_EQ(dialogs.shown()[1].kind, "information");
    EXPECT_EQ(dialogs.shown()[1].text, "Item Names successfully synchronized. Be sure\nto "
                                       "synchronize everytime there's an update made.");
    EXPECT_EQ(lineNames(), "ITEM A,ITEM B,ITEM C,ITEM D,ITEM E,ITEM F,ITEM G,ITEM H,ITEM I,ITEM J");
    EXPECT_TRUE(heldDuringRun);
    EXPECT_TRUE(allTabsEnabled());
    EXPECT_EQ(tabs->currentIndex(), 2);
    EXPECT_EQ(panel->syncButton()->text(), "* SYNCHRONIZE ITEM NAMES");
    EXPECT_TRUE(panel->syncButton()->isEnabled());
    EXPECT_FALSE(panel->syncBar()->isVisible());
    EXPECT_FALSE(panel->cancelButton()->isVisible());
}

TEST_F(SyncPanelTest, NoIsTheDefaultAndChangesNothing) {
    tabs->setCurrentIndex(2);
    // No answer is scripted, so the question gets its default, which must leave every line as it
    // was.
    pressSync();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].kind, "question");
    EXPECT_EQ(lineNames(), "OLD,OLD,OLD,OLD,OLD,OLD,OLD,OLD,OLD,OLD");
    EXPECT_TRUE(allTabsEnabled());
    EXPECT_TRUE(panel->syncButton()->isEnabled());
}

// Esc on the stop button while the fifth of ten rows is about to start.
TEST_F(SyncPanelTest, EscapeStopsTheRunKeepsTheRowsDoneAndGivesTheTabsBack) {
    tabs->setCurrentIndex(2);
    bool pressed = false;
    QObject::connect(panel->syncBar(), &QProgressBar::valueChanged, [&](int value) {
        // 40 is reached after four of the ten rows. std::exchange makes the press happen once even
        // if the value repeats.
        if (value == 40 && !std::exchange(pressed, true))
            QTest::keyClick(panel->cancelButton(), Qt::Key_Escape);
    });
    dialogs.answer(Dialogs::Answer::Yes);
    pressSync();

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].kind, "information");
    EXPECT_EQ(dialogs.shown()[1].text,
              DescriptionSync::cancelledMessage(SyncTab::Items, SyncOutcome{}));
    EXPECT_EQ(lineNames(), "ITEM A,ITEM B,ITEM C,ITEM D,OLD,OLD,OLD,OLD,OLD,OLD");
    EXPECT_TRUE(allTabsEnabled());
    EXPECT_TRUE(panel->syncButton()->isEnabled());
    EXPECT_FALSE(panel->running());

    // A second run finishes the work.
    dialogs.answer(Dialogs::Answer::Yes);
    pressSync();
    EXPECT_EQ(dialogs.last("information"), DescriptionSync::doneMessage(SyncTab::Items));
    EXPECT_EQ(lineNames(), "ITEM A,ITEM B,ITEM C,ITEM D,ITEM E,ITEM F,ITEM G,ITEM H,ITEM I,ITEM J");
}

// The user presses Esc while the fifth row is written, three rows to a batch: the key waits in
// the queue until the batch holding the file is committed, so the sixth row is still written.
TEST_F(SyncPanelTest, AKeyQueuedDuringABatchIsHandledOnlyOnceTheBatchIsCommitted) {
    // With three rows to a batch, rows 4 to 6 form the second batch, which is open when 40 % is
    // reached. The posted key is handled only after that batch commits, so rows A to F are
    // written.
    panel->setBatchRows(3);
    tabs->setCurrentIndex(2);
    bool queued = false;
    bool handledInsideAWrite = false;
    QObject::connect(panel->syncBar(), &QProgressBar::valueChanged, [&](int value) {
        if (value == 40 && !std::exchange(queued, true)) {
            panel->cancelButton()->setFocus();
            // Because the event is posted rather than sent, it waits in the queue instead of being
            // delivered at once.
            QCoreApplication::postEvent(panel->cancelButton(),
                                        new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, {}));
        }
    });
    // Sees the key just before the panel does.
    struct Watch : QObject {
        bool *insideAWrite = nullptr;
        // Records whether a write transaction was open at the moment the key reached the button.
        bool eventFilter(QObject *, QEvent *e) override {
            if (e->type() == QEvent::KeyPress)
                *insideAWrite = *insideAWrite || writeTransactionOpen();
            // Returning false lets the key go on to the button.
            return false;
        }
    } watch;
    watch.insideAWrite = &handledInsideAWrite;
    panel->cancelButton()->installEventFilter(&watch);
    dialogs.answer(Dialogs::Answer::Yes);
    pressSync();

    ASSERT_TRUE(queued);
    EXPECT_FALSE(handledInsideAWrite);
    EXPECT_EQ(dialogs.last("information"),
              DescriptionSync::cancelledMessage(SyncTab::Items, SyncOutcome{}));
    EXPECT_EQ(lineNames(), "ITEM A,ITEM B,ITEM C,ITEM D,ITEM E,ITEM F,OLD,OLD,OLD,OLD");
}

TEST_F(SyncPanelTest, AFailedStatementIsAWarningNotASuccess) {
    {
        auto db = *Database::open(path);
        // The trigger aborts the first update of a line, so the run stops with the database error
        // before any line changes.
        ASSERT_TRUE(db.exec("CREATE TRIGGER refuse BEFORE UPDATE ON drdetails BEGIN SELECT "
                            "RAISE(ABORT, 'lines are frozen'); END"));
    }
    tabs->setCurrentIndex(2);
    dialogs.answer(Dialogs::Answer::Yes);
    pressSync();

    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[1].kind, "warning");
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith("Item Names could not be synchronized.\n"))
        << dialogs.shown()[1].text.toStdString();
    // The warning carries the database's own error text.
    EXPECT_TRUE(dialogs.shown()[1].text.contains("lines are frozen"));
    EXPECT_EQ(lineNames(), "OLD,OLD,OLD,OLD,OLD,OLD,OLD,OLD,OLD,OLD");
    EXPECT_TRUE(allTabsEnabled());
}

} // namespace
