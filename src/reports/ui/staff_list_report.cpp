/*
 * Asks the staff list question with Yes preselected, turns the dialog's answer into the report
 * options' answer and, when that yields a report number, runs it through a ReportRunner to the
 * destination taken from the print setting; no number means nothing runs.
 */
#include "reports/ui/staff_list_report.h"

#include "reports/report_engine.h"
#include "reports/report_options.h"
#include "reports/ui/report_runner.h"
#include "shell/session.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"

namespace lumo {

namespace {

// Any answer other than Yes or No, such as closing the dialog, counts as Cancel.
ReportAnswer reportAnswer(Dialogs::Answer answer) {
    switch (answer) {
    case Dialogs::Answer::Yes:
        return ReportAnswer::Yes;
    case Dialogs::Answer::No:
        return ReportAnswer::No;
    default:
        return ReportAnswer::Cancel;
    }
}

} // namespace

void runStaffListReport(Session &session, QWidget *parent) {
    const auto answer = dialogs().question(staffListQuestion(), Dialogs::Buttons::YesNoCancel,
                                           Dialogs::Answer::Yes);
    const auto number = staffListReport(reportAnswer(answer));
    if (!number)
        return;
    const auto destination = destinationFromSetting(session.settings().printSetting());
    ReportRunner(session.reportEngine(), parent).RunReport(*number, int(destination), {}, {});
}

} // namespace lumo
