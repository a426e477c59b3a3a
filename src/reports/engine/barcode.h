#pragma once

#include "store/result.h"

#include <QList>
#include <QRectF>
#include <QString>

namespace lumo {

// The bars of a Code 39 symbol as fractions of the symbol's width (quiet zones excluded).
struct BarcodeBar {
    double x = 0;
    double width = 0;
};

// The asterisks that frame a stored barcode text ("*$00001234*") are the symbol's own start
// and stop characters and are not encoded again; a scanner reads "$00001234".
QString barcodeData(const QString &stored);
Result<QList<BarcodeBar>> code39Bars(const QString &stored);

// Where a barcode of `rect` draws, in millimetres: the line of its text under the bars (a null
// rectangle when the text is not shown) and each bar over the rest.
struct BarcodeBoxes {
    QRectF caption;
    QList<QRectF> bars;
};
BarcodeBoxes barcodeBoxes(const QRectF &rect, const QList<BarcodeBar> &bars, double fontSize,
                          bool humanReadable);

} // namespace lumo
