/*
 * Tests the inventory work tables that are built for one outlet and month from the year's D.R.,
 * rep., S.T.R. and T.R.A. documents. Each case in the first test posts documents into a fresh
 * WorkYear and builds the Inventory set, then the Tracing set, and both must give the same item
 * figures. The second test checks the tracer table's per-document lines and its single beginning
 * line per item. The third calls PutInventoryTrace and PutInventoryTraceBal directly with a cancel
 * flag and a progress callback, then checks that a later buildWorkTables starts from empty tables.
 */
#include "work_year.h"

#include <functional>

using namespace lumo;
using test::WorkYear;

namespace {

// The outlet every build runs for; a document counts for it only when O is its receiving or
// issuing party.
const QString O = QString::fromLatin1(WorkYear::kOutlet);
// Columns follow the same order as the legend on each case's expected rows.
const QString kInventoryRows = QStringLiteral(
    "SELECT itemcode, drqty, repqty, strdrqty, strtraqty, traqty, begbal FROM inventory");

TEST(Inventory, MonthRowsAndBeginningBalanceFollowTheOpeningStockAndItemCodeRules) {
    const struct {
        const char *name;
        // Posts the case's documents into the fresh year before the build.
        std::function<void(WorkYear &)> documents;
        int month;
        QStringList expected; // item | D.R. | rep. | in | out | T.R.A. | beginning
    } cases[] = {
        {"opening D.R. of January counts only in January's beginning balance",
         [](WorkYear &y) { y.stock("dr", "000001", "2010-01-05", "000099", O, "00000001", 10); },
         1,
         {"00000001 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00"}},
        {"opening D.R. dated February: in no month row of February",
         [](WorkYear &y) { y.stock("dr", "000001", "2010-02-05", "000099", O, "00000001", 10); },
         2,
         {}},
        {"opening D.R. dated February: in the beginning balance of March",
         [](WorkYear &y) { y.stock("dr", "000001", "2010-02-05", "000099", O, "00000001", 10); },
         3,
         {"00000001 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 10.00"}},
        {"S.T.R. from the opening-stock code in January: transfer in and beginning balance",
         [](WorkYear &y) { y.stock("str", "000001", "2010-01-10", "000099", O, "00000001", 4); },
         1,
         {"00000001 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 4.00",
          "00000001 | 0.00 | 0.00 | 4.00 | 0.00 | 0.00 | 0.00"}},
        {"S.T.R. to the opening-stock code in January lowers January's beginning balance",
         [](WorkYear &y) {
             // Worked: 10 received by D.R. from the opening-stock code, less the S.T.R. of 3 back
             // to it, gives a beginning balance of 7 and a transfer-out row of 3.
             y.stock("dr", "000001", "2010-01-02", "000099", O, "00000001", 10);
             y.stock("str", "000002", "2010-01-20", O, "000099", "00000001", 3);
         },
         1,
         {"00000001 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 7.00",
          "00000001 | 0.00 | 0.00 | 0.00 | 3.00 | 0.00 | 0.00"}},
        {"April's beginning balance: January to March received less issued, per item",
         [](WorkYear &y) {
             // Worked for 00000001: 20 (D.R.) + 2 (rep.) + 5 (S.T.R. in) − 3 (S.T.R. out) − 6
             // (T.R.A.) = 18; 00000002 has only the March T.R.A. of 1, so −1.
             y.stock("dr", "000001", "2010-01-03", "000001", O, "00000001", 20);
             y.stock("rep", "000001", "2010-02-02", WorkYear::kFD, O, "00000001", 2);
             y.stock("str", "000001", "2010-03-05", WorkYear::kOther, O, "00000001", 5);
             y.stock("str", "000002", "2010-03-06", O, WorkYear::kOther, "00000001", 3);
             y.tra("000001", "2010-02-07", O, WorkYear::kFD, "OTC", "1", "00000001", 6);
             y.tra("000002", "2010-03-09", O, WorkYear::kFD, "CSH", "1", "00000002", 1);
             // Another year and another outlet count nowhere.
             y.tra("000003", "2009-03-09", O, WorkYear::kFD, "OTC", "1", "00000001", 50);
             // This D.R. goes to kOther rather than O, so its 99 is left out of the 18.
             y.stock("dr", "000002", "2010-02-01", "000001", WorkYear::kOther, "00000001", 99);
             // April itself: month rows.
             y.stock("dr", "000003", "2010-04-08", "000001", O, "00000001", 7);
             // April's own documents appear only as month rows: a D.R. of 7 and a T.R.A. of 2.
             y.tra("000004", "2010-04-10", O, WorkYear::kFD, "OTC", "1", "00000002", 2);
         },
         4,
         {"00000001 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 18.00",
          "00000001 | 7.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00",
          "00000002 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | -1.00",
          "00000002 | 0.00 | 0.00 | 0.00 | 0.00 | 2.00 | 0.00"}},
        {"item codes above 99999990 are never stock",
         [](WorkYear &y) {
             // 99999995 is above 99999990, so neither these D.R.s nor the January T.R.A. gives a
             // March row.
             y.stock("dr", "000001", "2010-02-03", "000001", O, "99999995", 5);
             y.stock("dr", "000002", "2010-03-03", "000001", O, "99999995", 5);
             y.tra("000001", "2010-01-07", O, WorkYear::kFD, "OTC", "1", "99999995", 2);
         },
         3,
         {}},
        {"January's replacement and T.R.A. beginning terms take only codes above 99999990",
         [](WorkYear &y) {
             // Worked: 99999995 starts January at 3 (rep.) − 2 (T.R.A.) = 1, while 00000001 gets
             // only its T.R.A. month row of 4 and no beginning term.
             y.stock("rep", "000001", "2010-01-04", WorkYear::kFD, O, "99999995", 3);
             y.tra("000001", "2010-01-07", O, WorkYear::kFD, "OTC", "1", "99999995", 2);
             y.tra("000002", "2010-01-08", O, WorkYear::kFD, "OTC", "1", "00000001", 4);
         },
         1,
         {"00000001 | 0.00 | 0.00 | 0.00 | 0.00 | 4.00 | 0.00",
          "99999995 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00 | 1.00"}},
        {"an outlet with no movements gives empty tables",
         [](WorkYear &y) {
             // The only document is received by kOther, so O has nothing to build.
             y.stock("dr", "000001", "2010-02-03", "000001", WorkYear::kOther, "00000001", 5);
         },
         3,
         {}},
    };
    // A new WorkYear for each case keeps one case's rows out of the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WorkYear y;
        c.documents(y);
        // Builds the Inventory set for the case's month and outlet O.
        const WorkTableRun run = y.build(WorkTableSet::Inventory, c.month, O);
        EXPECT_EQ(y.rows(kInventoryRows), WorkYear::lines(c.expected));
        // The same figures through the tracing tables.
        y.build(WorkTableSet::Tracing, c.month, O);
        // The tracer table has the same column names, so changing only the table name checks the
        // same figures.
        EXPECT_EQ(y.rows(QString(kInventoryRows).replace("inventory", "tracer")),
                  WorkYear::lines(c.expected));
    }
}

