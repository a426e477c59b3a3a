// The main window as a user sees it on the screen the test runs on (the plain offscreen screen
// of 800 x 600, and 1366 x 768 when LUMO_TEST_SCREEN says so): it fills the screen, keeps its
// size whatever opens in it, and every text on it reads whole.

#include "main_window_steps.h"
#include "scripted_dialogs.h"
#include "screen_check.h"
#include "temp_files.h"

#include "credit/ui/tra_area.h"
#include "credit/ui/tra_work_area.h"
#include "members/ui/member_area.h"
#include "members/ui/member_work_area.h"
#include "setup/ui/price_panel.h"
#include "setup/ui/secretary_panel.h"
#include "setup/ui/setup_area.h"
#include "setup/ui/setup_library.h"
#include "shell/work_areas.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/time_panel.h"
#include "shell/years.h"
#include "stock/ui/item_line_panel.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/settings.h"
#include "store/ui/lookup_popup.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace lumo;

namespace {

// Names as long as the fields take (50 characters).
const QString kLongLast = QStringLiteral("DELA CRUZ-SANTIAGO Y MONTEMAYOR DE LOS REYES-BAUTI");
const QString kLongFirst = QStringLiteral("MARIA CRISTINA");

// Builds a data folder holding a 2010 year database filled with long texts, points the settings at
// it, and keeps a session over a clock fixed at 9:00 on March 5, 2010. Each test must call
// openWindow before walk or form is used.
class MainWindowScreens : public testing::Test {
protected:
    // The year database made by TempFiles is copied to the path yearDatabasePath gives under the
    // data folder that settings then points to. The 2010 folder must exist first, or QFile::copy
    // fails.
    MainWindowScreens() {
        const QString data = files.path(QStringLiteral("data"));
        QDir().mkpath(data + QStringLiteral("/2010"));
        const QString made = files.make(FileKind::Year);
        yearPath = yearDatabasePath(data, 2010);
        QFile::copy(made, yearPath);
        // Owner write permission is added to the copy so that fill() can insert into it, whatever
        // permissions it came with.
        QFile::setPermissions(yearPath, QFile::permissions(yearPath) | QFileDevice::WriteOwner);
        fill();
        settings.setDataPath(data);
    }

    // The window goes first, while the session, settings and temporary files it was built over are
    // still alive. Processing events afterwards lets whatever its closing queued run before those
    // members are destroyed.
    ~MainWindowScreens() override {
        form.reset();
        QApplication::processEvents();
    }

    // Each statement opens its own connection to the year file. A failed ASSERT returns only from
    // this helper, though the test is still marked failed.
    void exec(const QString &sql, const QVariantList &values) {
        auto db = Database::open(yearPath);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec(sql, values)) << sql.toStdString();
    }

