#pragma once

#include "bench_data.h"

namespace lumo::bench {

// Posting the first open month of the year beside the plain UPDATE statements that mark the
// same rows in one transaction.
void registerPostingBenchmarks(const Dataset &data);

} // namespace lumo::bench
