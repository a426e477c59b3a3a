#include "cli_run.h"
#include "golden.h"
#include "work_year.h"

using namespace lumo;
using test::WorkYear;

namespace {

const QString O = QString::fromLatin1(WorkYear::kOutlet);

QString golden(const char *name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/worktables/golden/") + QLatin1String(name);
}

// Two items moved before and during April at one outlet, and another outlet's D.R.
struct AprilYear : WorkYear {
    AprilYear() {
        exec("UPDATE area SET Description = 'SAN PABLO CITY, LAGUNA' WHERE codes = '000101'");
        stock("dr", "000001", "2010-01-03", "000099", O, "00000001", 20);
        stock("rep", "000001", "2010-02-02", WorkYear::kFD, O, "00000001", 2);
        stock("str", "000001", "2010-03-05", WorkYear::kOther, O, "00000002", 5);
        stock("str", "000002", "2010-03-06", O, WorkYear::kOther, "00000001", 3);
        tra("000001", "2010-02-07", O, WorkYear::kFD, "OTC", "1", "00000001", 6);
        stock("dr", "000002", "2010-04-08", "000001", O, "00000001", 7);
        stock("dr", "000002", "2010-04-08", "000001", O, "00000003", 12);
        tra("000002", "2010-04-10", O, WorkYear::kFD, "OTC", "1", "00000002", 2);
        tra("000003", "2010-04-12", O, WorkYear::kCBC, "CSH", "2", "00000001", 1.5);
        stock("str", "000003", "2010-04-20", O, WorkYear::kOther, "00000003", 4);
        stock("dr", "000004", "2010-04-09", "000001", WorkYear::kOther, "00000001", 100);
    }
    test::CliRun report(const char *number, const QString &area) {
        return test::runCli({"--db", path, "--today", "2010-04-30", "--time", "09:15:00 AM",
                             "report", number, "--month", "4", "--area", area, "--text"});
    }
};

TEST(InventoryReports, InventoryOfAnOutletShowsBeginningMovementsAndEndingPerItem) {
    AprilYear y;
    const test::CliRun run = y.report("26", "101");
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    test::expectGolden(run.out, golden("invent.txt"));
    // The builders ran: the tables hold the month and beginning rows, and the lock is free.
    EXPECT_EQ(y.count("inventory"), 7); // five month rows, two beginning rows
    EXPECT_EQ(y.count("worktablelock"), 0);
}

TEST(InventoryReports, ItemTracingListsEachDocumentUnderItsBeginningBalance) {
    AprilYear y;
    const test::CliRun run = y.report("32", O);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    test::expectGolden(run.out, golden("tracing.txt"));
}

TEST(InventoryReports, AllAreasIsRefusedForTheInventoryAndEmptyForTracing) {
    AprilYear y;
    const test::CliRun inventory = y.report("26", "XXXXXX");
    EXPECT_EQ(inventory.exitCode, 1);
    EXPECT_EQ(inventory.err.trimmed(),
              "All areas option has been disabled since Version 3.5 of this system.");
    EXPECT_EQ(y.count("inventory"), 0);
    const test::CliRun tracing = y.report("32", "XXXXXX");
    EXPECT_EQ(tracing.exitCode, 0) << tracing.err.toStdString();
    EXPECT_EQ(y.count("tracer"), 0);
}

// March at one outlet: two dealers on I.O.U., a replacement of the month and one of January, a
// February I.O.U. carried in; April, another outlet, an O.T.C. sale and a forwarded line stay out.
struct MarchIou : WorkYear {
    MarchIou() {
        const QString fd = QString::fromLatin1(kFD);
        const QString fd2 = QString::fromLatin1(kFD2);
        tra("000001", "2010-03-02", O, fd, "IOU", "1", "00000001", 1, 1000, 10);
        tra("000001", "2010-03-02", O, fd, "IOU", "1", "00000002", 2, 400, 10);
        tra("000001", "2010-03-02", O, fd, "IOU", "1", "99999995", 1, 777); // forwarded: out
        tra("000002", "2010-02-10", O, fd, "IOU", "1", "00000001", 1, 100);
        tra("000003", "2010-03-04", O, fd2, "IOU", "1", "00000003", 1, 300);
        tra("000004", "2010-04-01", O, fd, "IOU", "1", "00000001", 1, 5000);  // April
        tra("000005", "2010-03-05", kOther, fd2, "IOU", "1", "00000001", 1, 700); // other outlet
        tra("000006", "2010-03-06", O, fd, "OTC", "1", "00000001", 1, 800);       // O.T.C.
        stock("rep", "000031", "2010-03-20", fd, O, "00000001", 1, 200, 5, "SI9");
        stock("rep", "000032", "2010-01-20", fd, O, "00000002", 1, 50, 0, "SI8");
    }
};

// Reports 19 (by dealer and type), 20 (one line per dealer and type) and 21 (by dealer) over
// the same I.O.U. work table: beginning balance + I.O.U. - replacements per dealer.
TEST(IouReports, MonthlySalesRenderAsTheGoldenPages) {
    const struct {
        const char *report;
        const char *golden;
    } cases[] = {{"19", "fdiou.txt"}, {"20", "fdiou2.txt"}, {"21", "fdiou3.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        MarchIou y;
        const test::CliRun run =
            test::runCli({"--db", y.path, "--today", "2010-03-31", "--time", "09:15:00 AM",
                          "report", c.report, "--month", "3", "--area", O, "--text"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        test::expectGolden(run.out, golden(c.golden));
    }
}

} // namespace
