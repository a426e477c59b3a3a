/*
 * Checks the report layout engine end to end without a database: templates are parsed from XML
 * with parseReportTemplate, laid out over in-memory rows by layoutReport into pages of placed
 * items, and then searched with small helpers that find a text's page, the texts on a page, or the
 * item placed after a label. The tests cover group pagination (splits, keep-together, page breaks,
 * lone headers), running, page and group totals, distinct counts, placement in millimetres,
 * refusal of unknown names and malformed templates, and the plain-text dump of a laid-out
 * document. Each test builds its own template and data, and every layout gets the same fixed print
 * time.
 */
#include "reports/engine/report_layout.h"
#include "reports/engine/report_template.h"
#include "reports/engine/text_dump.h"
#include "reports/report_data.h"

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Fixed print moment passed to every layout, so texts built from the print date and time are the
// same on every run.
const QDateTime kPrinted(QDate(2010, 3, 5), QTime(14, 30, 0));

// A page of 100 mm with 10 mm margins and 10 mm header and footer: 60 mm of body, so twelve
// 5 mm bands fit on a page.
QByteArray pagedTemplate(const QString &groupAttributes, const QString &extraBands = {}) {
    // %1 adds attributes to the group element and %2 appends further bands, such as a report
    // header or footer. Every band inside the body is 5 mm high. The page header's sum has no
    // scope, and the tests below expect it to show the total of the rows placed on earlier pages.
    // The detail's scoped sum is a running total within its area.
    return QStringLiteral(R"(<report title="T">
  <page size="custom" width="100" height="100" left="10" top="10" right="10" bottom="10"/>
  <query name="main">SELECT 1</query>
  <page-header height="10">
    <text x="0" y="0" w="80" h="5">HEAD {area}</text>
    <sum x="60" y="5" w="20" h="5" field="amount" format="0.00"/>
  </page-header>
  <group field="area" %1>
    <header height="5"><text x="0" w="80">GROUP {area}</text>
      <sum x="60" w="20" field="amount" scope="area" format="0.00"/></header>
    <footer height="5"><text x="0" w="40">END {area}</text>
      <sum x="40" w="20" field="amount" scope="area" format="0.00"/>
      <count x="60" w="20" scope="area" format="0 rows"/></footer>
  </group>
  <detail height="5"><text x="0" w="40">ROW {name}</text>
    <sum x="40" w="20" field="amount" scope="area" format="0.00"/></detail>
  <page-footer height="10"><text x="0" w="80">Page {PageNumber} of {TotalPages}</text></page-footer>
  %2
</report>)")
        .arg(groupAttributes, extraBands)
        .toUtf8();
}

// A parse failure is recorded as a test failure with the parser's message. A default template is
// then returned so the test carries on and fails on its own expectations instead of dereferencing
// a failed result.
ReportTemplate parsed(const QByteArray &xml) {
    auto tpl = parseReportTemplate(xml, QStringLiteral("test"));
    EXPECT_TRUE(tpl.ok()) << tpl.error().toStdString();
    return tpl.ok() ? *tpl : ReportTemplate();
}

// Rows of (area, name, amount).
ReportData rowsOf(const QList<std::tuple<QString, QString, double>> &rows) {
    // The column order matches the tuple order, so each row's QVariantList holds area, name and
    // amount in the same positions as the column names.
    ReportData data;
    data.main.columns = {QStringLiteral("area"), QStringLiteral("name"), QStringLiteral("amount")};
    for (const auto &[area, name, amount] : rows)
        data.main.rows << QVariantList{area, name, amount};
    return data;
}

// Makes `count` rows for one area. Each name is the area followed by a two-digit index, and each
// amount equals that index: areaRows("A", 3) gives A01, A02 and A03 with amounts 1, 2 and 3.
// `from` lets a second call continue the numbering.
QList<std::tuple<QString, QString, double>> areaRows(const QString &area, int count, int from = 1) {
    QList<std::tuple<QString, QString, double>> rows;
    for (int i = from; i < from + count; ++i)
        rows << std::tuple{area, QStringLiteral("%1%2").arg(area).arg(i, 2, 10, QLatin1Char('0')),
                           double(i)};
    return rows;
}

// The page (0-based) on which a text first appears, -1 when it does not.
int pageOf(const ReportDocument &doc, const QString &text) {
    // Pages and items are scanned in placement order, so the first match wins. Items of every kind
    // are compared, not only texts.
    for (int p = 0; p < doc.pages.size(); ++p)
        for (const PageItem &item : doc.pages[p].items)
            if (item.text == text)
                return p;
    return -1;
}

