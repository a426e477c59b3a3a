#pragma once

#include "reports/monthly_reports.h"
#include "reports/work_table_lock.h"
#include "reports/work_tables.h"
#include "store/database.h"
#include "store/outcome.h"

#include <QString>

#include <atomic>
#include <functional>
#include <optional>

namespace lumo {

// How a build shows its progress and learns that it should stop.
struct BuildProgress {
    std::function<void(const QString &caption, double percent)> report;
    const std::atomic_bool *cancel = nullptr;
};

struct BuildRun {
    Outcome outcome;        // refused while another build holds the tables (who and since when)
    bool cancelled = false; // stopped by the cancel flag: the tables are partly filled
};

// The builders' options that show a build's progress and stop it on the cancel flag.
WorkTableOptions workTableOptions(const BuildProgress &progress);

// Who a build is recorded as in the tables' lock: the user (the lock adds the workstation).
QString builderName(const QString &userName);

// Empties and refills the work tables the plan's report reads, under the one-build-at-a-time
// lock (reports/work_table_lock.h), as the Reports area and the command line run them: the
// builders of reports/work_tables.h for the plan's tables in order (O.T.C. before cash). With
// `held`, a build that ends well leaves the lock there instead of giving it back, so that the
// report reads the tables before another workstation can rebuild them.
BuildRun buildWorkTables(Database &db, const monthly::Build &build, const QString &holder,
                         const BuildProgress &progress,
                         std::optional<WorkTableLock> *held = nullptr);

} // namespace lumo
