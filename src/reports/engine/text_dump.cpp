/*
 * Turns a laid-out ReportDocument into plain text, one heading line per page followed by its rows.
 * Text, barcode and horizontal-line items become cells that keep their millimetre edges. Cells are
 * ordered by top edge and gathered into rows. renderLine then places each row's cells on a grid of
 * kMmPerChar millimetres per column, honouring right and centre alignment but never letting a cell
 * overwrite earlier text.
 */
#include "reports/engine/text_dump.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace lumo {

namespace {

// A cell whose left edge is at 10 mm starts in column 5.
constexpr double kMmPerChar = 2.0;
// Items whose tops differ by less than this share a row.
constexpr double kSameLineMm = 1.0;

struct Cell {
    double top = 0;
    double left = 0;
    double right = 0;
    int align = 0;
    QString text;
};

// Rounds to the nearest column: 3 mm gives 1.5, which lround makes 2.
int toColumn(double mm) {
    return int(std::lround(mm / kMmPerChar));
}

// Sorting left to right lets each cell be checked only against the text already placed.
QString renderLine(QList<Cell> cells) {
    std::sort(cells.begin(), cells.end(),
              [](const Cell &a, const Cell &b) { return a.left < b.left; });
    QString line;
    for (const Cell &c : cells) {
        const int width = int(c.text.size());
        int column = toColumn(c.left);
        if (c.align & Qt::AlignRight)
            column = toColumn(c.right) - width;
        else if (c.align & Qt::AlignHCenter)
            column = toColumn((c.left + c.right) / 2) - width / 2;
        // Never overwrite what is already on the line: move right, one space apart.
        const int used = int(line.size());
        // "Total" (5 characters) followed by a cell wanting column 4 is moved to column 6, leaving
        // one space between them.
        if (used > 0 && column <= used)
            column = line.endsWith(QLatin1Char(' ')) ? used : used + 1;
        // Centred text wider than twice its centre column would start left of the line.
        column = std::max(column, 0);
        if (line.size() < column)
            line += QString(column - line.size(), QLatin1Char(' '));
        line += c.text;
    }
    while (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    return line;
}

} // namespace

// At least one column even when both edges round to the same one: 10 mm to 10.8 mm gives 5 and 5,
// so 1.
int textColumns(double leftMm, double rightMm) {
    return std::max(1, toColumn(rightMm) - toColumn(leftMm));
}

QString textDump(const ReportDocument &doc) {
    QStringList out;
    for (int p = 0; p < doc.pages.size(); ++p) {
        out << QStringLiteral("---- page %1 of %2 ----").arg(p + 1).arg(doc.pages.size());
        QList<Cell> cells;
        for (const PageItem &item : doc.pages[p].items) {
            Cell c;
            c.top = item.rect.top();
            c.left = item.rect.left();
            c.right = item.rect.right();
            c.align = item.align;
            if (item.kind == PageItem::Kind::Text) {
                // Blank text would only add empty rows.
                if (item.text.trimmed().isEmpty())
                    continue;
                c.text = item.text;
            } else if (item.kind == PageItem::Kind::Barcode) {
                c.text = QStringLiteral("[barcode %1]").arg(item.text);
            } else if (item.kind == PageItem::Kind::Line && std::fabs(item.rect.height()) < 0.01) {
                c.left = std::min(item.rect.left(), item.rect.right());
                c.right = std::max(item.rect.left(), item.rect.right());
                c.align = Qt::AlignLeft;
                c.text =
                    QString(std::max(1, toColumn(c.right) - toColumn(c.left)), QLatin1Char('-'));
            } else {
                continue;
            }
            cells << c;
        }
        // Stable, so items with equal tops keep their order in the page.
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell &a, const Cell &b) { return a.top < b.top; });
        for (int i = 0; i < cells.size();) {
            int j = i + 1;
            // Compared with the row's first cell rather than the previous one: tops 0, 0.6 and 1.2
            // give two rows, not one.
            while (j < cells.size() && cells[j].top - cells[i].top < kSameLineMm)
                ++j;
            out << renderLine(cells.mid(i, j - i));
            i = j;
        }
    }
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace lumo
