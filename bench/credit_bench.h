#pragma once

#include "bench_data.h"

namespace lumo::bench {

// The invoice discount of the busiest dealer's last T.R.A., beside the same reads (header, tiers,
// the year's lines by T.R.A. and type code) as plain statements.
void registerCreditBenchmarks(const Dataset &data);

} // namespace lumo::bench
