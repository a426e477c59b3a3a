/*
 * Asks for a schedule start date, then sets up the schedules in the working database with the
 * stored schedule settings and reports the outcome. registerScheduleSetup attaches this to the
 * schedule setup menu item.
 */
#include "credit/ui/schedule_setup.h"

#include "credit/schedules.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "store/clock.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"

namespace lumo {

void runScheduleSetup(Session &session) {
    const ScheduleSettings settings = ScheduleSettings::read(session.settings());
    QDate start;
    // Prompts again after each unparsable date. A cancelled or blank answer leaves before the
    // database is opened.
    while (!start.isValid()) {
        const auto answer =
            dialogs().input(kScheduleStartPrompt, kMessageTitle, editDate(session.clock().today()));
        if (!answer || answer->trimmed().isEmpty())
            return;
        start = parseDate(answer->trimmed());
        if (!start.isValid())
            dialogs().warning(dateOnlyMessage());
    }
    auto db = session.openWorkingDatabase();
    if (!db) {
        dialogs().warning(db.error());
        return;
    }
    const Outcome outcome = setupSchedules(*db, start, settings);
    if (outcome)
        dialogs().information(kScheduleUpdated);
    else
        dialogs().warning(outcome.message());
}

void registerScheduleSetup(KESOForm &form, Session &session) {
    // The handler keeps a reference to the session, so the session must outlive the form's
    // handler.
    form.setMenuHandler(KESOForm::MenuItem::ScheduleSetup,
                        [&session] { runScheduleSetup(session); });
}

} // namespace lumo
