#pragma once

namespace lumo {

// Rounds to `decimals` places (0 to 9) as it rounds on paper: the value is read as the decimal
// it stands for (15 significant digits, all a double holds) and halves go away from zero. So
// 462.37499999999994, which is 462.375 computed in binary, gives 462.38, and -0.125 gives -0.13.
double roundTo(double value, int decimals);

// To the centavo: the one rounding of every amount.
inline double roundAmount(double value) {
    return roundTo(value, 2);
}

} // namespace lumo
