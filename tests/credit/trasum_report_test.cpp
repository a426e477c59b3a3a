#include "cli_run.h"
#include "credit_year.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// The expected pages live beside this test; LUMO_UPDATE_GOLDEN=1 rewrites them after a
// deliberate change of the template (read the difference before committing it).
QString goldenPath(const QString &name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/credit/golden/") + name + ".txt";
}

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
        year.exec("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, tratype, "
                  "duedate, times) VALUES (?, ?, '000001', 'NAGA CITY, CAMARINES SUR', ?, ?, ?, "
                  "date(?, '+60 days'), '09:00:00 AM')",
                  {t.number, t.date, t.member, t.name, t.type, t.date});
        for (double amount : t.lines)
            if (amount > 0)
                year.line(t.number, "00000001", amount);
        if (t.previewed)
            year.exec("UPDATE tra SET prompt = 87.54, nets = 1663.21 WHERE TRANo = ?", {t.number});
    }

    const test::CliRun run = test::runCli({"--db", year.path, "--time", "04:30:00 PM", "report",
                                           "15", "--month", "3", "--date", "03/31/2010", "--text"});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains("000104")) << "April is not listed";

    QFile golden(goldenPath("trasum"));
    if (qEnvironmentVariableIntValue("LUMO_UPDATE_GOLDEN") == 1) {
        ASSERT_TRUE(golden.open(QIODevice::WriteOnly | QIODevice::Truncate));
        golden.write(run.out.toUtf8());
    } else {
        ASSERT_TRUE(golden.open(QIODevice::ReadOnly))
            << "missing " << golden.fileName().toStdString();
        EXPECT_EQ(run.out.toStdString(), QString::fromUtf8(golden.readAll()).toStdString());
    }

    const test::CliRun wrong =
        test::runCli({"--db", year.path, "report", "15", "--month", "13", "--text"});
    EXPECT_EQ(wrong.exitCode, 2);
}

} // namespace
