#pragma once

#include "reports/work_tables.h"
#include "store/outcome.h"

#include <QList>
#include <QString>

namespace lumo {

// A report read from work tables, as GENERATE produces it: the builds to run first (in order,
// under one hold of the work-table lock) and the named formulas and selection of the run.
struct WorkTableReport {
    int report = 0;
    QList<WorkTableRequest> builds;
    QString formula0;
    QString formula1;
    QString selection;
};

// The plan of report `number` for a month (1..12), an area code (or kAllAreas) and, where the
// report takes one, a dealer; `year` is the builders' Y. `status` tells the F.D. (1) from the
// C.B.C. (2) sales reports 24, 25 and 28; a dealer code is option 3's one C.B.C. dealer. Refused
// with the Reports area's message where it refuses (inventory of all areas); refused with "not
// built from work tables" for a number this catalogue does not cover.
OutcomeOf<WorkTableReport> workTableReport(int number, int month, const QString &area,
                                           const QString &dealer, int year, int status = 1);

// Builds everything the plan names, holding `lock` throughout; stops at the first pass that
// fails or is cancelled.
BuildRun buildForReport(Database &db, WorkTableLock &lock, const WorkTableReport &plan,
                        const BuildOptions &options = {});

} // namespace lumo
