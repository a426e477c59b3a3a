#pragma once

namespace lumo::bench {

// The next T.R.A. number once the whole six-digit range is in use: the gap search walks the
// number index. Made on a year of its own, the same for every scale.
void registerNumberingBenchmarks();

} // namespace lumo::bench
