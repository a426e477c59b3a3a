#include "reports/work_table_reports.h"

#include "reports/report_options.h"

namespace lumo {

OutcomeOf<WorkTableReport> workTableReport(int number, int month, const QString &area,
                                           const QString &dealer, int year) {
    if (month < 1 || month > 12)
        return Outcome::refused(QStringLiteral("The month must be 1 to 12."));
    const QString monthName = reportoptions::monthNames().value(month - 1);
    WorkTableReport plan;
    plan.report = number;
    WorkTableRequest request;
    request.month = month;
    request.area = area;
    request.year = year;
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
    default:
        Q_UNUSED(dealer);
        return Outcome::refused(
            QStringLiteral("Report %1 is not built from work tables.").arg(number));
    }
}

BuildRun buildForReport(Database &db, WorkTableLock &lock, const WorkTableReport &plan,
                        const BuildOptions &options) {
    BuildRun total;
    for (const WorkTableRequest &request : plan.builds) {
        BuildRun run = buildWorkTables(db, lock, request, options);
        for (const auto &entry : run.tables)
            total.tables.append(entry);
        total.cancelled = run.cancelled;
        total.outcome = run.outcome;
        if (!run.ok())
            break;
    }
    return total;
}

} // namespace lumo
