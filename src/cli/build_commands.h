#pragma once

#include "cli/commands.h"
#include "reports/work_tables.h"

namespace lumo::cli {

// Progress on standard error when it is a terminal; Ctrl+C sets the cancel flag.
BuildOptions terminalBuildOptions();
// --month M and --area CODE of a build or a work-table report (CODE padded, "XXXXXX" kept);
// false when either is missing or wrong.
bool monthAndArea(const Invocation &inv, int *month, QString *area);
// Prints {"tables":{...}} and returns the exit code: 1 with the reason when the build was
// refused, failed or cancelled.
int finishBuild(const BuildRun &run);

} // namespace lumo::cli