QStringList textsOn(const ReportDocument &doc, int page) {
    QStringList out;
    // Only Text items are collected, in placement order. pages.value yields an empty page for an
    // index that does not exist, so such a page gives an empty list.
    for (const PageItem &item : doc.pages.value(page).items)
        if (item.kind == PageItem::Kind::Text)
            out << item.text;
    return out;
}

// The text right of a label on the same band, as placed.
QString besideOf(const ReportDocument &doc, int page, const QString &label) {
    // Relies on items being placed in the order of the band's declared elements, so the item after
    // a label is the label's right-hand neighbour. The first matching label on the page decides,
    // and a label that is last or absent gives an empty string.
    const auto &items = doc.pages[page].items;
    for (int i = 0; i + 1 < items.size(); ++i)
        if (items[i].text == label)
            return items[i + 1].text;
    return {};
}

TEST(Pagination, GroupSplitAcrossPagesKeepsItsTotalsAndRepeatsThePageHeader) {
    const ReportTemplate tpl = parsed(pagedTemplate({}));
    // Group A: header + 15 rows + footer = 17 bands over a 12-band body.
    auto doc = layoutReport(tpl, rowsOf(areaRows("A", 15)), kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    ASSERT_EQ(doc->pages.size(), 2);
    // Page 1 holds the group header and rows 1 to 11, which is twelve bands. Row 12 therefore
    // opens page 2, after the repeated page header.
    EXPECT_EQ(pageOf(*doc, "ROW A11"), 0);
    EXPECT_EQ(pageOf(*doc, "ROW A12"), 1);
    EXPECT_TRUE(textsOn(*doc, 1).contains("HEAD A"));
    EXPECT_EQ(pageOf(*doc, "Page 1 of 2"), 0);
    EXPECT_EQ(pageOf(*doc, "Page 2 of 2"), 1);

    // Sum of 1..15 = 120 in the footer and already in the group header; 1..11 = 66 carried
    // into page 2's header; running sum on the detail.
    EXPECT_EQ(besideOf(*doc, 1, "END A"), "120.00");
    // The group header already shows the whole group's total before its rows are placed, so group
    // totals are known ahead of placement.
    EXPECT_EQ(besideOf(*doc, 0, "GROUP A"), "120.00");
    // Page 2's header sums only the rows placed on earlier pages. On page 1 no row precedes it,
    // hence 0.00.
    EXPECT_EQ(besideOf(*doc, 1, "HEAD A"), "66.00");
    EXPECT_EQ(besideOf(*doc, 0, "HEAD A"), "0.00");
    // Running sum inside the group up to row 12: 1 + ... + 12 = 78.
    EXPECT_EQ(besideOf(*doc, 1, "ROW A12"), "78.00");
    // The footer's count covers all 15 rows of the group, even though they span two pages.
    EXPECT_TRUE(textsOn(*doc, 1).contains("15 rows"));
}

TEST(Pagination, GroupHeaderIsNeverLeftAloneAtTheFootOfAPage) {
    const ReportTemplate tpl = parsed(pagedTemplate({}));
    // A: header + 9 rows + footer = 11 bands; B's header would be band 12, the last of page 1.
    auto rows = areaRows("A", 9);
    rows += areaRows("B", 3);
    auto doc = layoutReport(tpl, rowsOf(rows), kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    // Band 12 would be B's header with none of its rows beside it, so the header moves to page 2
    // together with B01.
    EXPECT_EQ(pageOf(*doc, "END A"), 0);
    EXPECT_EQ(pageOf(*doc, "GROUP B"), 1);
    EXPECT_EQ(pageOf(*doc, "ROW B01"), 1);

    // One row fewer in A: B's header and its first row both fit, and stay on page 1.
    rows = areaRows("A", 8);
    rows += areaRows("B", 3);
    doc = layoutReport(tpl, rowsOf(rows), kPrinted);
    ASSERT_TRUE(doc.ok());
    // A now takes 10 bands, so B's header is band 11 and B01 is band 12 on page 1. B02 starts page
    // 2.
    EXPECT_EQ(pageOf(*doc, "GROUP B"), 0);
    EXPECT_EQ(pageOf(*doc, "ROW B01"), 0);
    EXPECT_EQ(pageOf(*doc, "ROW B02"), 1);
}

TEST(Pagination, KeepTogetherMovesAGroupWholeUnlessItCannotFitAnyPage) {
    const ReportTemplate tpl = parsed(pagedTemplate(QStringLiteral("keep-together=\"true\"")));
    auto rows = areaRows("A", 5); // 7 bands
    rows += areaRows("B", 6);     // 8 bands: does not fit in the 5 left, fits a page
    rows += areaRows("C", 20);    // 22 bands: fits no page, so it is split
    auto doc = layoutReport(tpl, rowsOf(rows), kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    EXPECT_EQ(pageOf(*doc, "END A"), 0);
    // After A's 7 bands, 5 remain on page 1. B needs 8, so it moves whole to page 2 and uses bands
    // 1 to 8 there.
    EXPECT_EQ(pageOf(*doc, "GROUP B"), 1);
    EXPECT_EQ(pageOf(*doc, "END B"), 1);
    // C fits no page, so it is not moved. Its header and C01 to C03 fill bands 9 to 12 of page 2,
    // C04 to C15 fill page 3, and C16 to C20 with the footer end on page 4.
    EXPECT_EQ(pageOf(*doc, "GROUP C"), 1);
    EXPECT_EQ(pageOf(*doc, "ROW C03"), 1);
    EXPECT_EQ(pageOf(*doc, "ROW C04"), 2);
    EXPECT_EQ(pageOf(*doc, "END C"), 3);
}

TEST(Pagination, PageBreakBeforeStartsEveryGroupButTheFirstOnANewPage) {
    const ReportTemplate tpl = parsed(pagedTemplate(QStringLiteral("page-break-before=\"true\""),
                                                    QStringLiteral(R"(<report-header height="5">
        <text x="0" w="80">TITLE {ReportTitle}</text></report-header>)")));
    auto rows = areaRows("A", 2);
    rows += areaRows("B", 2);
    rows += areaRows("C", 1);
    auto doc = layoutReport(tpl, rowsOf(rows), kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    // One page for each of the three groups: the first group stays on the page where the report
    // starts.
    ASSERT_EQ(doc->pages.size(), 3);
    EXPECT_EQ(pageOf(*doc, "TITLE T"), 0);
    EXPECT_EQ(pageOf(*doc, "GROUP A"), 0);
    EXPECT_EQ(pageOf(*doc, "GROUP B"), 1);
    EXPECT_EQ(pageOf(*doc, "GROUP C"), 2);
    // The report header appears on the first page only, unlike the page header.
    EXPECT_FALSE(textsOn(*doc, 1).contains("TITLE T"));
    // The page header on a later page takes the group value of that page's rows.
    EXPECT_TRUE(textsOn(*doc, 2).contains("HEAD C"));
}

TEST(Pagination, NestedGroupsRestartWhenTheOuterGroupChanges) {
    const ReportTemplate tpl = parsed(R"(<report>
  <query name="main">SELECT 1</query>
  <group field="area">
    <header height="5"><text x="0" w="50">AREA {area}</text></header>
    <group field="name">
      <header height="5"><text x="0" w="50">NAME {area}/{name}</text></header>
      <footer height="5"><text x="0" w="50">NAME END {area}/{name}</text>
        <sum x="50" w="20" field="amount" scope="name" format="0.00"/></footer>
    </group>
    <footer height="5"><text x="0" w="50">AREA END {area}</text>
      <sum x="50" w="20" field="amount" scope="area" format="0.00"/>
      <count x="70" w="20" field="name" distinct="true" scope="area" format="0 names"/></footer>
  </group>
  <detail height="5"/>
  <report-footer height="5"><sum x="0" w="20" field="amount" format="0.00"/>
    <count x="20" w="20" format="0"/></report-footer>
</report>)");
    // The same inner key X in two areas must make two inner groups.
    const ReportData data =
        rowsOf({{"A", "X", 1}, {"A", "X", 2}, {"A", "Y", 4}, {"B", "X", 8}, {"B", "X", 16}});
    // The detail band has no items, so every text on the page comes from group headers, group
    // footers and the report footer.
    auto doc = layoutReport(tpl, data, kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    const QStringList texts = textsOn(*doc, 0);
    // The inner sums are 1+2 = 3 for A/X, 4 for A/Y and 8+16 = 24 for B/X, and the area sums are 7
    // and 24. The report footer sums all five rows to 31 and counts 5 rows.
    const QStringList expected = {"AREA A",       "NAME A/X", "NAME END A/X", "3.00",  "NAME A/Y",
                                  "NAME END A/Y", "4.00",     "AREA END A",   "7.00",  "2 names",
                                  "AREA B",       "NAME B/X", "NAME END B/X", "24.00", "AREA END B",
                                  "24.00",        "1 names",  "31.00",        "5"};
    EXPECT_EQ(texts, expected);
}

// Texts that differ only in case are one; a group counts afresh, even a text its previous
// group counted last; the report counts over all groups.
TEST(Pagination, DistinctCountsIgnoreCaseAndRestartWithTheirGroup) {
    const ReportTemplate tpl = parsed(R"(<report>
  <query name="main">SELECT 1</query>
  <group field="area">
    <header height="5"><text x="0" w="50">AREA {area}</text></header>
    <footer height="5"><count x="0" w="20" field="name" distinct="true" scope="area"
      format="0 names"/><count x="20" w="20" field="name" scope="area" format="0 rows"/></footer>
  </group>
  <detail height="5"/>
  <report-footer height="5"><count x="0" w="20" field="name" distinct="true"
    format="0 in all"/></report-footer>
</report>)");
    // In A, "x", "X" and a second "x" are one name and "y" another, so A has 2 names in 4 rows. B
    // counts "x" again because the count restarts. B's empty name is left out of both counts,
    // which is why B shows 3 rows out of four. The report-wide distinct count sees x, y and z.
    const ReportData data = rowsOf({{"A", "x", 1},
                                    {"A", "X", 1},
                                    {"A", "y", 1},
                                    {"A", "x", 1},
                                    {"B", "x", 1},
                                    {"B", "", 1},
                                    {"B", "z", 1},
                                    {"B", "Z", 1}});
    auto doc = layoutReport(tpl, data, kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    const QStringList expected = {"AREA A",  "2 names", "4 rows",  "AREA B",
                                  "2 names", "3 rows",  "3 in all"};
    EXPECT_EQ(textsOn(*doc, 0), expected);
}

TEST(Pagination, AnEmptyReportStillPrintsItsHeadingsAndZeroTotals) {
    const ReportTemplate tpl = parsed(pagedTemplate({}, QStringLiteral(R"(<report-footer height="5">
        <count x="0" w="20" format="0 rows"/><sum x="20" w="20" field="amount" format="#,##0.00"/>
        </report-footer>)")));
    // With no rows at all, layout still produces exactly one page.
    auto doc = layoutReport(tpl, rowsOf({}), kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    ASSERT_EQ(doc->pages.size(), 1);
    const QStringList texts = textsOn(*doc, 0);
    // With no row, {area} resolves to nothing and leaves the trailing space after "HEAD".
    EXPECT_TRUE(texts.contains("HEAD ")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("0 rows"));
    // Both the report footer's sum and its count are expected to render as zero through their
    // formats.
    EXPECT_TRUE(texts.contains("0.00"));
    EXPECT_TRUE(texts.contains("Page 1 of 1"));
}

TEST(Layout, ItemsArePlacedInMillimetresFromThePageCorner) {
    const ReportTemplate tpl = parsed(R"(<report>
  <page size="a4" orientation="landscape" left="12" top="8"/>
  <formula name="aaTez"/>
  <query name="main">SELECT 1</query>
  <query name="firm">SELECT 1</query>
  <report-header height="20">
    <text x="0" y="2" w="150" h="6" align="center" size="14" bold="true">{aaTez} - {firm.name}</text>
    <line x="0" y="10" x2="100" y2="10"/>
    <barcode x="0" y="11" w="40" h="9" field="code"/>
  </report-header>
  <detail height="5"><field x="3" w="30" field="name"/></detail>
  <page-footer height="6"><text x="0" w="80">{PrintDate} {PrintTime|hh:mm AM/PM} {PrintDate|mm/dd/yyyy}</text></page-footer>
</report>)");
    ReportData data;
    data.main.columns = {"name", "code"};
    data.main.rows = {{"FIRST", "*$00001234*"}, {"SECOND", "*$00009999*"}};
    // The formula is stored in lower case while the template declares aaTez. The lookup's column
    // is NAME while the template uses firm.name. The expected texts show that both still resolve,
    // so names match regardless of case.
    data.formulas.insert("aatez", "For the Month of MARCH");
    data.lookups.insert(
        "firm", ReportRows{{QStringLiteral("NAME")}, {QVariantList{QStringLiteral("BRIGHTLOOM")}}});
    auto doc = layoutReport(tpl, data, kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    // An A4 page in landscape: 297 by 210 mm.
    EXPECT_DOUBLE_EQ(doc->pageSize.width(), 297.0);
    EXPECT_DOUBLE_EQ(doc->pageSize.height(), 210.0);
    ASSERT_EQ(doc->pages.size(), 1);
    const auto &items = doc->pages[0].items;
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0].text, "For the Month of MARCH - BRIGHTLOOM");
    // Item positions are page coordinates: the left margin of 12 plus x 0, and the top margin of 8
    // plus y 2.
    EXPECT_EQ(items[0].rect, QRectF(12, 10, 150, 6));
    EXPECT_TRUE(items[0].bold);
    EXPECT_DOUBLE_EQ(items[0].fontSize, 14);
    EXPECT_EQ(items[1].kind, PageItem::Kind::Line);
    EXPECT_EQ(items[1].rect, QRectF(QPointF(12, 18), QPointF(112, 18)));
    EXPECT_EQ(items[2].kind, PageItem::Kind::Barcode);
    // The placed barcode text drops the stars around the field's value, and bars holds the drawn
    // pattern.
    EXPECT_EQ(items[2].text, "$00001234");
    EXPECT_FALSE(items[2].bars.isEmpty());
    EXPECT_EQ(items[3].text, "FIRST");
    // The detail begins below the 20 mm report header, at 8 + 20 = 28. Its x of 3 plus the 12 mm
    // margin gives 15, and the default height is 5.
    EXPECT_EQ(items[3].rect, QRectF(15, 28, 30, 5));
    // The second row follows 5 mm lower.
    EXPECT_EQ(items[4].rect.top(), 33);
    // The page footer stands on the bottom margin: 210 - 10 - 6.
    EXPECT_EQ(items[5].rect.top(), 194);
    // A bare {PrintDate} spells the month out. A value after a bar gives its own format, so one
    // text can show the same date in two forms and the time on a 12-hour clock.
    EXPECT_EQ(items[5].text, "March 5, 2010 02:30 PM 03/05/2010");
}

// A text made of several names shows each row's own values, however often its rows repeat
// them and in whichever name they change.
TEST(Layout, TextsOfSeveralNamesFollowEveryRow) {
    const ReportTemplate tpl = parsed(R"(<report>
  <query name="main">SELECT 1</query>
  <detail height="5"><text x="0" w="80">{area} / {name}: {amount|0.00}</text></detail>
</report>)");
    // Rows repeat whole, change one field at a time and come back to an earlier pair, and every
    // row must still show its own values.
    const ReportData data = rowsOf(
        {{"A", "X", 1}, {"A", "X", 1}, {"A", "Y", 1}, {"B", "Y", 1}, {"B", "Y", 2}, {"A", "X", 1}});
    auto doc = layoutReport(tpl, data, kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
    const QStringList expected = {"A / X: 1.00", "A / X: 1.00", "A / Y: 1.00",
                                  "B / Y: 1.00", "B / Y: 2.00", "A / X: 1.00"};
    EXPECT_EQ(textsOn(*doc, 0), expected);
}

TEST(Layout, NamesThatNoQueryOrFormulaGivesAreRefused) {
    struct Case {
        const char *band;
        const char *named;
    };
    // The cases are, in order: an unknown name, an unknown column of a known lookup, an unknown
    // field, a sum over a formula instead of a query column, and a barcode over an unknown field.
    const QList<Case> cases = {
        {R"(<text x="0" w="10">{nosuch}</text>)", "{nosuch}"},
        {R"(<text x="0" w="10">{firm.nosuch}</text>)", "{firm.nosuch}"},
        {R"(<field x="0" w="10" field="nosuch"/>)", "nosuch"},
        {R"(<sum x="0" w="10" field="aaTez"/>)", "aaTez"},
        {R"(<barcode x="0" w="10" field="nosuch"/>)", "nosuch"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.band);
        const ReportTemplate tpl = parsed(QStringLiteral(R"(<report><formula name="aaTez"/>
            <query name="main">SELECT 1</query><detail height="5">%1</detail></report>)")
                                              .arg(QString::fromUtf8(c.band))
                                              .toUtf8());
        ReportData data;
        data.main.columns = {"name"};
        // The formula and the lookup with its column exist, so in each case only the named item is
        // unknown.
        data.formulas.insert("aatez", "");
        data.lookups.insert("firm", ReportRows{{QStringLiteral("name")}, {}});
        auto doc = layoutReport(tpl, data, kPrinted);
        ASSERT_FALSE(doc.ok());
        // The error must quote the name as the template writes it.
        EXPECT_TRUE(doc.error().contains(QString::fromUtf8(c.named))) << doc.error().toStdString();
    }
}

TEST(TemplateReader, MistakesAreRefusedWithTheFileAndLine) {
    struct Case {
        const char *xml;
        const char *reason;
    };
    const QList<Case> cases = {
        {"<report><query name=\"main\">SELECT 1</query>\n<detail "
         "height=\"5\"><blink/></detail></report>",
         "line 2): unknown item <blink>"},
        {"<report><query name=\"other\">SELECT 1</query><query name=\"x\">SELECT "
         "2</query></report>",
         "no query named \"main\""},
        {"<report><query name=\"main\">SELECT 1</query><detail height=\"five\"/></report>",
         "height=\"five\" is not a number"},
        {"<report><query name=\"main\">SELECT 1</query><detail><text "
         "x=\"0\">x</text></detail></report>",
         "needs a width"},
        {"<report><query name=\"main\">SELECT 1</query><detail><sum x=\"0\" w=\"5\" field=\"a\" "
         "scope=\"nosuch\"/></detail></report>",
         "scope \"nosuch\""},
        {"<report><query name=\"main\">SELECT 1</query><group field=\"a\"/><group "
         "field=\"b\"/></report>",
         "only one outermost <group>"},
        {"<report><query name=\"main\">SELECT 1</query><page size=\"tabloid\"/></report>",
         "unknown page size"},
        {"<report><query name=\"main\">SELECT 1 < 2</query></report>", "line 1)"},
        {"<page/>", "not a <report>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.xml);
        auto tpl = parseReportTemplate(c.xml, QStringLiteral("bad.rpt"));
        ASSERT_FALSE(tpl.ok());
        // Every refusal starts with the same sentence naming the file passed as the template's
        // name.
        EXPECT_TRUE(tpl.error().startsWith("The report template bad.rpt is not valid"));
        EXPECT_TRUE(tpl.error().contains(QString::fromUtf8(c.reason))) << tpl.error().toStdString();
    }
}

TEST(TextDump, RowsOfItemsInColumnsWithRulesAndBarcodes) {
    ReportDocument doc;
    doc.pageSize = {100, 100};
    ReportPage page;
    auto text = [](double x, double y, double w, const QString &s, int align = Qt::AlignLeft) {
        PageItem item;
        item.rect = QRectF(x, y, w, 5);
        item.text = s;
        item.align = align;
        return item;
    };
    // AMOUNT sits 0.4 mm lower than CODE, and the expected output still puts both on one line. In
    // the expected lines, 40 mm of width make 20 characters, 2 mm to a character, so AMOUNT is
    // right-aligned to column 20. TITLE is centred in the same 20 columns. The overlong text keeps
    // all its characters and pushes NEXT one space past its end.
    page.items << text(0, 10, 20, "CODE") << text(20, 10.4, 20, "AMOUNT", Qt::AlignRight)
               << text(0, 20, 40, "TITLE", Qt::AlignHCenter)
               << text(0, 30, 8, "TOO LONG FOR ITS BOX") << text(8, 30, 10, "NEXT");
    PageItem rule;
    rule.kind = PageItem::Kind::Line;
    rule.rect = QRectF(QPointF(0, 15), QPointF(40, 15));
    page.items << rule;
    PageItem bars;
    bars.kind = PageItem::Kind::Barcode;
    bars.rect = QRectF(0, 40, 30, 10);
    bars.text = "$000123";
    page.items << bars;
    // The second page is empty, and the dump still writes its heading line.
    doc.pages << page << ReportPage{};
    EXPECT_EQ(textDump(doc).toStdString(), "---- page 1 of 2 ----\n"
                                           "CODE          AMOUNT\n"
                                           "--------------------\n"
                                           "        TITLE\n"
                                           "TOO LONG FOR ITS BOX NEXT\n"
                                           "[barcode $000123]\n"
                                           "---- page 2 of 2 ----\n");
}

} // namespace
