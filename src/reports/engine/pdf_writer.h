#pragma once

#include "reports/engine/report_document.h"

#include <QByteArray>
#include <QDateTime>

#include <optional>

namespace lumo {

// The report as the bytes of a PDF file, its texts in subsets of the report's own TrueType
// faces. A list of a thousand pages is mostly the same few glyphs, so every text is written
// as one string of glyph numbers rather than glyph by glyph.
//
// Nothing when a text needs a face that is not TrueType or a character its face lacks: those
// are for Qt's PDF engine, which finds a substitute face.
std::optional<QByteArray> reportPdfBytes(const ReportDocument &doc,
                                         const QDateTime &created = QDateTime::currentDateTime());

} // namespace lumo
