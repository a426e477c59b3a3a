/*
 * Tests parseSelection and bindReportData against the catalogue of a freshly made yearly database.
 * parseSelection turns a text of {TABLE.FIELD} comparisons joined by "and" into an SQL condition
 * with ? placeholders plus the parameter list. It refuses anything else with a message that starts
 * "The record selection " and names the reason. bindReportData puts the parsed selection and group
 * selection in a template query's {where}, binds declared formulas and CurrentDate by name as
 * values, and returns the rows.
 */
#include "reports/data_catalogue.h"
#include "reports/engine/report_template.h"
#include "reports/report_data.h"
#include "reports/selection_parser.h"
#include "store/database.h"

#include "temp_files.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// CurrentDate in a selection or query resolves to this date, written as "2010-03-05".
const QDate kToday(2010, 3, 5);

// The catalogue of a real yearly database file.
class Selections : public testing::Test {
protected:
    // Reads the table and field catalogue of a new year file. Field names are matched against it
    // without regard to case, and the SQL uses the catalogue's own spelling, e.g. {dr.drno}
    // becomes "DRNo".
    void SetUp() override {
        m_path = m_files.make(FileKind::Year);
        auto db = Database::open(m_path);
        ASSERT_TRUE(db.ok());
        auto catalogue = DataCatalogue::read(*db);
        ASSERT_TRUE(catalogue.ok()) << catalogue.error().toStdString();
        m_catalogue = *catalogue;
    }
    test::TempFiles m_files;
    QString m_path;
    DataCatalogue m_catalogue;
};

// sql is the expected condition; params are the expected values in placeholder order.
struct Accepted {
    const char *text;
    const char *sql;
    QVariantList params;
};

TEST_F(Selections, AcceptedTextsBecomeBoundConditions) {
    // Blank text selects everything as "1". Single or double quotes delimit text. Whole numbers
    // bind as 64-bit integers, decimals as doubles, and CurrentDate as the ISO date. month() and
    // "and" are rewritten in one fixed case.
    const QList<Accepted> cases = {
        {"", "1", {}},
        {"   ", "1", {}},
        {"{DR.DRNo}='000123'", "\"dr\".\"DRNo\" = ?", {QStringLiteral("000123")}},
        {"{dr.drno} = \"000123\"", "\"dr\".\"DRNo\" = ?", {QStringLiteral("000123")}},
        {"{rebates.monthz}=4", "\"rebates\".\"Monthz\" = ?", {4LL}},
        {"month({DR.Dates})=3", "month(\"dr\".\"Dates\") = ?", {3LL}},
        {"MONTH ( {OFR.Dates} ) = 12", "month(\"ofr\".\"Dates\") = ?", {12LL}},
        {"{ITEMPRICES.Date2}>=CurrentDate",
         "\"itemprices\".\"date2\" >= ?",
         {QStringLiteral("2010-03-05")}},
        {"{itemprices.price} < -1.5", "\"itemprices\".\"price\" < ?", {-1.5}},
        {"{TRA.tratype}<>'CSH' and month({TRA.Dates})=3 AND {TRA.outcode}='000001'",
         "\"tra\".\"tratype\" <> ? AND month(\"tra\".\"Dates\") = ? AND \"tra\".\"outcode\" = ?",
         {QStringLiteral("CSH"), 3LL, QStringLiteral("000001")}},
        // A quote written twice is one quote of the value; the value stays a value.
        {"{DR.DRNo}='x'' or ''1''=''1'", "\"dr\".\"DRNo\" = ?", {QStringLiteral("x' or '1'='1")}},
    };
    for (const Accepted &c : cases) {
        SCOPED_TRACE(c.text);
        auto out = parseSelection(QString::fromUtf8(c.text), m_catalogue, kToday);
        ASSERT_TRUE(out.ok()) << out.error().toStdString();
        EXPECT_EQ(out->sql, QString::fromUtf8(c.sql));
        EXPECT_EQ(out->params, c.params);
    }
}

struct Refused {
    const char *text;
    const char *reason;
};

