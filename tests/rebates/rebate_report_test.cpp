/*
 * Renders report 27 for March over the rebate fixture plus three extra rebates and compares the
 * text dump of the pages with the stored golden file.
 */
#include "golden.h"
#include "plan_pages.h"
#include "rebate_fixture.h"
#include "temp_files.h"

#include "reports/engine/text_dump.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Report 27 as PRINT REBATES runs it for March: the fixture's two rebates, a posted F.D. rebate
// and a C.B.C. one per area; February's rebate stays out.
TEST(RebateReport, RebatesPerAreaRenderAsTheGoldenPage) {
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    {
        auto db = Database::open(year);
        ASSERT_TRUE(db.ok());
        test::fillRebateFixture(*db);
        // SANTOS gets a posted F.D. rebate, LIM a C.B.C. one (status 2) at Silay, and REYES one of
        // month 2; the last two columns are the month and the posted flag.
        const QList<QVariantList> rows = {
            {"02", "COSMETICS", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000001",
             "SANTOS, MARIA C.", "1", 500.0, 25.0, 1.10, 20.0, 193.18, 3, 1},
            {"01", "FASHION", "000002", "SILAY", "000009", "LIM, ANA", "2", 200.0, 10.0, 1.0, 0.0,
             20.0, 3, 0},
            {"02", "COSMETICS", "000002", "SILAY", "000007", "REYES, ANA", "1", 999.0, 10.0, 1.0,
             0.0, 99.9, 2, 0}};
        for (const QVariantList &row : rows) {
            Status s = db->exec(QStringLiteral("INSERT INTO rebates VALUES (?, ?, ?, ?, ?, ?, ?, "
                                               "?, ?, ?, ?, ?, ?, ?)"),
                                row);
            ASSERT_TRUE(s.ok()) << s.error().toStdString();
        }
    }
    // Plans report 27 for month 3 with no extra options, for the F.D. audience.
    const auto plan = monthly::planFor(27, 3, {}, monthly::Audience::FD);
    ASSERT_TRUE(plan.has_value());
    auto doc = test::renderPlan(year, *plan);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    test::expectGolden(textDump(*doc),
                       QStringLiteral(QT_TESTCASE_SOURCEDIR "/rebates/golden/rebates.txt"));
}

} // namespace
