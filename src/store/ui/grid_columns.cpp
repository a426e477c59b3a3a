/*
 * Sizes a table view's visible columns to their contents and narrows the widest ones when the grid
 * is too narrow. fitColumns measures each column, finds one common cap by binary search and
 * resizes the header sections. keepColumnsFitted runs it once and then again from a hidden
 * ColumnFitter event filter on viewport resizes and on the grid being shown, and from the model's
 * reset, layout change and first-row insertions. A dynamic property on the grid marks it as
 * already kept fitted.
 */
#include "store/ui/grid_columns.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>
#include <climits>

namespace lumo {

namespace {

// Dynamic property set on a grid once keepColumnsFitted has hooked it, so a second call adds no
// second fitter or second set of connections.
const char *const kFitted = "lumoColumnsFitted";

// Parented to the grid, so it is deleted with the grid; it only watches and never swallows an
// event.
class ColumnFitter : public QObject {
public:
    explicit ColumnFitter(QTableView *grid)
        : QObject(grid)
        , m_grid(grid) {
        // The viewport, not the grid, carries the width the columns share, so its Resize is what
        // triggers a refit; the grid itself is watched only for Show.
        grid->viewport()->installEventFilter(this);
        grid->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override {
        const bool resized = watched != m_grid && event->type() == QEvent::Resize;
        const bool shown = watched == m_grid && event->type() == QEvent::Show;
        if ((resized || shown) && m_grid)
            fitColumns(m_grid);
        return false;
    }

private:
    // Guarded pointer: if the grid goes first, the filter sees null and does nothing.
    QPointer<QTableView> m_grid;
};

} // namespace

void fitColumns(QTableView *grid) {
    const QAbstractItemModel *model = grid ? grid->model() : nullptr;
    if (!model)
        return;
    QHeaderView *header = grid->horizontalHeader();
    struct Column {
        int index, needed, heading;
    };
    QList<Column> columns;
    int total = 0;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        // With the heading hidden, a column needs only its contents and has no floor.
        const int heading = header->isHidden() ? 0 : header->sectionSizeHint(c);
        // Called through the base class, where sizeHintForColumn is public; being virtual it still
        // reaches the table's own measure of its cells.
        const int needed =
            std::max(static_cast<const QAbstractItemView *>(grid)->sizeHintForColumn(c), heading);
        columns.append({c, needed, heading});
        total += needed;
    }
    const int room = grid->viewport()->width();
    // The widest columns share what the others leave: the largest common width that fits.
    int cap = total > room && room > 0 ? 0 : INT_MAX;
    if (cap == 0) {
        int low = 0, high = room;
        // Largest mid with sum <= room; mid rounds up so that low = mid always makes progress.
        while (low < high) {
            const int mid = (low + high + 1) / 2;
            int sum = 0;
            for (const Column &c : columns)
                sum += std::max(c.heading, std::min(c.needed, mid));
            if (sum <= room)
                low = mid;
            else
                high = mid - 1;
        }
        // When even the headings overflow, low stays 0; a cap of 1 then leaves each column at its
        // heading width.
        cap = std::max(low, 1);
    }
    for (const Column &c : columns)
        header->resizeSection(c.index, std::max(c.heading, std::min(c.needed, cap)));
}

void keepColumnsFitted(QTableView *grid) {
    // A null grid is ignored.
    if (!grid || grid->property(kFitted).toBool())
        return;
    grid->setProperty(kFitted, true);
    // Narrowed columns show a trailing ellipsis instead of clipped text.
    grid->setTextElideMode(Qt::ElideRight);
    new ColumnFitter(grid);
    if (QAbstractItemModel *model = grid->model()) {
        // A grid that owns its model (QTableWidget) resets it while being destroyed, after its
        // header is gone: nothing is fitted then.
        const QPointer<QHeaderView> header = grid->horizontalHeader();
        // Captures the grid itself rather than a guarded pointer; only the header's lifetime is
        // checked here.
        auto fit = [grid, header] {
            if (header)
                fitColumns(grid);
        };
        QObject::connect(model, &QAbstractItemModel::modelReset, grid, fit);
        QObject::connect(model, &QAbstractItemModel::layoutChanged, grid, fit);
        // A model that hands its rows over a batch at a time: the first batch is what shows.
        QObject::connect(model, &QAbstractItemModel::rowsInserted, grid,
                         [fit](const QModelIndex &parent, int first) {
                             // Only the first top-level batch refits. Later batches extend the
                             // rows without moving the columns under the user.
                             if (!parent.isValid() && first == 0)
                                 fit();
                         });
    }
    // Fits now as well, though the viewport may not yet have its final width; the Show and Resize
    // events correct it.
    fitColumns(grid);
}

} // namespace lumo
