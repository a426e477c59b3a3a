#pragma once

#include <QObject>
#include <QString>

class QTableView;

namespace lumo {

class DataSource;
class DataSourceModel;
class TraceBuffer;

// The keyboard search of a pop-up look-up grid, installed on its view.
//
// Type-ahead (the default): letters, digits, space and a few punctuation keys build the caption;
// Backspace takes its last character off and Delete clears it; after each such key the first row
// whose field under the current column begins with the caption becomes current (an empty caption
// goes to the first row). F3 and F4 re-read the rows ascending and descending by the current
// column, F5 and F6 go to the first and last row, and a click on a column heading re-reads by that
// column.
//
// Digit search (useDigitSearch): digits build a zero-filled code of the kind in the window's
// shared buffer and the row with that code becomes current; Space, Page Up, Page Down, Up and
// Down start a new code.
//
// In both, Enter takes the current row and Esc asks to close; the grid also reports losing the
// focus. What happens then is the owner's.
class GridSearch : public QObject {
    Q_OBJECT
public:
    // The view shows the model; the search keeps the view's current row and the data source's
    // current row the same.
    GridSearch(QTableView *view, DataSourceModel *model);

    void useDigitSearch(TraceBuffer *buffer, int kind);
    void useTypeAhead();
    bool digitSearch() const { return m_buffer != nullptr; }

    // F3, F4 and heading clicks re-read every row of the table, without the owner's filter
    // (the item look-up); by default the filter stays.
    void setDropFilterOnReorder(bool drop) { m_dropFilter = drop; }

    const QString &caption() const { return m_caption; }
    void clearCaption();

    // The type-ahead key handler. True when the key was the search's.
    bool typeAhead(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The digit-search key handler over this grid's data with the shared buffer. True when the
    // key was a digit (the moving keys also clear the buffer but are left to the grid).
    bool TraceMe(int key, int kind);

    // Re-reads the rows ordered by a field; the first row becomes current.
    void reorder(const QString &field, bool descending);
    // Shows the data source's current row as the grid's current row.
    void showCurrent();
    // The owner refreshed the data source: the grid starts again at its current row.
    void reload();

    QTableView *view() const { return m_view; }
    DataSource &source() const;

signals:
    void captionChanged(const QString &caption);
    // Enter on a row: its position in the data source, which is current.
    void rowTaken(int row);
    void cancelled();
    void focusLost();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCaption(const QString &caption);
    void searchCaption();
    int currentColumn() const;
    bool isSearchKey(int key, Qt::KeyboardModifiers modifiers) const;

    QTableView *m_view = nullptr; // the parent: it outlives the search
    DataSourceModel *m_model = nullptr;
    TraceBuffer *m_buffer = nullptr;
    int m_kind = 0;
    QString m_caption;
    bool m_dropFilter = false;
    bool m_syncing = false;
};

// The digit search of a grid over guide data: the same search, on that grid's own data.
inline bool TraceMe2(GridSearch &guide, int key, int kind) {
    return guide.TraceMe(key, kind);
}

} // namespace lumo
