/*
 * Checks the volume discount against worked figures. fill stores five items with different type
 * codes and the discount tiers, and add stores TRAs with their lines. Each parameterised case then
 * asks invoiceDiscount about one target TRA and compares the per-group month-to-date and
 * year-to-date sums, the tier rate, the total, the discount and the net. The expected discounts
 * follow one rule: the target's grouped amount is divided by 1.12 and multiplied by the rate of
 * the tier that the group's month-to-date sum falls in, then rounded to the centavo. Further tests
 * cover tier loading, the type-code to group mapping and the whole-month discount.
 */
#include "credit/volume_discounts.h"

#include "credit_year.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumo;
using lumo::test::CreditYear;

namespace {

// Items of each kind of type code.
const char *const kCosmetics = "00000001"; // "02": group 1
const char *const kSkinCare = "00000002";  // "10": group 2
const char *const kType80 = "00000003";    // "80": no group
const char *const kFragrance = "00000004"; // "45": group 3
const char *const kLettered = "00000005";  // "1A": no group

const char *const kMember = "000001";

// Group 1 tiers meet at 4,999.99 / 5,000.00; group 3 leaves 3,000.00 to 3,999.99 uncovered.
void fill(CreditYear &year) {
    year.item(QLatin1String(kCosmetics), QStringLiteral("02"));
    year.item(QLatin1String(kSkinCare), QStringLiteral("10"));
    year.item(QLatin1String(kType80), QStringLiteral("80"));
    year.item(QLatin1String(kFragrance), QStringLiteral("45"));
    year.item(QLatin1String(kLettered), QStringLiteral("1A"));
    // The arguments are low, high, group and percent, as the tierPercent checks further down read
    // them. Group 2 has one open-ended tier from 2,000.00.
    year.tier(1500, 4999.99, 1, 5);
    year.tier(5000, 9999.99, 1, 10);
    year.tier(2000, 99999999, 2, 8);
    year.tier(1000, 2999.99, 3, 3);
    year.tier(4000, 99999999, 3, 6);
}

struct Line {
    const char *item;
    double amount;
};

struct Tra {
    const char *number;
    const char *date;
    const char *time;
    std::vector<Line> lines;
    // A Tra belongs to member 000001 with status code 1 unless a case names others. Status 2 turns
    // the discount off.
    const char *member = kMember;
    const char *statCode = "1";
};

void add(CreditYear &year, const std::vector<Tra> &tras) {
    for (const Tra &t : tras) {
        year.tra(QLatin1String(t.number), QLatin1String(t.member), QLatin1String(t.date),
                 QLatin1String(t.time), QLatin1String(t.statCode));
        for (const Line &l : t.lines)
            year.line(QLatin1String(t.number), QLatin1String(l.item), l.amount);
    }
}

struct DiscountCase {
    const char *name;
    std::vector<Tra> tras;
    const char *target;
    int group; // the group whose sums and rate the case checks
    double monthToDate;
    double yearToDate;
    // nullopt means the sum lies outside every tier; a rate of 0.0 comes with status 2 instead.
    std::optional<double> rate;
    double total;
    double discount;
};

void PrintTo(const DiscountCase &c, std::ostream *os) {
    *os << c.name;
}

class InvoiceDiscountTest : public testing::TestWithParam<DiscountCase> {};

TEST_P(InvoiceDiscountTest, MatchesThePaperFigures) {
    const DiscountCase &c = GetParam();
    CreditYear year;
    fill(year);
    add(year, c.tras);

    // A failed lookup ends the case and prints the error text.
    auto got = invoiceDiscount(year.db, QLatin1String(c.target));
    ASSERT_TRUE(got) << got.error().toStdString();
    // Groups are numbered from 1, while the result's arrays start at 0.
    const size_t g = size_t(c.group - 1);
    EXPECT_NEAR(got->monthToDate[g], c.monthToDate, 0.001);
    EXPECT_NEAR(got->yearToDate[g], c.yearToDate, 0.001);
    EXPECT_EQ(got->rates[g], c.rate);
    EXPECT_NEAR(got->total, c.total, 0.001);
    EXPECT_EQ(got->discount, c.discount); // exact: rounded to the centavo
    EXPECT_NEAR(got->net, c.total - c.discount, 0.001);
}

// Both fall on the same day. Compared as text, 01:05:00 PM would sort before 11:30:00 AM, so the
// two cases below only pass if the order follows the clock.
const Tra kMorning{"000010", "2010-03-05", "11:30:00 AM", {{kCosmetics, 3000}}};
const Tra kAfternoon{"000011", "2010-03-05", "01:05:00 PM", {{kCosmetics, 2000}}};

INSTANTIATE_TEST_SUITE_P(
    Cases, InvoiceDiscountTest,
    testing::Values(
        DiscountCase{"tier_max_is_inclusive",
                     {{"000001", "2010-03-05", "10:00:00 AM", {{kCosmetics, 4999.99}}}},
                     "000001",
                     1,
                     4999.99,
                     4999.99,
                     5.0,
                     4999.99,
                     223.21},
        DiscountCase{"a_centavo_more_is_the_next_tier",
                     {{"000001", "2010-03-05", "10:00:00 AM", {{kCosmetics, 5000.00}}}},
                     "000001",
                     1,
                     5000,
                     5000,
                     10.0,
                     5000,
                     446.43},
        DiscountCase{"a_gap_between_tiers_earns_nothing",
                     {{"000001", "2010-03-05", "10:00:00 AM", {{kFragrance, 3500}}}},
                     "000001",
                     3,
                     3500,
                     3500,
                     std::nullopt,
                     3500,
                     0},
        DiscountCase{"type_80_and_lettered_codes_are_in_no_group",
                     {{"000001", "2010-03-01", "10:00:00 AM", {{kCosmetics, 3880}}},
                      {"000002",
                       "2010-03-05",
                       "10:00:00 AM",
                       {{kCosmetics, 1120}, {kType80, 5000}, {kLettered, 6000}}}},
                     "000002",
                     1,
                     5000,
                     5000,
                     10.0,
                     1120,
                     100.00},
        DiscountCase{"the_earlier_one_of_a_day_is_priced_without_the_later_one",
                     {kMorning, kAfternoon},
                     "000010",
                     1,
                     3000,
                     3000,
                     5.0,
                     3000,
                     133.93},
        DiscountCase{"the_later_one_of_a_day_includes_the_earlier_one",
                     {kMorning, kAfternoon},
                     "000011",
                     1,
                     5000,
                     5000,
                     10.0,
                     2000,
                     178.57},
        DiscountCase{"other_months_count_in_the_year_only_later_days_nowhere",
                     {{"000001", "2010-02-27", "10:00:00 AM", {{kCosmetics, 4000}}},
                      {"000002", "2010-03-06", "08:00:00 AM", {{kCosmetics, 4000}}},
                      {"000003", "2010-03-05", "05:00:00 PM", {{kCosmetics, 1000}}}},
                     "000003",
                     1,
                     1000,
                     5000,
                     std::nullopt,
                     1000,
                     0},
        DiscountCase{"another_members_tras_do_not_count",
                     {{"000001", "2010-03-01", "10:00:00 AM", {{kCosmetics, 4000}}, "000002"},
                      {"000002", "2010-03-05", "10:00:00 AM", {{kCosmetics, 1000}}}},
                     "000002",
                     1,
                     1000,
                     1000,
                     std::nullopt,
                     1000,
                     0},
        DiscountCase{"status_2_gets_no_discount",
                     {{"000001", "2010-03-05", "10:00:00 AM", {{kCosmetics, 5000}}, kMember, "2"}},
                     "000001",
                     1,
                     5000,
                     5000,
                     0.0,
                     5000,
                     0},
        DiscountCase{"a_half_the_double_holds_below_rounds_up",
                     {{"000001", "2010-03-01", "10:00:00 AM", {{kCosmetics, 4000}}},
                      {"000002", "2010-03-05", "10:00:00 AM", {{kCosmetics, 1002.68}}}},
                     "000002",
                     1,
                     5002.68,
                     5002.68,
                     10.0,
                     1002.68,
                     89.53},
        DiscountCase{
            "groups_add_up",
            {{"000001", "2010-03-05", "10:00:00 AM", {{kCosmetics, 1120}, {kSkinCare, 2240}}}},
            "000001",
            2,
            2240,
            2240,
            8.0,
            3360,
            160.00}),
    [](const testing::TestParamInfo<DiscountCase> &info) { return std::string(info.param.name); });

TEST(InvoiceDiscountTest, AnUnknownTraIsAFailureNotAZero) {
    CreditYear year;
    // An empty year holds no TRA 999999.
    EXPECT_FALSE(invoiceDiscount(year.db, QStringLiteral("999999")));
}

// The first three rows hold text in the second value, text in the last value and NULL in the first
// value. None of them is loaded, so the only tier is the one from tier(): 1,000 to 99,999 at 10 %
// for group 1. An amount below its low bound, or a group without tiers, gets nullopt.
TEST(DiscountTiersTest, RowsWithTextWhereANumberBelongsAreSkipped) {
    CreditYear year;
    year.exec(QStringLiteral("INSERT INTO discount VALUES (0, 'ALL', 1, 'COSMETICS', 50)"));
    year.exec(QStringLiteral("INSERT INTO discount VALUES (0, 99999, 1, 'COSMETICS', 'TEN')"));
    year.exec(QStringLiteral("INSERT INTO discount VALUES (NULL, 99999, 1, 'COSMETICS', 40)"));
    year.tier(1000, 99999, 1, 10);
    auto tiers = loadDiscountTiers(year.db);
    ASSERT_TRUE(tiers) << tiers.error().toStdString();
    ASSERT_EQ(tiers->size(), 1u);
    EXPECT_EQ(tierPercent(*tiers, 1, 1500), 10.0);
    EXPECT_EQ(tierPercent(*tiers, 1, 500), std::nullopt);
    EXPECT_EQ(tierPercent(*tiers, 2, 1500), std::nullopt);
}

TEST(ProductGroupTest, TypeCodesFallIntoTheirGroups) {
    // Only 02 maps to group 1, while 01 and 03 to 39 map to group 2. 40 to 59 is group 3, 60 to 79
    // group 4 and 81 to 99 group 5. 80, 00, any three-character code and letters give 0.
    const std::pair<const char *, int> cases[] = {
        {"02", 1}, {"01", 2}, {"03", 2}, {"39", 2}, {"40", 3}, {"59", 3},  {"60", 4},
        {"79", 4}, {"80", 0}, {"81", 5}, {"99", 5}, {"00", 0}, {"100", 0}, {"AB", 0},
    };
    for (const auto &[code, group] : cases)
        EXPECT_EQ(productGroup(QLatin1String(code)), group) << code;
}

TEST(GetMonthDiscountTest, TakesTheWholeMonthWithoutDayOrTimeLimits) {
    CreditYear year;
    fill(year);
    // Member 000001's March TRAs are kMorning, kAfternoon and 000012 at 11:59:59 PM on the last
    // day, for 3,000 + 2,000 + 4,000 = 9,000. The April TRA and the other member's TRA are left
    // out.
    add(year, {kMorning,
               kAfternoon,
               {"000012", "2010-03-31", "11:59:59 PM", {{kCosmetics, 4000}}},
               {"000013", "2010-04-01", "08:00:00 AM", {{kCosmetics, 4000}}},
               {"000014", "2010-03-10", "08:00:00 AM", {{kCosmetics, 4000}}, "000002"}});
    auto month = GetMonthDiscount(year.db, QLatin1String(kMember), 3, 2010, false);
    ASSERT_TRUE(month) << month.error().toStdString();
    EXPECT_EQ(*month, 803.57); // 9,000.00 / 1.12 at 10 %
    // With the last argument true, the same month gives 0.
    auto none = GetMonthDiscount(year.db, QLatin1String(kMember), 3, 2010, true);
    ASSERT_TRUE(none);
    EXPECT_EQ(*none, 0.0);
    // A month with no TRAs gives 0, not an error.
    auto empty = GetMonthDiscount(year.db, QLatin1String(kMember), 5, 2010, false);
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, 0.0);
}

} // namespace
