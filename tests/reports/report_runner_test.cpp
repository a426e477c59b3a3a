/*
 * Drives the report runner's windowed path: a ReportEngine bound to a fixture year and a fixed
 * clock, and a ReportRunner that either shows a modal ReportPreview or prints to a PDF file.
 * runWithPreview polls for the preview as the active modal widget, passes it to a callback and
 * then closes it. A 20-second guard closes any modal widget that is still up. ScriptedDialogs
 * records the message boxes and file dialogs shown and supplies scripted answers, so tests can
 * assert exactly which dialogs appeared. Widgets of the preview are found by their object names.
 */
#include "list_fixture.h"
#include "scripted_dialogs.h"
#include "temp_files.h"

#include "reports/report_engine.h"
#include "reports/ui/report_preview.h"
#include "reports/ui/report_runner.h"
#include "store/clock.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QStandardPaths>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace lumo;

namespace {

class RunReportWindow : public testing::Test {
protected:
    void SetUp() override {
        m_year = m_files.make(FileKind::Year);
        test::fillListFixture(m_year);
        m_engine.setWorkingDatabase(m_year);
    }

    // Runs the report; `inspect` gets the preview window once it is up, and the window is
    // closed afterwards. Returns false when no preview came up.
    bool runWithPreview(int number, int destination,
                        const std::function<void(ReportPreview &)> &inspect) {
        bool seen = false;
        // Both timers live on this stack frame and can fire only while RunReport runs an event
        // loop, as it does while a modal preview is open.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *preview = qobject_cast<ReportPreview *>(QApplication::activeModalWidget());
            if (!preview)
                return;
            // Stopped before `inspect`, because the callback sends keys and clicks that may
            // process events and let the timer fire again on the same preview.
            poll.stop();
            seen = true;
            inspect(*preview);
            preview->close();
        });
        poll.start();
        // A preview that is never recognised must not hang the test.
        QTimer guard;
        guard.setSingleShot(true);
        // Closes whatever modal widget is up so that RunReport can return. `seen` stays false
        // unless the poll recognised a preview first.
        QObject::connect(&guard, &QTimer::timeout, [] {
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        });
        guard.start(20000);
        // The last two arguments are left empty here.
        m_runner.RunReport(number, destination, {}, {});
        return seen;
    }

    test::ScriptedDialogs m_dialogs;
    test::TempFiles m_files;
    QString m_year;
    // Fixed working date and time, which the engine and the proposed PDF file name use.
    Clock m_clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0, 0)); }};
    ReportEngine m_engine{QCoreApplication::applicationDirPath(), m_clock};
    // Declared after the clock and engine it takes, since members are built in declaration order.
    ReportRunner m_runner{m_engine};
};

