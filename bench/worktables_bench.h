#pragma once

#include "bench_data.h"

namespace lumo::bench {

// Every work-table builder for one month, of one area and of all areas, on a copy of the year,
// beside the same statements run whole (one INSERT ... SELECT per stage, one transaction).
void registerWorkTableBenchmarks(const Dataset &data);

} // namespace lumo::bench
