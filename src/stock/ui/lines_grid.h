#pragma once

#include "stock/item_lines.h"

#include <QList>
#include <QString>

class QLabel;
class QTableWidget;
class QWidget;

namespace lumo {

// The lines grid of a document area: "Item Code", "Item Description", "QTY", "Unit Price",
// "Gross Amount", "% Disc.", "Net Amount", "Price Description"; whole rows, one at a time.
QTableWidget *makeLinesGrid(QWidget *parent, const QString &objectName);
// Shows the stored lines, amounts right-aligned, the last line selected.
void showLineRows(QTableWidget *grid, const QList<StoredLine> &lines);

// The four totals under the lines, named `prefix` + 0 to 3: "Gross Total >>> ",
// "Less Discount Total >>> ", "QTY Count: ", "Entry Count: ", each with its figure.
QList<QLabel *> makeTotalLabels(QWidget *parent, const QString &prefix);
void showTotalLabels(const QList<QLabel *> &labels, double gross, double lessDiscount, double qty,
                     int entries);

} // namespace lumo
