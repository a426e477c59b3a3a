#pragma once

#include "setup/item_library.h"
#include "stock/item_lines.h"
#include "stock/stock_kinds.h"
#include "stock/stock_on_hand.h"

#include <QDate>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lumo {

class FieldGroup;
class LookupPopup;
class Session;

// The item line panel: the one editor of the lines of D.R.s, T.R.A.s, S.T.R.s and replacements.
// An area opens it over itself with one call (open) and hears back when a line was added and
// when the panel closed. The rules are the core's (item_lines); the panel holds the fields.
class ItemLinePanel : public QFrame {
    Q_OBJECT
public:
    // What ShowItemEditor receives and keeps until the panel closes.
    struct Request {
        StockDoc doc = StockDoc::DR;
        QString title;         // "D.R. No. 000123 (ITEM EDITOR LUMO Corporation)"
        QString number;        // the document's number
        QString outletCode;    // whose stock the lines take
        QString outletName;    // as the availability text names it
        QString partyCaption;  // To Outlet name, member name or From F.D. name
        QDate priceDate;       // the document's date
        double headerDiscount = 0;
        QString iouDealer;     // a replacement's From F.D.: the panel shows the I.O.U. caption
    };

    // `over` is the area the panel covers; it is disabled while the panel is open.
    ItemLinePanel(Session &session, QWidget *over, QWidget *parent);
    ~ItemLinePanel() override;

    // ShowItemEditor.
    void open(const Request &request);
    // CANCEL ADDING.
    void cancelAdding();
    // "No = Remove and Edit": the removed line's code and name, the focus on the price code.
    void putItem(const QString &itemCode, const QString &itemName);
    bool isOpen() const { return isVisible(); }
    const Request &request() const { return m_request; }

    static QString title(StockDoc doc, const QString &number);

    // The quantity mode ("Look-Up" or 1..999), kept across lines and documents while the
    // program runs.
    static QString quantityMode();
    static void setQuantityMode(const QString &mode);

    // The Discount Editor for a deduction line: the amount it returns for a gross total.
    void setDeductionEditor(std::function<double(double)> editor) {
        m_deductionEditor = std::move(editor);
    }

    // A row of the area's own displays under the line's fields (the T.R.A.'s credit limit and
    // balance); the panel takes it into its layout.
    void setOwnerDisplay(QWidget *display);

    QLineEdit *field(int index) const;
    QLabel *label(int index) const;
    QPushButton *addButton() const { return m_add; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *partyLabel() const { return m_party; }
    QLabel *typeLabel() const { return m_type; }
    QLabel *iouLabel() const { return m_iou; }
    QLabel *availabilityLabel() const { return m_availability; }
    QTableWidget *priceList() const { return m_priceList; }
    LookupPopup *itemLookup() const;
    QPushButton *typeButton(int index) const { return m_typeButtons.value(index); }
    const StockOnHand &stock() const { return m_stock; }

signals:
    // The panel is over its area (the main window hides its Find entries meanwhile).
    void opened();
    // A line was stored (or a write failed): the area shows its lines and totals again.
    void linesChanged();
    // The panel closed; the area reads its document again.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildFields();
    void buildLayout();
    void fitOver();
    bool withDatabase(const std::function<void(Database &)> &work);
    void setLineEnabled(bool enabled);
    void setUnitPriceEditable(bool editable);
    void setNameKnown(const QString &name, bool known);
    void onEntered(int index);
    void onLeft(int index, bool accepted);
    void onEdited(int index);
    bool itemKnown() const;
    // The item code field with the "$" rule and the zero fill applied, and its item.
    std::optional<ItemRow> enteredItem();
    void leaveItemCode();
    void leavePriceCode();
    void loadPrices();
    void showPriceList(bool show);
    void takePrice(int row);
    void recomputeAmounts();
    void computeAvailability();
    void addItem();
    void resetForNextLine();
    void scanLine();
    void openItemLookup();
    void takeLookedUpItem();
    void deductionLine();
    void autoDiscount();
    void refreshIou();
    void focusField(int index);
    void setModeCaption();

    Session &m_session;
    QPointer<QWidget> m_over;
    Request m_request;
    FieldGroup *m_fields = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_party = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_iou = nullptr;
    QLabel *m_availability = nullptr;
    QTableWidget *m_priceList = nullptr;
    QPointer<LookupPopup> m_lookup;
    QList<QPushButton *> m_typeButtons;
    QString m_typeFilter; // "" for all items
    QList<ItemPrice> m_prices;
    StockOnHand m_stock;
    std::function<double(double)> m_deductionEditor;
};

} // namespace lumo
