/*
 * Builds the O.T.C., I.O.U. and cash work tables for March 2010 from the SalesMonth documents. The
 * tests check which lines become month rows and which fold into Balance Forwarded rows dated the
 * first of the month. They also check which lines stay out: other outlets or statuses, later
 * months, and the month's own forwarded item 99999995 lines. WorkYear::build returns the row count
 * of each table it filled, and WorkYear::rows reads the rows back as joined strings. Every case
 * starts from a fresh SalesMonth.
 */
#include "work_year.h"

#include "cashier/balances.h"

using namespace lumo;
using test::WorkYear;

namespace {

const QString O = QString::fromLatin1(WorkYear::kOutlet);
const QString P = QString::fromLatin1(WorkYear::kOther);
const QString FD = QString::fromLatin1(WorkYear::kFD);
const QString CBC = QString::fromLatin1(WorkYear::kCBC);
const QString FD2 = QString::fromLatin1(WorkYear::kFD2);

// March 2010 at outlet 000101, with what came before it and what must stay out.
struct SalesMonth : WorkYear {
    SalesMonth() {
        // O.T.C. lines of March: the F.D.'s, one with the three rates of the worked example.
        tra("000001", "2010-03-02", O, FD, "OTC", "1", "00000001", 1, 500, 25, 1.10, 20);
        tra("000001", "2010-03-02", O, FD, "OTC", "1", "99999995", 1, 999); // forwarded: out
        tra("000002", "2010-03-03", O, CBC, "OTC", "2", "00000002", 1, 300);
        tra("000003", "2010-03-04", P, FD2, "OTC", "1", "00000001", 1, 700); // other outlet
        tra("000004", "2010-03-05", O, FD, "CSH", "1", "00000002", 1, 250);
        tra("000005", "2010-03-06", O, CBC, "CSH", "2", "00000001", 1, 400, 10, 1, 0);
        tra("000006", "2010-03-07", O, FD, "IOU", "1", "00000001", 1, 1000, 10);
        tra("000007", "2010-03-07", O, FD, "IOU", "1", "99999995", 1, 5000); // forwarded: out
        // Before March: carried into the balance rows.
        tra("000011", "2010-02-10", O, FD, "OTC", "1", "00000001", 1, 200);
        tra("000012", "2010-01-05", O, FD, "OTC", "1", "99999995", 1, 50);
        tra("000013", "2009-11-05", O, FD, "OTC", "1", "00000001", 1, 30);
        tra("000014", "2010-02-11", O, FD, "IOU", "1", "00000001", 1, 100);
        tra("000015", "2010-01-11", O, FD, "IOU", "1", "99999995", 1, 60);
        // After March: nowhere.
        tra("000021", "2010-04-01", O, FD, "OTC", "1", "00000001", 1, 10000);
        receipt("00000001", "2010-03-15", FD, O, "1", 100, 5);
        receipt("00000002", "2010-03-16", CBC, O, "2", 70, 0);
        receipt("00000003", "2010-03-17", FD2, P, "1", 90, 0);
        // This February receipt becomes March's balance row with 80 paid and a surcharge of 2.
        receipt("00000004", "2010-02-15", FD, O, "1", 80, 2);
        stock("rep", "000031", "2010-03-20", FD, O, "00000001", 1, 200, 5, "SI9");
        stock("rep", "000032", "2010-01-20", FD, O, "00000001", 1, 50, 0, "SI8");
        // In a March build this February rebate is carried as -100. In a February build it is the
        // REBATES row of 100.
        rebate(FD, "1", 2, O, "01", 100);
        rebate(FD, "1", 1, P, "01", 11);  // another area
        rebate(CBC, "2", 2, O, "02", 22); // another status
        rebate(FD, "1", 3, O, "01", 40);  // of the month
    }
};

TEST(SalesTables, OtcRowsOfEachKindForTheFDsOfOneOutlet) {
    SalesMonth y;
    const WorkTableRun run = y.build(WorkTableSet::Otc, 3, O, 1);
    EXPECT_EQ(run.tables, (QList<QPair<QString, qint64>>{{"otc", 7}, {"otc2", 4}}));
    // The test pins the value of a 500 line with rates 25, 1.10 and 20 at 306.82. The table stores
    // the very double that otcLineValue returns.
    const double example = otcLineValue(500, 25, 1.10, 20); // 306.82
    EXPECT_EQ(QString::number(example, 'f', 2), "306.82");
    // The FASHION balance of 230 is February's 200 plus November 2009's 30. January's forwarded 50
    // is carried under type 99. The C.B.C., cash, I.O.U., other-outlet and April lines, and
    // March's forwarded 999, are absent.
    EXPECT_EQ(y.rows("SELECT TRANo, fdcode, typecode, TypeName, areacode, Dates, discamount, "
                     "payment, surcharge FROM otc"),
              WorkYear::lines({
                  " Balance Forwarded | 000201 |  |  | 000101 | 2010-03-01 | 0.00 | 80.00 | 2.00",
                  " Balance Forwarded | 000201 | 01 | TYPE 01 | 000101 | 2010-03-01 | -100.00 | "
                  "0.00 | 0.00",
                  " Balance Forwarded | 000201 | 01 | FASHION | 000101 | 2010-03-01 | 230.00 | "
                  "0.00 | 0.00",
                  " Balance Forwarded | 000201 | 99 | FORWARDED | 000101 | 2010-03-01 | 50.00 | "
                  "0.00 | 0.00",
                  "00000001 | 000201 |  |  | 000101 | 2010-03-15 | 0.00 | 100.00 | 5.00",
                  "000001 | 000201 | 01 | FASHION | 000101 | 2010-03-02 | 306.82 | 0.00 | 0.00",
                  "REBATES | 000201 | 01 | TYPE 01 | 000101 | 2010-03-01 | 40.00 | 0.00 | 0.00",
              }));
    // The line value is the balances' own figure, to the last bit.
    EXPECT_EQ(y.text("SELECT discamount FROM otc WHERE TRANo = '000001'").toDouble(), example);
}

// Area XXXXXX takes every area, and a non-empty dealer narrows the build to one I.D. code. The
// status still filters, so the F.D. 000201 under status 2 gives no rows.
TEST(SalesTables, OtcVariants) {
    const struct {
        const char *name;
        int month;
        QString area;
        int status;
        QString dealer;
        QStringList expected; // TRANo | fdcode | areacode | discamount | payment
    } cases[] = {
        {"C.B.C.s of every area: prior rebates of every area",
         3,
         "XXXXXX",
         2,
         "",
         {" Balance Forwarded | 000202 | 000101 | -22.00 | 0.00",
          "00000002 | 000202 | 000101 | 0.00 | 70.00", "000002 | 000202 | 000101 | 300.00 | 0.00"}},
        {"F.D.s of every area: the other outlet's sales, payments and rebates too",
         2,
         "XXXXXX",
         1,
         "",
         {" Balance Forwarded | 000201 | 000101 | 50.00 | 0.00",
          " Balance Forwarded | 000201 | 000101 | 30.00 | 0.00",
          " Balance Forwarded | 000201 | 000102 | -11.00 | 0.00",
          "00000004 | 000201 | 000101 | 0.00 | 80.00", "000011 | 000201 | 000101 | 200.00 | 0.00",
          "REBATES | 000201 | 000101 | 100.00 | 0.00"}},
        {"January carries only forwarded lines and earlier years",
         1,
         "000101",
         1,
         "",
         {" Balance Forwarded | 000201 | 000101 | 50.00 | 0.00",
          " Balance Forwarded | 000201 | 000101 | 30.00 | 0.00"}},
        {"one dealer",
         3,
         "XXXXXX",
         2,
         "000202",
         {" Balance Forwarded | 000202 | 000101 | -22.00 | 0.00",
          "00000002 | 000202 | 000101 | 0.00 | 70.00", "000002 | 000202 | 000101 | 300.00 | 0.00"}},
        {"one dealer who bought nothing", 3, "XXXXXX", 2, "000201", {}},
    };
    // Built for February, the 2009 line and January's forwarded line stay separate balance rows.
    // The other outlet's January rebate is carried as -11 under area 000102.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SalesMonth y;
        y.build(WorkTableSet::Otc, c.month, c.area, c.status, c.dealer);
        EXPECT_EQ(y.rows("SELECT TRANo, fdcode, areacode, discamount, payment FROM otc"),
                  WorkYear::lines(c.expected));
    }
}

