/*
 * Drives the command-line program against a database seeded by TraReportYear and checks the text
 * it prints. The seed holds one area and member, three items with discount rows, an earlier O.T.C.
 * T.R.A. 000100 with nets 3000, T.R.A. 000101 with three lines, cash T.R.A. 000102 and O.R.
 * 00000005. One test compares the statement for 000101 with a golden file. Others check receipt
 * reports, the exit codes for wrong usage and a missing O.R., and that the not-previewed list
 * drops a T.R.A. once its statement has run.
 */
#include "cli_run.h"
#include "credit_year.h"
#include "golden.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// A dealer with an earlier O.T.C. T.R.A. partly paid, a new one of two groups, a cash sale and a
// receipt paid three days before its due date.
struct TraReportYear : test::CreditYear {
    TraReportYear() {
        area("000001", "NAGA CITY", "CAMARINES SUR");
        member("000007", "SANTOS", "MARIA", "1", 20000, "LOPEZ", "PUROK 2, TABUCO");
        exec("INSERT INTO items (itemcode, itemname, itemdesc, typecode, itemtype) VALUES "
             "('00000001', 'LIPSTICK', 'lipstick ruby red', '02', 'COSMETICS'), "
             "('00000002', 'TONER', 'toner rose water', '10', 'SKIN CARE'), "
             "('00000003', 'COLOGNE', 'cologne classic', '45', 'FRAGRANCE')");
        exec("INSERT INTO discount (\"min\", \"Max\", orders, types, discount) VALUES "
             "(1000, 99999999, 1, 'COSMETICS', 5), (2000, 99999999, 2, 'SKIN CARE', 8), "
             "(99999, 99999999, 3, 'FRAGRANCES', 3)");
        // Only 000100 is given nets; the other T.R.A.s store a null there.
        tra("000100", "2010-02-20", "09:00:00 AM", "2010-03-22", "OTC", 3000);
        line("000100", "00000002", 3000);
        tra("000101", "2010-03-10", "10:15:00 AM", "2010-04-09", "OTC");
        lineOf("000101", "00000001", "lipstick ruby red", 4, 280);
        lineOf("000101", "00000002", "toner rose water", 2, 450);
        lineOf("000101", "00000003", "cologne classic", 1, 615.5);
        tra("000102", "2010-03-11", "11:00:00 AM", "2010-04-10", "CSH");
        lineOf("000102", "00000001", "lipstick ruby red", 2, 280);
        exec("INSERT INTO ofr (ORNo, Dates, times, paycode, paydesc, amount, surcharge, areadesc, "
             "charpay, duedate, promptz) VALUES ('00000005', '2010-03-19', '02:00:00 PM', "
             "'000007', 'SANTOS, MARIA L.', 1000, 0, 'NAGA CITY', 'CASH', '2010-03-22', 0)");
    }
    // All rows share the outlet, the member, an address ending in 00000031 and the receiver, and
    // differ only in number, date, time, due date, type and nets.
    void tra(const QString &number, const QString &date, const QString &time, const QString &due,
             const QString &type, std::optional<double> nets = {}) {
        exec("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, nameadd, "
             "recdesc, statcode, tratype, times, duedate, nets) VALUES (?, ?, '000001', "
             "'NAGA CITY, CAMARINES SUR', '000007', 'SANTOS, MARIA L.', 'PUROK 2 - 00000031', "
             "'REYES, ANA', '1', ?, ?, ?, ?)",
             {number, date, type, time, due, nets ? QVariant(*nets) : QVariant()});
    }
    // Gross and net are both quantity times price with no discount, so 4 × 280 stores 1,120.
    void lineOf(const QString &number, const QString &item, const QString &desc, double qty,
                double price) {
        exec("INSERT INTO tradetails (ItemCode, ItemDesc, QTY, Price, GrossAmount, Discount, "
             "NetAmount, TRANo) VALUES (?, ?, ?, ?, ?, 0, ?, ?)",
             {item, desc, qty, price, qty * price, qty * price, number});
    }
};

TEST(TraReport, TheStatementReadsAsTheDealerGetsIt) {
    TraReportYear year;
    // Fixing today's date and the time keeps the output the same on every run, so it can match the
    // golden file; the short number 101 names T.R.A. 000101.
    const test::CliRun run =
        test::runCli({"--db", year.path, "--today", "03/12/2010", "--time", "04:30:00 PM", "report",
                      "34", "--tra", "101", "--text"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    // The whole printed text must match the stored golden file.
    test::expectGolden(run.out, QStringLiteral(QT_TESTCASE_SOURCEDIR "/credit/golden/tra.txt"));
}

// The cash sale and the O.R. print with their receipt blocks; the separate paper shows the O.R.
// alone; a wrong pairing of report and document is wrong usage.
TEST(TraReport, ReceiptsPrintTheirReceiptBlock) {
    TraReportYear year;
    const auto cash =
        test::runCli({"--db", year.path, "report", "340", "--tra", "000102", "--text"});
    ASSERT_EQ(cash.exitCode, 0) << cash.err.toStdString();
    EXPECT_TRUE(cash.out.contains("000102-CSH"));
    EXPECT_TRUE(cash.out.contains("00000031-CSH"));
    EXPECT_TRUE(cash.out.contains("LIPSTICK RUBY RED"));

    // The O.R. number 5 refers to 00000005, whose amount of 1,000 prints as 1,000.00.
    const auto receipt = test::runCli({"--db", year.path, "report", "344", "--or", "5", "--text"});
    ASSERT_EQ(receipt.exitCode, 0) << receipt.err.toStdString();
    EXPECT_TRUE(receipt.out.contains("00000005"));
    EXPECT_TRUE(receipt.out.contains("Adv. Payment:"));
    EXPECT_TRUE(receipt.out.contains("1,000.00"));

    // Report 15 does not go with a T.R.A. number, and the program exits with 2 for wrong usage.
    EXPECT_EQ(test::runCli({"--db", year.path, "report", "15", "--tra", "101", "--text"}).exitCode,
              2);
    // Giving both a T.R.A. and an O.R. to report 34 is also wrong usage, which exits with 2.
    EXPECT_EQ(
        test::runCli({"--db", year.path, "report", "34", "--tra", "101", "--or", "5", "--text"})
            .exitCode,
        2);
    // An O.R. that is not stored exits with 1, and the error names the padded number.
    const auto missing = test::runCli({"--db", year.path, "report", "340", "--or", "9", "--text"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.trimmed(), "O.R. No. 00000009 not found.");
}

TEST(TraReport, TheNotPreviewedListLeavesOutPreviewedTras) {
    TraReportYear year;
    // Running the statement marks 000101 as previewed, so report 43 must leave it out while it
    // still lists 000100 and 000102.
    ASSERT_EQ(test::runCli({"--db", year.path, "statement", "000101"}).exitCode, 0);
    const auto list = test::runCli({"--db", year.path, "report", "43", "--text"});
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    EXPECT_FALSE(list.out.contains("000101")) << list.out.toStdString();
    EXPECT_TRUE(list.out.contains("000100"));
    EXPECT_TRUE(list.out.contains("000102"));
}

} // namespace
