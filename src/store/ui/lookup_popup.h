#pragma once

#include "store/data_source.h"
#include "store/ui/data_source_model.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QTableView;

namespace lumo {

class GridSearch;

// A look-up grid laid over an entry area: it shows one table, searches as the user types
// (GridSearch) and hands the chosen row to its owner. While it is open the screen under it is
// disabled.
class LookupPopup : public QFrame {
    Q_OBJECT
public:
    // `screen` is the part of the area that is disabled while the grid is open; the pop-up floats
    // over the top-level window of `screen`.
    LookupPopup(QWidget *screen, const QString &objectName);

    // Opens over `path` with the rows and columns given, the column of `currentField` current and
    // the focus in the grid. False (and nothing shown) when the rows cannot be read.
    Status open(const QString &path, const RowSource &rows, const QList<GridColumn> &columns,
                const QString &currentField);
    // Hides the grid and gives the screen back.
    void closePopup();
    bool isOpen() const { return isVisible(); }

    DataSource &data() { return m_data; }
    QTableView *view() const { return m_view; }
    GridSearch *search() const { return m_search; }
    QLabel *caption() const { return m_caption; }

signals:
    // Enter or a double-click on a row; data() is on that row. The grid is closed already.
    void taken();
    // Esc, or the grid lost the focus. The grid is closed already.
    void cancelled();

private:
    void take();
    void cancel();

    QPointer<QWidget> m_screen;
    DataSource m_data;
    DataSourceModel *m_model = nullptr;
    QTableView *m_view = nullptr;
    GridSearch *m_search = nullptr;
    QLabel *m_caption = nullptr;
    bool m_closing = false;
};

// The columns of the look-up grids over areas (outlets) and members, as every area shows them.
QList<GridColumn> areaLookupColumns();   // "Code", "Area Description (Town/City)", "Province"
QList<GridColumn> memberLookupColumns(); // "ID No.", "Last Name", "First Name", "Middle Name"

} // namespace lumo
