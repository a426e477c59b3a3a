/*
 * Builds and runs a tabbed setup area: five grid pages, each a SetupGridModel over its own
 * DataSource for one table, and a price page that lists items and opens a PricePage panel. The
 * constructor builds every page first, then the editor panels, the code changer and the item-code
 * picker, and ends in the closed state. setRegisters must give the database path before pages
 * load, because the tab signal chooses no page while the path is empty. Keys from the grids, the
 * exit button and the item list pass through eventFilter. Insert opens a panel that disables the
 * tabs until its closed signal re-enables them and refocuses the grid. Delete checks through the
 * registers, asks for confirmation, removes the record, then reloads and refocuses the grid.
 */
#include "setup/ui/setup_library.h"

#include "exchange/ui/description_sync_panel.h"
#include "setup/grid_rules.h"
#include "setup/ui/area_editor.h"
#include "setup/ui/code_editor.h"
#include "setup/ui/item_editor.h"
#include "setup/ui/picker_keys.h"
#include "setup/ui/price_panel.h"
#include "setup/ui/range_editor.h"
#include "setup/ui/secretary_panel.h"
#include "setup/ui/setup_grid_model.h"
#include "stock/ui/code_changer_panel.h"
#include "store/ui/dialogs.h"
#include "store/ui/lookup_popup.h"
#include "store/ui/grid_columns.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Shown by openSecretaries when the area table holds no record at all.
const QString kNoArea =
    QStringLiteral("There's no area code recorded yet. Option is not available at this time.");

// Describes one page; its index in pageInfo is its page number and also its tab index. Only the
// listed editable fields accept typing in the grid.
struct PageInfo {
    const char *caption; // with its access key
    const char *table;
    const char *order;
    QList<GridColumn> columns;
    QStringList editable;
};

// The price page entry has no columns and no editable fields, because buildPricePage builds that
// page. The range page lists no editable field, so its grid gets no edit triggers.
const PageInfo &pageInfo(int page) {
    static const PageInfo pages[] = {
        {"&Area Codes",
         "area",
         "Description",
         {{"Codes", "Area Code"},
          {"Description", "Barangay/Town/City"},
          {"Description2", "Province"}},
         {"Description", "Description2"}},
        {"T.&R.A. # Per Area",
         "setuptra",
         "tralow",
         {{"TRALow", "From"},
          {"TRAHigh", "Up To"},
          {"AreaCode", "Area Code"},
          {"AreaDesc", "Area Description"}},
         {}},
        {"Item &Names",
         "items",
         "itemname",
         {{"ItemCode", "Item Code"},
          {"ItemName", "Item Name"},
          {"DescCode", "Desc. Code"},
          {"ItemDesc", "Item Description"},
          {"TypeCode", "Type Code"},
          {"ItemType", "Item Type"}},
         {"ItemName"}},
        {"Item &Prices", "items", "itemname", {}, {}},
        {"Item &Descriptions",
         "descz",
         "descdesc",
         {{"DescCode", "Desc. Code"}, {"DescDesc", "Desc. Description"}},
         {"DescDesc"}},
        {"Item &Types",
         "typez",
         "typedesc",
         {{"TypeCode", "Type Code"}, {"TypeDesc", "Type Description"}},
         {"TypeDesc"}},
    };
    // There is no bounds check, so page must index one of the six entries.
    return pages[page];
}

// Works on a copy because QString::remove changes the string in place; for example "&Area Codes"
// becomes "Area Codes".
QString withoutAccessKey(const QString &caption) {
    QString s = caption;
    return s.remove(QLatin1Char('&'));
}

// Names in the grids are as long as their columns allow.
class NameDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only line editors get the 50-character limit; any other editor is returned unchanged.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            line->setMaxLength(50);
        return editor;
    }
};

// One line per row, as narrow as the texts allow.
void tidyGrid(QTableView *grid) {
    // Each row is the font height plus 6 pixels, so a 14-pixel font gives 20-pixel rows.
    grid->setWordWrap(false);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
}