// I.O.U.s fill the first set of amount columns and replacements the second, so one balance row can
// carry both. March's forwarded 5000 line, April's line and the O.T.C. lines are absent.
TEST(SalesTables, IouRowsOfEachKind) {
    SalesMonth y;
    const WorkTableRun run = y.build(WorkTableSet::Iou, 3, O);
    EXPECT_EQ(run.tables, (QList<QPair<QString, qint64>>{{"iou", 4}, {"iou2", 3}}));
    EXPECT_EQ(y.rows("SELECT fdcode, typecode, areacode, areadesc, Dates, TRASiNo, sino, "
                     "netamount, discount, discamount, netamount2, discount22, discamount2 FROM "
                     "iou"),
              WorkYear::lines({
                  // March's I.O.U. line, less its 10%.
                  "000201 | 01 | 000101 | OUTLET 000101 | 2010-03-07 | 000006 | NULL | 1000.00 | "
                  "10.00 | 900.00 | 0.00 | 0.00 | 0.00",
                  // February's line (100) and January's replacement (50) carried, and January's
                  // forwarded line under its own type.
                  "000201 | 01 |  | Balance Forwarded | 2010-03-01 |  |  | 0.00 | 0.00 | 100.00 | "
                  "0.00 | 0.00 | 50.00",
                  "000201 | 99 |  | Balance Forwarded | 2010-03-01 |  |  | 0.00 | 0.00 | 60.00 | "
                  "0.00 | 0.00 | 0.00",
                  // March's replacement, less its 5%.
                  "000201 | 01 |  |  | 2010-03-20 | 000031 | SI9 | 0.00 | 0.00 | 0.00 | 200.00 | "
                  "5.00 | 190.00",
              }));
    // January: only the forwarded I.O.U. lines, no replacements.
    y.build(WorkTableSet::Iou, 1, O);
    // The rebuild clears March's rows; otherwise March's two balance rows would also match this
    // query.
    EXPECT_EQ(y.rows("SELECT fdcode, typecode, discamount, discamount2 FROM iou WHERE areadesc = "
                     "'Balance Forwarded'"),
              WorkYear::lines({"000201 | 99 | 60.00 | 0.00"}));
}

