/*
 * Computes the rebate figures from a gross and three numbers, formats the two formula lines from
 * them, and gives the fixed lines shown while a number is being typed.
 */
#include "rebates/rebate_formula.h"

#include "store/formats.h"

namespace lumo {

namespace {

// A number as the first formula line shows it: no separators, no trailing zeros.
QString plain(double value) {
    // 'g' with 15 significant digits drops trailing zeros: 1500 gives "1500" and 12.5 gives
    // "12.5".
    return QString::number(value, 'g', 15);
}

} // namespace

RebateFormula applyRebateFormula(double gross, double p1, double p2, double p3) {
    RebateFormula f;
    f.gross = gross;
    f.p1 = p1;
    f.p2 = p2;
    f.p3 = p3;
    f.discount = gross * p1 / 100;
    f.net = gross - f.discount;
    // Example: G 1000, p1 10, p2 2 and p3 20 give D 100, N 900, R 900 / 2 * 20 / 100 = 90 and F
    // 810, so 190 is credited.
    f.rebate = p2 == 0 ? 0 : f.net / p2 * p3 / 100;
    f.netTotal = f.net - f.rebate;
    return f;
}

QString RebateFormula::firstLine() const {
    return QStringLiteral("%1 x %2% = %3").arg(plain(gross), plain(p1), formatAmount(discount));
}

QString RebateFormula::secondLine() const {
    return QStringLiteral("%1 / %2 x %3% = %4")
        .arg(formatAmount(net), formatAmount(p2), formatAmount(p3), formatAmount(rebate));
}

QString rebateFirstLineReset(double gross) {
    return plain(gross) + QStringLiteral(" x 0.00% = 0.00");
}

QString rebateSecondLineReset() {
    return QStringLiteral("0.00 / 1.00 x 20.00% = 0.00");
}

} // namespace lumo
