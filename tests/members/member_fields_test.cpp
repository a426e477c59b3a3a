/*
 * Checks the member field rules and the status table case by case. Each rule maps typed text to
 * the word that is stored, or refuses it with an empty optional. The table maps codes 1 to 5 to a
 * description and a two-letter list tag.
 */
#include "members/member_fields.h"

#include <gtest/gtest.h>

#include <functional>

using namespace lumo;

namespace {

TEST(MemberFields, EachRuleGivesItsWordOrRefusesTheText) {
    using Rule = std::function<std::optional<QString>(const QString &)>;
    // Wrapping the three functions in one std::function type lets a single case table hold all of
    // them.
    const Rule sex = sexEntry, status = statusEntry, active = activeEntry;
    const struct {
        const char *field;
        Rule rule;
        const char *typed;
        const char *expected; // nullptr: refused
    } cases[] = {
        {"sex", sex, "m", "MALE"},        {"sex", sex, "F", "FEMALE"},
        {"sex", sex, "female", "FEMALE"}, {"sex", sex, "x", nullptr},
        {"sex", sex, "", nullptr},        {"status", status, "3", "3"},
        {"status", status, "5", "5"},     {"status", status, "6", nullptr},
        {"status", status, "0", nullptr}, {"status", status, "12", nullptr},
        {"status", status, "A", nullptr}, {"status", status, "", nullptr},
        {"active", active, "n", "NO"},    {"active", active, "Y", "YES"},
        {"active", active, "q", nullptr},
    };
    // Sex takes one letter or the whole word in any case. Status takes only the single digits 1 to
    // 5, so 0, 6, 12 and A are refused. Empty text is refused by both.
    for (const auto &c : cases) {
        const std::optional<QString> value = c.rule(c.typed);
        // value_or puts a visible placeholder in the failure message instead of throwing when a
        // rule refuses text it should have accepted.
        if (c.expected)
            EXPECT_EQ(value.value_or("<refused>"), QString::fromLatin1(c.expected))
                << c.field << " typed '" << c.typed << "'";
        else
            EXPECT_FALSE(value.has_value()) << c.field << " typed '" << c.typed << "'";
    }
}

TEST(MemberFields, StatusTableGivesDescriptionsAndListTags) {
    const struct {
        const char *code;
        const char *description;
        const char *tag;
    } cases[] = {
        {"1", "FRANCHISE DEALER", "FD"}, {"2", "CERTIFIED BEAUTY CONSULTANT", "CB"},
        {"3", "OUTLET STAFF", "OS"},     {"4", "MAIN CENTER STAFF", "MS"},
        {"5", "DISTRIBUTOR", "DT"},
    };
    for (const auto &c : cases) {
        const MemberStatus *s = findMemberStatus(c.code);
        ASSERT_NE(s, nullptr) << c.code;
        EXPECT_EQ(s->description, c.description);
        EXPECT_EQ(s->listTag, c.tag);
        EXPECT_EQ(statusDescription(c.code), c.description);
    }
    // A code outside 1 to 5 gives nullptr from the lookup and an empty description.
    EXPECT_EQ(findMemberStatus("6"), nullptr);
    EXPECT_EQ(statusDescription("0"), QString());
}

} // namespace
