/*
 * Checks that roundAmount rounds to cents by the decimal a double was written or computed as, with
 * halves going away from zero. It also checks that formatAmount and formatPlain round the same
 * way.
 */
#include "store/formats.h"
#include "store/money.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

struct RoundCase {
    const char *name;
    double value;
    double expected;
};

// Makes a failing case print by its name instead of its bytes.
void PrintTo(const RoundCase &c, std::ostream *os) {
    *os << c.name;
}

class RoundMoneyTest : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundMoneyTest, RoundsTheDecimalTheDoubleStandsFor) {
    const RoundCase &c = GetParam();
    // Exact equality is intended: the result must be the very double written for the rounded cent
    // value.
    EXPECT_EQ(roundAmount(c.value), c.expected) << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundMoneyTest,
    testing::Values(
        // 462.375 on paper; the double the arithmetic gives lies just below the half.
        RoundCase{"binary_just_below_a_half", 462.37499999999994, 462.38},
        RoundCase{"computed_half", 4623.75 / 1.12 * 0.112, 462.38},
        RoundCase{"one_point_zero_zero_five", 1.005, 1.01},
        RoundCase{"two_point_six_seven_five", 2.675, 2.68},
        RoundCase{"negative_half_away_from_zero", -0.125, -0.13},
        RoundCase{"below_a_half_stays_down", 0.00499999, 0.0},
        RoundCase{"large_amount", 1234567.895, 1234567.9}, RoundCase{"whole_amount", 100.0, 100.0},
        RoundCase{"tiny_negative_is_plain_zero", -0.001, 0.0}),
    [](const testing::TestParamInfo<RoundCase> &info) { return std::string(info.param.name); });

// The same edge values through the formatters: the double just below 462.375, 1.005, and -0.001,
// which must show as 0.00 with no minus sign.
TEST(RoundMoneyTest, ShownAmountsUseTheSameRounding) {
    EXPECT_EQ(formatAmount(462.37499999999994).toStdString(), "462.38");
    EXPECT_EQ(formatPlain(1.005).toStdString(), "1.01");
    EXPECT_EQ(formatPlain(-0.001).toStdString(), "0.00");
    EXPECT_EQ(formatAmount(1234567.005).toStdString(), "1,234,567.01");
}

} // namespace
