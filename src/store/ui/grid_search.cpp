/*
 * The keyboard search of a look-up grid, acting as an event filter on the table view. Key presses
 * reach eventFilter, which hands Enter and Esc to signals and sends the other keys to TraceMe when
 * a trace buffer is set, or to typeAhead otherwise. Both move the DataSource's current row, then
 * mirror it into the view through showCurrent or reload. The view's own current-row changes flow
 * back into the data source. The m_syncing flag marks the moments when the search itself sets the
 * view's current cell, so that this feedback does not move the data source a second time.
 */
#include "store/ui/grid_search.h"

#include "store/data_source.h"
#include "store/database.h"
#include "store/trace_buffer.h"
#include "store/ui/data_source_model.h"
#include "store/ui/field_routines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace lumo {

namespace {

// The character a key adds to the type-ahead caption; null for any other key. Qt's codes for
// these keys are their characters; letters come upper-case whatever the shift state.
QChar captionChar(int key) {
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QChar(key);
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Asterisk:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
    case Qt::Key_Period:
    case Qt::Key_Slash:
    case Qt::Key_Semicolon:
    case Qt::Key_Equal:
    case Qt::Key_Comma:
    case Qt::Key_QuoteLeft:
    case Qt::Key_BracketLeft:
    case Qt::Key_Backslash:
    case Qt::Key_BracketRight:
    case Qt::Key_Apostrophe:
        return QChar(key);
    default:
        return {};
    }
}

bool isDigitKey(int key) {
    return key >= Qt::Key_0 && key <= Qt::Key_9;
}

bool withCommandModifier(Qt::KeyboardModifiers modifiers) {
    // Shift is not a command modifier: shifted letters still add to the caption.
    return modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}

// The caption taken literally, followed by anything.
QString beginsWithPattern(const QString &caption) {
    // Example: caption "5%_" becomes "5\%\_%". This escapes the characters LIKE treats as
    // wildcards, plus the backslash used as the ESCAPE character in searchCaption.
    QString p;
    p.reserve(caption.size() + 1);
    for (QChar c : caption) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            p += QLatin1Char('\\');
        p += c;
    }
    return p + QLatin1Char('%');
}

} // namespace

GridSearch::GridSearch(QTableView *view, DataSourceModel *model)
    : QObject(view)
    , m_view(view)
    , m_model(model) {
    // Only sets the model when needed; setModel would replace the view's selection model, whose
    // currentRowChanged is connected below.
    if (m_view->model() != m_model)
        m_view->setModel(m_model);
    // Sorting is done by re-reading the data source (reorder), never by the view.
    m_view->setSortingEnabled(false);
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->installEventFilter(this);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Clicks and arrow keys move the data source's row. Changes the search makes
                // itself are skipped while m_syncing is set.
                if (!m_syncing && current.isValid())
                    source().moveTo(current.row());
            });
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int section) {
        const QString field = m_model->fieldOf(section);
        if (field.isEmpty())
            return;
        reorder(field, false);
        // The clicked column is the one searched from now on.
        if (source().hasCurrent()) {
            m_syncing = true;
            // Moves only the current column; the row stays the data source's current row.
            m_view->setCurrentIndex(m_model->index(source().position(), section));
            m_syncing = false;
        }
    });
    showCurrent();
}

DataSource &GridSearch::source() const {
    return m_model->source();
}

void GridSearch::useDigitSearch(TraceBuffer *buffer, int kind) {
    m_buffer = buffer;
    m_kind = kind;
}

void GridSearch::useTypeAhead() {
    m_buffer = nullptr;
    m_kind = 0;
}

void GridSearch::setCaption(const QString &caption) {
    // captionChanged fires only on a real change, so repeated clears do not redraw the caption
    // label.
    if (caption == m_caption)
        return;
    m_caption = caption;
    emit captionChanged(m_caption);
}

void GridSearch::clearCaption() {
    setCaption(QString());
}

int GridSearch::currentColumn() const {
    const QModelIndex current = m_view ? m_view->currentIndex() : QModelIndex();
    // With no current cell, searching and ordering fall back to the first column.
    return current.isValid() ? current.column() : 0;
}

void GridSearch::reload() {
    const int column = currentColumn();
    // The reset inside reload changes the view's current row. The flag keeps that from being
    // copied back into the data source.
    m_syncing = true;
    m_model->reload();
    m_syncing = false;
    // The reset dropped the view's current cell; the column stays where it was.
    if (source().hasCurrent()) {
        // The row is fetched into the model up to the data source's position before an index for
        // it is asked for.
        m_model->fetchUpTo(source().position());
        m_syncing = true;
        m_view->setCurrentIndex(m_model->index(source().position(), column));
        m_syncing = false;
        m_view->scrollTo(m_view->currentIndex());
    }
}

void GridSearch::showCurrent() {
    if (!source().hasCurrent())
        return;
    const int row = source().position();
    m_model->fetchUpTo(row);
    const QModelIndex target = m_model->index(row, currentColumn());
    m_syncing = true;
    m_view->setCurrentIndex(target);
    m_syncing = false;
    m_view->scrollTo(target);
}

