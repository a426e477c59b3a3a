#pragma once

#include "reports/engine/report_document.h"
#include "store/result.h"

class QPainter;
class QPagedPaintDevice;

namespace lumo {

// Draws one page with `dotsPerMm` device pixels to the millimetre, the page's top-left corner
// at the painter's origin.
void paintReportPage(QPainter &painter, const ReportDocument &doc, int page, double dotsPerMm);

// Every page onto a paged device (PDF writer or printer) set to the report's paper, no margins.
Status paintReport(QPagedPaintDevice &device, const ReportDocument &doc);

} // namespace lumo
