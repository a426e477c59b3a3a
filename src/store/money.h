#pragma once

namespace lumo {

// Rounds to `decimals` places, halves away from zero. The value is taken as the decimal it was
// meant to be: 1.005 rounds to 1.01 although its binary form lies a hair below.
double roundTo(double value, int decimals);
inline double roundAmount(double value) {
    return roundTo(value, 2);
}

} // namespace lumo
