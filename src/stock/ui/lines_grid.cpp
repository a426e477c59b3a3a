/*
 * Builds and fills the read-only lines grid and the four total labels of a stock document area.
 * makeLinesGrid sets up an eight-column table with single whole-row selection, and showLineRows
 * then replaces all of its rows from a list of stored lines. makeTotalLabels creates the labels,
 * and showTotalLabels rewrites each one as a caption followed by a formatted figure. The fill
 * functions repeat the column count 8 and the label count 4 as literals, so those must change
 * together with the header labels and captions.
 */
#include "stock/ui/lines_grid.h"

#include "store/formats.h"
#include "store/ui/grid_columns.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

namespace lumo {

QTableWidget *makeLinesGrid(QWidget *parent, const QString &objectName) {
    auto *grid = new QTableWidget(0, 8, parent);
    grid->setObjectName(objectName);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("Item Code"), QStringLiteral("Item Description"), QStringLiteral("QTY"),
         QStringLiteral("Unit Price"), QStringLiteral("Gross Amount"), QStringLiteral("% Disc."),
         QStringLiteral("Net Amount"), QStringLiteral("Price Description")});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setWordWrap(false);
    keepColumnsFitted(grid);
    return grid;
}

void showLineRows(QTableWidget *grid, const QList<StoredLine> &lines) {
    // The row count is set first, and every cell of every row then gets a new item, which the
    // table owns once setItem takes it.
    grid->setRowCount(int(lines.size()));
    for (int r = 0; r < lines.size(); ++r) {
        const StoredLine &l = lines[r];
        const QString cells[] = {l.itemCode,
                                 l.itemDesc,
                                 formatAmount(l.qty),
                                 formatAmount(l.price),
                                 formatAmount(l.gross),
                                 formatAmount(l.discount),
                                 formatAmount(l.net),
                                 l.priceDesc};
        for (int c = 0; c < 8; ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // Columns 2 to 6 are QTY through Net Amount, the numeric ones; code and description
            // columns keep the default alignment.
            if (c >= 2 && c <= 6)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, c, item);
        }
    }
    fitColumns(grid);
    // Selecting the last row shows the line added most recently; an empty list leaves the grid
    // with no selection.
    if (!lines.isEmpty())
        grid->selectRow(int(lines.size()) - 1);
}

namespace {
// Indexed in the same order as the values array in showTotalLabels: gross, less discount,
// quantity, entry count.
const char *kTotalCaptions[] = {"Gross Total >>> ", "Less Discount Total >>> ", "QTY Count: ",
                                "Entry Count: "};
} // namespace

QList<QLabel *> makeTotalLabels(QWidget *parent, const QString &prefix) {
    QList<QLabel *> labels;
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(parent);
        label->setObjectName(prefix + QString::number(i));
        labels << label;
    }
    // Every label starts at zero, so the captions are visible before any document is loaded.
    showTotalLabels(labels, 0, 0, 0, 0);
    return labels;
}

void showTotalLabels(const QList<QLabel *> &labels, double gross, double lessDiscount, double qty,
                     int entries) {
    // The entry count is widened to double so that all four figures go through formatAmount alike.
    const double values[] = {gross, lessDiscount, qty, double(entries)};
    // Also bounded by labels.size(), so a shorter list fills only the labels it has and a longer
    // one leaves the extras untouched.
    for (int i = 0; i < 4 && i < labels.size(); ++i)
        labels[i]->setText(QLatin1String(kTotalCaptions[i]) + formatAmount(values[i]));
}

} // namespace lumo
