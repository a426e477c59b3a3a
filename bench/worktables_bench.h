#pragma once

#include "bench_data.h"

#include <string>
#include <vector>

namespace lumo::bench {

// Every work-table builder for one month, of one area and of all areas, on a copy of the year,
// beside the same statements run whole (one INSERT ... SELECT per stage, one transaction).
void registerWorkTableBenchmarks(const Dataset &data);
// Their names, each held to 3x its floor.
std::vector<std::string> workTableFigures();

} // namespace lumo::bench
