/*
 * Paints one page of a report document at a chosen zoom, sizing the widget to the page in screen
 * pixels.
 */
#include "reports/ui/report_page_view.h"

#include "reports/engine/page_painter.h"

#include <QPainter>

namespace lumo {

ReportPageView::ReportPageView(const ReportDocument &doc, QWidget *parent)
    : QWidget(parent)
    , m_doc(doc) {
    setAutoFillBackground(false);
    updateSize();
}

double ReportPageView::dotsPerMm() const {
    return m_zoom * logicalDpiX() / 25.4;
}

void ReportPageView::setPage(int page) {
    m_page = page;
    update();
}

void ReportPageView::setZoom(double zoom) {
    // Zoom is held between 0.1 and 8.
    m_zoom = std::clamp(zoom, 0.1, 8.0);
    updateSize();
    update();
}

void ReportPageView::updateSize() {
    const double k = dotsPerMm();
    // One extra pixel each way leaves room for the border drawn along the right and bottom edges.
    setFixedSize(int(m_doc.pageSize.width() * k) + 1, int(m_doc.pageSize.height() * k) + 1);
}

void ReportPageView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    paintReportPage(painter, m_doc, m_page, dotsPerMm());
}

} // namespace lumo
