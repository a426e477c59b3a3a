#pragma once

#include "bench_data.h"

namespace lumo::bench {

// A member's rename carried into the documents, beside the same updates as plain statements.
void registerMemberBenchmarks(const Dataset &data);

} // namespace lumo::bench