// These are the keys the filter takes from a grid; every other key reaches the view, so typing can
// still start an edit.
bool isGridKey(int key) {
    switch (key) {
    case Qt::Key_Insert:
    case Qt::Key_Delete:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

} // namespace

// The pages are built before anything else, because the item picker needs m_grids[ItemPage] and
// closed() touches every panel.
SetupLibrary::SetupLibrary(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SetupLibrary"));
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("SetupTab"));
    // Every page's tab in sight: the page is as wide as its tabs (the work panel scrolls).
    m_tab->setUsesScrollButtons(false);
    // Tabs are added in page order, so each tab index equals its page number.
    for (int page = 0; page < PageCount; ++page) {
        QWidget *w = page == PricePage ? buildPricePage() : buildGridPage(page);
        m_tab->addTab(w, QString::fromLatin1(pageInfo(page).caption));
    }
    // No page is loaded while the source has no path, so switching tabs before setRegisters does
    // nothing.
    connect(m_tab, &QTabWidget::currentChanged, this, [this](int page) {
        if (!m_registers.source.path().isEmpty())
            choosePage(page);
    });

    // The sync panel is attached to the tab widget, and while it runs the exit button stays
    // disabled.
    m_sync = new DescriptionSyncPanel(this);
    m_sync->attachTabs(m_tab);
    m_exitButt = new QPushButton(QStringLiteral("CLICK HERE TO EXIT SETUP LIBRARY"), this);
    m_exitButt->setObjectName(QStringLiteral("SetupExit"));
    m_exitButt->setAutoDefault(false);
    // The filter lets the exit button take Escape, Return, Enter and F7.
    m_exitButt->installEventFilter(this);
    // The area stays open while a synchronisation runs.
    connect(m_sync, &DescriptionSyncPanel::runningChanged, this,
            [this](bool running) { m_exitButt->setEnabled(!running); });
    // Nothing happens on a click if no exit callback has been set.
    connect(m_exitButt, &QPushButton::clicked, this, [this] {
        if (m_exit)
            m_exit();
    });

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_sync);
    bottom->addStretch();
    bottom->addWidget(m_exitButt);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_tab, 1);
    layout->addLayout(bottom);

    // The editors are created after the pages and are all parented to this widget; the range
    // editor and the secretary panel also get m_digits.
    m_areaEditor = new AreaEditor(this);
    m_rangeEditor = new RangeEditor(this, m_digits);
    m_itemEditor = new ItemEditor(this);
    m_descEditor = new CodeEditor(CodeTable::Descriptions, this);
    m_typeEditor = new CodeEditor(CodeTable::Types, this);
    m_secretaries = new SecretaryPanel(this, m_digits);
    const std::pair<EditorPanel *, int> editors[] = {{m_areaEditor, AreaPage},
                                                     {m_rangeEditor, RangePage},
                                                     {m_itemEditor, ItemPage},
                                                     {m_descEditor, DescPage},
                                                     {m_typeEditor, TypePage}};
    // The page is copied into p because a structured binding cannot be captured by a lambda before
    // C++20.
    for (const auto &[editor, page] : editors) {
        const int p = page;
        // A panel that added a record reloads its page so the new row shows; closing the panel
        // re-enables the tabs and refocuses the grid.
        connect(editor, &EditorPanel::added, this, [this, p] { reload(p); });
        connect(editor, &EditorPanel::closed, this, [this, p] { panelClosed(p); });
    }
    // openSecretaries disabled the button, so it is enabled again here before the area grid takes
    // focus.
    connect(m_secretaries, &SecretaryPanel::closed, this, [this] {
        m_secretaryButt->setEnabled(true);
        panelClosed(AreaPage);
    });

    // Only the latest new code is kept. The value is cleared after each close, so a later close
    // with no change keeps the current row.
    m_codeChanger = new CodeChangerPanel(this);
    connect(m_codeChanger, &CodeChangerPanel::itemCodeChanged, this,
            [this](const QString &, const QString &newCode) { m_changedCode = newCode; });
    connect(m_codeChanger, &CodeChangerPanel::closed, this, [this] {
        codeChangerClosed(m_changedCode);
        m_changedCode.clear();
    });

    // The picker sits on the item grid. Taking a row writes the code and its description;
    // cancelling returns focus to the column that opened the picker.
    m_itemPicker = new LookupPopup(m_grids[ItemPage], QStringLiteral("ItemGridPicker"));
    installPickerKeys(m_itemPicker);
    connect(m_itemPicker, &LookupPopup::taken, this, [this] { itemGridPickerTaken(); });
    connect(m_itemPicker, &LookupPopup::cancelled, this, [this] {
        focusGrid(ItemPage, currentRow(ItemPage), m_models[ItemPage]->columnOf(m_pickerField));
    });

    // The area starts closed: panels are hidden, pickers are closed and the tab captions lose
    // their access keys.
    closed();
}

