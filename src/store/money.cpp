#include "store/money.h"

#include <cmath>

namespace lumo {

double roundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    // A few units in the last place absorb the error of the multiplication, not a real fraction.
    const double nudge = std::abs(scaled) * 1e-13;
    return std::round(scaled + (scaled < 0 ? -nudge : nudge)) / scale;
}

} // namespace lumo
