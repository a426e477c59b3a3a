#pragma once

#include "bench_data.h"

namespace lumo::bench {

// The item list report laid out into pages and written as PDF, each beside its template's query.
void registerReportBenchmarks(const Dataset &data);

} // namespace lumo::bench