SetupLibrary::~SetupLibrary() = default;

// The area is never smaller than any panel's own minimum plus 16 pixels each way; panels not yet
// created are skipped.
QSize SetupLibrary::minimumSizeHint() const {
    QSize room = QWidget::minimumSizeHint();
    for (const QWidget *panel : std::initializer_list<const QWidget *>{
             m_areaEditor, m_rangeEditor, m_itemEditor, m_descEditor, m_typeEditor, m_secretaries,
             m_codeChanger})
        if (panel)
            room = room.expandedTo(panel->minimumSizeHint() + QSize(16, 16));
    return room;
}

// Each grid page owns the DataSource of the same index, read from its table in its listed order.
// The cell rule passes every typed text through libraryCell and never refuses, so the refused
// signal is left unconnected.
QWidget *SetupLibrary::buildGridPage(int page) {
    const PageInfo &info = pageInfo(page);
    auto *w = new QWidget;
    DataSource &data = m_data[size_t(page)];
    data.setRowSource(
        RowSource(QString::fromLatin1(info.table), {}, {}, QString::fromLatin1(info.order)));
    auto *grid = new QTableView(w);
    grid->setObjectName(QStringLiteral("SetGrid%1").arg(page));
    auto *model = new SetupGridModel(data, info.columns, this);
    model->setEditable(info.editable);
    model->setCellRule([](const QString &, const QString &typed) -> Result<QVariant> {
        return QVariant(libraryCell(typed));
    });
    // On the range page, the From and Up To columns show through rangeNumberText, and a null value
    // shows as an empty cell.
    if (page == RangePage) {
        const auto number = [](const QVariant &v) {
            return v.isNull() ? QString() : rangeNumberText(v.toDouble());
        };
        model->setDisplay(0, number);
        model->setDisplay(1, number);
    }
    grid->setModel(model);
    grid->setItemDelegate(new NameDelegate(grid));
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Pages with editable fields start editing on double click, on the platform edit key, or on
    // any typed key.
    grid->setEditTriggers(info.editable.isEmpty() ? QAbstractItemView::NoEditTriggers
                                                  : QAbstractItemView::DoubleClicked |
                                                        QAbstractItemView::EditKeyPressed |
                                                        QAbstractItemView::AnyKeyPressed);
    tidyGrid(grid);
    keepColumnsFitted(grid);
    grid->horizontalHeader()->setSectionsClickable(true);
    // The filter routes the grid's Insert, Delete, F5, F6, F7 and Escape keys to gridKey.
    grid->installEventFilter(this);
    // A header click re-sorts the page by that column's field and puts the cursor on row 0 of that
    // column. A column with no field, or a reorder that fails, leaves the grid as it was.
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, page](int s) {
        const QString field = m_models[size_t(page)]->fieldOf(s);
        if (!field.isEmpty() && m_data[size_t(page)].reorder(field).ok()) {
            m_models[size_t(page)]->reload();
            focusGrid(page, 0, s);
        }
    });
    // A write the file refused leaves the cell as it was, and only this warning tells the user.
    connect(model, &SetupGridModel::writeFailed, this, [](const QString &message) {
        dialogs().warning(QStringLiteral("The change was not saved: ") + message);
    });
    m_grids[size_t(page)] = grid;
    m_models[size_t(page)] = model;

    auto *layout = new QVBoxLayout(w);
    layout->addWidget(grid, 1);
    // Only the area page gets the secretary button; F7 reaches the same action through gridKey or
    // exitKey.
    if (page == AreaPage) {
        m_secretaryButt = new QPushButton(QStringLiteral("SETUP SECRETARY/DUMMY F.D. = F7"), w);
        m_secretaryButt->setObjectName(QStringLiteral("SecretaryButt"));
        m_secretaryButt->setAutoDefault(false);
        connect(m_secretaryButt, &QPushButton::clicked, this, [this] { openSecretaries(); });
        auto *row = new QHBoxLayout;
        row->addStretch();
        row->addWidget(m_secretaryButt);
        layout->addLayout(row);
    }
    return w;
}

