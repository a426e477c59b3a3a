/*
 * Starts the Qt program and hands control to the sign-in window. It names the application, records
 * whether any command-line arguments were given and installs the program style. It installs
 * widget-backed dialogs and refuses to start a second running copy. It then builds the settings,
 * clock and session that every later window shares. Each accepted sign-in attaches the work areas
 * and commands to the main window that the sign-in produced, and the event loop runs until the
 * sign-in window reports that the program has ended.
 */
#include "cashier/ui/pay_form.h"
#include "credit/ui/schedule_setup.h"
#include "credit/ui/tra_work_area.h"
#include "members/ui/member_work_area.h"
#include "reports/ui/iou_breakdown_panel.h"
#include "reports/ui/reports_area.h"
#include "setup/ui/setup_area.h"
#include "shell/session.h"
#include "shell/single_instance.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/log_form.h"
#include "shell/ui/supervisor_form.h"
#include "shell/work_areas.h"
#include "stock/ui/stock_work_area.h"
#include "store/clock.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"
#include "store/ui/program_style.h"

#include <QApplication>

int main(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lumo"));
    lumo::setStartedWithArguments(argc > 1);
    lumo::installProgramStyle();

    // The dialogs are installed before the single-instance check because that check's warning goes
    // through dialogs(). The object lives on main's stack, so it outlasts every later dialog call.
    lumo::WidgetDialogs widgetDialogs;
    lumo::installDialogs(&widgetDialogs);

    lumo::SingleInstance instance;
    // A second copy leaves before any session or window exists and returns 1 without entering the
    // event loop.
    if (!instance.acquire()) {
        lumo::dialogs().warning(QStringLiteral("System is already running in memory."));
        return 1;
    }

    lumo::Settings settings;
    lumo::Clock clock;
    lumo::Session session(settings, clock, QApplication::applicationDirPath());

    // Ctrl+F8 in the sign-in window and the main window.
    session.setUserAdministration([&session] {
        // The user level is read at the moment Ctrl+F8 is pressed, so it always belongs to whoever
        // is signed in then.
        lumo::SupervisorForm form(session.currentUser().level, session.usersFilePath(),
                                  session.settings(), QApplication::activeWindow());
        form.exec();
    });

    lumo::LogForm logForm(session);
    // If start() fails, the program ends with code 1 before the event loop runs.
    if (!logForm.start())
        return 1;
    // exit(), not quit(): quitting would ask the main window's quit question once more.
    QObject::connect(&logForm, &lumo::LogForm::programEnded, &app,
                     [] { QCoreApplication::exit(0); });
    // The work areas join the main window once the first sign-in has made it.
    QObject::connect(&logForm, &QDialog::accepted, &logForm, [&logForm, &session] {
        lumo::KESOForm *form = logForm.mainWindow();
        // Acceptance can happen on every sign-in. The member, setup and reports areas are looked
        // up first so they are registered only once; the calls in the block below run on every
        // acceptance without such a check here.
        if (form && !form->area(lumo::workareas::Member))
            lumo::registerMemberArea(*form, session);
        if (form && !form->area(lumo::workareas::Setup))
            lumo::registerSetupArea(*form, session);
        if (form && !form->area(lumo::workareas::Reports))
            lumo::registerReportsArea(*form, session);
        if (form) {
            lumo::registerScheduleSetup(*form, session);
            lumo::registerStockAreas(*form, session);
            lumo::registerTraArea(*form, session);
            // The payments callback keeps the raw form pointer and a reference to the session,
            // which lives on main's stack until exec() returns.
            form->setPaymentsWindow([form, &session] { lumo::openPayForm(session, form); });
            lumo::registerIouBreakdownCommand(*form);
        }
    });
    logForm.show();
    // This returns the 0 passed to exit() when programEnded fires.
    return app.exec();
}
