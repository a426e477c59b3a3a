/*
 * Runs the command line on a year holding O.R.s of March and April and checks that a monthly
 * summary shows only the chosen month and that the month option is refused where it does not
 * apply.
 */
#include "cli_run.h"
#include "temp_files.h"

#include "store/database.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// O.R.s of March and one of April.
class MonthSummary : public testing::Test {
protected:
    void SetUp() override {
        m_year = m_files.make(FileKind::Year);
        auto db = Database::open(m_year);
        ASSERT_TRUE(db);
        // One statement inserts three O.R.s: two in March, one in April.
        const char *statements[] = {
            "INSERT INTO ofr (ORNo, Dates, tradesc, paycode, paydesc, tracode, amount, surcharge, "
            "recdesc) VALUES "
            "('00000501', '2010-03-05', 'O.T.C.', '000001', 'SANTOS, MARIA C.', '000101', 950.25, "
            "0, 'CASHIER ONE'), "
            "('00000502', '2010-03-20', 'I.O.U.', '000002', 'REYES, ANA', '000102', 400, 12.5, "
            "'CASHIER ONE'), "
            "('00000503', '2010-04-02', 'O.T.C.', '000002', 'REYES, ANA', '000103', 8888, 0, "
            "'CASHIER ONE')",
        };
        for (const char *sql : statements)
            ASSERT_TRUE(db->exec(QString::fromUtf8(sql))) << sql;
    }
    // Runs a report with a fixed date of April 5, 2010, for one month, as text.
    test::CliRun report(int number, const QString &month) {
        return test::runCli({"--db", m_year, "--date", "04/05/2010", "report",
                             QString::number(number), "--month", month, "--text"});
    }
    test::TempFiles m_files;
    QString m_year;
};

TEST_F(MonthSummary, OfficialReceiptsOfTheChosenMonthOnly) {
    const struct {
        int number;
        const char *title;
        std::vector<const char *> shown;
        std::vector<const char *> hidden;
    } cases[] = {
        {18,
         "O.R. SUMMARY FOR THE MONTH",
         {"00000501", "00000502", "I.O.U.", "950.25", "400.00", "12.50", "1,350.25",
          "March 5, 2010 - March 20, 2010"},
         {"00000503", "8,888.00"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        const test::CliRun run = report(c.number, "3");
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(c.title)) << run.out.toStdString();
        for (const char *text : c.shown)
            EXPECT_TRUE(run.out.contains(QString::fromUtf8(text))) << text << "\n"
                                                                   << run.out.toStdString();
        for (const char *text : c.hidden)
            EXPECT_FALSE(run.out.contains(QString::fromUtf8(text))) << text;
    }
}

TEST_F(MonthSummary, MonthOptionTakesOnlyAMonthOfTheSummaries) {
    for (const QStringList &args :
         {QStringList{"report", "15", "--month", "13", "--text"},
          QStringList{"report", "12", "--month", "3", "--text"}}) {
        const test::CliRun run = test::runCli(QStringList{"--db", m_year} + args);
        EXPECT_EQ(run.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("--month 1..12")) << run.err.toStdString();
    }
}

} // namespace