// The price page is built from the items table ordered by name. A click sets the price panel's
// heading, and a double click opens it; closing the panel returns focus to the list.
QWidget *SetupLibrary::buildPricePage() {
    auto *w = new QWidget;
    m_data[PricePage].setRowSource(
        RowSource(QStringLiteral("items"), {}, {}, QStringLiteral("itemname")));
    m_itemCaption = new QLabel(w);
    m_itemCaption->setObjectName(QStringLiteral("ItemCaption"));
    m_itemCaption->setWordWrap(true);
    // With an ignored horizontal policy, a long caption wraps instead of widening the page.
    m_itemCaption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_itemList = new QListWidget(w);
    m_itemList->setObjectName(QStringLiteral("ItemList"));
    m_itemList->installEventFilter(this);
    // Long names scroll rather than widen the window.
    m_itemList->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    m_prices = new PricePanel(w);
    connect(m_itemList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { m_prices->setHeading(item->text()); });
    connect(m_itemList, &QListWidget::itemDoubleClicked, this, [this] { openPrices(); });
    connect(m_prices, &PricePanel::closed, this,
            [this] { m_itemList->setFocus(Qt::OtherFocusReason); });

    auto *left = new QVBoxLayout;
    left->addWidget(m_itemCaption);
    left->addWidget(m_itemList, 1);
    auto *layout = new QHBoxLayout(w);
    layout->addLayout(left, 1);
    layout->addWidget(m_prices, 2);
    return w;
}

QPushButton *SetupLibrary::syncButton() const {
    return m_sync->syncButton();
}

QProgressBar *SetupLibrary::syncBar() const {
    return m_sync->syncBar();
}

// Every DataSource gets the new path. Only grid pages have a model, so the price page's null slot
// is skipped.
void SetupLibrary::setRegisters(const SetupRegisters &registers) {
    m_registers = registers;
    const QString &path = registers.source.path();
    m_sync->setDatabase(registers.source);
    m_codeChanger->setDatabase(registers.source);
    for (DataSource &data : m_data)
        data.setPath(path);
    for (SetupGridModel *model : m_models)
        if (model)
            model->reload();
}

// The captions get their access keys back. If the area page is already current, setCurrentIndex
// emits no currentChanged, so choosePage is called directly.
void SetupLibrary::open() {
    for (int page = 0; page < PageCount; ++page)
        m_tab->setTabText(page, QString::fromLatin1(pageInfo(page).caption));
    setTabsEnabled(true);
    m_secretaryButt->setEnabled(true);
    reload(ItemPage);
    if (m_tab->currentIndex() != AreaPage)
        m_tab->setCurrentIndex(AreaPage); // chooses the page
    else
        choosePage(AreaPage);
}

// The captions lose their '&', so their Alt access keys do nothing while the area is closed.
void SetupLibrary::closed() {
    // Whatever was left open goes with the area.
    for (QWidget *panel :
         std::initializer_list<QWidget *>{m_areaEditor, m_rangeEditor, m_itemEditor, m_descEditor,
                                          m_typeEditor, m_secretaries, m_codeChanger, m_prices})
        panel->hide();
    for (LookupPopup *picker : {m_rangeEditor->picker(), m_itemEditor->picker(), m_itemPicker})
        picker->closePopup();
    setTabsEnabled(true);
    m_secretaryButt->setEnabled(true);
    for (int page = 0; page < PageCount; ++page)
        m_tab->setTabText(page, withoutAccessKey(QString::fromLatin1(pageInfo(page).caption)));
}

