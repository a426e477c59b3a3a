#pragma once

#include "stock/stock_documents.h"
#include "shell/ui/entry_area.h"
#include "store/ui/outcome_presenter.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace lumo {

class FieldGroup;
class ItemLinePanel;
class LookupPopup;

// The D.R. Entry, S.T.R. Entry and Replace areas: one pattern, the differences in the kind.
// The window gathers the fields, the core (StockDocuments, item_lines) decides and stores, and
// the area shows what is stored.
class StockDocumentArea : public EntryArea {
    Q_OBJECT
public:
    enum Button { Save, Delete, Preview, Exit, AddItem, RemoveItem, RemoveAll };

    StockDocumentArea(Session &session, StockDoc doc, QWidget *parent = nullptr);
    ~StockDocumentArea() override;

    StockDoc doc() const { return m_doc; }
    // "Delivery Receipts Editor", "Stock Transfer Receipts Editor", "I Owe You Replacements Area".
    static QString title(StockDoc doc);

    // Entering the area: the list, the new-document state, the number field looked up.
    void openArea();
    void PutCList();
    // The new-document state; the number and the discount keep their text.
    void ClearFields();
    // Leaving the number field: the derived number proposed, the document shown, or a new one.
    void lookUpNumber();
    // Shows the document of the number field; false (and the new state) when there is none.
    bool ShowDocument();
    void setReceivingPerson(const QString &nameCode, const QString &memberName);

    void save();
    void deleteDocument();
    void preview();
    void addItem();
    void removeItem();
    void removeAllItems();
    void importDR();

    bool documentShown() const { return m_shown; }
    QLineEdit *field(int index) const;
    QTableWidget *linesGrid() const { return m_lines; }
    QLabel *totalLabel(int index) const { return m_totals.value(index); }
    QLabel *statusLabel() const { return m_status; }
    QLabel *iouLabel() const { return m_iou; }
    QPushButton *importButton() const { return m_import; }
    ItemLinePanel *itemPanel() const { return m_panel; }
    LookupPopup *lookup() const;

signals:
    void exitRequested();

protected:
    bool areaKey(int key) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFields();
    void buildLayout();
    void setText(int index, const QString &text);
    void focusField(int index);
    void focusButton(int index);
    void setShown(bool shown);
    void onEntered(int index);
    void onLeft(int index, bool accepted);
    void onEdited(int index);
    void chooseListEntry(int row);
    void showLines(const QString &number);
    void showTotals(const QString &number, double discount);
    void showIou();
    void openLookup(int index);
    void takeLookedUp();
    bool accessAllows();
    DocumentUser documentUser() const;
    DocumentForm form() const;
    QString number() const;
    void present(const Outcome &outcome);
    void openPanel();

    StockDoc m_doc;
    OutcomePresenter m_presenter;
    FieldGroup *m_fields = nullptr;
    QTableWidget *m_lines = nullptr;
    QList<QLabel *> m_totals;
    QLabel *m_status = nullptr;
    QLabel *m_iou = nullptr;
    QPushButton *m_import = nullptr;
    ItemLinePanel *m_panel = nullptr;
    QPointer<LookupPopup> m_lookup;
    int m_lookupField = -1;
    QList<StoredLine> m_lineRows;

    struct Defaults {
        QDate date;
        QString to;
        QString from;
    } m_defaults;
    bool m_shown = false;
    bool m_filling = false;
};

} // namespace lumo
