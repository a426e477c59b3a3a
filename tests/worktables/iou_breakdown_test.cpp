/*
 * Checks the per-type I.O.U. balance that iouBreakdown builds for one dealer, as text lines and as
 * the command line's JSON, and the refusal of an unknown I.D. code. The balance is the dealer's
 * I.O.U. lines less their discount rate, minus the replacements less theirs. Each test builds its
 * own IouDealer, so the tests share no state.
 */
#include "cli_run.h"
#include "work_year.h"

#include "reports/iou_breakdown.h"

using namespace lumo;
using test::WorkYear;

namespace {

const QString O = QString::fromLatin1(WorkYear::kOutlet);
const QString FD = QString::fromLatin1(WorkYear::kFD);

// I.O.U.s of types 01, 02, 03 and 05, replacements of type 02 beyond the I.O.U.s, and another
// dealer's I.O.U.
struct IouDealer : WorkYear {
    IouDealer() {
        tra("000001", "2010-02-01", O, FD, "IOU", "1", "00000001", 1, 1000, 10);
        tra("000002", "2010-03-01", O, FD, "IOU", "1", "00000002", 1, 100);
        tra("000002", "2010-03-01", O, FD, "IOU", "1", "00000003", 1, 50);
        tra("000003", "2010-03-01", O, FD, "IOU", "1", "00000005", 1, 500);  // type 05
        tra("000004", "2010-03-01", O, FD, "OTC", "1", "00000001", 1, 7000); // not an I.O.U.
        tra("000005", "2010-03-01", O, WorkYear::kFD2, "IOU", "1", "00000001", 1, 123);
        stock("rep", "000001", "2010-03-05", FD, O, "00000002", 1, 250, 0);
        // With the 100 I.O.U. above, COSMETICS comes to 100 - 250 - (100 less 50%) = -200. The
        // text shows it in parentheses and the JSON as -200.
        stock("rep", "000002", "2010-03-06", FD, O, "00000002", 1, 100, 50);
    }
};

TEST(IouBreakdown, PerTypeBalanceWithDebtsOfReplacementsInParentheses) {
    IouDealer y;
    const auto b = iouBreakdown(y.db, FD, "SANTOS, MARIA C.");
    ASSERT_TRUE(b.isDone()) << b.message().toStdString();
    EXPECT_EQ(b.value().name, "SANTOS, MARIA C.");
    // The total 750 is 900 - 200 + 50 + 0, the four listed types. Neither the type 05 line nor the
    // O.T.C. line nor the other dealer's I.O.U. reaches it.
    EXPECT_EQ(iouBreakdownLines(b.value()),
              (QStringList{"FASHION - 900.00", "COSMETICS - (200.00)", "FRAGRANCE - 50.00",
                           "SKIN CARE - 0.00", "--------------------------------------",
                           "TOTAL I.O.U. >>> 750.00"}));
}

TEST(IouBreakdown, AnUnknownDealerIsRefused) {
    IouDealer y;
    // A wrong name and an empty name get the same refusal for the unknown code 000999.
    for (const char *name : {"UNKNOWN", ""}) {
        const auto b = iouBreakdown(y.db, "000999", QString::fromLatin1(name));
        EXPECT_TRUE(b.isRefused());
        EXPECT_EQ(b.message(), "I.D. Code 000999 not found. Re-check entries.");
    }
    // The command line pads 999 to 000999 in its message, writes it to standard error and exits
    // with 1.
    const test::CliRun run = test::runCli({"--db", y.path, "iou-breakdown", "999"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err.trimmed(), "I.D. Code 000999 not found. Re-check entries.");
}

TEST(IouBreakdown, CommandLineAnswersInJson) {
    IouDealer y;
    const test::CliRun run = test::runCli({"--db", y.path, "iou-breakdown", "201"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(),
              R"({"total":750,"types":[{"amount":900,"code":"01","label":"FASHION"},)"
              R"({"amount":-200,"code":"02","label":"COSMETICS"},)"
              R"({"amount":50,"code":"03","label":"FRAGRANCE"},)"
              R"({"amount":0,"code":"04","label":"SKIN CARE"}]})");
}

} // namespace
