#pragma once

#include "reports/engine/report_document.h"
#include "store/result.h"

#include <QDateTime>

namespace lumo {

struct ReportTemplate;
struct ReportData;

// Bands to pages. Group headers are never left alone at the foot of a page, page headers and
// footers repeat on every page, keep-together groups move whole to the next page when they
// fit on one, and page-break-before groups start a new page. {PrintDate} and {PrintTime} show
// `printedAt`, which comes from the application clock.
Result<ReportDocument> layoutReport(const ReportTemplate &tpl, const ReportData &data,
                                    const QDateTime &printedAt);

} // namespace lumo