    // Rows are linked by code: T.R.A. 000123 names member 000001 (the long name), area 000010 and
    // item 10000001 with its price 001. The screens that show them therefore draw the longest
    // texts together. A quantity of 100 at 1234.50 gives the 123450 gross and net amounts.
    void fill() {
        const QString member = QStringLiteral(
            "INSERT INTO members (idno, lastname, firstname, middlename, statcode, statdesc, "
            "credits, datereg, actives) VALUES (?,?,?,?,?,?,?,?,?)");
        exec(member, {"000001", kLongLast, kLongFirst, "BUENAVENTURA", "1", "FRANCHISE DEALER",
                      25000.0, "2010-01-05", "YES"});
        exec(member, {"000002", "CRUZ", "ANA", "", "2", "CERTIFIED BEAUTY CONSULTANT", 0.0,
                      "2010-02-01", "YES"});
        exec(QStringLiteral("INSERT INTO area (codes, Description, description2) VALUES (?,?,?)"),
             {"000010", "BARANGAY SAN ISIDRO LABRADOR, CITY OF SAN FERNANDO", "PAMPANGA"});
        exec(QStringLiteral("INSERT INTO descz (desccode, descdesc) VALUES (?,?)"),
             {"01", "SKIN CARE AND WHITENING PRODUCTS FOR THE FACE"});
        exec(QStringLiteral("INSERT INTO typez (typecode, typedesc) VALUES (?,?)"),
             {"01", "REGULAR ITEMS WITH VOLUME DISCOUNT"});
        exec(QStringLiteral("INSERT INTO items (itemcode, itemname, desccode, itemdesc, typecode, "
                            "itemtype) VALUES (?,?,?,?,?,?)"),
             {"10000001", "WHITENING FACIAL CREAM WITH SUNBLOCK SPF 30 100 ML", "01",
              "SKIN CARE AND WHITENING PRODUCTS FOR THE FACE", "01",
              "REGULAR ITEMS WITH VOLUME DISCOUNT"});
        exec(QStringLiteral("INSERT INTO itemprices (itemcode, pricecode, pricedesc, date1, "
                            "date2, price) VALUES (?,?,?,?,?,?)"),
             {"10000001", "001", "REGULAR PRICE FOR THE WHOLE YEAR", "2010-01-01", "2010-12-31",
              1234.5});
        exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, "
                            "nameadd, reccode, recdesc, statcode, tratype, UpCode, UpDesc, "
                            "times) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
             {"000123", "2010-03-01", "000010",
              "BARANGAY SAN ISIDRO LABRADOR, CITY OF SAN FERNANDO, PAMPANGA", "000001",
              kLongLast + ", MARIA CRISTINA B.", "PUROK 1, SAN ROQUE - 00000001", "000001",
              kLongLast + ", MARIA CRISTINA B.", "1", "CSH", "000002", "CRUZ, ANA",
              "01:05:00 PM"});
        exec(QStringLiteral("INSERT INTO tradetails (ItemCode, ItemDesc, PriceCode, Price, "
                            "PriceDesc, QTY, GrossAmount, Discount, NetAmount, TRANo) VALUES "
                            "(?,?,?,?,?,?,?,?,?,?)"),
             {"10000001", "WHITENING FACIAL CREAM WITH SUNBLOCK SPF 30 100 ML", "001", 1234.5,
              "REGULAR PRICE FOR THE WHOLE YEAR", 100.0, 123450.0, 0.0, 123450.0, "000123"});
    }

    // Signs in a test user, registers the member, setup and T.R.A. areas, shows the window
    // maximised and waits until it is active, then confirms the working date. The buttons must be
    // enabled afterwards; if not, the texts of any dialogs shown are reported.
    void openWindow() {
        const CurrentUser user = test::testUser(5, QStringLiteral("000001"));
        session.setCurrentUser(user);
        form = std::make_unique<KESOForm>(session);
        registerMemberArea(*form, session);
        registerSetupArea(*form, session);
        registerTraArea(*form, session);
        form->showSignedInUser(user);
        // As the sign-in shows it.
        form->showMaximized();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        settle();
        test::confirmWorkingDate(*form, QStringLiteral("03/05/2010"));
        ASSERT_TRUE(form->buttonsEnabled()) << dialogs.texts().join('|').toStdString();
        settle();
    }

    // Past the moment a window manager would have maximised the window.
    static void settle() { QTest::qWait(400); }

    // The screen's room without panels and docks, which the maximised window's frame must match
    // exactly.
    QRect available() const { return form->screen()->availableGeometry(); }

    // These casts take the registered work areas at their known types, which holds because
    // openWindow registered exactly these areas.
    MemberArea *memberArea() const {
        return static_cast<MemberWorkArea *>(form->area(workareas::Member))->area();
    }
    TraArea *traArea() const {
        return static_cast<TraWorkArea *>(form->area(workareas::TRA))->area();
    }
    SetupLibrary *library() const {
        return static_cast<SetupArea *>(form->area(workareas::Setup))->library();
    }

    // Every screen a user reaches from the buttons, each checked by `check` with its name.
    void walk(const std::function<void(const QString &)> &check) {
        // Each screen is left the way a user leaves it, with panels and areas closed before the
        // next. Every area is therefore opened from the button screen, and the last check sees the
        // buttons again.
        check(QStringLiteral("buttons"));
        form->setDateAndTime();
        settle();
        check(QStringLiteral("date panel"));
        test::confirmWorkingDate(*form, QStringLiteral("03/05/2010"));

        form->openArea(workareas::Member);
        settle();
        check(QStringLiteral("member area"));
        // Typed into whichever field has focus once the area opens, with Return, the code looks up
        // member 000001, the long name.
        QTest::keyClicks(QApplication::focusWidget(), "000001");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        check(QStringLiteral("member shown"));
        memberArea()->addUpline();
        settle();
        check(QStringLiteral("upline picker"));
        memberArea()->uplinePicker()->closePopup();
        form->closeArea();

        form->openArea(workareas::TRA);
        settle();
        check(QStringLiteral("T.R.A. area"));
        // The first document is T.R.A. 000123, the only one inserted.
        traArea()->documentList()->setCurrentRow(0);
        settle();
        check(QStringLiteral("T.R.A. shown"));
        traArea()->addItem();
        settle();
        check(QStringLiteral("T.R.A. lines"));
        traArea()->itemPanel()->cancelAdding();
        form->closeArea();

        form->openArea(workareas::Setup);
        settle();
        // Each of the PageCount setup tabs is checked in turn.
        for (int page = 0; page < SetupLibrary::PageCount; ++page) {
            library()->setupTab()->setCurrentIndex(page);
            settle();
            check(QStringLiteral("setup page %1").arg(page));
        }
        // The price panel opens for the item selected on the price page, and the secretary panel
        // opens from the area page. Each panel is hidden before the next is opened.
        library()->setupTab()->setCurrentIndex(SetupLibrary::PricePage);
        library()->itemList()->setCurrentRow(0);
        library()->openPrices();
        settle();
        check(QStringLiteral("price panel"));
        library()->pricePanel()->hide();
        library()->setupTab()->setCurrentIndex(SetupLibrary::AreaPage);
        library()->openSecretaries();
        settle();
        check(QStringLiteral("secretary panel"));
        library()->secretaryPanel()->hide();
        form->closeArea();
        settle();
        check(QStringLiteral("buttons again"));
    }

    test::TempFiles files;
    test::ScriptedDialogs dialogs;
    QString yearPath;
    Settings settings{files.path(QStringLiteral("VIZARED.ini"))};
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    Session session{settings, clock, QCoreApplication::applicationDirPath()};
    std::unique_ptr<KESOForm> form;
};

