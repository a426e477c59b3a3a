/*
 * Tests checkMemberTraRecords, which goes through the T.R.A. entries listed for a member, passes
 * each of that member's non-cash ones in list order to an injected statement check, and turns the
 * results into warning or information messages. FakeStatements stands in for the check, returning
 * a chosen state per number and recording what it is asked, so the tests see the order and where
 * the walk stops.
 */
#include "credit/member_tra_check.h"

#include "credit_year.h"

#include <gtest/gtest.h>

#include <map>

using namespace lumo;
using lumo::test::CreditYear;

namespace {

// Member 000007's T.R.A.s, a cash sale among them, another member's T.R.A., and two payments.
struct CheckYear : CreditYear {
    // Entries are read as "number-type"; 000002 is a cash sale, 000003 belongs to member 000008,
    // and of member 000007's receipts the one dated 2010-03-09 is the first after T.R.A. 000004.
    CheckYear() {
        traLibrary();
        tra("000001", "000007", "2010-03-01", "09:00:00 AM");
        tra("000002", "000007", "2010-03-05", "09:00:00 AM", "1", "CSH");
        tra("000003", "000008", "2010-03-06", "09:00:00 AM", "3", "XXX");
        tra("000004", "000007", "2010-03-08", "09:00:00 AM", "1", "IOU");
        tra("000005", "000007", "2010-03-20", "09:00:00 AM");
        exec("INSERT INTO ofr (ORNo, Dates, paycode, amount) VALUES ('00000042', '2010-03-12', "
             "'000007', 100), ('00000041', '2010-03-09', '000007', 50), ('00000040', "
             "'2010-03-15', '000008', 10)");
    }
};

// A statement that ends in the state given for each number and records what it was asked.
struct FakeStatements {
    // A number missing from states ends in 0; the tests use 2 for a credit-limit warning and 1 for
    // past-due dues.
    std::map<QString, int> states;
    QStringList asked;
    TraStatementCheck check() {
        // Captures this, so the FakeStatements has to outlive every check it hands out.
        return [this](Database &, const QString &, const QString &trano,
                      const QDate &) -> Result<int> {
            asked << trano;
            auto found = states.find(trano);
            return found == states.end() ? 0 : found->second;
        };
    }
};

QStringList texts(const QList<MemberCheckMessage> &messages) {
    QStringList list;
    for (const MemberCheckMessage &m : messages)
        list << (m.warning ? QStringLiteral("warning: ") : QStringLiteral("information: ")) +
                    m.text;
    return list;
}

// The entries in the list's order, newest T.R.A. first.
const QStringList kAll = {"000005-OTC", "000004-IOU", "000003-XXX", "000002-CSH", "000001-OTC"};

TEST(MemberTraCheckTest, NothingWrongChecksEveryNonCashTraOfTheMemberInListOrder) {
    CheckYear year;
    FakeStatements statements;
    auto messages = checkMemberTraRecords(year.db, "000007", kAll, statements.check());
    ASSERT_TRUE(messages) << messages.error().toStdString();
    // The CSH sale and member 000008's XXX T.R.A. are never passed to the check.
    EXPECT_EQ(statements.asked, QStringList({"000005", "000004", "000001"}));
    EXPECT_EQ(texts(*messages),
              QStringList({"information: Nothing is wrong with SANTOS, MARIA LOPEZ T.R.A. records."}));
}

TEST(MemberTraCheckTest, AMemberWithoutNonCashTrasInTheListIsToldAtOnce) {
    CheckYear year;
    FakeStatements statements;
    // The cash filter lists only the cash sale; consultant 000009 has no T.R.A. at all.
    for (const auto &[member, listed] :
         {std::pair{QStringLiteral("000007"), QStringList{"000002-CSH"}},
          std::pair{QStringLiteral("000009"), kAll}}) {
        auto messages = checkMemberTraRecords(year.db, member, listed, statements.check());
        ASSERT_TRUE(messages);
        ASSERT_EQ(messages->size(), 1);
        EXPECT_FALSE(messages->first().warning);
    }
    EXPECT_TRUE(statements.asked.isEmpty());
}

TEST(MemberTraCheckTest, OverTheLimitWarnsAndGoesOnPastDueStopsNamingTheNextPayment) {
    CheckYear year;
    FakeStatements statements;
    statements.states = {{"000005", 2}, {"000004", 1}};
    // The test expects 000005 in state 2 to warn and let the walk go on, and 000004 in state 1 to
    // warn and end it, naming receipt 00000041 of March 9, the member's first payment after the
    // March 8 T.R.A.
    auto messages = checkMemberTraRecords(year.db, "000007", kAll, statements.check());
    ASSERT_TRUE(messages);
    EXPECT_EQ(statements.asked, QStringList({"000005", "000004"})) << "000001 is never reached";
    EXPECT_EQ(texts(*messages),
              QStringList({"warning: Reached Credit Limits with TRA# 000005.",
                           "warning: A/R Dues detected with TRA# 000004.\n\nPlease review the A/R "
                           "Dues before the TRA date of March 8, 2010\n\nRefer to this last "
                           "payment before TRA# 000004...\n    OR# 00000041 (March 9, 2010)"}));

    // Past due with no payment after the T.R.A.: the line stays empty.
    statements.states = {{"000005", 1}};
    messages = checkMemberTraRecords(year.db, "000007", kAll, statements.check());
    ASSERT_TRUE(messages);
    ASSERT_EQ(messages->size(), 1);
    EXPECT_TRUE(messages->first().text.endsWith("TRA# 000005...\n    "));

    // Only the I.O.U. T.R.A.s when the list shows them alone.
    statements.asked.clear();
    statements.states.clear();
    ASSERT_TRUE(checkMemberTraRecords(year.db, "000007", {"000004-IOU"}, statements.check()));
    EXPECT_EQ(statements.asked, QStringList({"000004"}));
}

} // namespace
