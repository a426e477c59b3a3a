#include "list_fixture.h"
#include "temp_files.h"

#include "reports/engine/report_layout.h"
#include "reports/engine/report_template.h"
#include "reports/engine/text_dump.h"
#include "reports/engine/text_fit.h"
#include "reports/report_data.h"
#include "reports/report_engine.h"
#include "store/clock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

const QDateTime kPrinted(QDate(2010, 3, 5), QTime(14, 30, 0));
const QString kLongName = QStringLiteral("DELA CRUZ-VILLANUEVA, MARIA CONCEPCION ESPERANZA M.");

ReportTemplate parsed(const QByteArray &xml) {
    auto tpl = parseReportTemplate(xml, QStringLiteral("test"));
    EXPECT_TRUE(tpl.ok()) << tpl.error().toStdString();
    return tpl.ok() ? *tpl : ReportTemplate();
}

QList<PageItem> itemsAt(const ReportDocument &doc, double left) {
    QList<PageItem> out;
    for (const PageItem &item : doc.pages.value(0).items)
        if (item.kind == PageItem::Kind::Text && qFuzzyCompare(item.rect.left(), left))
            out << item;
    return out;
}

// A long name wraps within its column and pushes the rows below it down; a long code that may
// not wrap is shortened with a visible mark; a figure is never cut. Page footers never grow.
TEST(TextFit, LongTextWrapsOrIsShortenedWithinItsColumn) {
    const ReportTemplate tpl = parsed(R"(<report>
  <page size="custom" width="150" height="200" left="10" top="10" right="10" bottom="10"/>
  <font family="DejaVu Sans" size="8"/>
  <query name="main">SELECT 1</query>
  <detail height="5">
    <field x="0" w="40" field="name" fit="wrap"/>
    <field x="42" w="20" field="code"/>
    <field x="64" w="14" field="amount" format="#,###,##0.00" align="right"/>
  </detail>
  <page-footer height="6"><text x="0" w="30" fit="wrap">LAST: {name} OF THE PAGE</text></page-footer>
</report>)");
    ReportData data;
    data.main.columns = {"name", "code", "amount"};
    data.main.rows = {{kLongName, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1234567.5},
                      {"SANTOS, MARIA C.", "A1", 5.0}};
    auto doc = layoutReport(tpl, data, kPrinted);
    ASSERT_TRUE(doc.ok()) << doc.error().toStdString();

    TextMeasure measure;
    const TextFont font{QStringLiteral("DejaVu Sans"), 8, false, false};
    const QList<PageItem> names = itemsAt(*doc, 10);
    // The detail's name lines, then the second row, then the page footer.
    ASSERT_GE(names.size(), 4);
    QStringList wrapped;
    for (int i = 0; i + 2 < names.size(); ++i) {
        SCOPED_TRACE(names[i].text.toStdString());
        wrapped << names[i].text;
        EXPECT_LE(measure.width(names[i].text, font), 40.0);
        EXPECT_LE(names[i].text.size(), textColumns(10, 50));
        EXPECT_FALSE(names[i].text.contains(kShortenedMark));
    }
    ASSERT_GE(wrapped.size(), 2);
    EXPECT_EQ(wrapped.join(' '), kLongName);
    // Each wrapped line a line below the last; the next row below all of them.
    const double step = TextMeasure::lineHeight(8);
    for (int i = 1; i < wrapped.size(); ++i)
        EXPECT_NEAR(names[i].rect.top() - names[i - 1].rect.top(), step, 1e-9);
    const PageItem &second = names[wrapped.size()];
    EXPECT_EQ(second.text, "SANTOS, MARIA C.");
    EXPECT_NEAR(second.rect.top(), names[0].rect.top() + 5 + (wrapped.size() - 1) * step, 1e-9);

    const QList<PageItem> codes = itemsAt(*doc, 52);
    ASSERT_EQ(codes.size(), 2);
    EXPECT_TRUE(codes[0].text.endsWith(kShortenedMark)) << codes[0].text.toStdString();
    EXPECT_TRUE(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ").startsWith(codes[0].text.chopped(1)));
    EXPECT_GT(codes[0].text.size(), 3);
    EXPECT_LE(measure.width(codes[0].text, font), 20.0);
    EXPECT_EQ(codes[1].text, "A1");
    EXPECT_EQ(codes[1].rect.top(), second.rect.top());

    EXPECT_EQ(itemsAt(*doc, 74).value(0).text, "1,234,567.50");

    const PageItem &footer = names.last();
    EXPECT_TRUE(footer.text.endsWith(kShortenedMark)) << footer.text.toStdString();
    EXPECT_DOUBLE_EQ(footer.rect.top(), 200 - 10 - 6);
}

TEST(TextFit, AWordLongerThanItsColumnIsBrokenWhereItMust) {
    TextMeasure measure;
    const TextFont font{QStringLiteral("DejaVu Sans"), 9, true, false};
    const QString word = QStringLiteral("SUPERCALIFRAGILISTICEXPIALIDOCIOUS");
    const QStringList lines = measure.wrap(word + " X", 20, 10, font);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.join(QString()).remove(' '), word + "X");
    for (const QString &line : lines) {
        EXPECT_LE(measure.width(line, font), 20.0);
        EXPECT_LE(line.size(), 10);
    }
    EXPECT_EQ(measure.wrap(QStringLiteral("SHORT"), 20, 10, font), QStringList{"SHORT"});
    EXPECT_EQ(measure.shorten(QStringLiteral("SHORT"), 20, 10, font), "SHORT");
}

