#include "reports/engine/page_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

#include <vector>

namespace lumo {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QRectF scaled(const QRectF &mm, double k) {
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

// A text shaped once and drawn wherever it recurs: a list repeats its codes, dates and
// amounts on every page, and shaping costs more than drawing.
struct ShapedText {
    QList<QGlyphRun> runs; // positions from the start of the baseline; empty until drawn twice
    double width = -1;     // measured when an alignment first needs it
};

// The painter's font and pen change only when an item needs another one: a page of a list
// has a few fonts and one pen, and every change is written into a PDF. It lasts for every
// page of one drawing, so that its shaped texts serve them all.
class PageState {
public:
    PageState(QPainter &painter, double dotsPerMm)
        : m_painter(painter)
        , m_k(dotsPerMm)
        // Point sizes are physical; the device's own dpi would scale them a second time.
        , m_pointScale(kMmPerPoint * dotsPerMm * 72.0 /
                       (painter.device() ? painter.device()->logicalDpiY() : 96)) {}

    // A new page starts with the painter's own font and pen.
    void newPage() {
        m_current = -1;
        m_penWidth = -1;
    }

    // The shaped text, without runs the first time it is seen: a text drawn once is drawn as
    // it comes, since shaping it apart costs more than drawing it. Its second draw shapes it.
    ShapedText &shaped(const QString &text) {
        Font &f = m_fonts[m_current];
        auto it = f.shaped.find(text);
        if (it == f.shaped.end())
            return *f.shaped.insert(text, ShapedText{});
        ShapedText &s = *it;
        if (s.runs.isEmpty()) {
            QTextLayout layout(text, f.font, m_painter.device());
            layout.beginLayout();
            const QTextLine line = layout.createLine();
            layout.endLayout();
            const QPointF origin(0, line.ascent());
            s.runs = layout.glyphRuns();
            for (QGlyphRun &run : s.runs) {
                QList<QPointF> positions = run.positions();
                for (QPointF &p : positions)
                    p -= origin;
                run.setPositions(positions);
            }
        }
        return s;
    }

    double width(ShapedText &s, const QString &text) {
        if (s.width < 0)
            s.width = m_fonts[m_current].metrics.horizontalAdvance(text);
        return s.width;
    }

    const QFontMetricsF &font(const PageItem &item) {
        const Key key{item.fontFamily, item.fontSize, item.bold, item.italic};
        if (m_current < 0 || !(m_fonts[m_current].key == key)) {
            m_current = -1;
            for (int i = 0; i < int(m_fonts.size()); ++i)
                if (m_fonts[i].key == key)
                    m_current = i;
            if (m_current < 0) {
                QFont font(item.fontFamily);
                font.setBold(item.bold);
                font.setItalic(item.italic);
                font.setPointSizeF(item.fontSize * m_pointScale);
                m_fonts.push_back({key, font, QFontMetricsF(font, m_painter.device()), {}});
                m_current = int(m_fonts.size()) - 1;
            }
            m_painter.setFont(m_fonts[m_current].font);
        }
        return m_fonts[m_current].metrics;
    }

    void pen(double lineWidthPt) {
        const double width = std::max(lineWidthPt * kMmPerPoint * m_k, 1.0);
        if (width == m_penWidth)
            return;
        QPen pen(Qt::black);
        pen.setWidthF(width);
        m_painter.setPen(pen);
        m_penWidth = width;
    }

private:
    struct Key {
        QString family;
        double size;
        bool bold, italic;
        bool operator==(const Key &o) const {
            return size == o.size && bold == o.bold && italic == o.italic && family == o.family;
        }
    };
    struct Font {
        Key key;
        QFont font;
        QFontMetricsF metrics;
        QHash<QString, ShapedText> shaped;
    };
    QPainter &m_painter;
    double m_k;
    double m_pointScale;
    std::vector<Font> m_fonts;
    int m_current = -1;
    double m_penWidth = -1;
};

// Text is placed by its own metrics rather than laid out by the painter: the layout already
// fitted it to its width, so there is nothing to clip or break.
void drawText(QPainter &painter, PageState &state, const PageItem &item, const QRectF &box) {
    if (item.text.isEmpty())
        return;
    const QFontMetricsF &metrics = state.font(item);
    ShapedText &shaped = state.shaped(item.text);
    double x = box.left();
    if (item.align & (Qt::AlignRight | Qt::AlignHCenter)) {
        const double width = state.width(shaped, item.text);
        x = item.align & Qt::AlignRight ? box.right() - width : box.center().x() - width / 2;
    }
    const double baseline = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    if (shaped.runs.isEmpty())
        painter.drawText(QPointF(x, baseline), item.text);
    for (const QGlyphRun &run : shaped.runs)
        painter.drawGlyphRun(QPointF(x, baseline), run);
}

void drawBarcode(QPainter &painter, PageState &state, const PageItem &item, double k) {
    const BarcodeBoxes boxes =
        barcodeBoxes(item.rect, item.bars, item.fontSize, item.humanReadable);
    if (item.humanReadable) {
        PageItem caption = item;
        caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
        drawText(painter, state, caption, scaled(boxes.caption, k));
    }
    QPainterPath path;
    for (const QRectF &bar : boxes.bars)
        path.addRect(scaled(bar, k));
    painter.fillPath(path, Qt::black);
}

void paintPage(QPainter &painter, PageState &state, const ReportDocument &doc, int page,
               double k) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setBrush(Qt::NoBrush);
    state.newPage();
    state.pen(0);
    for (const PageItem &item : doc.pages[page].items) {
        const QRectF box = scaled(item.rect, k);
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(painter, state, item, box);
            break;
        case PageItem::Kind::Line:
            state.pen(item.lineWidth);
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case PageItem::Kind::Box:
            state.pen(item.lineWidth);
            painter.drawRect(box);
            break;
        case PageItem::Kind::Barcode:
            drawBarcode(painter, state, item, k);
            break;
        }
    }
    painter.restore();
}

} // namespace

void paintReportPage(QPainter &painter, const ReportDocument &doc, int page, double k) {
    if (page < 0 || page >= doc.pages.size())
        return;
    PageState state(painter, k);
    paintPage(painter, state, doc, page, k);
}

Status paintReport(QPagedPaintDevice &device, const ReportDocument &doc) {
    const QSizeF portrait = doc.landscape ? doc.pageSize.transposed() : doc.pageSize;
    const QPageLayout layout(QPageSize(portrait, QPageSize::Millimeter),
                             doc.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    if (!device.setPageLayout(layout))
        return Status::failure(QStringLiteral("The paper of the report could not be set."));
    QPainter painter;
    if (!painter.begin(&device))
        return Status::failure(QStringLiteral("The report could not be opened for drawing."));
    const double dotsPerMm = device.logicalDpiX() / 25.4;
    PageState state(painter, dotsPerMm);
    for (int p = 0; p < doc.pages.size(); ++p) {
        if (p > 0 && !device.newPage())
            return Status::failure(QStringLiteral("A new page could not be started."));
        paintPage(painter, state, doc, p, dotsPerMm);
    }
    if (!painter.end())
        return Status::failure(QStringLiteral("The report could not be finished."));
    return {};
}

} // namespace lumo
