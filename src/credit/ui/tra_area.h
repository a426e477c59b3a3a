#pragma once

#include "credit/member_tra_check.h"
#include "credit/tra_register.h"
#include "shell/ui/entry_area.h"
#include "stock/item_lines.h"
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

class BlinkingAlert;
class FieldGroup;
class ItemLinePanel;
class LookupPopup;

// The T.R.A. Entry area: the header of a trust receipt agreement with its type and upline
// choice, its lines through the item line panel, the dealer's credit beside them, and the list
// of T.R.A.s with its type filters. The rules are the core's (tra_register); the area holds the
// fields and asks the questions.
class TraArea : public EntryArea {
    Q_OBJECT
public:
    enum Button { Save, Delete, Preview, Exit, AddItem, RemoveItem, RemoveAll };
    // The filter buttons, in their order.
    enum Filter { OtcFilter, IouFilter, CashFilter };

    explicit TraArea(Session &session, QWidget *parent = nullptr);
    ~TraArea() override;

    static QString title(); // "Trust Receipt Agreements Editor"

    // Entering the area: the list, the new T.R.A., the number field looked up.
    void openArea();
    // Every T.R.A., the one saved last selected.
    void PutCList();
    // Only the T.R.A.s of one type.
    void filterList(int filter);
    // The new T.R.A.: the remembered date, outlet and member; the number keeps its text.
    void ClearFields();
    // Leaving the number field: a new T.R.A. (its outlet from the number's range), the
    // double-number proposal for a taken number, or the T.R.A. shown when none is left.
    void lookUpNumber();
    // Shows the T.R.A. of the number field; false (and the new T.R.A.) when there is none.
    bool ShowTRA();
    void setReceivingPerson(const QString &nameCode, const QString &memberName);

    void save();
    void deleteTra();
    void preview();
    void addItem();
    void removeItem();
    void removeAllItems();
    // F9: the next number, the date shown again, on to the member (quick-save) or the outlet.
    void newNumber();
    // F3.
    void toggleQuickSave();
    // F7 in the member look-up: the T.R.A.s of the listed member through their statements.
    void checkMemberRecords(const QString &member);
    // The statement the member check builds (tests put their own in); by default the
    // statement of the scratch file.
    void setStatementCheck(TraStatementCheck check) { m_statementCheck = std::move(check); }
    bool quickSave() const { return m_quickSave; }

    bool traShown() const { return m_shown; }
    QLineEdit *field(int index) const;
    QLabel *fieldLabel(int index) const;
    QPushButton *filterButton(int index) const { return m_filterButtons.value(index); }
    QLabel *filterLabel() const { return m_filterLabel; }
    QTableWidget *linesGrid() const { return m_lines; }
    QLabel *totalLabel(int index) const { return m_totals.value(index); }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *dayCounterLabel() const { return m_dayLabel; }
    QLabel *dayCounterText() const { return m_dayText; }
    QLabel *memberStatusLabel() const { return m_memberStatus; }
    QLabel *personnelStatusLabel() const { return m_personnelStatus; }
    QLabel *creditLimitLabel() const { return m_creditLimit; }
    QLabel *balanceLabel() const { return m_balance; }
    BlinkingAlert *typeBlink() const { return m_typeBlink; }
    BlinkingAlert *limitBlink() const { return m_limitBlink; }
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
    void setButtonStates(bool posted);
    void onLeft(int index, bool accepted);
    void onEdited(int index);
    void chooseListEntry(int row);
    void showList(const QString &type);
    void showLines();
    void orderLines(int column);
    void showTotals();
    void showDayCounter();
    void showTime(const QString &time);
    void showOutlet(const QString &code);
    void showMember(const QString &code);
    void clearMember();
    void showPersonnelStatus();
    void startTypeBlink();
    void showCredit();
    void hideCredit();
    bool previewedApproved();
    void openPanel();
    void openLookup(int index);
    void takeLookedUp();
    TraHeader header() const;
    QString number() const;

    OutcomePresenter m_presenter;
    FieldGroup *m_fields = nullptr;
    QList<QPushButton *> m_filterButtons;
    QLabel *m_filterLabel = nullptr;
    QTableWidget *m_lines = nullptr;
    QList<QLabel *> m_totals;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_dayLabel = nullptr;
    QLabel *m_dayText = nullptr;
    QLabel *m_memberStatus = nullptr;
    QLabel *m_personnelStatus = nullptr;
    QWidget *m_creditDisplay = nullptr;
    QLabel *m_creditLimit = nullptr;
    QLabel *m_balance = nullptr;
    BlinkingAlert *m_typeBlink = nullptr;
    BlinkingAlert *m_limitBlink = nullptr;
    ItemLinePanel *m_panel = nullptr;
    QPointer<LookupPopup> m_lookup;
    int m_lookupField = -1;
    QList<StoredLine> m_lineRows;
    TraStatementCheck m_statementCheck;

    // The screen memory of the area while the program runs.
    struct Memory {
        QDate date;
        QString outlet;
        QString member;
    } m_memory;
    QString m_time;       // the T.R.A.'s time, "hh:mm:ss AM/PM"
    QString m_listType;   // the list's filter; "" for every T.R.A.
    QString m_lastSaved;  // the number the list selects after a refresh
    QString m_lookedUp;   // the number the number field was last looked up with
    bool m_memberEdited = false;
    bool m_shown = false;
    bool m_quickSave = false;
};

} // namespace lumo