int SetupLibrary::currentPage() const {
    return m_tab->currentIndex();
}

// The price panel is hidden whenever another page is chosen. The price page refills its item list,
// and a grid page reloads and puts focus on its first cell.
void SetupLibrary::choosePage(int page) {
    if (page != PricePage)
        m_prices->hide();
    if (page == PricePage) {
        fillItemList();
        return;
    }
    reload(page);
    focusGrid(page, 0, 0);
}

// A failed refresh only warns; the model is still reloaded with whatever the source holds. The
// price page has no model, so it only refreshes.
void SetupLibrary::reload(int page) {
    DataSource &data = m_data[size_t(page)];
    if (Status s = data.refresh(); !s)
        dialogs().warning(s.error());
    if (m_models[size_t(page)]) {
        m_models[size_t(page)]->reload();
        fitColumns(m_grids[size_t(page)]);
    }
}

// The row is clamped into the model's range, so row 7 in a 5-row grid becomes row 4. A negative
// column keeps the grid's current column, or 0 if there is none. fetchUpTo makes sure the row is
// fetched before it is indexed, and moveTo keeps the source's current record on that row. An empty
// grid only takes focus.
void SetupLibrary::focusGrid(int page, int row, int column) {
    QTableView *grid = m_grids[size_t(page)];
    if (!grid)
        return;
    SetupGridModel *model = m_models[size_t(page)];
    const int rows = model->rowCount();
    if (rows > 0) {
        if (row < 0)
            row = 0;
        row = qMin(row, rows - 1);
        if (column < 0)
            column = qMax(0, grid->currentIndex().column());
        model->fetchUpTo(row);
        const QModelIndex target = model->index(row, column);
        grid->setCurrentIndex(target);
        grid->scrollTo(target);
        m_data[size_t(page)].moveTo(row);
    }
    grid->setFocus(Qt::OtherFocusReason);
}

