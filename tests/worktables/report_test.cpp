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
        tra("000004", "2010-04-01", O, fd, "IOU", "1", "00000001", 1, 5000);      // April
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

// March at one outlet from the documents up: the F.D. SANTOS carries February's sale, payment
// and rebate and gets a rebate of March; the F.D. LIM buys on credit and in cash; the C.B.C.
// REYES, the outlet's dummy F.D., buys, pays and carries a rebate; the C.B.C. CRUZ buys. April,
// the other outlet and the other status stay out.
struct MarchOtc : WorkYear {
    MarchOtc() {
        const QString fd = QString::fromLatin1(kFD);
        const QString fd2 = QString::fromLatin1(kFD2);
        const QString cbc = QString::fromLatin1(kCBC);
        tra("000011", "2010-02-10", O, fd, "OTC", "1", "00000001", 1, 200);
        receipt("00000004", "2010-02-15", fd, O, "1", 80, 2);
        rebate(fd, "1", 2, O, "01", 100);
        tra("000001", "2010-03-02", O, fd, "OTC", "1", "00000001", 1, 500, 25, 1.10, 20);
        receipt("00000001", "2010-03-15", fd, O, "1", 100, 5);
        rebate(fd, "1", 3, O, "01", 40);
        tra("000003", "2010-03-04", O, fd2, "OTC", "1", "00000002", 1, 300);
        tra("000004", "2010-03-05", O, fd2, "CSH", "1", "00000002", 1, 250);
        tra("000002", "2010-03-03", O, cbc, "OTC", "2", "00000002", 1, 400);
        tra("000005", "2010-03-06", O, cbc, "CSH", "2", "00000001", 1, 400, 10, 1, 0);
        receipt("00000002", "2010-03-16", cbc, O, "2", 70, 0);
        rebate(cbc, "2", 2, O, "02", 22);
        // Another C.B.C., not the outlet's dummy F.D.
        exec("INSERT INTO members (idno, lastname, firstname, middlename, statcode) VALUES "
             "('000204', 'CRUZ', 'LINA', '', '2')");
        tra("000007", "2010-03-08", O, "000204", "OTC", "2", "00000003", 1, 150);
        exec("INSERT INTO dummy (areacode, areadesc, fdcode, fdname) VALUES (?, ?, ?, ?)",
             {O, "OUTLET " + O, cbc, "DEALER " + cbc});
        tra("000021", "2010-04-01", O, fd, "OTC", "1", "00000001", 1, 10000);     // April
        tra("000006", "2010-03-04", kOther, fd2, "OTC", "1", "00000001", 1, 700); // other outlet
    }
};

