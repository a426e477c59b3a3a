#pragma once

#include "cli/commands.h"
#include "store/scratch_file.h"

#include <memory>

namespace lumo::cli {

// `report 34|340|344 --tra N | --or N`: the T.R.A.'s statement (as its preview builds it) or the
// O.R.'s statement and receipt block, built into a scratch file of this run, which the report
// then reads. Returns the exit code: 0 when `scratch` holds the statement.
int buildStatementForReport(const Invocation &inv, int number,
                            std::unique_ptr<ScratchFile> &scratch);

} // namespace lumo::cli