// Returns -1 when the grid has no current cell, which the delete and picker code treat as no row.
int SetupLibrary::currentRow(int page) const {
    const QModelIndex current = m_grids[size_t(page)]->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QString SetupLibrary::currentField(int page) const {
    const QModelIndex current = m_grids[size_t(page)]->currentIndex();
    return current.isValid() ? m_models[size_t(page)]->fieldOf(current.column()) : QString();
}

// Each entry reads "name - code", in item-name order. The count uses English grouping, so 1234
// items reads "1,234". A failed refresh warns, and the list is still built from the source.
void SetupLibrary::fillItemList() {
    DataSource &items = m_data[PricePage];
    if (Status s = items.refresh(); !s)
        dialogs().warning(s.error());
    m_itemList->clear();
    QStringList entries;
    entries.reserve(items.recordCount());
    for (int i = 0; i < items.recordCount(); ++i) {
        const QSqlRecord r = items.recordAt(i);
        entries << r.value(QStringLiteral("itemname")).toString() + QStringLiteral(" - ") +
                       r.value(QStringLiteral("itemcode")).toString();
    }
    m_itemList->addItems(entries);
    m_itemCaption->setText(
        QLocale(QLocale::English).toString(items.recordCount()) +
        QStringLiteral(" Items Available (Press Insert Key or Double Click to Edit Prices)"));
    if (m_itemList->count() > 0)
        m_itemList->setCurrentRow(0);
    m_itemList->setFocus(Qt::OtherFocusReason);
}

// The price panel gets the whole list text, "name - code", as its item.
void SetupLibrary::openPrices() {
    QListWidgetItem *item = m_itemList->currentItem();
    if (!item)
        return;
    m_prices->open(m_registers, item->text());
}

void SetupLibrary::setTabsEnabled(bool enabled) {
    m_tab->setEnabled(enabled);
}

void SetupLibrary::panelClosed(int page) {
    setTabsEnabled(true);
    focusGrid(page, currentRow(page));
}

// Opening an editor disables the tabs until its closed signal arrives. On the item page, the
// DescCode and TypeCode columns open the picker instead and keep the tabs enabled. The price page
// does nothing here; its Insert key goes through the filter to openPrices.
void SetupLibrary::insertKey() {
    const int page = currentPage();
    switch (page) {
    case AreaPage:
        setTabsEnabled(false);
        m_areaEditor->open(m_registers);
        break;
    case RangePage:
        setTabsEnabled(false);
        m_rangeEditor->open(m_registers);
        break;
    case ItemPage: {
        const QString field = currentField(page);
        if (field == QLatin1String("DescCode") || field == QLatin1String("TypeCode")) {
            openItemGridPicker(field);
            return;
        }
        setTabsEnabled(false);
        m_itemEditor->open(m_registers);
        break;
    }
    case DescPage:
    case TypePage:
        setTabsEnabled(false);
        codeEditor(page == TypePage ? CodeTable::Types : CodeTable::Descriptions)
            ->open(m_registers);
        break;
    default:
        break;
    }
}

// The source is moved to the grid's row first, because the delete helpers read the current record.
// With no row, or a failed move, nothing happens. On the item page, columns other than ItemCode
// and ItemName ignore Delete.
void SetupLibrary::deleteKey() {
    const int page = currentPage();
    const int row = currentRow(page);
    if (row < 0 || !m_data[size_t(page)].moveTo(row))
        return;
    const QString field = currentField(page);
    switch (page) {
    case AreaPage:
        if (field == QLatin1String("Codes"))
            deleteArea(row);
        else
            emptyCell(page, row, field);
        break;
    case RangePage:
        deleteRange(row);
        break;
    case ItemPage:
        if (field == QLatin1String("ItemCode"))
            deleteItem(row);
        else if (field == QLatin1String("ItemName"))
            emptyCell(page, row, field);
        break;
    case DescPage:
    case TypePage:
        if (m_models[size_t(page)]->isEditable(m_grids[size_t(page)]->currentIndex().column()))
            emptyCell(page, row, field);
        else
            deleteCode(page, row);
        break;
    default:
        break;
    }
}

// The empty string bypasses the cell rule. A failed write shows through writeFailed.
void SetupLibrary::emptyCell(int page, int row, const QString &field) {
    m_models[size_t(page)]->writeCells(row, {{field, QString()}});
}

namespace {

// A check or a delete that did not pass: a code in use or gone says it all itself; a failure of
// the file says what was kept and why.
void notDeleted(const QString &what, const Outcome &outcome) {
    // A failed outcome gets the "not deleted" prefix. An in-use or missing code shows its message
    // as it is.
    if (outcome.isFailed())
        dialogs().warning(what + QStringLiteral(" was not deleted: ") + outcome.message());
    else
        dialogs().warning(outcome.message());
}

// The default answer is No, so Enter alone never confirms.
bool confirmed(const QString &question) {
    return dialogs().question(question, Dialogs::Buttons::YesNo, Dialogs::Answer::No) ==
           Dialogs::Answer::Yes;
}

} // namespace

// The code is checked before the question is asked, so an area in use is never offered for
// deletion. After a delete, focusGrid clamps the old row if it was the last one.
void SetupLibrary::deleteArea(int row) {
    DataSource &data = m_data[AreaPage];
    const QString code = data.value(QStringLiteral("codes")).toString();
    const QString what = QStringLiteral("Area Code ") + code;
    if (Outcome free = m_registers.areas.checkRemove(code); !free) {
        notDeleted(what, free);
        return;
    }
    if (data.recordCount() == 0 || !confirmed(areaDeleteQuestion(code)))
        return;
    if (Outcome removed = m_registers.areas.remove(code); !removed) {
        notDeleted(what, removed);
        return;
    }
    reload(AreaPage);
    focusGrid(AreaPage, row);
}

// The low bound, the high bound and the area code together name the range the registers remove.
void SetupLibrary::deleteRange(int row) {
    DataSource &data = m_data[RangePage];
    if (data.recordCount() == 0)
        return;
    const double low = data.value(QStringLiteral("tralow")).toDouble();
    const double high = data.value(QStringLiteral("trahigh")).toDouble();
    if (!confirmed(rangeDeleteQuestion(rangeNumberText(low), rangeNumberText(high))))
        return;
    if (Outcome removed =
            m_registers.ranges.remove(low, high, data.value(QStringLiteral("areacode")).toString());
        !removed) {
        notDeleted(QStringLiteral("The T.R.A. range"), removed);
        return;
    }
    reload(RangePage);
    focusGrid(RangePage, row);
}

// The code is read from column 0, which is the code column on both the description and the type
// page.
void SetupLibrary::deleteCode(int page, int row) {
    const CodeLibrary &codes =
        m_registers.codes(page == TypePage ? CodeTable::Types : CodeTable::Descriptions);
    const QString code = m_data[size_t(page)].value(0).toString();
    const QString what = codeLabel(codeKind(codes.table())) + QLatin1Char(' ') + code;
    if (Outcome free = codes.checkRemove(code); !free) {
        notDeleted(what, free);
        return;
    }
    if (!confirmed(codeDeleteQuestion(codes.table(), code)))
        return;
    if (Outcome removed = codes.remove(code); !removed) {
        notDeleted(what, removed);
        return;
    }
    reload(page);
    focusGrid(page, row);
}

// An item in use is not deleted. If the user agrees, the code changer opens with the tabs disabled
// until it closes; any other refusal is reported.
void SetupLibrary::deleteItem(int row) {
    DataSource &data = m_data[ItemPage];
    const QString code = data.value(QStringLiteral("itemcode")).toString();
    const QString name = data.value(QStringLiteral("itemname")).toString();
    const QString what = QStringLiteral("Item Code ") + code;
    const Outcome free = m_registers.items.checkRemove(code);
    if (free.isInUse()) {
        if (!confirmed(itemInUseQuestion(code)))
            return;
        setTabsEnabled(false);
        m_changedCode.clear();
        m_codeChanger->open(code, name);
        return;
    }
    if (!free) {
        notDeleted(what, free);
        return;
    }
    if (!confirmed(itemDeleteQuestion(code)))
        return;
    if (Outcome removed = m_registers.items.remove(code); !removed) {
        notDeleted(what, removed);
        return;
    }
    reload(ItemPage);
    focusGrid(ItemPage, row);
}

// The page is reloaded, then the new code's record is searched for. If no new code was recorded or
// it is not found, the old row index is kept. The column is kept either way.
void SetupLibrary::codeChangerClosed(const QString &itemcode) {
    setTabsEnabled(true);
    const int column = m_grids[ItemPage]->currentIndex().column();
    int row = currentRow(ItemPage);
    reload(ItemPage);
    if (!itemcode.isEmpty() &&
        m_data[ItemPage].findFirst(QStringLiteral("itemcode = ?"), {itemcode}))
        row = m_data[ItemPage].position();
    focusGrid(ItemPage, row, column);
}

// The picker lists the description or type table ordered by its description text and starts on the
// chosen field. A failure to open shows a warning.
void SetupLibrary::openItemGridPicker(const QString &field) {
    m_pickerField = field;
    const bool types = field == QLatin1String("TypeCode");
    const QString text = types ? QStringLiteral("TypeDesc") : QStringLiteral("DescDesc");
    const Status opened = m_itemPicker->open(
        m_registers.source.path(),
        RowSource(types ? QStringLiteral("typez") : QStringLiteral("descz"), {}, {}, text),
        {{field, types ? QStringLiteral("Type Code") : QStringLiteral("Desc. Code")},
         {text, types ? QStringLiteral("Type Description") : QStringLiteral("Desc. Description")}},
        field);
    if (!opened)
        dialogs().warning(opened.error());
}

// Values 0 and 1 are the picker's code and description columns as opened. Both are written to the
// item row, so its code and its name stay together. With no current row, nothing is written.
void SetupLibrary::itemGridPickerTaken() {
    const bool types = m_pickerField == QLatin1String("TypeCode");
    DataSource &codes = m_itemPicker->data();
    const int row = currentRow(ItemPage);
    const QVariantMap values = types ? QVariantMap{{QStringLiteral("TypeCode"), codes.value(0)},
                                                   {QStringLiteral("ItemType"), codes.value(1)}}
                                     : QVariantMap{{QStringLiteral("DescCode"), codes.value(0)},
                                                   {QStringLiteral("ItemDesc"), codes.value(1)}};
    if (row >= 0)
        m_models[ItemPage]->writeCells(row, values);
    // After a description the type is next, and after a type the description.
    focusGrid(ItemPage, row,
              m_models[ItemPage]->columnOf(types ? QStringLiteral("DescCode")
                                                 : QStringLiteral("TypeCode")));
}

// The area page becomes current, and its first row is used when no row is selected. The button
// stays disabled until the secretary panel closes.
void SetupLibrary::openSecretaries() {
    if (m_data[AreaPage].recordCount() == 0) {
        dialogs().warning(kNoArea);
        return;
    }
    if (currentPage() != AreaPage)
        m_tab->setCurrentIndex(AreaPage);
    const int row = qMax(0, currentRow(AreaPage));
    DataSource &areas = m_data[AreaPage];
    if (!areas.moveTo(row))
        return;
    const QString code = areas.value(QStringLiteral("codes")).toString();
    const QString name = areaDisplayName(areas.value(QStringLiteral("Description")).toString(),
                                         areas.value(QStringLiteral("description2")).toString());
    setTabsEnabled(false);
    m_secretaryButt->setEnabled(false);
    m_secretaries->open(m_registers, code, name);
}

// F5 goes to the first row and F6 to the last, and both do nothing on an empty page. F7 returns
// false away from the area page, so the key goes on to the view.
bool SetupLibrary::gridKey(int page, int key) {
    switch (key) {
    case Qt::Key_Insert:
        insertKey();
        return true;
    case Qt::Key_Delete:
        deleteKey();
        return true;
    case Qt::Key_F5:
    case Qt::Key_F6: {
        const int rows = m_data[size_t(page)].recordCount();
        if (rows > 0)
            focusGrid(page, key == Qt::Key_F5 ? 0 : rows - 1);
        return true;
    }
    case Qt::Key_F7:
        if (page == AreaPage && m_secretaryButt->isEnabled())
            openSecretaries();
        return page == AreaPage;
    case Qt::Key_Escape:
        m_exitButt->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

// On the exit button, Escape, Return and Enter click it. F7 opens the secretaries from any page,
// switching to the area page.
bool SetupLibrary::exitKey(int key) {
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_exitButt->click();
        return true;
    case Qt::Key_F7:
        if (m_secretaryButt->isEnabled())
            openSecretaries();
        return true;
    default:
        return false;
    }
}

// Ctrl and Alt combinations pass through untouched, so access keys and shortcuts still work. For
// keys it handles, the filter accepts ShortcutOverride, so Qt delivers them as key presses instead
// of firing a shortcut. The last case is the item list's Insert key.
bool SetupLibrary::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *keyEvent = static_cast<QKeyEvent *>(event);
    if (keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = keyEvent->key();
    bool ours = false;
    int page = -1;
    for (int p = 0; p < PageCount; ++p)
        if (watched == m_grids[size_t(p)])
            page = p;
    if (page >= 0)
        ours = isGridKey(key);
    else if (watched == m_exitButt)
        ours = key == Qt::Key_Escape || key == Qt::Key_F7 || key == Qt::Key_Return ||
               key == Qt::Key_Enter;
    else if (watched == m_itemList)
        ours = key == Qt::Key_Insert;
    if (!ours)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (page >= 0)
        return gridKey(page, key);
    if (watched == m_exitButt)
        return exitKey(key);
    openPrices();
    return true;
}

} // namespace lumo
