#pragma once

#include "setup/setup_registers.h"
#include "store/data_source.h"
#include "store/trace_buffer.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;

namespace lumo {

class AreaEditor;
class CodeChangerPanel;
class CodeEditor;
class DescriptionSyncPanel;
class ItemEditor;
class LookupPopup;
class PricePanel;
class RangeEditor;
class SecretaryPanel;
class SetupGridModel;

// The Setup Library area: six pages of code tables (areas, T.R.A. ranges, items, item prices,
// descriptions, types), each an editable grid. Rows are added in the editor panels, names are
// changed in the grids, codes are deleted with the Delete key once nothing uses them.
class SetupLibrary : public QWidget {
    Q_OBJECT
public:
    enum Page { AreaPage = 0, RangePage, ItemPage, PricePage, DescPage, TypePage, PageCount };

    explicit SetupLibrary(QWidget *parent = nullptr);
    ~SetupLibrary() override;

    // The registers of the working year, as the session hands them out.
    void setRegisters(const SetupRegisters &registers);
    const SetupRegisters &registers() const { return m_registers; }

    // The area opens: the tab captions with their access keys, the first page, its grid focused.
    void open();
    // The area closed: the captions lose their access keys.
    void closed();

    // The page is (re)entered: its rows are read again and its grid takes the focus.
    void choosePage(int page);
    int currentPage() const;

    // The keys of a page's grid, on its current row and column.
    void insertKey();
    void deleteKey();
    // "SETUP SECRETARY/DUMMY F.D. = F7" over the current area.
    void openSecretaries();
    // The item list of page 3: the prices of its current entry.
    void openPrices();

    QTabWidget *setupTab() const { return m_tab; }
    QTableView *setGrid(int page) const { return m_grids[size_t(page)]; }
    SetupGridModel *gridModel(int page) const { return m_models[size_t(page)]; }
    DataSource &data(int page) { return m_data[size_t(page)]; }
    QListWidget *itemList() const { return m_itemList; }
    QLabel *itemListCaption() const { return m_itemCaption; }
    QPushButton *syncButton() const;
    QProgressBar *syncBar() const;
    DescriptionSyncPanel *syncPanel() const { return m_sync; }
    QPushButton *exitButton() const { return m_exitButt; }
    QPushButton *secretaryButton() const { return m_secretaryButt; }
    AreaEditor *areaEditor() const { return m_areaEditor; }
    RangeEditor *rangeEditor() const { return m_rangeEditor; }
    ItemEditor *itemEditor() const { return m_itemEditor; }
    CodeEditor *codeEditor(CodeTable table) const {
        return table == CodeTable::Types ? m_typeEditor : m_descEditor;
    }
    SecretaryPanel *secretaryPanel() const { return m_secretaries; }
    PricePanel *pricePanel() const { return m_prices; }
    CodeChangerPanel *codeChanger() const { return m_codeChanger; }
    // The description and type pickers of the items grid.
    LookupPopup *itemGridPicker() const { return m_itemPicker; }

    // "CLICK HERE TO EXIT SETUP LIBRARY" (or Esc on it).
    void setExitHandler(std::function<void()> exit) { m_exit = std::move(exit); }
    // The item code changer is gone: the tabs come back, the items are read again with
    // `itemcode` (the new code, or "" when nothing changed) current, and the items grid takes
    // the focus.
    void codeChangerClosed(const QString &itemcode = {});
    // While a panel is open the tab control is disabled.
    void setTabsEnabled(bool enabled);

    // Room for the widest of its floating panels as well as for its pages.
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildGridPage(int page);
    QWidget *buildPricePage();
    void reload(int page);
    void focusGrid(int page, int row = -1, int column = -1);
    void panelClosed(int page);
    bool gridKey(int page, int key);
    bool exitKey(int key);
    void fillItemList();
    QString currentField(int page) const;
    int currentRow(int page) const;

    void deleteArea(int row);
    void deleteRange(int row);
    void deleteItem(int row);
    void deleteCode(int page, int row);
    void emptyCell(int page, int row, const QString &field);
    void openItemGridPicker(const QString &field);
    void itemGridPickerTaken();

    SetupRegisters m_registers;
    TraceBuffer m_digits;
    std::array<DataSource, PageCount> m_data;
    std::array<QTableView *, PageCount> m_grids{};
    std::array<SetupGridModel *, PageCount> m_models{};
    QTabWidget *m_tab = nullptr;
    QListWidget *m_itemList = nullptr;
    QLabel *m_itemCaption = nullptr;
    DescriptionSyncPanel *m_sync = nullptr;
    QPushButton *m_exitButt = nullptr;
    QPushButton *m_secretaryButt = nullptr;
    AreaEditor *m_areaEditor = nullptr;
    RangeEditor *m_rangeEditor = nullptr;
    ItemEditor *m_itemEditor = nullptr;
    CodeEditor *m_descEditor = nullptr;
    CodeEditor *m_typeEditor = nullptr;
    SecretaryPanel *m_secretaries = nullptr;
    PricePanel *m_prices = nullptr;
    CodeChangerPanel *m_codeChanger = nullptr;
    QString m_changedCode;
    LookupPopup *m_itemPicker = nullptr;
    QString m_pickerField;

    std::function<void()> m_exit;
};

} // namespace lumo
