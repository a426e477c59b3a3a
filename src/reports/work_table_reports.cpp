/*
 * Turns a report number into the work-table builds it needs, plus the formulas and selection its
 * run names, and then runs those builds. workTableReport checks the month and copies month, area
 * and year into one WorkTableRequest. It adds one request per table set to the plan, or returns a
 * refusal. buildForReport passes the plan's requests in order to buildWorkTables under the
 * caller's lock. It gathers the tables each pass touched and keeps the outcome of the last pass
 * that ran.
 */
#include "reports/work_table_reports.h"

#include "rebates/rebates.h"
#include "reports/monthly_reports.h"
#include "reports/report_options.h"

namespace lumo {

OutcomeOf<WorkTableReport> workTableReport(int number, int month, const QString &area,
                                           const QString &dealer, int year, int status) {
    if (month < 1 || month > 12)
        return Outcome::refused(QStringLiteral("The month must be 1 to 12."));
    // The month names are indexed from zero: month 3 reads entry 2. The range check above keeps
    // the index within 0..11.
    const QString monthName = reportoptions::monthNames().value(month - 1);
    WorkTableReport plan;
    plan.report = number;
    WorkTableRequest request;
    request.month = month;
    request.area = area;
    request.year = year;
    // Each case fills only the fields its builders read. A number outside the listed cases reaches
    // the refusal in the default branch.
    switch (number) {
    case 26:
        if (area == QLatin1String(kAllAreas))
            return Outcome::refused(QStringLiteral(
                "All areas option has been disabled since Version 3.5 of this system."));
        request.set = WorkTableSet::Inventory;
        plan.builds << request;
        return plan;
    case 32:
        // "XXXXXX" is not refused here: it matches no outlet and the report comes out empty.
        request.set = WorkTableSet::Tracing;
        plan.builds << request;
        plan.formula0 =
            QStringLiteral("aatez='ITEM TRACING For the Month of %1 (PER AREA)'").arg(monthName);
        return plan;
    case 19:
    case 20:
    case 21:
        request.set = WorkTableSet::Iou;
        plan.builds << request;
        plan.formula0 = monthly::forTheMonth(month);
        return plan;
    case 24:
    case 25:
    case 28:
    case 29:
    case 30: {
        // The dummy F.D. reports read the C.B.C.-kind tables; only the individual C.B.C. report
        // (option 3) names one dealer.
        const bool dummy = number == 29 || number == 30;
        // A dummy report (29, 30) or any named dealer forces status 2. Otherwise the caller's
        // status stands. For example, report 25 with a dealer gets status 2 and is then refused
        // below, because only report 24 takes a dealer.
        request.status = dummy || !dealer.isEmpty() ? 2 : status;
        if (number == 24 && request.status == 2)
            request.dealer = dealer;
        else if (!dealer.isEmpty())
            return Outcome::refused(
                QStringLiteral("Report %1 is not made for one dealer.").arg(number));
        // The same request is added twice, first as O.T.C. and then as cash. Both builds therefore
        // share the resolved status and dealer, and the O.T.C. tables are built before the cash
        // ones.
        request.set = WorkTableSet::Otc;
        plan.builds << request;
        request.set = WorkTableSet::Cash;
        plan.builds << request;
        plan.formula0 = monthly::forTheMonth(month);
        // The title uses the resolved status, not the `status` argument, so a dummy report is
        // titled as status 2.
        plan.formula1 = monthly::salesTitle(number, request.status);
        return plan;
    }
    // The plan's build list stays empty, so buildForReport runs nothing for this report.
    case 27:
        // Read from the rebates themselves: nothing to build.
        plan.formula0 = rebates::printFormula(month);
        plan.selection = rebates::printSelection(month);
        return plan;
    default:
        return Outcome::refused(
            QStringLiteral("Report %1 is not built from work tables.").arg(number));
    }
}

BuildRun buildForReport(Database &db, WorkTableLock &lock, const WorkTableReport &plan,
                        const BuildOptions &options) {
    BuildRun total;
    for (const WorkTableRequest &request : plan.builds) {
        BuildRun run = buildWorkTables(db, lock, request, options);
        // Tables are appended as each run lists them, with no merging across requests.
        for (const auto &entry : run.tables)
            total.tables.append(entry);
        // Both fields are overwritten on every pass. After a stop they describe the pass that
        // stopped; after a full run they describe the last pass.
        total.cancelled = run.cancelled;
        total.outcome = run.outcome;
        if (!run.ok())
            break;
    }
    return total;
}

} // namespace lumo
