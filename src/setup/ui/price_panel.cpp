/*
 * Shows and edits the prices of one item in a grid over a data source bound to that item's
 * itemprices rows, ordered by price code. open points the source at the working database and binds
 * the item code. The model writes that code with each edit and hands a new row to the registers'
 * addPrice. The grid's empty last line takes a new price. A refused cell comes back through the
 * model's refused signal and is reopened after its message. F7 and F8, caught by an event filter
 * on the grid and both buttons, close the panel or delete the current price.
 */
#include "setup/ui/price_panel.h"

#include "setup/grid_rules.h"
#include "setup/ui/setup_grid_model.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"
#include "store/ui/grid_columns.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace lumo {

namespace {

const QString kPriceCode = QStringLiteral("PriceCode");

} // namespace

PricePanel::PricePanel(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("PricePanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    hide();

    m_heading = new QLabel(QStringLiteral("ITEMS"), this);
    m_heading->setObjectName(QStringLiteral("PriceHeading"));
    m_heading->setAlignment(Qt::AlignCenter);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    // A long item name takes a second line rather than the panel's width.
    m_heading->setWordWrap(true);

    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("PriceGrid"));
    // Item Code is listed but left out of the editable set below, so setData refuses it and a
    // price stays with its item.
    m_model =
        new SetupGridModel(m_prices,
                           {{QStringLiteral("ItemCode"), QStringLiteral("Item Code")},
                            {kPriceCode, QStringLiteral("Price Code")},
                            {QStringLiteral("PriceDesc"), QStringLiteral("Price Description")},
                            {QStringLiteral("Date1"), QStringLiteral("Start Date")},
                            {QStringLiteral("Date2"), QStringLiteral("End Date")},
                            {QStringLiteral("Price"), QStringLiteral("Price")}},
                           this);
    m_model->setEditable({kPriceCode, QStringLiteral("PriceDesc"), QStringLiteral("Date1"),
                          QStringLiteral("Date2"), QStringLiteral("Price")});
    m_model->setCellRule(priceCell);
    m_model->setNewRow(true);
    // Start and end dates, columns 3 and 4 of the list above, show month first when the stored
    // text parses as a date; text that does not parse is shown as stored.
    const auto monthFirst = [](const QVariant &v) {
        const QDate d = parseDate(v.toString());
        return d.isValid() ? editDate(d) : v.toString();
    };
    m_model->setDisplay(3, monthFirst);
    m_model->setDisplay(4, monthFirst);
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_grid->installEventFilter(this);
    keepColumnsFitted(m_grid);
    // Never so narrow that a code, a date or a price is cut; only the description gives way.
    const QString widest[] = {QStringLiteral("00000000"), QStringLiteral("000"), QString(),
                              QStringLiteral("12/31/2099"), QStringLiteral("12/31/2099"),
                              QStringLiteral("9,999,999.99")};
    // The least width is the row header, both frame edges and one scroll bar, plus, for each
    // column, the larger of its header hint and its sample's width plus 12 pixels. The
    // description's empty sample leaves it at its header's width.
    int least = m_grid->verticalHeader()->sizeHint().width() + 2 * m_grid->frameWidth() +
                m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < m_model->columnCount(); ++c)
        least += std::max(m_grid->horizontalHeader()->sectionSizeHint(c),
                          m_grid->fontMetrics().horizontalAdvance(widest[c]) + 12);
    m_grid->setMinimumWidth(least);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The message waits until the refused edit is closed: a window that comes up while the grid
    // is still committing the cell takes the cell's editor with it. Then the cell is edited again.
    connect(m_model, &SetupGridModel::refused, this,
            [this](const QString &message, int row, int column) {
                // A persistent index keeps following the cell if rows change before the queued
                // call runs; refuseCell checks that it is still valid.
                const QPersistentModelIndex cell = m_model->index(row, column);
                QMetaObject::invokeMethod(
                    this, [this, message, cell] { refuseCell(message, cell); },
                    Qt::QueuedConnection);
            });
    connect(m_model, &SetupGridModel::writeFailed, this, [](const QString &message) {
        dialogs().warning(QStringLiteral("The price was not saved: ") + message);
    });
    // a new price takes its place in the order; the cursor follows it
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (m_prices.hasCurrent())
            focusCell(m_prices.position(), kPriceCode);
    });
    // A header click reorders by that column's field and reloads only when the reorder succeeds.
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString field = m_model->fieldOf(section);
        if (!field.isEmpty() && m_prices.reorder(field).ok())
            m_model->reload();
    });

    m_remove = new QPushButton(QStringLiteral("REMOVE = F8"), this);
    m_remove->setObjectName(QStringLiteral("PriceRemove"));
    m_done = new QPushButton(QStringLiteral("DONE = F7"), this);
    m_done->setObjectName(QStringLiteral("PriceDone"));
    // Neither button becomes the default; Enter on a focused button reaches the event filter,
    // which clicks it.
    for (QPushButton *b : {m_remove, m_done}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(m_remove, &QPushButton::clicked, this, [this] { removeCurrent(); });
    connect(m_done, &QPushButton::clicked, this, [this] { done(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_remove);
    buttons->addWidget(m_done);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);
}

void PricePanel::setHeading(const QString &entry) {
    m_heading->setText(entry);
}

void PricePanel::open(const SetupRegisters &registers, const QString &entry) {
    m_heading->setText(entry);
    // For an entry "WIDGET - 00001234" the code is "00001234"; a shorter entry gives the whole
    // string.
    m_itemCode = entry.right(8);
    m_prices.setPath(registers.source.path());
    m_prices.setRowSource(RowSource(QStringLiteral("itemprices"), QStringLiteral("itemcode = ?"),
                                    {m_itemCode}, kPriceCode));
    m_model->setStamp({{QStringLiteral("itemcode"), m_itemCode}});
    // The adder captures the registers' items and the code by value as they are at this open, so
    // each open replaces it.
    m_model->setRowAdder([items = registers.items, code = m_itemCode](const QVariantMap &values) {
        return items.addPrice(code, values);
    });
    // A failed refresh is only warned about; the model still reloads and shows whatever the source
    // holds.
    if (Status s = m_prices.refresh(); !s)
        dialogs().warning(s.error());
    m_model->reload();
    fitColumns(m_grid);
    show();
    raise();
    activateWindow();
    // With no prices, row 0 is the empty new line, so the cursor lands ready for a first price.
    focusCell(0, kPriceCode);
}

void PricePanel::focusCell(int row, const QString &field) {
    // A field the model does not know (columnOf below zero) falls back to the first column.
    const QModelIndex target = m_model->index(row, qMax(0, m_model->columnOf(field)));
    m_grid->setFocus(Qt::OtherFocusReason);
    if (target.isValid()) {
        m_grid->setCurrentIndex(target);
        m_grid->scrollTo(target);
        // the item's code stays in sight beside the price code
        if (target.column() <= 1)
            m_grid->horizontalScrollBar()->setValue(0);
    }
}

void PricePanel::refuseCell(const QString &message, const QPersistentModelIndex &cell) {
    ShowMessage(message);
    // The panel may have closed, or the cell's row gone, while the message was up; then nothing is
    // reopened.
    if (!isVisible() || !cell.isValid())
        return;
    m_grid->setFocus(Qt::OtherFocusReason);
    m_grid->setCurrentIndex(cell);
    m_grid->edit(cell);
}

void PricePanel::removeCurrent() {
    const QModelIndex current = m_grid->currentIndex();
    // The empty new line has no stored row to delete, and moveTo must succeed so that
    // deleteCurrent acts on the row under the cursor.
    if (!current.isValid() || m_model->isNewRow(current.row()) || !m_prices.moveTo(current.row()))
        return;
    if (Status s = m_prices.deleteCurrent(); !s) {
        dialogs().warning(QStringLiteral("The price was not removed: ") + s.error());
        return;
    }
    m_prices.refresh();
    m_model->reload();
    // The cursor keeps its row number, capped at the new record count: deleting the last of three
    // prices, at row 2, leaves two records and the cursor on row 2, the new line.
    focusCell(qMin(current.row(), m_prices.recordCount()), kPriceCode);
}

void PricePanel::done() {
    hide();
    emit closed();
}

// F7 and F8 work from the grid and both buttons; Enter is taken only on a button, so in the grid
// it still commits or opens a cell.
bool PricePanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    auto *button = qobject_cast<QPushButton *>(watched);
    const bool enter = button && (k == Qt::Key_Return || k == Qt::Key_Enter);
    const bool panelKey = k == Qt::Key_F7 || k == Qt::Key_F8;
    if (!panelKey && !enter)
        return false;
    // ShortcutOverride is accepted so the key arrives as a KeyPress instead of firing a window
    // shortcut.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (enter)
        button->click();
    else if (k == Qt::Key_F8)
        removeCurrent();
    else
        done();
    return true;
}

} // namespace lumo
