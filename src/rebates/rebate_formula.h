#pragma once

#include <QString>

namespace lumo {

// The three-number formula of rebates and deduction lines, applied to a gross total G:
// D = G * p1 / 100, N = G - D, R = N / p2 * p3 / 100, F = N - R; the amount credited is G - F,
// that is D + R. Nothing is rounded; the screens show the figures with two decimals.
struct RebateFormula {
    double gross = 0;    // G
    double p1 = 0;       // percentage, 0 to 100
    double p2 = 1;       // divisor, 0.01 to 100
    double p3 = 0;       // percentage, 0 to 100
    double discount = 0; // D
    double net = 0;      // N
    double rebate = 0;   // R
    double netTotal = 0; // F

    double credited() const { return discount + rebate; }
    // "G x p1% = D", G and p1 as plain numbers.
    QString firstLine() const;
    // "N / p2 x p3% = R", all with two decimals.
    QString secondLine() const;
};

// A divisor of 0 (never accepted by the fields) takes no rebate rather than dividing by zero.
RebateFormula applyRebateFormula(double gross, double p1, double p2, double p3);

// The two lines while a number is being typed.
QString rebateFirstLineReset(double gross);
QString rebateSecondLineReset();

// The ranges of the three numbers.
inline constexpr double kRebatePercentLow = 0;
inline constexpr double kRebatePercentHigh = 100;
inline constexpr double kRebateDivisorLow = 0.01;
inline constexpr double kRebateDivisorHigh = 100;

} // namespace lumo