// Refused: every joiner but "and", statement or comment tails, subqueries, parentheses and bare
// literals, malformed braces, fields missing from the catalogue, unclosed text, operators other
// than comparisons, functions other than month, a missing ")" and a trailing "and".
TEST_F(Selections, AnythingElseIsRefusedWithTheReason) {
    const QList<Refused> cases = {
        {"{DR.DRNo}='1' or '1'='1'", "only \"and\" may join"},
        {"{DR.DRNo}='1'; DROP TABLE dr", "only \"and\" may join"},
        {"{DR.DRNo}='1' -- comment", "only \"and\" may join"},
        {"{DR.DRNo}=1 union select password from logger", "only \"and\" may join"},
        {"{DR.DRNo}=(select 1)", "a quoted text, a number or CurrentDate"},
        {"{DR.DRNo}=1 and (1=1)", "a field such as {TABLE.FIELD}"},
        {"1=1", "a field such as {TABLE.FIELD}"},
        {"{DR.DRNo) --}='1'", "written {TABLE.FIELD}"},
        {"{DR.\"DRNo\"}='1'", "written {TABLE.FIELD}"},
        {"{sqlite_master.sql}='x'", "no field sqlite_master.sql"},
        {"{dr.nosuch}='x'", "no field dr.nosuch"},
        {"{nosuch.DRNo}='x'", "no field nosuch.DRNo"},
        {"{DR.DRNo}='open", "the text is not closed"},
        {"{DR.DRNo} like 'A%'", "a comparison"},
        {"{DR.DRNo}==1", "a quoted text, a number or CurrentDate"},
        {"{DR.DRNo}=CurrentDateX", "a quoted text, a number or CurrentDate"},
        {"{DR.DRNo}=12abc", "a quoted text, a number or CurrentDate"},
        {"length({DR.DRNo})=6", "a field such as {TABLE.FIELD}"},
        {"month({DR.Dates}=3", "a \")\" is missing"},
        {"{DR.DRNo}='1' and", "a field such as {TABLE.FIELD}"},
    };
    for (const Refused &c : cases) {
        SCOPED_TRACE(c.text);
        auto out = parseSelection(QString::fromUtf8(c.text), m_catalogue, kToday);
        // When the parse wrongly succeeds, the SQL it produced is printed.
        ASSERT_FALSE(out.ok()) << out->sql.toStdString();
        EXPECT_TRUE(out.error().startsWith(QStringLiteral("The record selection ")));
        EXPECT_TRUE(out.error().contains(QString::fromUtf8(c.reason))) << out.error().toStdString();
    }
}

// Over real rows: a hostile value selects nothing and leaves the table as it was.
TEST_F(Selections, HostileValuesReachTheQueryOnlyAsValues) {
    {
        // The inner scope closes this handle before bindReportData opens the same path itself.
        auto db = Database::open(m_path);
        ASSERT_TRUE(db.ok());
        for (const char *no : {"000001", "000002"})
            ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO dr (DRNo, Dates) VALUES (?, ?)"),
                                 {QString::fromLatin1(no), QStringLiteral("2010-03-01")}));
    }
    auto tpl = parseReportTemplate(R"(<report><query name="main">
        SELECT DRNo FROM dr WHERE {where} ORDER BY DRNo</query></report>)",
                                   QStringLiteral("test"));
    ASSERT_TRUE(tpl.ok()) << tpl.error().toStdString();

    struct Case {
        const char *selection;
        QStringList rows;
    };
    const QList<Case> cases = {
        {"", {"000001", "000002"}},
        {"{DR.DRNo}='000002'", {"000002"}},
        {"{DR.DRNo}='x'' or ''1''=''1'", {}},
        {"{DR.DRNo}='x''; DELETE FROM dr; --'", {}},
        {"month({DR.Dates})=3 and {DR.DRNo}<>'000001'", {"000002"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.selection);
        ReportParameters p;
        p.selection = QString::fromUtf8(c.selection);
        p.today = kToday;
        auto data = bindReportData(*tpl, m_path, p);
        ASSERT_TRUE(data.ok()) << data.error().toStdString();
        QStringList rows;
        for (const QVariantList &row : data->main.rows)
            rows << row.value(0).toString();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(Selections, BothSelectionTextsMustHold) {
    {
        auto db = Database::open(m_path);
        ASSERT_TRUE(db.ok());
        for (const char *code : {"000001", "000002", "000003"})
            ASSERT_TRUE(
                db->exec(QStringLiteral("INSERT INTO area (codes, Description) VALUES (?, ?)"),
                         {QString::fromLatin1(code), QStringLiteral("TOWN")}));
    }
    auto tpl = parseReportTemplate(R"(<report><query name="main">
        SELECT codes FROM area WHERE {where} ORDER BY codes</query></report>)",
                                   QStringLiteral("test"));
    ASSERT_TRUE(tpl.ok());
    ReportParameters p;
    p.selection = QStringLiteral("{area.codes}>'000001'");
    // Both conditions must hold: above 000001 and below 000003, which leaves only 000002 of the
    // three codes.
    p.groupSelection = QStringLiteral("{area.codes}<'000003'");
    auto data = bindReportData(*tpl, m_path, p);
    ASSERT_TRUE(data.ok()) << data.error().toStdString();
    ASSERT_EQ(data->main.rows.size(), 1);
    EXPECT_EQ(data->main.rows[0].value(0).toString(), QStringLiteral("000002"));
}

// Long lists repeat most of their texts: every row still reads its own value, a missing one
// as missing and an empty one as empty, in a column of few texts as in one of thousands.
TEST_F(Selections, EveryRowKeepsItsOwnTexts) {
    // 3000 rows. code changes every second row; kind cycles through three texts, one of them not
    // ASCII; maybe cycles NULL, empty, x, x, x; spread scatters the values. Row 7, for instance,
    // gives CODE0003, a, x and T1433, since 7*7919 is 55433.
    auto tpl = parseReportTemplate(R"(<report><query name="main"><![CDATA[
        WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999)
        SELECT printf('CODE%04d', i / 2) AS code,
               CASE i % 3 WHEN 0 THEN 'A' WHEN 1 THEN 'a' ELSE 'ÑA' END AS kind,
               CASE i % 5 WHEN 0 THEN NULL WHEN 1 THEN '' ELSE 'x' END AS maybe,
               printf('T%d', (i * 7919) % 2000) AS spread
        FROM n ORDER BY i]]></query></report>)",
                                   QStringLiteral("test"));
    ASSERT_TRUE(tpl.ok()) << tpl.error().toStdString();
    ReportParameters p;
    p.today = kToday;
    auto data = bindReportData(*tpl, m_path, p);
    ASSERT_TRUE(data.ok()) << data.error().toStdString();
    ASSERT_EQ(data->main.rows.size(), 3000);
    const QStringList kinds = {QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("ÑA")};
    for (int i = 0; i < 3000; ++i) {
        const QVariantList &row = data->main.rows[i];
        SCOPED_TRACE(i);
        ASSERT_EQ(row.value(0).toString(),
                  QStringLiteral("CODE%1").arg(i / 2, 4, 10, QLatin1Char('0')));
        ASSERT_EQ(row.value(1).toString(), kinds[i % 3]);
        // Only rows where i % 5 is 0 read as null; the empty texts where i % 5 is 1 are not null.
        ASSERT_EQ(row.value(2).isNull(), i % 5 == 0);
        // Null and empty both convert to an empty QString here, so the isNull check above is what
        // tells them apart.
        ASSERT_EQ(row.value(2).toString(),
                  i % 5 == 2 || i % 5 == 3 || i % 5 == 4 ? QStringLiteral("x") : QString());
        ASSERT_EQ(row.value(3).toString(), QStringLiteral("T%1").arg((i * 7919) % 2000));
    }
}

