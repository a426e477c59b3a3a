/*
 * A look-up frame floating over the window of an entry area. It owns its DataSource, a model over
 * it and a table view searched by GridSearch. open loads the rows, sizes and places the frame over
 * the area, disables the area and gives the grid the focus. Enter, a double-click, Esc or losing
 * the focus end in take or cancel. These close the frame through closePopup and then emit taken or
 * cancelled. The m_closing flag makes the first of these win.
 */
#include "store/ui/lookup_popup.h"

#include "store/ui/grid_search.h"
#include "store/ui/grid_columns.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

// Parented to the area's top-level window so it can overlap the whole area; it stays hidden until
// open.
LookupPopup::LookupPopup(QWidget *screen, const QString &objectName)
    : QFrame(screen ? screen->window() : nullptr)
    , m_screen(screen) {
    setObjectName(objectName);
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    hide();

    m_caption = new QLabel(this);
    m_caption->setObjectName(objectName + QStringLiteral("Caption"));
    m_view = new QTableView(this);
    m_view->setObjectName(objectName + QStringLiteral("Grid"));
    m_view->verticalHeader()->hide();
    // Rows get 6 pixels above the text height of the grid's font.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->setWordWrap(false);
    // The model reads from m_data, which is declared before m_model and so already exists.
    m_model = new DataSourceModel(m_data, {}, this);
    m_search = new GridSearch(m_view, m_model);
    keepColumnsFitted(m_view);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addWidget(m_view);

    connect(m_search, &GridSearch::captionChanged, m_caption, &QLabel::setText);
    connect(m_search, &GridSearch::rowTaken, this, [this] { take(); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        // The double-clicked row becomes the data source's current row first; take then requires a
        // current row.
        if (index.isValid() && m_data.moveTo(index.row()))
            take();
    });
    connect(m_search, &GridSearch::cancelled, this, [this] { cancel(); });
    connect(m_search, &GridSearch::focusLost, this, [this] { cancel(); });
}

Status LookupPopup::open(const QString &path, const RowSource &rows,
                         const QList<GridColumn> &columns, const QString &currentField) {
    m_data.setPath(path);
    m_data.setRowSource(rows);
    // If reading fails, the status is returned before the columns, caption or geometry change, and
    // the frame stays hidden.
    if (Status s = m_data.refresh(); !s)
        return s;
    m_model->setColumns(columns);
    m_search->clearCaption();
    m_caption->clear();

    // Over the window the screen belongs to now (an area is put into its window after it is made).
    if (m_screen && parentWidget() != m_screen->window())
        setParent(m_screen->window());
    if (m_screen) {
        // Over the area, as wide as the window allows for a grid of names.
        const QWidget *window = m_screen->window();
        const QRect area(m_screen->mapTo(window, QPoint(0, 0)), m_screen->size());
        // Example: a 1000×700 window and an area at (100,50) sized 600×400 give a size of min(984,
        // max(600,720)) = 720 by min(684, max(240,320)) = 320. Centred on (399,249), the frame's
        // top-left is (39,89). That is within [8,272] and [8,372], so it stays there.
        const QSize size(qMin(window->width() - 16, qMax(area.width(), 720)),
                         qMin(window->height() - 16, qMax(area.height() * 3 / 5, 320)));
        QRect placed(area.center() - QPoint(size.width() / 2, size.height() / 2), size);
        // qMax keeps the upper bound at least 8, so qBound gets an ordered range even when the
        // frame is as wide as the window allows.
        placed.moveLeft(qBound(8, placed.left(), qMax(8, window->width() - size.width() - 8)));
        placed.moveTop(qBound(8, placed.top(), qMax(8, window->height() - size.height() - 8)));
        setGeometry(placed);
        m_screen->setEnabled(false);
    }
    // Cleared before showing, so take and cancel work again after an earlier close.
    m_closing = false;
    show();
    raise();
    activateWindow();

    // Reloaded only once the frame is shown, so the view and its viewport have their final size
    // for fitColumns.
    m_search->reload();
    fitColumns(m_view);
    // An unknown currentField (-1) falls back to the first column.
    const int column = qMax(0, m_model->columnOf(currentField));
    if (m_data.hasCurrent())
        m_view->setCurrentIndex(m_model->index(m_data.position(), column));
    m_view->setFocus(Qt::OtherFocusReason);
    return {};
}

void LookupPopup::closePopup() {
    if (!isVisible())
        return;
    // Set before hiding: the focus leaving the grid as it hides can raise focusLost. cancel then
    // sees m_closing and does nothing, so no second signal is emitted.
    m_closing = true;
    if (m_screen)
        m_screen->setEnabled(true);
    hide();
}

void LookupPopup::take() {
    if (m_closing || !isVisible() || !m_data.hasCurrent())
        return;
    // Closed before the signal, so an owner that reopens the frame from its slot finds it hidden
    // and m_closing already set.
    closePopup();
    emit taken();
}

void LookupPopup::cancel() {
    if (m_closing || !isVisible())
        return;
    closePopup();
    emit cancelled();
}

QList<GridColumn> areaLookupColumns() {
    // Each entry pairs a field of the table with the heading shown over its column.
    return {{QStringLiteral("Codes"), QStringLiteral("Code")},
            {QStringLiteral("Description"), QStringLiteral("Area Description (Town/City)")},
            {QStringLiteral("Description2"), QStringLiteral("Province")}};
}

QList<GridColumn> memberLookupColumns() {
    return {{QStringLiteral("idno"), QStringLiteral("ID No.")},
            {QStringLiteral("lastname"), QStringLiteral("Last Name")},
            {QStringLiteral("firstname"), QStringLiteral("First Name")},
            {QStringLiteral("middlename"), QStringLiteral("Middle Name")}};
}

} // namespace lumo
