/*
 * Builds a 2010 year holding one I.O.U. T.R.A. for dealer 000201 and copies it into the data
 * folder the session reads. It then signs a user in, opens the T.R.A. area and presses Ctrl+B,
 * checking the breakdown panel's title and its total line. Finally it presses Escape to check that
 * the panel hides and focus returns to the T.R.A. number field.
 */
#include "main_window_steps.h"
#include "scripted_dialogs.h"
#include "work_year.h"

#include "credit/tra_register.h"
#include "credit/ui/tra_area.h"
#include "credit/ui/tra_work_area.h"
#include "reports/ui/iou_breakdown_panel.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "shell/years.h"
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

// Ctrl+B in the T.R.A. area: the breakdown of the shown T.R.A.'s member.
TEST(TraIouBreakdownTest, CtrlBShowsTheBreakdownOfTheTrasMember) {
    WorkYear year;
    const QString outlet = QString::fromLatin1(WorkYear::kOutlet);
    // One line of quantity 1, net 1000 and discount 10; the panel's last row is expected below to
    // read 900.00 from it.
    year.tra("000001", "2010-02-01", outlet, WorkYear::kFD, "IOU", "1", "00000001", 1, 1000, 10);
    // The panel's title is expected to be this namedesc.
    year.exec("UPDATE tra SET namedesc = 'DEALER 000201'");
    const QString data = year.files.path(QStringLiteral("data"));
    QDir().mkpath(data + QStringLiteral("/2010"));
    // The copy is taken after all writes, so the year file the session finds under data/2010 holds
    // the T.R.A.
    QFile::copy(year.path, yearDatabasePath(data, 2010));
    ScriptedDialogs dialogs;
    Settings settings{year.files.path(QStringLiteral("VIZARED.ini"))};
    settings.setDataPath(data);
    // A fixed clock keeps "today" at 03/05/2010, the date confirmed below.
    Clock clock{[] { return QDateTime(QDate(2010, 3, 5), QTime(9, 0)); }};
    Session session{settings, clock, QCoreApplication::applicationDirPath()};
    const CurrentUser user = test::testUser(3);
    session.setCurrentUser(user);
    auto form = std::make_unique<KESOForm>(session);
    registerTraArea(*form, session);
    registerIouBreakdownCommand(*form);
    form->showSignedInUser(user);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    test::confirmWorkingDate(*form, QStringLiteral("03/05/2010"));
    form->openArea(workareas::TRA);
    auto *work = static_cast<TraWorkArea *>(form->area(workareas::TRA));
    ASSERT_TRUE(work->findDocument(QStringLiteral("000001")));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::ControlModifier);
    IouBreakdownPanel *panel = work->iouBreakdown();
    // On failure, prints the text of every scripted dialog that was shown, joined with '|', since
    // a dialog may explain why no panel appeared.
    ASSERT_TRUE(panel && panel->isVisible()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(panel->titleLabel()->text(), "DEALER 000201");
    // The total is read from the last row of the list.
    EXPECT_EQ(panel->list()->item(panel->list()->count() - 1)->text(), "TOTAL I.O.U. >>> 900.00");
    QTest::keyClick(panel->list(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), work->area()->field(TraNoField));
    // The form is destroyed first, and pending events are processed while the session, settings
    // and clock are still alive.
    form.reset();
    QApplication::processEvents();
}

} // namespace