// A template without {where} refuses any selection text instead of ignoring it.
TEST_F(Selections, TemplateWithoutWhereRefusesASelection) {
    auto tpl =
        parseReportTemplate(R"(<report><query name="main">SELECT codes FROM area</query></report>)",
                            QStringLiteral("test"));
    ASSERT_TRUE(tpl.ok());
    ReportParameters p;
    p.selection = QStringLiteral("{area.codes}='000001'");
    auto data = bindReportData(*tpl, m_path, p);
    ASSERT_FALSE(data.ok());
    EXPECT_TRUE(data.error().contains(QLatin1String("takes no record selection")));
}

TEST_F(Selections, FormulasAndTodayReachQueriesAsValues) {
    // Formula names match without regard to case (aatez, aaTez, :AATEZ). A declared but unset
    // formula binds empty, an undeclared formula in the parameters is ignored, and a name inside
    // quotes stays literal text.
    auto tpl = parseReportTemplate(R"(<report>
        <formula name="aaTez"/><formula name="unset"/>
        <query name="main"><![CDATA[SELECT :AATEZ AS title, :unset AS empty, :CurrentDate AS today,
            ':aaTez' AS literal]]></query></report>)",
                                   QStringLiteral("test"));
    ASSERT_TRUE(tpl.ok()) << tpl.error().toStdString();
    ReportParameters p;
    p.formulas = {{QStringLiteral("aatez"), QStringLiteral("x'); DROP TABLE dr; --")},
                  {QStringLiteral("other"), QStringLiteral("ignored")}};
    p.today = kToday;
    auto data = bindReportData(*tpl, m_path, p);
    ASSERT_TRUE(data.ok()) << data.error().toStdString();
    ASSERT_EQ(data->main.rows.size(), 1);
    const QVariantList row = data->main.rows[0];
    // The formula's text comes back unchanged as a value.
    EXPECT_EQ(row.value(0).toString(), QStringLiteral("x'); DROP TABLE dr; --"));
    EXPECT_EQ(row.value(1).toString(), QString());
    EXPECT_EQ(row.value(2).toString(), QStringLiteral("2010-03-05"));
    EXPECT_EQ(row.value(3).toString(), QStringLiteral(":aaTez"));

    // A named parameter that is neither a declared formula nor CurrentDate makes binding fail with
    // an error that names it.
    auto bad = parseReportTemplate(R"(<report><query name="main">SELECT :nosuch</query></report>)",
                                   QStringLiteral("test"));
    ASSERT_TRUE(bad.ok());
    auto refused = bindReportData(*bad, m_path, p);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().contains(QLatin1String(":nosuch")));
}

} // namespace
