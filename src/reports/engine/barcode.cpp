/*
 * Turns a stored barcode text into Code 39 bars through zint and lays those bars, plus an optional
 * text line, into a rectangle in millimetres. code39Bars returns each bar as a fraction of the
 * symbol's width, so barcodeBoxes can stretch the same bars over any rectangle.
 */
#include "reports/engine/barcode.h"

#include <zint.h>

#include <memory>

namespace lumo {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

} // namespace

BarcodeBoxes barcodeBoxes(const QRectF &rect, const QList<BarcodeBar> &bars, double fontSize,
                          bool humanReadable) {
    BarcodeBoxes boxes;
    QRectF symbol = rect;
    if (humanReadable) {
        // The text line is the font size converted to millimetres and enlarged by 1.3; for
        // example, 10 pt gives 10 / 2.835 * 1.3 ≈ 4.59 mm taken from the bottom of the rect.
        const double textHeight = fontSize / kPtPerMm * 1.3;
        symbol.setBottom(rect.bottom() - textHeight);
        boxes.caption = QRectF(rect.left(), symbol.bottom(), rect.width(), textHeight);
    }
    boxes.bars.reserve(bars.size());
    for (const BarcodeBar &bar : bars)
        boxes.bars.append(QRectF(symbol.left() + bar.x * symbol.width(), symbol.top(),
                                 bar.width * symbol.width(), symbol.height()));
    return boxes;
}

QString barcodeData(const QString &stored) {
    QString data = stored.trimmed();
    // The asterisks are removed only when both ends have one. A lone "*" is kept, while "**"
    // becomes empty and is then refused by code39Bars.
    if (data.size() >= 2 && data.startsWith(QLatin1Char('*')) && data.endsWith(QLatin1Char('*')))
        data = data.mid(1, data.size() - 2);
    return data;
}

Result<QList<BarcodeBar>> code39Bars(const QString &stored) {
    // The text is upper-cased before encoding, since Code 39 has no lower-case letters.
    const QByteArray data = barcodeData(stored).toUpper().toLatin1();
    if (data.isEmpty())
        return Result<QList<BarcodeBar>>::failure(QStringLiteral("The barcode is empty."));
    // The unique_ptr frees the zint symbol on every return, including the error returns.
    std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> symbol(ZBarcode_Create(),
                                                                    &ZBarcode_Delete);
    if (!symbol)
        return Result<QList<BarcodeBar>>::failure(QStringLiteral("No memory for a barcode."));
    symbol->symbology = BARCODE_CODE39;
    symbol->show_hrt = 0;
    symbol->whitespace_width = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
    // Results below ZINT_ERROR (warnings) are accepted. The vector buffer supplies the rectangles
    // whose x and width are divided by the symbol width below.
    if (ZBarcode_Encode(symbol.get(), bytes, int(data.size())) >= ZINT_ERROR ||
        ZBarcode_Buffer_Vector(symbol.get(), 0) >= ZINT_ERROR)
        return Result<QList<BarcodeBar>>::failure(
            QStringLiteral("The text %1 cannot be printed as a barcode: %2")
                .arg(QString::fromLatin1(data), QString::fromLatin1(symbol->errtxt)));
    QList<BarcodeBar> bars;
    const double width = symbol->vector->width;
    for (const zint_vector_rect *r = symbol->vector->rectangles; r; r = r->next)
        bars << BarcodeBar{r->x / width, r->width / width};
    return bars;
}

} // namespace lumo
