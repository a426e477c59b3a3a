/*
 * Walks every visible descendant of a window and measures, with each control's own font, whether
 * its text fits its width plus a fixed padding, adding one message per fault. Table views go to
 * checkGrid, which also weighs columns against each other and the viewport. Controls below an item
 * view are left to that view's check. Controls outside the window rect are reported unless a
 * scroll area lies between them and the window.
 */
#include "screen_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTableView>

#include <algorithm>

namespace lumo::test {

namespace {

// Room a control's frame and padding take around its text, on both sides together.
constexpr int kButtonPadding = 8;
constexpr int kFieldPadding = 8;
constexpr int kCellPadding = 6;
// A grid is read in its first screens; its later rows scroll into the same columns.
constexpr int kRowsChecked = 200;

QString plain(QString text) {
    // "&Find" shows as "Find"; "&&" as one ampersand.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    // Escaped ampersands are set aside as a control byte while single ones are removed, e.g. "Save
    // && &Close" becomes "Save & Close".
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// A control without an object name is reported by class name, and a non-empty text is appended in
// quotes, e.g. QPushButton "Find".
QString nameOf(const QWidget *w, const QString &text = {}) {
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                             : w->objectName();
    if (!text.isEmpty())
        name += QStringLiteral(" \"") + text + QLatin1Char('"');
    return name;
}

// Inside a scroll area (or a grid) a control may stand outside what shows: it scrolls there.
bool scrolls(const QWidget *w, const QWidget *window) {
    // The walk stops at the window itself, so only scroll areas inside it count. Qt's viewport
    // widget is also matched by its object name.
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) || p->objectName() == "qt_scrollarea_viewport")
            return true;
    return false;
}

// Every column in sight, every heading whole; a cell may be cut only in the widest columns,
// narrowed to share what the short ones leave (a short column is never cut while a column that
// needs more shows whole).
void checkGrid(const QTableView *grid, QStringList &out) {
    const QAbstractItemModel *model = grid->model();
    const QHeaderView *header = grid->horizontalHeader();
    // Without a model there is nothing to measure and nothing is reported.
    if (!model)
        return;
    // needed grows to the widest checked cell plus padding. cutText keeps the first cell text that
    // did not fit.
    struct Column {
        int index, width, needed;
        QString heading, cutText;
    };
    QList<Column> columns;
    // Only visible columns add to total.
    int total = 0;
    const QFontMetrics fm = grid->fontMetrics();
    for (int c = 0; c < model->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        Column column{c, header->sectionSize(c), 0,
                      model->headerData(c, Qt::Horizontal).toString(), {}};
        total += column.width;
        // A hidden header cuts no headings, so only a shown one is checked, with the header's own
        // font.
        if (!header->isHidden() &&
            header->fontMetrics().horizontalAdvance(column.heading) + kCellPadding > column.width)
            out << nameOf(grid) + QStringLiteral(": heading \"%1\" cut").arg(column.heading);
        // Only the first kRowsChecked rows are read, so a wide cell further down goes unseen.
        for (int r = 0; r < qMin(model->rowCount(), kRowsChecked); ++r) {
            const QString text = model->index(r, c).data(Qt::DisplayRole).toString();
            const int needed = fm.horizontalAdvance(text) + kCellPadding;
            column.needed = std::max(column.needed, needed);
            if (needed > column.width && column.cutText.isEmpty())
                column.cutText = text;
        }
        columns << column;
    }
    // A cut column is reported once, against the first whole column that needs more than the cut
    // one has. Example: column A is 80 px wide with a 120 px cell, and column B is whole but needs
    // 100 px. Since 100 > 80, A is reported as cut while B shows whole.
    for (const Column &cut : columns) {
        if (cut.cutText.isEmpty())
            continue;
        for (const Column &whole : columns)
            if (whole.cutText.isEmpty() && whole.needed > cut.width) {
                out << nameOf(grid) +
                           QStringLiteral(": cell \"%1\" of \"%2\" cut while \"%3\" shows whole")
                               .arg(cut.cutText, cut.heading, whole.heading);
                break;
            }
    }
    // One pixel of slack: columns totalling 401 px in a 400 px viewport pass, and 402 px are
    // reported.
    if (total > grid->viewport()->width() + 1)
        out << nameOf(grid) + QStringLiteral(": columns %1 px wide in %2 px")
                                  .arg(total)
                                  .arg(grid->viewport()->width());
}

} // namespace

QStringList unreadable(const QWidget *window) {
    QStringList out;
    const QRect inside = window->rect();
    // Hidden controls and separate top-level windows are skipped.
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        // The parts of a grid (its editors, its headers) are checked with the grid.
        bool partOfGrid = false;
        // Any item view between the control and the window marks it as part of a grid.
        for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
            partOfGrid = partOfGrid || qobject_cast<const QAbstractItemView *>(p);
        if (partOfGrid)
            continue;

        // The rect is mapped into window coordinates, so a control only partly inside counts as
        // outside.
        const QRect placed(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!inside.contains(placed) && !scrolls(w, window)) {
            out << nameOf(w) + QStringLiteral(": outside the window");
            continue;
        }
        if (const auto *b = qobject_cast<const QAbstractButton *>(w)) {
            const QString text = plain(b->text());
            // An icon adds its icon width to what is needed, and a button with empty text is never
            // reported.
            int needed = b->fontMetrics().horizontalAdvance(text) + kButtonPadding;
            if (!qobject_cast<const QAbstractButton *>(w)->icon().isNull())
                needed += b->iconSize().width();
            if (!text.isEmpty() && b->width() < needed)
                out << nameOf(w, text) + QStringLiteral(": %1 px for %2").arg(b->width()).arg(needed);
        } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
            if (l->text().isEmpty() || !l->pixmap().isNull())
                continue;
            // A wrapping label is cut when its height at the current width exceeds its height.
            // Otherwise it is cut when its minimum width exceeds its width.
            const bool cut = l->wordWrap() ? l->heightForWidth(l->width()) > l->height()
                                           : l->minimumSizeHint().width() > l->width();
            if (cut)
                out << nameOf(w, plain(l->text())) + QStringLiteral(": label cut");
        } else if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
            // displayText is measured, so a password field is judged by its mask characters.
            const QString text = e->displayText();
            if (e->fontMetrics().horizontalAdvance(text) + kFieldPadding > e->width())
                out << nameOf(w, text) + QStringLiteral(": field too narrow");
        } else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
            if (c->minimumSizeHint().width() > c->width())
                out << nameOf(w, c->currentText()) + QStringLiteral(": list too narrow");
        } else if (const auto *t = qobject_cast<const QTabBar *>(w)) {
            // A tab bar whose size hint is wider than itself needs scroll arrows to reach some
            // tabs.
            if (t->sizeHint().width() > t->width())
                out << nameOf(w) + QStringLiteral(": tabs behind scroll arrows");
        } else if (const auto *g = qobject_cast<const QTableView *>(w)) {
            checkGrid(g, out);
        }
    }
    return out;
}

} // namespace lumo::test