// Status 1 fills cash with the outlet's cash sales of every status, and status 2 fills cash2 with
// the C.B.C.s of every area. With rates 0, 1, 0 the 250 stays 250, and with rates 10, 1, 0 the 400
// gives 360.
TEST(SalesTables, CashTablesByStatus) {
    SalesMonth y;
    const WorkTableRun fd = y.build(WorkTableSet::Cash, 3, O, 1);
    EXPECT_EQ(fd.tables, (QList<QPair<QString, qint64>>{{"cash", 2}}));
    // Every status in the F.D. table; a line with rates 0, 1, 0 at its net amount.
    EXPECT_EQ(y.rows("SELECT fdcode, TRANo, typecode, netamount, discount, discount2, discount3, "
                     "discamount FROM cash"),
              WorkYear::lines({"000201 | 000004 | 02 | 250.00 | 0.00 | 1.00 | 0.00 | 250.00",
                               "000202 | 000005 | 01 | 400.00 | 10.00 | 1.00 | 0.00 | 360.00"}));
    const WorkTableRun cbc = y.build(WorkTableSet::Cash, 3, "XXXXXX", 2);
    EXPECT_EQ(cbc.tables, (QList<QPair<QString, qint64>>{{"cash2", 1}}));
    EXPECT_EQ(y.rows("SELECT fdcode, discamount FROM cash2"), WorkYear::lines({"000202 | 360.00"}));
    // Limiting status 2 to the F.D. leaves cash2 empty, since the F.D.'s cash line is status 1.
    y.build(WorkTableSet::Cash, 3, "XXXXXX", 2, FD);
    EXPECT_EQ(y.count("cash2"), 0);
}

} // namespace