TEST_F(MainWindowScreens, TheWindowFillsTheScreenAndNeverGrowsByItself) {
    // openWindow's own ASSERTs only leave the helper, so this stops the test as well if any of
    // them failed.
    ASSERT_NO_FATAL_FAILURE(openWindow());
    EXPECT_EQ(form->frameGeometry(), available());
    walk([&](const QString &screen) {
        EXPECT_EQ(form->frameGeometry(), available()) << screen.toStdString();
    });

    // Restored, it is maximised again.
    form->showNormal();
    settle();
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(form->frameGeometry(), available());

    // Where nothing maximises it (no window manager), it takes the screen's room itself.
    form->setGeometry(QRect(available().topLeft(), QSize(400, 300)));
    // From a small 400 x 300 window, fillScreen itself must bring the frame to the available
    // geometry.
    form->fillScreen();
    settle();
    EXPECT_EQ(form->frameGeometry(), available());
}

TEST_F(MainWindowScreens, EveryScreenReadsWhole) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // WorkScroll is found by object name; without it the scroll check cannot run.
    const auto *work = form->findChild<QScrollArea *>("WorkScroll");
    ASSERT_TRUE(work);
    walk([&](const QString &screen) {
        // From a laptop's screen up, an area fits the window without scrolling.
        if (available().width() >= 1366 && work->isVisible()) {
            EXPECT_EQ(work->horizontalScrollBar()->maximum(), 0) << screen.toStdString();
        }
        const QStringList faults = test::unreadable(form.get());
        EXPECT_TRUE(faults.isEmpty())
            << screen.toStdString() << " at " << available().width() << "x"
            << available().height() << ":\n  " << faults.join("\n  ").toStdString();
    });
}

TEST_F(MainWindowScreens, FloatingPanelsStandInTheMiddleOfTheFilledWindow) {
    ASSERT_NO_FATAL_FAILURE(openWindow());
    // The time panel opened by setDateAndTime must be centred horizontally to within one pixel of
    // the central widget. It must start at or below the widget's top, have its middle no lower
    // than the widget's middle, and lie wholly inside it.
    form->setDateAndTime();
    settle();
    const QWidget *room = form->centralWidget();
    const QWidget *panel = form->timePanel();
    EXPECT_LE(std::abs(panel->geometry().center().x() - room->rect().center().x()), 1);
    EXPECT_GE(panel->y(), 0);
    EXPECT_LT(panel->geometry().center().y(), room->rect().center().y() + 1);
    EXPECT_TRUE(room->rect().contains(panel->geometry()));
}

} // namespace
