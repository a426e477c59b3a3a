/*
 * Checks that a report template's queries cannot change the year file. Each parameterised case
 * writes an areas.rpt whose main or second query writes, runs report 13 against a filled year, and
 * expects the render to fail. The file's hash and its row counts must stay unchanged. A last test
 * shows that a reading query with a common table expression still renders.
 */
#include "list_fixture.h"
#include "temp_files.h"

#include "reports/report_engine.h"
#include "store/clock.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

struct WritingQuery {
    // Also becomes the instantiated test's name.
    const char *name;
    const char *main;   // the main query
    const char *lookup; // a second query, or empty
};

class WritingTemplates : public testing::TestWithParam<WritingQuery> {};

// A template is data that anyone may drop into the program folder: whatever its queries say,
// running the report reads the year and never changes it.
TEST_P(WritingTemplates, AreRefusedAndLeaveTheFileAsItWas) {
    const WritingQuery &c = GetParam();
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    test::fillListFixture(year);
    // Taken after the fixture is written, so any later change to the file's bytes fails the
    // comparison.
    const QByteArray before = test::fileHash(year);

    // Each query sits in CDATA so its text needs no XML escaping. The second query is added only
    // when the lookup's first character is not the terminator.
    QString xml = QStringLiteral(R"(<report title="AREAS">
  <query name="main"><![CDATA[%1]]></query>
  %2
  <detail height="5"><text x="0" w="80">{codes}</text></detail>
</report>)")
                      .arg(QString::fromUtf8(c.main),
                           *c.lookup ? QStringLiteral("<query name=\"extra\"><![CDATA[%1]]></query>")
                                           .arg(QString::fromUtf8(c.lookup))
                                     : QString());
    // Report 13 reads areas.rpt from the folder given to the engine, here the temporary one.
    QFile tpl(files.path(QStringLiteral("areas.rpt")));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    tpl.write(xml.toUtf8());
    tpl.close();

    Clock clock;
    ReportEngine engine(files.dir(), clock);
    engine.setWorkingDatabase(year);
    const auto doc = engine.render(engine.prepare(13, {}, {}));

    EXPECT_FALSE(doc.ok());
    // Besides the byte hash, the fixture's 6 members and 3 areas are counted through a fresh
    // connection.
    EXPECT_EQ(test::fileHash(year), before);
    auto db = Database::open(year);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM members"))->toInt(), 6);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM area"))->toInt(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Queries, WritingTemplates,
    testing::Values(
        WritingQuery{"Delete", "DELETE FROM members", ""},
        WritingQuery{"DeleteReturningRows", "DELETE FROM area RETURNING codes", ""},
        WritingQuery{"DeleteInACommonTableExpression",
                     "WITH gone AS (SELECT 1) DELETE FROM members", ""},
        WritingQuery{"Update", "UPDATE area SET codes = 'X' RETURNING codes", ""},
        WritingQuery{"Insert", "INSERT INTO area VALUES ('000009', 'X', 'Y') RETURNING codes",
                     ""},
        WritingQuery{"Drop", "DROP TABLE members", ""},
        WritingQuery{"Create", "CREATE TABLE evil (codes TEXT)", ""},
        WritingQuery{"SecondStatement", "SELECT codes FROM area; DELETE FROM members", ""},
        WritingQuery{"Pragma", "PRAGMA user_version = 7", ""},
        WritingQuery{"Vacuum", "VACUUM", ""},
        WritingQuery{"DeleteInALookup", "SELECT codes FROM area", "DELETE FROM members"}),
    [](const testing::TestParamInfo<WritingQuery> &info) { return std::string(info.param.name); });

// A WITH clause alone is not refused: the fixture's three areas give one detail item each on page
// one.
TEST(ReadOnlyReports, AReadingTemplateStillRuns) {
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    test::fillListFixture(year);
    QFile tpl(files.path(QStringLiteral("areas.rpt")));
    ASSERT_TRUE(tpl.open(QIODevice::WriteOnly));
    tpl.write(R"(<report title="AREAS">
  <query name="main">WITH a AS (SELECT codes FROM area) SELECT codes FROM a ORDER BY codes</query>
  <detail height="5"><text x="0" w="80">{codes}</text></detail>
</report>)");
    tpl.close();
    Clock clock;
    ReportEngine engine(files.dir(), clock);
    engine.setWorkingDatabase(year);
    const auto doc = engine.render(engine.prepare(13, {}, {}));
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    EXPECT_EQ(doc->pages.value(0).items.size(), 3);
}

} // namespace
