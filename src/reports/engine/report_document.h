#pragma once

#include "reports/engine/barcode.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace lumo {

// A laid-out report: pages of items at fixed places, in millimetres from the page's top-left
// corner. Every renderer (preview, printer, PDF, text) draws from this alone.
struct PageItem {
    enum class Kind { Text, Line, Box, Barcode };
    Kind kind = Kind::Text;
    QRectF rect;  // Line: from topLeft to bottomRight
    QString text; // Text; Barcode: the code a scanner reads
    int align = 0;
    QString fontFamily;
    double fontSize = 9;
    bool bold = false;
    bool italic = false;
    double lineWidth = 0.25; // points
    QList<BarcodeBar> bars;  // Barcode
    bool humanReadable = true;
};

struct ReportPage {
    QList<PageItem> items;
};

struct ReportDocument {
    QString title;
    QSizeF pageSize; // millimetres, as printed
    bool landscape = false;
    QList<ReportPage> pages;
    QStringList filesInUse; // what it was made from: never overwritten by its output
};

} // namespace lumo