// Reports 25, 28, 29 and 30 as GENERATE runs them: the builders fill the tables from the
// documents for the F.D.s (cash sales of every status beside) or, with status 2 and for the dummy
// F.D. reports, for the C.B.C.s.
TEST(OtcReports, SummariesFromTheDocumentsRenderAsTheGoldenPages) {
    const struct {
        const char *report;
        const char *status;
        const char *golden;
    } cases[] = {{"25", "1", "cbfdotc2_march_fd.txt"},
                 {"28", "1", "rebotc2_march_fd.txt"},
                 {"28", "2", "rebotc2_march_cbc.txt"},
                 {"29", "1", "dumotc_march.txt"},
                 {"30", "1", "dumreb2_march.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        MarchOtc y;
        const test::CliRun run = test::runCli({"--db", y.path, "--today", "2010-03-31", "--time",
                                               "09:15:00 AM", "report", c.report, "--month", "3",
                                               "--area", O, "--status", c.status, "--text"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        test::expectGolden(run.out, golden(c.golden));
    }
}

// Sales and payments of the year up to April 30 at two outlets. Counted: O.T.C. and cash-sale
// lines up to today, eleven skin-care items to cut at ten; left out: an I.O.U., a sale after
// today and a forwarded line. Today's receipts and cash sales beside yesterday's and an O.T.C.
struct AprilSales : WorkYear {
    AprilSales() {
        const QString fd = QString::fromLatin1(kFD);
        const QString fd2 = QString::fromLatin1(kFD2);
        const QString cbc = QString::fromLatin1(kCBC);
        exec("INSERT INTO items (itemcode, itemname, desccode, itemdesc, typecode, itemtype) "
             "VALUES ('00000004', 'EYELINER', '01', 'LIPS', '01', 'FASHION')");
        for (int i = 11; i <= 21; ++i) {
            const QString code = QStringLiteral("000000%1").arg(i);
            exec("INSERT INTO items (itemcode, itemname, desccode, itemdesc, typecode, itemtype) "
                 "VALUES (?, ?, '04', 'SKIN', '04', 'SKIN CARE')",
                 {code, QStringLiteral("CREAM %1").arg(i)});
            tra("000007", "2010-02-01", O, fd, "CSH", "1", code, 1, i);
        }
        tra("000001", "2010-03-02", O, fd, "OTC", "1", "00000001", 2, 500);
        tra("000001", "2010-03-02", O, fd, "OTC", "1", "00000002", 1, 300);
        tra("000002", "2010-04-12", O, cbc, "CSH", "2", "00000001", 1, 150);
        tra("000002", "2010-04-12", O, cbc, "CSH", "2", "00000003", 3, 450);
        tra("000003", "2010-03-05", kOther, fd2, "OTC", "1", "00000002", 1, 200);
        tra("000003", "2010-03-05", kOther, fd2, "OTC", "1", "00000004", 2, 80);
        tra("000003", "2010-03-05", kOther, fd2, "OTC", "1", "99999995", 1, 999); // forwarded
        tra("000006", "2010-01-15", O, fd, "OTC", "1", "00000005", 1, 50);
        tra("000004", "2010-03-07", O, fd, "IOU", "1", "00000003", 1, 5000); // I.O.U.
        tra("000005", "2010-05-02", O, fd, "OTC", "1", "00000005", 1, 7000); // after today
        // Today's cash sales with their receipt numbers, yesterday's and today's O.T.C.
        tra("000011", "2010-04-30", O, cbc, "CSH", "2", "00000001", 1, 360);
        tra("000012", "2010-04-30", kOther, fd, "CSH", "1", "00000002", 1, 250);
        tra("000013", "2010-04-30", O, fd2, "CSH", "1", "00000003", 1, 100);
        tra("000014", "2010-04-29", O, fd, "CSH", "1", "00000001", 1, 999);
        tra("000015", "2010-04-30", O, fd, "OTC", "1", "00000001", 1, 555);
        const struct {
            const char *number, *receipt, *time, *cashier;
            double nets;
        } sales[] = {{"000011", "CASH INV. 00000021", "08:05:00 AM", "CASHIER ONE", 360},
                     {"000012", "00000022", "08:10:00 AM", "CASHIER TWO", 250},
                     {"000013", "00000023", "09:00:00 AM", "CASHIER ONE", 100},
                     {"000014", "00000020", "04:00:00 PM", "CASHIER ONE", 999},
                     {"000015", "", "10:00:00 AM", "CASHIER ONE", 555}};
        for (const auto &c : sales)
            exec("UPDATE tra SET nameadd = ?, times = ?, recdesc = ?, nets = ? WHERE TRANo = ?",
                 {c.receipt, c.time, c.cashier, c.nets, c.number});
        receipt("00000001", "2010-04-30", fd, O, "1", 100, 5);
        receipt("00000002", "2010-04-30", cbc, O, "2", 70, 0);
        receipt("00000003", "2010-04-30", fd2, kOther, "1", 90, 0);
        receipt("00000004", "2010-04-29", fd, O, "1", 80, 2); // yesterday
        exec("UPDATE ofr SET times = '08:30:00 AM', duedate = '2010-05-15' WHERE ORNo = "
             "'00000001'");
    }
    test::CliRun report(const char *number) {
        return test::runCli({"--db", path, "--today", "2010-04-30", "--time", "05:00:00 PM",
                             "report", number, "--text"});
    }
};

// Reports of the year up to today: 22 (top ten items) and 23 (top ten per type) by net amount
// from January 1, 33 (today's O.R.s) and 333 (today's cash sales with their receipt numbers)
// per area.
TEST(YearReports, TopSalesAndDailyPaymentsRenderAsTheGoldenPages) {
    const struct {
        const char *report;
        const char *golden;
    } cases[] = {
        {"22", "topten.txt"}, {"23", "topten2.txt"}, {"33", "daily.txt"}, {"333", "daily2.txt"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.report);
        AprilSales y;
        const test::CliRun run = y.report(c.report);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        test::expectGolden(run.out, golden(c.golden));
    }
}

} // namespace