// The list reports over names and addresses of the longest kind the editors take: the text
// output keeps every column where its heading is, and nothing is lost.
TEST(TextFit, ListReportsKeepTheirColumnsWithLongNames) {
    test::TempFiles files;
    const QString year = files.make(FileKind::Year);
    test::fillListFixture(year);
    {
        auto db = Database::open(year);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->exec(
            "INSERT INTO members VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {"000007", "DELA CRUZ-VILLANUEVA", "MARIA CONCEPCION ESPERANZA", "MANALO",
             "BLK 12 LOT 34 PHASE 2 SAN ANTONIO VILLAGE BRGY MANDALAGAN", "434-5678", "FEMALE",
             "1", "FRANCHISE DEALER", "2010-01-20", "YES", 100.0}));
        ASSERT_TRUE(db->exec("INSERT INTO items VALUES (?, ?, ?, ?, ?, ?)",
                             {"00003000", "ULTRA MOISTURIZING WHITENING FACIAL CREAM WITH SPF 50",
                              "02", "FACE AND SKIN CARE PRODUCTS", "01", "COSMETICS"}));
    }
    Clock clock([] { return kPrinted; });
    ReportEngine engine(QCoreApplication::applicationDirPath(), clock);
    engine.setWorkingDatabase(year);

    struct Case {
        int number;
        QString heading;   // of the column after the long one
        QString marker;    // a word on the row of the long text
        QString rightText; // what stands in that column on that row
        QStringList words; // every word of the long text, in order
    };
    const QList<Case> cases = {
        {11, "Address", "CRUZ-VILLANUEVA", "BLK 12 LOT",
         QString("DELA CRUZ-VILLANUEVA, MARIA CONCEPCION ESPERANZA M.").split(' ')},
        {122, "Description", "00003000", "FACE AND",
         QString("ULTRA MOISTURIZING WHITENING FACIAL CREAM WITH SPF 50").split(' ')},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        auto doc = engine.render(engine.prepare(c.number, {}, {}));
        ASSERT_TRUE(doc.ok()) << doc.error().toStdString();
        const QStringList lines = textDump(*doc).split('\n');
        int headingColumn = -1;
        int row = -1;
        for (int i = 0; i < lines.size(); ++i) {
            if (headingColumn < 0 && lines[i].contains(c.heading))
                headingColumn = int(lines[i].indexOf(c.heading));
            if (row < 0 && lines[i].contains(c.marker))
                row = i;
        }
        ASSERT_GE(headingColumn, 0);
        ASSERT_GE(row, 0);
        EXPECT_EQ(lines[row].indexOf(c.rightText), headingColumn) << lines[row].toStdString();
        // The long text continues on the next lines, word for word, left of that column.
        QString joined;
        for (int i = row; i < row + 4 && i < lines.size(); ++i)
            joined += lines[i].left(headingColumn) + ' ';
        int at = 0;
        for (const QString &word : c.words) {
            const int found = int(joined.indexOf(word, at));
            EXPECT_GE(found, 0) << word.toStdString() << "\n" << joined.toStdString();
            at = std::max(at, found);
        }
        EXPECT_FALSE(textDump(*doc).contains(kShortenedMark));
    }
}

} // namespace
