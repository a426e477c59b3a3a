#include "reports/engine/page_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace lumo {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

QFont fontFor(const PageItem &item, const QPainter &painter, double dotsPerMm) {
    QFont font(item.fontFamily);
    font.setBold(item.bold);
    font.setItalic(item.italic);
    // Point sizes are physical; the device's own dpi would scale them a second time.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    font.setPointSizeF(item.fontSize * kMmPerPoint * dotsPerMm * 72.0 / dpi);
    return font;
}

QRectF scaled(const QRectF &mm, double k) {
    return QRectF(mm.x() * k, mm.y() * k, mm.width() * k, mm.height() * k);
}

void drawText(QPainter &painter, const PageItem &item, const QRectF &box, double k) {
    painter.setFont(fontFor(item, painter, k));
    painter.save();
    // Text stays within its width, as fields do; above and below it may run over a little.
    painter.setClipRect(box.adjusted(0, -box.height(), 0, box.height()));
    painter.drawText(box, item.align | Qt::TextSingleLine, item.text);
    painter.restore();
}

void drawBarcode(QPainter &painter, const PageItem &item, const QRectF &box, double k) {
    QRectF bars = box;
    if (item.humanReadable) {
        const double textHeight = item.fontSize * kMmPerPoint * 1.3 * k;
        bars.setBottom(box.bottom() - textHeight);
        PageItem caption = item;
        caption.align = Qt::AlignHCenter | Qt::AlignVCenter;
        drawText(painter, caption, QRectF(box.left(), bars.bottom(), box.width(), textHeight), k);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (const BarcodeBar &bar : item.bars)
        painter.drawRect(QRectF(bars.left() + bar.x * bars.width(), bars.top(),
                                bar.width * bars.width(), bars.height()));
    painter.restore();
}

} // namespace

void paintReportPage(QPainter &painter, const ReportDocument &doc, int page, double k) {
    if (page < 0 || page >= doc.pages.size())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem &item : doc.pages[page].items) {
        const QRectF box = scaled(item.rect, k);
        QPen pen(Qt::black);
        pen.setWidthF(std::max(item.lineWidth * kMmPerPoint * k, 1.0));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (item.kind) {
        case PageItem::Kind::Text:
            drawText(painter, item, box, k);
            break;
        case PageItem::Kind::Line:
            painter.drawLine(box.topLeft(), box.bottomRight());
            break;
        case PageItem::Kind::Box:
            painter.drawRect(box);
            break;
        case PageItem::Kind::Barcode:
            drawBarcode(painter, item, box, k);
            break;
        }
    }
    painter.restore();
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
    for (int p = 0; p < doc.pages.size(); ++p) {
        if (p > 0 && !device.newPage())
            return Status::failure(QStringLiteral("A new page could not be started."));
        paintReportPage(painter, doc, p, dotsPerMm);
    }
    if (!painter.end())
        return Status::failure(QStringLiteral("The report could not be finished."));
    return {};
}

Status writeReportPdf(const ReportDocument &doc, const QString &path) {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("LUMO"));
    if (Status s = paintReport(writer, doc); !s)
        return Status::failure(
            QStringLiteral("The file %1 could not be written: %2").arg(path, s.error()));
    return {};
}

} // namespace lumo