TEST_F(RunReportWindow, PreviewShowsTheReportWithItsTitleAtTheTopLeft) {
    QString title;
    QRect geometry;
    bool printShown = false;
    QString pageLabel;
    ASSERT_TRUE(runWithPreview(111, 0, [&](ReportPreview &w) {
        title = w.windowTitle();
        // The frame's top-left corner and the client size, so the expected rectangle is placement
        // at the screen corner with an 800 by 600 client area.
        geometry = QRect(w.frameGeometry().topLeft(), w.size());
        printShown = !w.findChild<QPushButton *>("printButton")->isHidden();
        pageLabel = w.findChild<QLabel *>("pageLabel")->text();
    }));
    EXPECT_EQ(title, "Online LUMO Credit/Sales and Inventory System vWin.8 Previewer     Alt-F4 "
                     "to exit window...");
    EXPECT_EQ(geometry, QRect(0, 0, 800, 600));
    EXPECT_TRUE(printShown);
    // With the fixture, report 111 runs to three pages.
    EXPECT_EQ(pageLabel, "Page 1 of 3");
    // A normal run shows no message box or file dialog.
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(RunReportWindow, PrintingDisabledHidesPrintForOneRunAndNeverPrints) {
    const QString printed = m_files.path("printed.pdf");
    m_runner.setPrinterOutputFile(printed);
    m_engine.setPrintingDisabled(true);
    bool printShown = true;
    // Even sent to the printer, the report only goes to the screen.
    ASSERT_TRUE(runWithPreview(13, 1, [&](ReportPreview &w) {
        printShown = !w.findChild<QPushButton *>("printButton")->isHidden();
    }));
    // With printing disabled, the preview hides its print button.
    EXPECT_FALSE(printShown);
    // Although the printer was chosen, nothing reached the printer output file.
    EXPECT_FALSE(QFileInfo::exists(printed));
    // The flag is cleared by the run itself, so the next run prints normally.
    EXPECT_FALSE(m_engine.PrintingDisabled());

    ASSERT_TRUE(runWithPreview(13, 0, [&](ReportPreview &w) {
        printShown = !w.findChild<QPushButton *>("printButton")->isHidden();
    }));
    EXPECT_TRUE(printShown);
}

TEST_F(RunReportWindow, PrinterDestinationSendsThePagesWithoutAPreview) {
    const QString printed = m_files.path("printed.pdf");
    m_runner.setPrinterOutputFile(printed);
    // A printer run brings up no preview, so runWithPreview returns false; the pages go to the
    // configured PDF file instead.
    EXPECT_FALSE(runWithPreview(13, 1, [](ReportPreview &) {}));
    ASSERT_TRUE(QFileInfo::exists(printed));
    const QString text = test::pdfText(printed);
    EXPECT_TRUE(text.contains("LIST OF AREAS / OUTLETS")) << text.toStdString();
    EXPECT_TRUE(text.contains("000100-000199, 000500-000599")) << text.toStdString();
    EXPECT_TRUE(m_dialogs.shown().isEmpty());
}

TEST_F(RunReportWindow, AnyFailureShowsCantFindWithTheTemplatePath) {
    struct Case {
        QString programDir;
        int number;
        QString textB;
    };
    const QString empty = m_files.path("empty");
    QDir().mkpath(empty);
    // The program folder has no template, the selection text is refused, or it names an unknown
    // field. Every case ends in one and the same information dialog.
    const QList<Case> cases = {
        {empty, 13, {}},                                                         // no template
        {QCoreApplication::applicationDirPath(), 13, "{area.codes}='1' or 1=1"}, // refused
        {QCoreApplication::applicationDirPath(), 13, "{area.nosuch}='1'"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.textB.toStdString());
        m_dialogs.clear();
        ReportEngine engine(c.programDir, m_clock);
        engine.setWorkingDatabase(m_year);
        ReportRunner runner(engine);
        runner.RunReport(c.number, 0, {}, c.textB);
        ASSERT_EQ(m_dialogs.shown().size(), 1);
        EXPECT_EQ(m_dialogs.shown()[0].kind, "information");
        EXPECT_EQ(m_dialogs.shown()[0].title, kMessageTitle);
        // The message names the template path under the program folder, whatever the cause.
        EXPECT_EQ(m_dialogs.shown()[0].text, "Can't find " + c.programDir + "/areas.rpt. OK?");
    }
}

TEST_F(RunReportWindow, PreviewPagesZoomsAndSavesAsPdf) {
    const QString saved = m_files.path("saved");
    // Scripted answer for the save dialog: a path without an extension, to which .pdf is expected
    // to be added.
    m_dialogs.answer(saved);
    int afterPageDown = -1, afterLast = -1, afterCtrlHome = -1;
    bool previousEnabledAtStart = true, nextEnabledAtEnd = true;
    double zoomBefore = 0, zoomAfter = 0;
    ASSERT_TRUE(runWithPreview(111, 0, [&](ReportPreview &w) {
        previousEnabledAtStart = w.findChild<QPushButton *>("previousPage")->isEnabled();
        QTest::keyClick(&w, Qt::Key_PageDown);
        afterPageDown = w.currentPage();
        QTest::mouseClick(w.findChild<QPushButton *>("lastPage"), Qt::LeftButton);
        afterLast = w.currentPage();
        nextEnabledAtEnd = w.findChild<QPushButton *>("nextPage")->isEnabled();
        // Page Down on the last page leaves it there, and Ctrl+Home then returns to the first
        // page.
        QTest::keyClick(&w, Qt::Key_PageDown);
        QTest::keyClick(&w, Qt::Key_Home, Qt::ControlModifier);
        afterCtrlHome = w.currentPage();
        auto *zoom = w.findChild<QComboBox *>("zoomBox");
        zoom->setCurrentIndex(zoom->findText("100%"));
        zoomBefore = w.zoom();
        // Plus zooms in by a factor of 1.25 from 100%.
        QTest::keyClick(&w, Qt::Key_Plus);
        zoomAfter = w.zoom();
        QTest::mouseClick(w.findChild<QPushButton *>("savePdfButton"), Qt::LeftButton);
    }));
    EXPECT_FALSE(previousEnabledAtStart);
    EXPECT_EQ(afterPageDown, 1);
    EXPECT_EQ(afterLast, 2);
    EXPECT_FALSE(nextEnabledAtEnd);
    EXPECT_EQ(afterCtrlHome, 0);
    EXPECT_DOUBLE_EQ(zoomBefore, 1.0);
    EXPECT_DOUBLE_EQ(zoomAfter, 1.25);
    ASSERT_EQ(m_dialogs.texts("saveFile").size(), 1);
    // The proposal sits in the user's documents folder and is named after the report title and the
    // working date.
    EXPECT_EQ(m_dialogs.texts("saveFile").front(),
              QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                  .filePath("LIST OF STAFFS, FDs AND CBCs PER AREA 2010-03-05.pdf"))
        << "the report's name and the working date, in the user's documents";
    const QString text = test::pdfText(saved + ".pdf");
    EXPECT_TRUE(text.contains("LIST OF STAFFS, FDs AND CBCs PER AREA")) << text.toStdString();
    EXPECT_TRUE(text.contains("Page 3 of 3"));
}

TEST(PdfProposal, NamesTheFileAfterTheReportAndTheDate) {
    const struct {
        const char *title;
        const char *file;
    } cases[] = {
        {"LIST OF AREAS / OUTLETS", "LIST OF AREAS - OUTLETS 2011-01-05.pdf"},
        {"A:B*C?\"D\"<E>|F\\G", "A-B-C-D-E-F-G 2011-01-05.pdf"},
        {"  TWO\nLINES  ", "TWO LINES 2011-01-05.pdf"},
        {"", "Report 2011-01-05.pdf"},
        {"///", "- 2011-01-05.pdf"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(ReportPreview::pdfFileProposal(c.title, QDate(2011, 1, 5), "/home/anna/Documents"),
                  QString("/home/anna/Documents/") + c.file);
    }
}

TEST_F(RunReportWindow, FitZoomsFollowTheWindowAndPagingKeysWorkFromTheZoomBox) {
    struct Sizes {
        int viewWidth, viewHeight, roomWidth, roomHeight;
    };
    auto sizes = [](ReportPreview &w) {
        // The scroll area's widget is the drawn page, and contentsRect is the room inside the
        // scroll area's frame.
        const QWidget *view = w.findChild<QScrollArea *>("pageScroll")->widget();
        const QSize room = w.findChild<QScrollArea *>("pageScroll")->contentsRect().size();
        return Sizes{view->width(), view->height(), room.width(), room.height()};
    };
    Sizes opened{}, wider{}, whole{};
    int pageAfterKey = -1;
    QString zoomText, zoomTextAfterPlus;
    ASSERT_TRUE(runWithPreview(111, 0, [&](ReportPreview &w) {
        opened = sizes(w);
        w.resize(1000, 700);
        wider = sizes(w);
        auto *box = w.findChild<QComboBox *>("zoomBox");
        box->setCurrentIndex(box->findText("Whole Page"));
        whole = sizes(w);
        // The box has the focus after a choice; the paging keys still turn pages.
        box->setFocus();
        // The key goes to the zoom box itself, yet it turns the page and leaves the box's choice
        // unchanged.
        QTest::keyClick(box, Qt::Key_PageDown);
        pageAfterKey = w.currentPage();
        zoomText = box->currentText();
        box->setCurrentIndex(box->findText("125%"));
        // From 125%, Plus gives 125 × 1.25 = 156.25, shown as 156%.
        QTest::keyClick(box, Qt::Key_Plus);
        zoomTextAfterPlus = box->currentText();
    }));
    // Page width: the page fills the room beside the vertical bar, at any window size.
    EXPECT_GT(opened.viewWidth, opened.roomWidth * 9 / 10);
    EXPECT_LE(opened.viewWidth, opened.roomWidth);
    EXPECT_GT(wider.viewWidth, opened.viewWidth);
    EXPECT_GT(wider.viewWidth, wider.roomWidth * 9 / 10);
    // Whole page: all of it in sight.
    EXPECT_LE(whole.viewWidth, whole.roomWidth);
    EXPECT_LE(whole.viewHeight, whole.roomHeight);
    EXPECT_GT(whole.viewHeight, whole.roomHeight * 9 / 10);
    EXPECT_EQ(pageAfterKey, 1);
    EXPECT_EQ(zoomText.toStdString(), "Whole Page");
    EXPECT_EQ(zoomTextAfterPlus.toStdString(), "156%");
}

} // namespace