TEST(Inventory, TracingListsEachDocumentWithItsPartyAndOneBeginningLinePerItem) {
    WorkYear y;
    // A February D.R., so it appears only in March's beginning line as 10.
    y.stock("dr", "000011", "2010-02-03", "000001", O, "00000001", 10);
    y.stock("dr", "000012", "2010-03-03", "000001", O, "00000001", 6);
    // Same number, date, party and item as the line above, so 6 + 1 make the single 7.00 row.
    y.stock("dr", "000012", "2010-03-03", "000001", O, "00000001", 1); // same group: summed
    y.stock("rep", "000021", "2010-03-04", WorkYear::kFD, O, "00000001", 2);
    y.stock("str", "000031", "2010-03-05", WorkYear::kOther, O, "00000001", 3);
    y.stock("str", "000032", "2010-03-06", O, WorkYear::kOther, "00000001", 4);
    y.tra("000041", "2010-03-07", O, WorkYear::kFD, "OTC", "1", "00000001", 5);
    // Six tracer rows: one beginning line and five document lines (the D.R. group, the rep., two
    // S.T.R.s and the T.R.A.).
    const WorkTableRun run = y.build(WorkTableSet::Tracing, 3, O);
    EXPECT_EQ(run.tables, (QList<QPair<QString, qint64>>{{"tracer", 6}, {"tracer2", 1}}));
    // The beginning line is dated the first of the month, with DocNo '---->' and 'BEG. BAL.' as
    // the party.
    EXPECT_EQ(
        y.rows("SELECT Dates, DocNo, outcode, areacode, areadesc, itemdesc, drqty, "
               "repqty, strdrqty, strtraqty, traqty, begbal FROM tracer"),
        WorkYear::lines({
            "2010-03-01 | ----> | BEG. BAL. | 000101 | OUTLET 000101 | LIPSTICK RED | 0.00 | "
            "0.00 | 0.00 | 0.00 | 0.00 | 10.00",
            "2010-03-03 | D.R. #000012 | OUTLET 000001 | 000101 | OUTLET 000101 | LIPSTICK RED | "
            "7.00 | 0.00 | 0.00 | 0.00 | 0.00 | 0.00",
            "2010-03-04 | REP. #000021 | DEALER 000201 | 000101 | OUTLET 000101 | LIPSTICK RED | "
            "0.00 | 2.00 | 0.00 | 0.00 | 0.00 | 0.00",
            "2010-03-05 | STR/DR #000031 | OUTLET 000102 | 000101 | OUTLET 000101 | LIPSTICK RED "
            "| 0.00 | 0.00 | 3.00 | 0.00 | 0.00 | 0.00",
            "2010-03-06 | STR/TRA #000032 | OUTLET 000102 | 000101 | OUTLET 000101 | LIPSTICK "
            "RED | 0.00 | 0.00 | 0.00 | 4.00 | 0.00 | 0.00",
            "2010-03-07 | T.R.A. #000041 | DEALER 000201 | 000101 | OUTLET 000101 | "
            "LIPSTICK RED | 0.00 | 0.00 | 0.00 | 0.00 | 5.00 | 0.00",
        }));
}

