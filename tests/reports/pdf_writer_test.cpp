/*
 * Checks the PDF writer against the on-screen painter by writing one small page of texts, a rule,
 * a box and a barcode, then reading the file back with the poppler command-line tools. pdfWords
 * parses word boxes from pdftotext, pdfPage rasterises page one through pdftoppm, and paintedPage
 * draws the same document with paintReportPage at the same 200 dpi. ink then counts dark pixels
 * per millimetre region in both images. The fixture builds the document in SetUp, and written()
 * saves the reportPdfBytes result to a temporary file that each fixture test reads back. Further
 * tests cover page count and size, embedded font subsets, fallback when a face cannot show a text,
 * and control characters.
 */
#include "list_fixture.h"
#include "temp_files.h"

#include "reports/engine/barcode.h"
#include "reports/engine/page_painter.h"
#include "reports/engine/pdf_writer.h"
#include "reports/engine/report_output.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace lumo;

namespace {

// Points per millimetre: 72 points to the inch over 25.4 mm, about 2.835, so a box edge at 10 mm
// lies near 28.35 pt in pdftotext's coordinates.
constexpr double kPtPerMm = 72.0 / 25.4;
// Shared by the pdftoppm raster and the painted image, so both have about 7.874 dots per
// millimetre and ink() can compare one region in both.
constexpr int kDpi = 200;

// Vertical centring is always added to the caller's horizontal alignment; the placement test
// relies on this when it compares the centres of word and box.
PageItem text(const QString &t, const QRectF &mm, int align, double size = 12, bool bold = false,
              bool italic = false) {
    PageItem item;
    item.text = t;
    item.rect = mm;
    item.align = align | Qt::AlignVCenter;
    item.fontFamily = QStringLiteral("DejaVu Sans");
    item.fontSize = size;
    item.bold = bold;
    item.italic = italic;
    return item;
}

// The width is in points and the rect in millimetres; the test's Line item uses a zero-height
// rect.
PageItem rule(PageItem::Kind kind, const QRectF &mm, double widthPt) {
    PageItem item;
    item.kind = kind;
    item.rect = mm;
    item.lineWidth = widthPt;
    return item;
}

struct ToolRun {
    // Stays -1 when the tool did not finish, so a timeout fails the callers' exit-code checks.
    int exitCode = -1;
    QByteArray out, err;
};

ToolRun run(const QString &program, const QStringList &arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun r;
    // Waits up to 60 seconds; on a timeout or a failed start, the default ToolRun with empty
    // output is returned.
    if (!process.waitForFinished(60000))
        return r;
    r.exitCode = process.exitCode();
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

struct Word {
    QString text;
    QRectF box; // points from the page's top-left corner
};

// The words poppler reads back, with where it places them.
QList<Word> pdfWords(const QString &path) {
    // -bbox prints each word as an XML element with its box in points from the top-left corner;
    // "-" sends it to standard output.
    const ToolRun r =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-enc"),
                                          QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    // EXPECT rather than ASSERT, so the function can still return its list while the test is
    // marked failed.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Compiled once; the five captures are xMin, yMin, xMax, yMax and the word's text.
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<Word> words;
    for (const auto &m : word.globalMatch(QString::fromUtf8(r.out))) {
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // pdftotext escapes the text as XML; only the ampersand entity is turned back here.
        words.append({m.captured(5).replace(QLatin1String("&amp;"), QLatin1String("&")),
                      QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Page one as poppler draws it, in grey.
QImage pdfPage(const QString &path, const QString &prefix) {
    // -gray writes a PGM and -singlefile drops the page-number suffix, so the image lands at
    // prefix.pgm.
    const ToolRun r =
        run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi),
                                         QStringLiteral("-gray"), QStringLiteral("-singlefile"),
                                         QStringLiteral("-f"), QStringLiteral("1"), path, prefix});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    // Converted to 8-bit grey so ink() reads one byte per pixel, as it does for paintedPage.
    return QImage(prefix + QStringLiteral(".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

// Page one as the preview and the printer draw it.
QImage paintedPage(const ReportDocument &doc) {
    // 200 / 25.4 is about 7.874 dots per millimetre; the 150 x 90 mm page becomes 1181 x 709 dots.
    const double dotsPerMm = kDpi / 25.4;
    QImage image(qRound(doc.pageSize.width() * dotsPerMm),
                 qRound(doc.pageSize.height() * dotsPerMm), QImage::Format_Grayscale8);
    image.setDotsPerMeterX(qRound(dotsPerMm * 1000));
    image.setDotsPerMeterY(qRound(dotsPerMm * 1000));
    // A new Grayscale8 image holds undefined bytes, and ink() counts every dark one, so it is
    // filled white first.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintReportPage(painter, doc, 0, dotsPerMm);
    return image;
}

// The millimetre region is scaled by kDpi, widened to whole pixels by toAlignedRect and clipped to
// the image. For example, 10,10 60x8 spans 78.7 to 551.2 by 78.7 to 141.7 dots and becomes pixels
// 78..551 by 78..141. Only pixels below 128 count as ink.
int ink(const QImage &image, const QRectF &mm) {
    const double k = kDpi / 25.4;
    const QRect px = QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k)
                         .toAlignedRect()
                         .intersected(image.rect());
    int dark = 0;
    // The bounds are inclusive because QRect's right and bottom are the last pixel, not one past
    // it.
    for (int y = px.top(); y <= px.bottom(); ++y) {
        const uchar *line = image.constScanLine(y);
        for (int x = px.left(); x <= px.right(); ++x)
            dark += line[x] < 128;
    }
    return dark;
}

class PdfWriter : public testing::Test {
protected:
    // The title and texts carry accented capitals, a dash and an ellipsis, so the embedded font
    // subsets must hold glyphs beyond ASCII.
    void SetUp() override {
        m_doc.title = QStringLiteral("LIST OF DEALERS – PEÑA");
        m_doc.pageSize = QSizeF(150, 90);
        m_doc.filesInUse = {};
        ReportPage page;
        page.items = {
            text(QStringLiteral("Item Code"), QRectF(10, 10, 60, 8), Qt::AlignLeft, 12, true),
            text(QStringLiteral("1,234.50"), QRectF(80, 10, 60, 8), Qt::AlignRight),
            text(QStringLiteral("PEÑA, JOSÉ…"), QRectF(10, 25, 130, 10), Qt::AlignHCenter, 20),
            text(QStringLiteral("Oblique"), QRectF(10, 40, 60, 8), Qt::AlignLeft, 10, false, true),
            rule(PageItem::Kind::Line, QRectF(10, 55, 130, 0), 1),
            rule(PageItem::Kind::Box, QRectF(10, 60, 50, 20), 0.5),
        };
        PageItem code;
        code.kind = PageItem::Kind::Barcode;
        code.rect = QRectF(80, 60, 60, 20);
        code.text = QStringLiteral("*1234*");
        code.fontFamily = QStringLiteral("DejaVu Sans");
        code.fontSize = 8;
        code.bars = code39Bars(code.text).value();
        page.items.append(code);
        m_doc.pages = {page};
    }

    // Every call overwrites the same page.pdf. A missing result is reported, yet an empty file is
    // still written, so the reading tools fail too.
    QString written(const ReportDocument &doc) {
        const std::optional<QByteArray> bytes = reportPdfBytes(doc);
        EXPECT_TRUE(bytes.has_value());
        const QString path = m_files.path(QStringLiteral("page.pdf"));
        QFile file(path);
        // value_or keeps the write and the size check on an empty array when no bytes came back.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes.value_or(QByteArray())) ==
                                                           bytes.value_or(QByteArray()).size());
        return path;
    }

    test::TempFiles m_files;
    ReportDocument m_doc;
};

TEST_F(PdfWriter, PlacesEveryTextWhereThePainterDoes) {
    const QList<Word> words = pdfWords(written(m_doc));
    // Returns the first word with exactly this text. pdftotext splits at spaces, so the centred
    // PEÑA, JOSÉ… comes back as two words.
    auto find = [&](const QString &t) {
        for (const Word &w : words)
            if (w.text == t)
                return w.box;
        ADD_FAILURE() << "not read back: " << t.toStdString();
        return QRectF();
    };
    // About 0.1 mm.
    const double tolerance = 0.3; // points
    struct Case {
        QString word;
        int item;
    };
    // Left-aligned texts start at their box, right-aligned end at it, centred share its middle;
    // every line of text sits on the middle of its box.
    const QList<Case> cases = {{"Item", 0}, {"1,234.50", 1}, {"Oblique", 3}};
    for (const Case &c : cases) {
        const PageItem &item = m_doc.pages[0].items[c.item];
        const QRectF box = find(c.word);
        // Despite its name, this holds the item's box converted to points, the unit pdftotext
        // reports.
        const QRectF mm(item.rect.topLeft() * kPtPerMm, item.rect.size() * kPtPerMm);
        if (item.align & Qt::AlignRight)
            EXPECT_NEAR(box.right(), mm.right(), tolerance) << c.word.toStdString();
        else
            EXPECT_NEAR(box.left(), mm.left(), tolerance) << c.word.toStdString();
        EXPECT_NEAR(box.center().y(), mm.center().y(), tolerance) << c.word.toStdString();
    }
    const QRectF pena = find(QStringLiteral("PEÑA,")), jose = find(QStringLiteral("JOSÉ…"));
    // The centred item spans 10 to 140 mm, so its middle is 75 mm, about 212.6 pt. The left edge
    // of the first word and the right edge of the second must average to it.
    EXPECT_NEAR((pena.left() + jose.right()) / 2, 75 * kPtPerMm, tolerance);
    // The barcode item's text must also read back as a word, not only as bars.
    EXPECT_TRUE(find(QStringLiteral("*1234*")).isValid());
}

TEST_F(PdfWriter, DrawsTheSameInkAsThePainter) {
    const QImage pdf = pdfPage(written(m_doc), m_files.path(QStringLiteral("page")));
    const QImage painted = paintedPage(m_doc);
    // poppler rounds the page up to whole dots
    ASSERT_LE(std::abs(pdf.width() - painted.width()), 1);
    ASSERT_LE(std::abs(pdf.height() - painted.height()), 1);
    // The accented capitals are composite glyphs: a subset that lost or misnumbered their parts
    // draws other ink in the third box.
    const QList<QRectF> regions = {QRectF(10, 10, 60, 8),   QRectF(80, 10, 60, 8),
                                   QRectF(10, 25, 130, 10), QRectF(10, 40, 60, 8),
                                   QRectF(9, 54, 132, 2),   QRectF(9, 59, 52, 22),
                                   QRectF(80, 60, 60, 20)};
    // The rule and box regions reach one millimetre past their items so strokes on the edge are
    // counted. Each painted region must hold ink, so an empty one cannot pass. The PDF may differ
    // by 8% plus 4 pixels: 1000 dark pixels allow 84 either way.
    for (const QRectF &r : regions) {
        const int expected = ink(painted, r);
        ASSERT_GT(expected, 0);
        EXPECT_NEAR(ink(pdf, r), expected, expected * 0.08 + 4)
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    }
    // Nothing drawn where the page is empty.
    EXPECT_EQ(ink(pdf, QRectF(0, 0, 150, 9)), 0);
    // No item starts above 10 mm or ends below 80 mm, so both bands must stay white.
    EXPECT_EQ(ink(pdf, QRectF(0, 82, 150, 8)), 0);
}

TEST_F(PdfWriter, EveryPageItsSizeAndFacesEmbeddedAsSubsets) {
    ReportDocument doc = m_doc;
    doc.landscape = true;
    // 279.4 x 215.9 mm is 11 x 8.5 inches, which is 792 x 612 points.
    doc.pageSize = QSizeF(279.4, 215.9);
    // Three copies appended to the one page make four pages.
    for (int i = 0; i < 3; ++i)
        doc.pages.append(doc.pages[0]);
    const QString path = written(doc);
    const ToolRun info = run(QStringLiteral("pdfinfo"), {path});
    EXPECT_TRUE(info.err.isEmpty()) << info.err.toStdString();
    EXPECT_TRUE(info.out.contains("Pages:           4")) << info.out.toStdString();
    EXPECT_TRUE(info.out.contains("792 x 612 pts")) << info.out.toStdString();
    // The title, with its dash and Ñ, must reach the document information intact.
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QStringLiteral("LIST OF DEALERS – PEÑA")));

    const ToolRun fonts = run(QStringLiteral("pdffonts"), {path});
    // pdffonts prints two header lines before one line per font; mid(2) drops them.
    const QStringList lines = QString::fromUtf8(fonts.out).split('\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_EQ(lines.size(), 3) << fonts.out.toStdString(); // book, bold, oblique
    // The three yes columns are embedded, subset and has a Unicode map, for each of the book, bold
    // and oblique faces.
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(
            QRegularExpression(QStringLiteral("CID TrueType +Identity-H +yes yes yes"))))
            << line.toStdString();
    // A whole face is several hundred kilobytes; the few dozen glyphs drawn take a few.
    EXPECT_LT(QFile(path).size(), 25'000);
}

// Two documents reportPdfBytes must decline: one with a text its face has no glyphs for, and one
// with a face lacking TrueType outlines.
TEST_F(PdfWriter, LeavesToQtWhatItsFacesCannotShow) {
    ReportDocument missing = m_doc;
    missing.pages[0].items[0].text = QStringLiteral("漢字");
    EXPECT_FALSE(reportPdfBytes(missing).has_value());

    ReportDocument cff = m_doc;
    const QString family = QStringLiteral("Nimbus Sans");
    // Runs only where the family resolves to itself rather than a substitute and has no glyf
    // table; elsewhere the check is passed over.
    if (QRawFont::fromFont(QFont(family)).fontTable("glyf").isEmpty() &&
        QRawFont::fromFont(QFont(family)).familyName() == family) {
        cff.pages[0].items[1].fontFamily = family;
        EXPECT_FALSE(reportPdfBytes(cff).has_value());
    }

    // Either way the file is written, and what it can show reads back.
    const QString path = m_files.path(QStringLiteral("fallback.pdf"));
    // writeReportPdf succeeds on the document that reportPdfBytes declined. Only the right-aligned
    // amount is checked, because the first text was replaced.
    ASSERT_TRUE(writeReportPdf(missing, path));
    EXPECT_TRUE(test::pdfText(path).contains(QStringLiteral("1,234.50")));
}

// A tab inside a text is not drawn, and an empty text or a lone newline adds nothing. Once
// whitespace is simplified, the page reads back as AB with no gap.
TEST(PdfWriterText, ControlCharactersAreNotDrawnAndEmptyTextsAddNothing) {
    ReportDocument doc;
    doc.pageSize = QSizeF(100, 50);
    ReportPage page;
    page.items = {text(QStringLiteral("A\tB"), QRectF(10, 10, 80, 8), Qt::AlignLeft),
                  text(QString(), QRectF(10, 20, 80, 8), Qt::AlignLeft),
                  text(QStringLiteral("\n"), QRectF(10, 30, 80, 8), Qt::AlignLeft)};
    doc.pages = {page};
    const std::optional<QByteArray> bytes = reportPdfBytes(doc);
    ASSERT_TRUE(bytes.has_value());
    test::TempFiles files;
    const QString path = files.path(QStringLiteral("c.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(*bytes);
    f.close();
    EXPECT_EQ(test::pdfText(path).simplified(), QStringLiteral("AB"));
}

} // namespace
