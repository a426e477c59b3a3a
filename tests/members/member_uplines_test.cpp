/*
 * Exercises the upline helpers against a new yearly database per test. A member gets one upline; a
 * second add returns a successful AlreadyHasOne outcome. A single upline that a T.R.A. of the
 * member's own names is kept, while removing all of a member's uplines takes it anyway. The first
 * upline is the member's lowest last name. The description is fixed text. Each test builds its own
 * MemberYear, so no rows carry over between tests.
 */
#include "members/member_uplines.h"

#include "member_year.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::MemberYear;

namespace {

const QString kMember = QStringLiteral("000123");

// Only the upline's I.D. and last name vary; first name, middle name and status are fixed so that
// the column check in the first test can list them.
UplineRow upline(const QString &idno2, const QString &last) {
    return {kMember,
            idno2,
            last,
            QStringLiteral("ANA"),
            QStringLiteral("LIM"),
            QStringLiteral("FRANCHISE DEALER")};
}

TEST(Uplines, AMemberTakesOneUplineOnly) {
    MemberYear year;
    auto first = addUpline(year.db, upline("000007", "CRUZ"));
    ASSERT_TRUE(first) << first.error().toStdString();
    EXPECT_EQ(*first, AddUplineOutcome::Added);
    // The refusal comes back as a successful outcome, not an error, and the count at the next
    // check shows no second row was written.
    auto second = addUpline(year.db, upline("000008", "ABAD"));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, AddUplineOutcome::AlreadyHasOne);

    auto row = year.db.firstRow("SELECT * FROM uplines WHERE idno = ?", {kMember});
    ASSERT_TRUE(row);
    EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "1");
    const QStringList expected = {"000123", "000007", "CRUZ", "ANA", "LIM", "FRANCHISE DEALER"};
    // The columns are compared by position, so this relies on the table's column order matching
    // the order of the expected values.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(row->value(i).toString(), expected[i]) << i;

    // Another member still takes one.
    UplineRow other = upline("000007", "CRUZ");
    // The same upline under another member is accepted, so the one-upline rule is counted per
    // member, not per upline.
    other.idno = QStringLiteral("000124");
    auto third = addUpline(year.db, other);
    ASSERT_TRUE(third);
    EXPECT_EQ(*third, AddUplineOutcome::Added);
}

TEST(Uplines, AnUplineOnTheMembersTRAIsKeptSinglyButGoesWithAll) {
    // Whether the upline is in use depends only on which dealer the T.R.A. naming it belongs to:
    // the member's own T.R.A. blocks removal, another dealer's does not.
    const struct {
        const char *name;
        QString namecode; // the dealer of the T.R.A. naming upline 000007
        bool removable;
    } cases[] = {
        {"the member's own T.R.A.", kMember, false},
        {"another dealer's T.R.A.", QStringLiteral("000555"), true},
    };
    for (const auto &c : cases) {
        MemberYear year;
        year.row("uplines", {"idno", "idno2"}, {kMember, "000007"});
        // The T.R.A. names 000007 as its upcode, which is what the check and the single removal
        // look for.
        year.row("tra", {"TRANo", "namecode", "upcode"}, {"000001", c.namecode, "000007"});

        auto free = CheckCanDeleteUpCode(year.db, kMember, "000007");
        ASSERT_TRUE(free);
        EXPECT_EQ(*free, c.removable) << c.name;
        // A blocked removal returns InUse and leaves the row, as the count below shows for the
        // member's own T.R.A.
        auto removed = removeUpline(year.db, kMember, "000007");
        ASSERT_TRUE(removed);
        EXPECT_EQ(*removed, c.removable ? RemoveUplineOutcome::Removed : RemoveUplineOutcome::InUse)
            << c.name;
        EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), c.removable ? "0" : "1") << c.name;

        // Removing all uplines skips the T.R.A. check, so the count is 0 in both cases.
        ASSERT_TRUE(removeAllUplines(year.db, kMember));
        EXPECT_EQ(year.text("SELECT count(*) FROM uplines"), "0") << c.name;
    }
}

TEST(Uplines, RemoveAllTouchesOnlyTheMembersRows) {
    MemberYear year;
    year.row("uplines", {"idno", "idno2"}, {kMember, "000007"});
    year.row("uplines", {"idno", "idno2"}, {kMember, "000008"});
    // Another member with the same upline must survive, so the delete has to filter on the member,
    // not the upline.
    year.row("uplines", {"idno", "idno2"}, {"000124", "000007"});
    ASSERT_TRUE(removeAllUplines(year.db, kMember));
    EXPECT_EQ(year.text("SELECT group_concat(idno) FROM uplines"), "000124");
}

TEST(Uplines, TheTRATakesTheFirstUplineByLastName) {
    MemberYear year;
    // With no rows, the result is a success that holds an empty optional, not an error.
    auto none = firstUpline(year.db, kMember);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->has_value());

    year.row("uplines", {"idno", "idno2", "lastname"}, {kMember, "000007", "REYES"});
    year.row("uplines", {"idno", "idno2", "lastname"}, {kMember, "000008", "ABAD"});
    // AAA would sort first if the query did not filter on the member; among the member's rows ABAD
    // comes before REYES.
    year.row("uplines", {"idno", "idno2", "lastname"}, {"000124", "000009", "AAA"});
    auto first = firstUpline(year.db, kMember);
    ASSERT_TRUE(first);
    ASSERT_TRUE(first->has_value());
    EXPECT_EQ((*first)->idno2, "000008");
}

TEST(Uplines, DescriptionListsTheRowLineByLine) {
    // The text is compared whole, including the seven-space indent and the blank lines before and
    // after the details.
    EXPECT_EQ(describeUpline(upline("000007", "CRUZ")), "Selected Row Details...\n\n"
                                                        "       I.D. No.: 000007\n"
                                                        "       Last Name: CRUZ\n"
                                                        "       First Name: ANA\n"
                                                        "       Middle Name: LIM\n"
                                                        "       Status: FRANCHISE DEALER\n\n");
}

} // namespace
