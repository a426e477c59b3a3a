/*
 * Checks the rebate formula on its worked example and at its edges: the discount, the rebate, the
 * net total, the amount credited and the two lines shown to the clerk.
 */
#include "rebates/rebate_formula.h"

#include "store/money.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

TEST(RebateFormula, TheExampleCreditsTheDiscountAndTheRebate) {
    // 500 x 25% gives a discount of 125 and a net of 375; 375 / 1.10 x 20% is a rebate of 68.18,
    // leaving 306.82, so 125 + 68.18 = 193.18 is credited.
    const RebateFormula f = applyRebateFormula(500, 25, 1.10, 20);
    EXPECT_DOUBLE_EQ(f.discount, 125);
    EXPECT_DOUBLE_EQ(f.net, 375);
    EXPECT_DOUBLE_EQ(roundAmount(f.rebate), 68.18);
    EXPECT_DOUBLE_EQ(roundAmount(f.netTotal), 306.82);
    EXPECT_DOUBLE_EQ(roundAmount(f.credited()), 193.18);
    EXPECT_DOUBLE_EQ(f.credited(), f.gross - f.netTotal);
    EXPECT_EQ(f.firstLine().toStdString(), "500 x 25% = 125.00");
    EXPECT_EQ(f.secondLine().toStdString(), "375.00 / 1.10 x 20.00% = 68.18");
}

TEST(RebateFormula, StartingNumbersCreditNothingAndADivisorOfZeroTakesNoRebate) {
    const RebateFormula start = applyRebateFormula(1234.5, 0, 1, 0);
    EXPECT_DOUBLE_EQ(start.credited(), 0);
    EXPECT_DOUBLE_EQ(start.netTotal, 1234.5);
    // A divisor of 0 takes no rebate, so only the 10 discount of 100 x 10% is credited.
    const RebateFormula zero = applyRebateFormula(100, 10, 0, 20);
    EXPECT_DOUBLE_EQ(zero.rebate, 0);
    EXPECT_DOUBLE_EQ(zero.credited(), 10);
    EXPECT_EQ(rebateFirstLineReset(1234.5).toStdString(), "1234.5 x 0.00% = 0.00");
    EXPECT_EQ(rebateSecondLineReset().toStdString(), "0.00 / 1.00 x 20.00% = 0.00");
}

} // namespace
