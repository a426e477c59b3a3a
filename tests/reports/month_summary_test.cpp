#include "cli_run.h"
#include "temp_files.h"

#include "store/database.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// T.R.A.s and O.R.s of March and one of each in April; the second March T.R.A. is posted.
class MonthSummary : public testing::Test {
protected:
    void SetUp() override {
        m_year = m_files.make(FileKind::Year);
        auto db = Database::open(m_year);
        ASSERT_TRUE(db);
        const char *statements[] = {
            "INSERT INTO tra (TRANo, Dates, outdesc, NameCode, namedesc, tratype, posted) VALUES "
            "('000101', '2010-03-02', 'BACOLOD CITY', '000001', 'SANTOS, MARIA C.', 'OTC', 0), "
            "('000102', '2010-03-31', 'SILAY', '000002', 'REYES, ANA', 'IOU', 1), "
            "('000103', '2010-04-01', 'SILAY', '000002', 'REYES, ANA', 'OTC', 0)",
            "INSERT INTO tradetails (ItemCode, GrossAmount, NetAmount, TRANo) VALUES "
            "('10000001', 1000, 750, '000101'), ('10000002', 234.5, 200.25, '000101'), "
            "('10000001', 500, 400, '000102'), ('10000001', 9999, 9999, '000103')",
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
    test::CliRun report(int number, const QString &month) {
        return test::runCli({"--db", m_year, "--date", "04/05/2010", "report",
                             QString::number(number), "--month", month, "--text"});
    }
    test::TempFiles m_files;
    QString m_year;
};

TEST_F(MonthSummary, ReportsFifteenAndEighteenShowOnlyTheChosenMonth) {
    const struct {
        int number;
        const char *title;
        std::vector<const char *> shown;
        std::vector<const char *> hidden;
    } cases[] = {
        {15,
         "T.R.A. SUMMARY FOR THE MONTH",
         {"000101", "000102", "SANTOS, MARIA C.", "1,234.50", "950.25", "1,734.50", "1,350.25",
          "March 2, 2010 - March 31, 2010"},
         {"000103", "9,999.00"}},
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
        EXPECT_EQ(run.exitCode, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains("--month takes a month from 1 to 12")) << run.err.toStdString();
    }
}

} // namespace
