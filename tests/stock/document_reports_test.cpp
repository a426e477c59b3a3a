/*
 * Renders the D.R., S.T.R. and replacement summary reports from a seeded year and compares their
 * text dump with stored golden pages. ReportYear fills the header and detail tables of each kind
 * with the same three documents. The clock is fixed, and each parameter selects either one
 * document by number or every document of March.
 */
#include "golden.h"
#include "stock_year.h"

#include "reports/engine/text_dump.h"
#include "reports/report_engine.h"
#include "stock/stock_documents.h"
#include "store/clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::StockYear;

namespace {

// Expected pages beside this test (test::expectGolden).
QString goldenPath(const QString &name) {
    // QT_TESTCASE_SOURCEDIR is a string literal, so it joins the path literal at compile time;
    // drsum reads stock/golden/drsum.txt under the test's source folder.
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/stock/golden/") + name + ".txt";
}

// Two documents of each kind in March, one with two lines and a header discount, one without
// lines, and one document in April.
struct ReportYear : StockYear {
    ReportYear() {
        // Each tuple gives the header table, its number column, the detail table and the detail's
        // number column; the replacement tables use drno in both.
        for (const auto &[table, number, detail, numberColumn] :
             {std::tuple{"dr", "DRNo", "drdetails", "DRNo"},
              std::tuple{"str", "STRNo", "strdetails", "STRNo"},
              std::tuple{"rep", "drno", "repdetails", "drno"}}) {
            db.exec(QStringLiteral("INSERT INTO %1 (%2, sino, Dates, ToCode, ToDesc, FromCode, "
                                   "FromDesc, reccode, recdesc, remarks, Discount, posted) VALUES "
                                   "('000123', 'SI-77', '2010-03-15', '000001', 'TOWN A, "
                                   "PROVINCE', '000002', 'TOWN B', '000100', 'CRUZ, ANA B.', "
                                   "'FIRST BOX', 10, 0), ('000124', 'SI-78', '2010-03-20', "
                                   "'000001', 'TOWN A, PROVINCE', '000002', 'TOWN B', '000100', "
                                   "'CRUZ, ANA B.', '', 0, 1), ('000200', 'SI-90', '2010-04-02', "
                                   "'000002', 'TOWN B', '000001', 'TOWN A, PROVINCE', '000100', "
                                   "'CRUZ, ANA B.', '', 0, 0)")
                        .arg(QLatin1String(table), QLatin1String(number)));
            // The second line of 000123 has price code 000 with an unrounded 12.333 price against
            // a 12.33 gross, and the third line belongs to the April document 000200.
            db.exec(QStringLiteral("INSERT INTO %1 (ItemCode, ItemDesc, PriceCode, Price, "
                                   "PriceDesc, QTY, GrossAmount, Discount, NetAmount, %2) VALUES "
                                   "('00000123', 'LIPSTICK RED', '001', 150, 'RETAIL', 3, 450, "
                                   "10, 405, '000123'), ('00000124', 'FACE POWDER', '000', "
                                   "12.333, 'PRICE OVERRIDE', 1, 12.33, 0, 12.33, '000123'), "
                                   "('00000124', 'FACE POWDER', '001', 80, 'RETAIL', 2, 160, 0, "
                                   "160, '000200')")
                        .arg(QLatin1String(detail), QLatin1String(numberColumn)));
        }
    }
};

struct ReportCase {
    const char *name;
    StockDoc doc;
    const char *number; // "" for the month of March
    const char *golden;
};

// Lets gtest print a failing parameter by its name.
void PrintTo(const ReportCase &c, std::ostream *os) {
    *os << c.name;
}

class DocumentReports : public testing::TestWithParam<ReportCase> {};

TEST_P(DocumentReports, RenderAsTheGoldenPages) {
    const ReportCase &c = GetParam();
    ReportYear year;
    // A fixed clock keeps any printed date and time the same on every run, as the golden pages
    // require.
    Clock clock([] { return QDateTime(QDate(2010, 3, 25), QTime(9, 15, 0)); });
    ReportEngine engine(QCoreApplication::applicationDirPath(), clock);
    engine.setWorkingDatabase(year.path);
    engine.setFormula(0, StockDocuments::previewFormula());
    // An empty number selects by month instead: monthSelection(doc, 3) takes March, which leaves
    // out 000200.
    const QString selection = *c.number
                                  ? StockDocuments::reportSelection(c.doc, QLatin1String(c.number))
                                  : StockDocuments::monthSelection(c.doc, 3);
    // Each document kind maps to its own report number; prepare gets no parameters here, only the
    // selection.
    auto doc = engine.render(engine.prepare(StockDocuments::reportNumber(c.doc), {}, selection));
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    // The dump is compared with the golden file named by the case.
    test::expectGolden(textDump(*doc), goldenPath(QLatin1String(c.golden)));
}

INSTANTIATE_TEST_SUITE_P(
    Catalogue, DocumentReports,
    testing::Values(ReportCase{"one D.R.", StockDoc::DR, "000123", "drsum"},
                    ReportCase{"the D.R.s of March", StockDoc::DR, "", "drsum_month"},
                    ReportCase{"one S.T.R.", StockDoc::STR, "000123", "strsum"},
                    ReportCase{"one replacement", StockDoc::Rep, "000123", "repsum"}));

} // namespace