void GridSearch::reorder(const QString &field, bool descending) {
    Hourglass busy;
    // Clears the where clause and its parameters in the row source, so the re-read covers the
    // whole table.
    if (m_dropFilter) {
        RowSource all = source().rowSource();
        all.where.clear();
        all.params.clear();
        source().setRowSource(all);
    }
    // A failed read leaves the grid empty, as the look-up would show it.
    source().reorder(field, descending);
    reload();
}

void GridSearch::searchCaption() {
    DataSource &data = source();
    // An empty result has nothing to move to, so the caption changes but no row does.
    if (data.recordCount() == 0)
        return;
    if (m_caption.isEmpty()) {
        data.moveFirst();
    } else {
        // The column's field is looked up in the data source by name; a column that maps to no
        // field (-1) skips the search.
        const int field = data.fieldIndex(m_model->fieldOf(currentColumn()));
        if (field < 0)
            return;
        Hourglass busy;
        // No match leaves the current row where it is.
        data.findFirst(quoteIdentifier(data.fieldName(field)) +
                           QStringLiteral(" LIKE ? ESCAPE '\\'"),
                       {beginsWithPattern(m_caption)});
    }
    showCurrent();
}

bool GridSearch::typeAhead(int key, Qt::KeyboardModifiers modifiers) {
    if (withCommandModifier(modifiers))
        return false;
    DataSource &data = source();
    switch (key) {
    case Qt::Key_Backspace:
        // left(-1) on an empty caption returns it unchanged (still empty). Backspace there just
        // goes back to the first row.
        setCaption(m_caption.left(m_caption.size() - 1));
        searchCaption();
        return true;
    case Qt::Key_Delete:
        clearCaption();
        searchCaption();
        return true;
    case Qt::Key_F3:
    case Qt::Key_F4: {
        const QString field = m_model->fieldOf(currentColumn());
        if (!field.isEmpty())
            reorder(field, key == Qt::Key_F4);
        // F3 and F4 count as handled even over a column without a field, so the view does not act
        // on them.
        return true;
    }
    case Qt::Key_F5:
        if (data.moveFirst())
            showCurrent();
        return true;
    case Qt::Key_F6:
        if (data.moveLast())
            showCurrent();
        return true;
    default:
        break;
    }
    const QChar c = captionChar(key);
    if (c.isNull())
        return false;
    setCaption(m_caption + c);
    searchCaption();
    return true;
}

bool GridSearch::TraceMe(int key, int kind) {
    // With no buffer this is not a digit search; the key is left to the caller.
    if (!m_buffer)
        return false;
    const TraceKind what = traceKind(kind);
    if (!what.valid())
        return false;
    const bool digit = isDigitKey(key);
    switch (key) {
    // The moving keys start a new code but return false below. The grid still moves its row after
    // the buffer is cleared.
    case Qt::Key_Space:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down:
        m_buffer->clear();
        break;
    default:
        if (!digit)
            return false;
        // The digit is appended within the kind's code width; how the buffer treats a full code is
        // up to TraceBuffer.
        m_buffer->append(QChar(key), what.width);
        break;
    }

    if (m_buffer->isEmpty()) {
        clearCaption();
        // An emptied buffer also empties the caption; the current row stays.
        return digit;
    }
    DataSource &data = source();
    if (data.recordCount() == 0)
        return digit;
    Hourglass busy;
    // The typed digits are padded to the kind's width before the exact match, as the class
    // comment's zero-filled code describes.
    const QString code = m_buffer->filled(what.width);
    const int field = data.fieldIndex(what.field);
    const bool found =
        field >= 0 &&
        data.findFirst(quoteIdentifier(data.fieldName(field)) + QStringLiteral(" = ?"), {code});
    setCaption(QStringLiteral("Search Code: ") + code);
    if (found) {
        showCurrent();
    } else {
        // No match: the data source is refreshed and the grid reloaded at its current row, while
        // the caption still shows the code tried.
        data.refresh();
        reload();
    }
    return digit;
}

bool GridSearch::isSearchKey(int key, Qt::KeyboardModifiers modifiers) const {
    if (withCommandModifier(modifiers))
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // In digit mode only digits beat window shortcuts; the moving keys are left to shortcuts and
    // to the grid.
    if (m_buffer)
        return isDigitKey(key);
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
        return true;
    default:
        return !captionChar(key).isNull();
    }
}

bool GridSearch::eventFilter(QObject *watched, QEvent *event) {
    if (watched != m_view)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The grid's keys win over the window's shortcuts while the grid has the focus.
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as a KeyPress to the grid instead of
        // firing a shortcut.
        if (isSearchKey(key->key(), key->modifiers())) {
            key->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (withCommandModifier(key->modifiers()))
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (source().hasCurrent())
                emit rowTaken(source().position());
            // Enter is consumed even without a current row, so it never reaches the view or the
            // dialog.
            return true;
        case Qt::Key_Escape:
            emit cancelled();
            return true;
        default:
            break;
        }
        if (m_buffer)
            return TraceMe(key->key(), m_kind);
        return typeAhead(key->key(), key->modifiers());
    }
    case QEvent::FocusOut: {
        // A message box or a menu over the grid does not close it.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            emit focusLost();
        return false;
    }
    default:
        return false;
    }
}

} // namespace lumo
