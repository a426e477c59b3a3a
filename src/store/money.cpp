#include "store/money.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace lumo {

double roundTo(double value, int decimals) {
    if (!std::isfinite(value) || value == 0)
        return value;
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    const double magnitude = std::fabs(value);
    // Beyond what whole cents in a 64-bit integer hold nothing is left to round.
    if (magnitude >= 9.0e15 / std::pow(10.0, decimals))
        return value;
    // The decimal the double stands for: 15 significant digits, correctly rounded by printf.
    const int exponent = int(std::floor(std::log10(magnitude)));
    int shown = 14 - exponent;
    if (shown < decimals + 1)
        shown = decimals + 1;
    if (shown > 40)
        shown = 40;
    char text[128];
    std::snprintf(text, sizeof text, "%.*f", shown, magnitude);
    const char *point = std::strchr(text, '.');
    long long units = 0;
    for (const char *p = text; p != point; ++p)
        units = units * 10 + (*p - '0');
    for (int i = 1; i <= decimals; ++i)
        units = units * 10 + (point[i] - '0');
    if (point[decimals + 1] >= '5')
        ++units;
    const double rounded = double(units) / std::pow(10.0, decimals);
    // No "-0.00" for an amount that rounds to nothing.
    return value < 0 && units != 0 ? -rounded : rounded;
}

} // namespace lumo
