#pragma once

#include "bench_data.h"

namespace lumo::bench {

// Double-number proposals and the item code change, each beside its plain statements.
void registerCodeBenchmarks(const Dataset &data);

} // namespace lumo::bench
