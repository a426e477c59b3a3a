#include "golden.h"
#include "monthly_fixture.h"
#include "temp_files.h"

#include "reports/engine/text_dump.h"
#include "reports/report_engine.h"
#include "reports/work_table_reports.h"
#include "store/clock.h"

#include <QCoreApplication>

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
    Clock clock([] { return QDateTime(QDate(2010, 3, 31), QTime(17, 0, 0)); });
    ReportEngine engine(QCoreApplication::applicationDirPath(), clock);
    engine.setWorkingDatabase(year);
    const struct {
        int status;
        const char *golden;
    } cases[] = {{1, "cbfdotc_fd"}, {2, "cbfdotc_cbc"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const auto plan = workTableReport(24, 3, QStringLiteral("XXXXXX"), {}, 2010, c.status);
        ASSERT_TRUE(plan.isDone());
        engine.setFormula(0, plan.value().formula0);
        engine.setFormula(1, plan.value().formula1);
        auto doc = engine.render(engine.prepare(24, {}, plan.value().selection));
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        test::expectGolden(textDump(*doc), goldenPath(c.golden));
    }
}

} // namespace
