/*
 * Seeds a credit year with one area and four TRAs spread over March and April, runs the
 * command-line report 15 for month 3 as text, and compares the output with a golden file. It also
 * checks that a month of 13 makes the same command exit with code 2.
 */
#include "cli_run.h"
#include "credit_year.h"
#include "golden.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

TEST(TraSummaryReport, ListsTheTrasOfTheChosenMonthByDay) {
    test::CreditYear year;
    year.area("000001", "NAGA CITY", "CAMARINES SUR");
    const struct {
        const char *number, *date, *type, *member, *name;
        double lines[2];
        bool previewed;
    } tras[] = {
        {"000101", "2010-03-02", "OTC", "000007", "SANTOS, MARIA L.", {1500, 250.75}, true},
        {"000102", "2010-03-02", "CSH", "000008", "REYES, ANA", {820.5, 0}, false},
        {"12345A", "2010-03-15", "OTC", "000007", "SANTOS, MARIA L.", {5000, 0}, false},
        {"000104", "2010-04-01", "OTC", "000007", "SANTOS, MARIA L.", {999, 0}, false},
    };
    for (const auto &t : tras) {
        // SQLite computes the due date from the TRA's own date, so 2010-03-02 gets 2010-05-01.
        year.exec("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, tratype, "
                  "duedate, times) VALUES (?, ?, '000001', 'NAGA CITY, CAMARINES SUR', ?, ?, ?, "
                  "date(?, '+60 days'), '09:00:00 AM')",
                  {t.number, t.date, t.member, t.name, t.type, t.date});
        // A zero amount adds no line, so only the first TRA gets two lines.
        for (double amount : t.lines)
            if (amount > 0)
                year.line(t.number, "00000001", amount);
        // Only the first TRA gets stored prompt and nets figures.
        if (t.previewed)
            year.exec("UPDATE tra SET prompt = 87.54, nets = 1663.21 WHERE TRANo = ?", {t.number});
    }

    const test::CliRun run = test::runCli({"--db", year.path, "--time", "04:30:00 PM", "report",
                                           "15", "--month", "3", "--date", "03/31/2010", "--text"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("000104")) << "April is not listed";

    test::expectGolden(run.out, QStringLiteral(QT_TESTCASE_SOURCEDIR "/credit/golden/trasum.txt"));

    const test::CliRun wrong =
        test::runCli({"--db", year.path, "report", "15", "--month", "13", "--text"});
    EXPECT_EQ(wrong.exitCode, 2);
}

} // namespace
