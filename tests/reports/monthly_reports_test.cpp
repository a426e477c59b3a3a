#include "golden.h"
#include "monthly_fixture.h"
#include "plan_pages.h"
#include "temp_files.h"

#include "reports/engine/text_dump.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

QString goldenPath(const QString &name) {
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/reports/golden/") + name + ".txt";
}

// Report 24 as options 8 (F.D.) and 3 (C.B.C.) run it over the same work tables: balances per
// dealer, area and month, and the cash sales of the audience's own table.
TEST(MonthlyReports, IndividualSalesPerAreaRenderAsTheGoldenPages) {
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    {
        auto db = Database::open(year);
        ASSERT_TRUE(db.ok());
        test::fillMonthlyFixture(*db);
    }
    const struct {
        monthly::Audience audience;
        const char *golden;
    } cases[] = {{monthly::Audience::FD, "cbfdotc_fd"}, {monthly::Audience::CBC, "cbfdotc_cbc"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const auto plan = monthly::planFor(24, 3, QStringLiteral("XXXXXX"), c.audience, {}, 2010);
        ASSERT_TRUE(plan.has_value());
        auto doc = test::renderPlan(year, *plan);
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        test::expectGolden(textDump(*doc), goldenPath(c.golden));
    }
}

// The summaries (25 without, 28 with the month's rebates, for F.D.s from cash and C.B.C.s from
// cash2) and the dummy F.D. reports (29 by line, 30 summary), which keep only the dealers named
// in table dummy: SANTOS and the C.B.C. cash buyer LIM, not DIAZ.
TEST(MonthlyReports, SummariesAndDummyReportsRenderAsTheGoldenPages) {
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    {
        auto db = Database::open(year);
        ASSERT_TRUE(db.ok());
        test::fillMonthlyFixture(*db);
        for (const QVariantList &row : QList<QVariantList>{
                 {"000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000001", "SANTOS, MARIA C."},
                 {"000002", "SILAY", "000009", "LIM, ANA"}})
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO dummy (areacode, areadesc, fdcode, "
                                                "fdname) VALUES (?, ?, ?, ?)"),
                                 row)
                            .ok());
    }
    const struct {
        int report;
        monthly::Audience audience;
        const char *golden;
    } cases[] = {{25, monthly::Audience::FD, "cbfdotc2_fd"},
                 {28, monthly::Audience::FD, "rebotc2_fd"},
                 {28, monthly::Audience::CBC, "rebotc2_cbc"},
                 {29, monthly::Audience::DummyFD, "dumotc"},
                 {30, monthly::Audience::DummyFD, "dumreb2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const auto plan =
            monthly::planFor(c.report, 3, QStringLiteral("XXXXXX"), c.audience, {}, 2010);
        ASSERT_TRUE(plan.has_value());
        auto doc = test::renderPlan(year, *plan);
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        test::expectGolden(textDump(*doc), goldenPath(c.golden));
    }
}

} // namespace
