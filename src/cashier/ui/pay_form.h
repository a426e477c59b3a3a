#pragma once

#include "cashier/payments.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QTimer>

#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenuBar;
class QPushButton;
class QTableWidget;

namespace lumo {

class Session;

// The cashier's payments window (modal): pick a member, display his dues, take a payment on
// the earliest unpaid due date, reprint receipts. Every rule is the core's (cashier/payments.h);
// the window asks the questions and shows what is stored.
class PayForm : public QDialog {
    Q_OBJECT
public:
    enum DueColumn {
        MonthColumn,
        DueDateColumn,
        CreditsColumn,
        PaymentColumn,
        PromptColumn,
        PaidColumn
    };
    enum class Item {
        PrintBlankTra,
        PreprintedTra,
        Deposits,
        BarcodeLookUp,
        SeparateReceiptPaper,
        LockBeginningBalance,
        NegativeInventory,
        IndividualLedger,
        CashManagement,
        NotPreviewedTras,
        OtherReports,
        ImportExport,
        Chat,
    };

    explicit PayForm(Session &session, QWidget *parent = nullptr);

    static QString caption(const QDateTime &now);

    // Controls, for tests and screenshots.
    QTableWidget *memberList() const { return m_members; }
    QLabel *memberCaption() const { return m_memberCaption; }
    QLineEdit *barcodeField() const { return m_barcode; }
    QPushButton *displayButton() const { return m_display; }
    QTableWidget *dueList() const { return m_dues; }
    QLabel *dueCaption() const { return m_dueCaption; }
    // The Payment button of the first row; nullptr while that row is paid or there is none.
    QPushButton *paymentButton() const;
    QListWidget *receiptList() const { return m_receipts; }
    QListWidget *cashList() const { return m_cash; }
    QFrame *paymentPanel() const { return m_panel; }
    QLineEdit *paymentField(int index) const { return m_payFields.value(index); }
    QLabel *information() const { return m_info; }
    QPushButton *postButton() const { return m_post; }
    QPushButton *cancelButton() const { return m_cancel; }
    QAction *action(Item item) const;
    bool refreshNeeded() const { return m_refreshNeeded; }
    const QList<DueRow> &dues() const { return m_dueRows; }

    // The member list's current member ("" when it is empty).
    QString selectedCode() const;
    QString selectedName() const;

    void displayDetails();
    void startPayment();
    void post();
    void cancelPayment();
    void barcodeEntered();
    void reprintReceipt(int row);
    void reprintCash(int row);
    void printBlankTra();
    // Esc: closes the payment panel when it is open, else the window.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildMenus(QMenuBar *bar);
    void buildPanel();
    void loadMembers();
    void memberChanged();
    bool memberTypeAhead(int key, const QString &text);
    void showDues(const QList<DueRow> &rows, const QString &caption);
    void loadReceipts();
    void payFieldEntered(int index);
    void payFieldLeft(int index);
    bool payFieldKey(int index, QKeyEvent *key);
    void toggleTypeOfPayment();
    void closePanel();
    void runReport(int number);
    void placePanel();

    Session &m_session;
    QTableWidget *m_members = nullptr;
    QLabel *m_memberCaption = nullptr;
    QString m_search;
    QLineEdit *m_barcode = nullptr;
    QPushButton *m_display = nullptr;
    QTableWidget *m_dues = nullptr;
    QLabel *m_dueCaption = nullptr;
    QListWidget *m_receipts = nullptr;
    QListWidget *m_cash = nullptr;
    QFrame *m_panel = nullptr;
    QList<QLineEdit *> m_payFields;
    QLabel *m_info = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QAction *> m_actions;
    QTimer m_clock;

    bool m_memberHasTras = false; // the selected member has a T.R.A.
    QList<DueRow> m_dueRows;
    QList<MemberReceipt> m_receiptRows;
    QList<CashReceipt> m_cashRows;
    std::optional<PaymentProposal> m_proposal;
    bool m_refreshNeeded = false;
};

// Opens the payments window from the main window's Cashier question.
void openPayForm(Session &session, QWidget *parent);

} // namespace lumo
