/*
 * Adapts the build settings of the Reports area and the command line to the work-table builders.
 * builderName gives the name a lock records. workTableOptions turns a BuildProgress into builder
 * options. buildWorkTables expands a monthly::Build into one request per table set and runs them
 * in order. Without `held`, the builder takes and gives back the lock itself. With `held`, the
 * lock is taken here and moved to the caller only when the build succeeds.
 */
#include "reports/work_table_runs.h"

#include "reports/work_tables.h"

#include <QList>

namespace lumo {

QString builderName(const QString &userName) {
    // The lock records the workstation beside the user.
    const QString user = userName.trimmed();
    // A blank or whitespace-only name becomes "UNKNOWN"; " ann " becomes "ann".
    return user.isEmpty() ? QStringLiteral("UNKNOWN") : user;
}

WorkTableOptions workTableOptions(const BuildProgress &progress) {
    WorkTableOptions options;
    // Only the pointer is copied, so the builders see the flag as it changes during the run.
    options.cancel = progress.cancel;
    if (progress.report)
        options.progress = [report = progress.report](const WorkTableProgress &p) {
            report(p.caption, p.percent);
        };
    return options;
}

BuildRun buildWorkTables(Database &db, const monthly::Build &build, const QString &holder,
                         const BuildProgress &progress, std::optional<WorkTableLock> *held) {
    const WorkTableOptions options = workTableOptions(progress);
    QList<WorkTableSet> sets;
    // Only OtcAndCash gives two sets, O.T.C. first and then cash; every other kind gives one.
    switch (build.tables) {
    case monthly::Tables::Inventory:
        sets = {WorkTableSet::Inventory};
        break;
    case monthly::Tables::Tracing:
        sets = {WorkTableSet::Tracing};
        break;
    case monthly::Tables::Otc:
        sets = {WorkTableSet::Otc};
        break;
    case monthly::Tables::OtcAndCash:
        sets = {WorkTableSet::Otc, WorkTableSet::Cash};
        break;
    case monthly::Tables::Iou:
        sets = {WorkTableSet::Iou};
        break;
    }

    QList<WorkTableRequest> requests;
    for (WorkTableSet set : sets) {
        WorkTableRequest request;
        request.set = set;
        request.month = build.month;
        request.area = build.area;
        request.status = int(build.status);
        request.dealer = build.dealer;
        request.year = build.year;
        requests << request;
    }
    if (!held) {
        // This builder overload takes the lock itself and gives it back in the build's last
        // transaction.
        const WorkTableRun run = buildWorkTables(db, holder, requests, options);
        return {run.outcome, run.cancelled};
    }
    // The caller keeps the lock until its report has read the tables.
    auto lock = WorkTableLock::take(db, holder);
    // A lock refusal becomes the outcome and does not count as a cancellation.
    if (!lock.isDone())
        return {Outcome(lock), false};
    const WorkTableRun run = buildWorkTables(db, lock.value(), requests, options);
    // A failed or cancelled build returns here before the move below, so `*held` is left as it
    // was.
    if (!run.ok())
        return {run.outcome, run.cancelled};
    held->emplace(std::move(lock.value()));
    // The success result carries no table counts; only the outcome and cancel state reach the
    // caller.
    return {Outcome::done(), false};
}

} // namespace lumo
