#include "stock/stock_on_hand.h"

#include "store/formats.h"
#include "store/money.h"

namespace lumo {

namespace {

// Each sum walks the item's lines (a covering index on ItemCode, number, QTY) and looks up each
// line's header by number (a covering index on number and outlet). CROSS JOIN keeps that order:
// without table statistics the planner may otherwise start from the outlet's headers, which is
// every document of a busy outlet instead of the lines of one item.
const QString kReceived = QStringLiteral(
    "(SELECT coalesce(sum(l.QTY), 0) FROM drdetails l CROSS JOIN dr h ON h.DRNo = l.DRNo "
    "WHERE l.ItemCode = ? AND h.ToCode = ?) + "
    "(SELECT coalesce(sum(l.QTY), 0) FROM strdetails l CROSS JOIN str h ON h.STRNo = l.STRNo "
    "WHERE l.ItemCode = ? AND h.ToCode = ?)");
const QString kReplaced = QStringLiteral(
    "(SELECT coalesce(sum(l.QTY), 0) FROM repdetails l CROSS JOIN rep h ON h.drno = l.drno "
    "WHERE l.ItemCode = ? AND h.ToCode = ?)");
const QString kTransferred = QStringLiteral(
    "(SELECT coalesce(sum(l.QTY), 0) FROM strdetails l CROSS JOIN str h ON h.STRNo = l.STRNo "
    "WHERE l.ItemCode = ? AND h.FromCode = ?)");
const QString kSold = QStringLiteral(
    "(SELECT coalesce(sum(l.QTY), 0) FROM tradetails l CROSS JOIN tra h ON h.TRANo = l.TRANo "
    "WHERE l.ItemCode = ? AND h.outcode = ? AND h.Dates BETWEEN ? AND ?)");

// The values of one sum's placeholders: item and outlet, then the year's first and last day.
QVariantList values(const QString &item, const QString &outlet, int year = 0) {
    QVariantList v = {item, outlet};
    if (year)
        v << QStringLiteral("%1-01-01").arg(year, 4, 10, QLatin1Char('0'))
          << QStringLiteral("%1-12-31").arg(year, 4, 10, QLatin1Char('0'));
    return v;
}

Result<double> sum(Database &db, const QString &expression, const QVariantList &params) {
    auto value = db.scalar(QStringLiteral("SELECT ") + expression, params);
    if (!value)
        return value.status();
    return value->toDouble();
}

} // namespace

Result<double> GetDRItem(Database &db, const QString &outlet, const QString &itemcode) {
    return sum(db, kReceived, values(itemcode, outlet) + values(itemcode, outlet));
}

Result<double> GetRepItem(Database &db, const QString &outlet, const QString &itemcode) {
    return sum(db, kReplaced, values(itemcode, outlet));
}

Result<double> GetSTRItem(Database &db, const QString &outlet, const QString &itemcode) {
    return sum(db, kTransferred, values(itemcode, outlet));
}

Result<double> GetTRAItem(Database &db, const QString &outlet, const QString &itemcode,
                          int year) {
    return sum(db, kSold, values(itemcode, outlet, year));
}

QString availableQtyStatement() {
    return QStringLiteral("SELECT %1, %2, %3, %4").arg(kReceived, kReplaced, kTransferred, kSold);
}

QVariantList availableQtyParameters(const QString &outlet, const QString &itemcode, int year) {
    const QVariantList pair = values(itemcode, outlet);
    return pair + pair + pair + pair + values(itemcode, outlet, year);
}

Result<StockOnHand> AvailableQty(Database &db, const QString &outlet, const QString &itemcode,
                                 int year) {
    auto row = db.firstRow(availableQtyStatement(), availableQtyParameters(outlet, itemcode, year));
    if (!row)
        return row.status();
    StockOnHand s;
    s.delivered = row->value(0).toDouble();
    s.replaced = row->value(1).toDouble();
    s.transferred = row->value(2).toDouble();
    s.sold = row->value(3).toDouble();
    s.available = roundAmount((s.delivered + s.replaced) - (s.transferred + s.sold));
    return s;
}

double wholeAvailable(const StockOnHand &stock) {
    return roundTo(stock.available, 0);
}

QString availabilityText(const QString &itemName, const QString &outletName,
                         const StockOnHand &stock, bool drEntry) {
    const QString a = formatAmount(stock.available);
    return QStringLiteral("Item: %1\nOutlet: %2%3(D.R. + REPLACEMENT) - (S.T.R. + T.R.A.) = "
                          "Available QTY\n(%4 + %5) - (%6 + %7) = %8\n\nAvailable QTY >>> %8")
        .arg(itemName, outletName, drEntry ? QStringLiteral("\n") : QStringLiteral("\n\n"),
             formatAmount(stock.delivered), formatAmount(stock.replaced),
             formatAmount(stock.transferred), formatAmount(stock.sold), a);
}

} // namespace lumo