TEST(Inventory, CancellingTheSecondTracePassKeepsTheMonthRowsAndTheNextBuildStartsClean) {
    WorkYear y;
    // Twenty D.R.s: i 0–9 fall on February 01–10 and i 10–19 on March 01–10; odd i go to 00000001
    // and even i to 00000002, each with quantity 1 + i.
    for (int i = 0; i < 20; ++i) {
        const QString day = QStringLiteral("2010-%1-%2")
                                .arg(i < 10 ? "02" : "03")
                                .arg(1 + i % 10, 2, 10, QLatin1Char('0'));
        // Document numbers run from 000001 to 000020, zero-padded to six digits.
        y.stock("dr", QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), day, "000001", O,
                i % 2 ? "00000001" : "00000002", 1 + i);
    }
    // Both passes and the later build run under this one lock.
    auto lock = WorkTableLock::take(y.db, "TESTER");
    ASSERT_TRUE(lock.isDone());
    std::atomic_bool cancel = false;
    QStringList captions;
    WorkTableOptions options;
    options.cancel = &cancel;
    options.batchRows = 1; // one document per batch: the cancel is heard between them
    // Raises the cancel flag as soon as the beginning D.R. pass for outlet 000101 reports
    // progress.
    options.progress = [&](const WorkTableProgress &p) {
        captions << p.caption;
        if (p.caption.startsWith("Getting Beg. D.R. from 000101"))
            cancel = true;
    };
    // The month pass is not cancelled and writes the ten March D.R.s to tracer.
    const WorkTableRun month = PutInventoryTrace(y.db, lock.value(), 3, O, 2010, options);
    ASSERT_TRUE(month.ok());
    EXPECT_EQ(month.tables, (QList<QPair<QString, qint64>>{{"tracer", 10}}));
    EXPECT_TRUE(captions.contains("Analyzing D.R...   0.00%"));
    EXPECT_TRUE(captions.contains("Analyzing REP...   100.00%"));
    EXPECT_TRUE(captions.contains("Analyzing S.T.R.2..   100.00%"));
    EXPECT_TRUE(captions.contains("Getting D.R. from 000101...     50.00%"))
        << captions.join("\n").toStdString();

    // Cancelled mid-way, yet the outcome counts as done rather than failed.
    const WorkTableRun beginning = PutInventoryTraceBal(y.db, lock.value(), 3, O, 2010, options);
    EXPECT_TRUE(beginning.cancelled);
    EXPECT_TRUE(beginning.outcome.isDone());
    // Tracer keeps its ten month rows but has no '---->' beginning lines.
    EXPECT_EQ(y.count("tracer"), 10);
    EXPECT_EQ(y.text("SELECT count(*) FROM tracer WHERE DocNo = '---->'"), "0");
    EXPECT_LT(y.count("tracer2"), 10); // partly filled

    // The next build empties both tables first.
    cancel = false;
    // Without the callback, nothing raises the flag during the rebuild.
    options.progress = nullptr;
    const WorkTableRun again = buildWorkTables(
        y.db, lock.value(), {WorkTableSet::Tracing, 3, O, 1, QString(), 2010}, options);
    ASSERT_TRUE(again.ok());
    // Tracer 12 is the ten month rows plus one beginning line per item; tracer2 has 10 rows, more
    // than the cancelled pass left.
    EXPECT_EQ(again.tables, (QList<QPair<QString, qint64>>{{"tracer", 12}, {"tracer2", 10}}));
    // Worked from the February D.R.s: 00000001 gets 2+4+6+8+10 = 30 and 00000002 gets 1+3+5+7+9 =
    // 25.
    EXPECT_EQ(y.rows("SELECT itemcode, begbal FROM tracer WHERE DocNo = '---->'"),
              WorkYear::lines({"00000001 | 30.00", "00000002 | 25.00"}));
}

} // namespace
