#pragma once

#include "bench_data.h"

namespace lumo::bench {

// The statement of the busiest dealer's last T.R.A. and his payment journal, each beside the same
// statements run on the engine directly.
void registerStatementBenchmarks(const Dataset &data);

} // namespace lumo::bench
