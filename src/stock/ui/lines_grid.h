#pragma once

#include "stock/item_lines.h"

#include <QList>
#include <QString>

class QTableWidget;
class QWidget;

namespace lumo {

// The lines grid of a document area: "Item Code", "Item Description", "QTY", "Unit Price",
// "Gross Amount", "% Disc.", "Net Amount", "Price Description"; whole rows, one at a time.
QTableWidget *makeLinesGrid(QWidget *parent, const QString &objectName);
// Shows the stored lines, amounts right-aligned, the last line selected.
void showLineRows(QTableWidget *grid, const QList<StoredLine> &lines);

} // namespace lumo
