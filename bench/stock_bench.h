#pragma once

#include "bench_data.h"

namespace lumo::bench {

// Stock on hand of an item at an outlet, and every balance of one dealer, as the item panel and
// the cashier compute them, beside the same sums run directly on the engine.
void registerStockBenchmarks(const Dataset &data);

} // namespace lumo::bench
