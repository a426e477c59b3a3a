/*
 * Renders each list report of the catalogue over the list fixture with a fixed clock and compares
 * its text dump with a golden page. One parameterized test covers all the reports; each case gives
 * the report number, an optional selection text and the golden file name.
 */
#include "golden.h"
#include "list_fixture.h"
#include "temp_files.h"

#include "reports/engine/text_dump.h"
#include "reports/report_engine.h"
#include "store/clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// The expected pages, as the text dump shows them, live beside this test (test::expectGolden).
QString goldenPath(const QString &name) {
    // The directory is fixed when the test is built, not taken from where it runs.
    return QStringLiteral(QT_TESTCASE_SOURCEDIR "/reports/golden/") + name + ".txt";
}

// textB is passed to prepare as its third argument; an empty string gives none.
struct ListCase {
    int number;
    const char *textB;
    const char *golden;
};

class ListReports : public testing::TestWithParam<ListCase> {};

TEST_P(ListReports, RenderAsTheGoldenPages) {
    const ListCase &c = GetParam();
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    test::fillListFixture(year);
    // A fixed time of March 5, 2010, 14:30 keeps printed dates and CurrentDate stable, so the
    // February promo counts as expired.
    Clock clock([] { return QDateTime(QDate(2010, 3, 5), QTime(14, 30, 0)); });
    ReportEngine engine(QCoreApplication::applicationDirPath(), clock);
    engine.setWorkingDatabase(year);

    const ReportJob job = engine.prepare(c.number, {}, QString::fromUtf8(c.textB));
    auto doc = engine.render(job);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    test::expectGolden(textDump(*doc), goldenPath(c.golden));
}

// Test names come from the golden file name, so each case needs a different one.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ListReports,
    testing::Values(ListCase{11, "", "members"}, ListCase{111, "", "membersb"},
                    ListCase{12, "", "items"},
                    ListCase{12, "{ITEMPRICES.Date2}>=CurrentDate", "items_current"},
                    ListCase{122, "", "itemsb"}, ListCase{13, "", "areas"},
                    ListCase{31, "", "dumsec"}),
    [](const testing::TestParamInfo<ListCase> &info) { return std::string(info.param.golden); });

} // namespace
