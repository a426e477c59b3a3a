#pragma once

#include "reports/engine/report_document.h"

#include <QString>

namespace lumo {

// The pages as plain text, for tests and the command line: one line per row of items,
// 2 mm to a character, horizontal rules as dashes, a barcode as [barcode CODE].
QString textDump(const ReportDocument &doc);

// The characters the text output has between two places on the page, in millimetres.
int textColumns(double leftMm, double rightMm);

} // namespace lumo
