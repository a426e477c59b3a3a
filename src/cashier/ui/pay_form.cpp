/*
 * The cashier's payments window: a member list with type-ahead and barcode look-up on the left,
 * that member's due list and receipt lists on the right, and a hidden payment panel laid over the
 * window. Display Details reads the dues with `memberDues` into `m_dueRows`; the button on an
 * unpaid first row builds a `PaymentProposal` with `proposePayment`, fills the panel from it, and
 * Post hands the typed entry to `postPayment`. `m_refreshNeeded` and the due caption's match with
 * the selected name stop a payment from starting on dues that are stale or belong to another
 * member. Activating a receipt prepares the scratch file and runs a report to reprint it.
 */
#include "cashier/ui/pay_form.h"

#include "cashier/or_details.h"
#include "cashier/ui/field_ring.h"
#include "cashier/ui/or_details_form.h"
#include "credit/statement.h"
#include "members/member_fields.h"
#include "reports/report_engine.h"
#include "reports/ui/report_runner.h"
#include "shell/session.h"
#include "store/clock.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {

namespace {

const QString kChatProgram = QStringLiteral("lumocom.exe");

// Cells are selectable but never editable, vertically centred with the given horizontal alignment.
QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignLeft) {
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(align | Qt::AlignVCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

// Rebuilt once a second by `m_clock`, so the title keeps the current date and time.
QString PayForm::caption(const QDateTime &now) {
    return QStringLiteral(" Cashier's Area vWin.8       ") + longDate(now.date()) +
           QStringLiteral(" (") + displayTime(now.time()) + QStringLiteral(")");
}

PayForm::PayForm(Session &session, QWidget *parent)
    : QDialog(parent)
    , m_session(session) {
    setObjectName(QStringLiteral("PayForm"));
    setModal(true);
    setWindowTitle(caption(session.clock().now()));
    connect(&m_clock, &QTimer::timeout, this,
            [this] { setWindowTitle(caption(m_session.clock().now())); });
    m_clock.start(1000);

    auto *bar = new QMenuBar(this);
    buildMenus(bar);

    // Members on the left.
    m_memberCaption = new QLabel(this);
    m_memberCaption->setObjectName(QStringLiteral("MemberCaption"));
    m_members = new QTableWidget(0, 2, this);
    m_members->setObjectName(QStringLiteral("MList"));
    m_members->setHorizontalHeaderLabels(
        {QStringLiteral("Name of Members"), QStringLiteral("Code")});
    m_members->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_members->setSelectionMode(QAbstractItemView::SingleSelection);
    m_members->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_members->verticalHeader()->hide();
    m_members->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_members->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_members->installEventFilter(this);
    // `currentCellChanged` also fires on a column move; comparing rows keeps that from rereading
    // the member's T.R.A.s.
    connect(m_members, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (row != previous)
                    memberChanged();
            });

    m_barcode = new QLineEdit(this);
    m_barcode->setObjectName(QStringLiteral("BarcodeField"));
    // The barcode field itself cuts input off at 10 characters.
    m_barcode->setMaxLength(10);
    m_barcode->setAlignment(Qt::AlignCenter);
    attachFocusColor(m_barcode);
    m_barcode->installEventFilter(this);
    auto *barcodeLabel = new QLabel(QStringLiteral("&Barcode Look-Up:"), this);
    barcodeLabel->setBuddy(m_barcode);

    m_display = new QPushButton(QStringLiteral("&Display Details..."), this);
    m_display->setObjectName(QStringLiteral("DisplayButton"));
    m_display->setAutoDefault(false);
    connect(m_display, &QPushButton::clicked, this, &PayForm::displayDetails);

    auto *left = new QVBoxLayout;
    left->addWidget(m_memberCaption);
    left->addWidget(m_members, 1);
    auto *barcodeRow = new QHBoxLayout;
    barcodeRow->addWidget(barcodeLabel);
    barcodeRow->addWidget(m_barcode, 1);
    left->addLayout(barcodeRow);
    left->addWidget(m_display);

    // Dues and receipts on the right.
    m_dueCaption = new QLabel(this);
    m_dueCaption->setObjectName(QStringLiteral("DueCaption"));
    QFont bold = m_dueCaption->font();
    bold.setBold(true);
    m_dueCaption->setFont(bold);
    m_dues = new QTableWidget(0, 6, this);
    m_dues->setObjectName(QStringLiteral("DueList"));
    m_dues->setHorizontalHeaderLabels({QStringLiteral("Month"), QStringLiteral("Due Date"),
                                       QStringLiteral("Credits"), QStringLiteral("Payment"),
                                       QStringLiteral("Prompt Discount"), QStringLiteral("Paid")});
    m_dues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_dues->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dues->verticalHeader()->hide();
    m_dues->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_dues->horizontalHeader()->setStretchLastSection(true);
    m_dues->installEventFilter(this);

    m_receipts = new QListWidget(this);
    m_receipts->setObjectName(QStringLiteral("ORList"));
    m_cash = new QListWidget(this);
    m_cash->setObjectName(QStringLiteral("CashList"));
    connect(m_receipts, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { reprintReceipt(m_receipts->row(item)); });
    connect(m_cash, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { reprintCash(m_cash->row(item)); });
    auto *lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Provisionary Receipt Number"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Cash O.R."), this), 0, 1);
    lists->addWidget(m_receipts, 1, 0);
    lists->addWidget(m_cash, 1, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(m_dueCaption);
    right->addWidget(m_dues, 3);
    right->addLayout(lists, 2);

    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 2);
    auto *outer = new QVBoxLayout(this);
    outer->setMenuBar(bar);
    outer->addLayout(body);

    buildPanel();

    // Without a screen the window sizes against 800 x 600; it is at most 1000 x 680 and never
    // larger than the available area.
    const QRect available = screen() ? screen()->availableGeometry() : QRect(0, 0, 800, 600);
    resize(qMin(1000, available.width()), qMin(680, available.height()));

    // Also selects the first member and runs `memberChanged`, so the barcode field starts with
    // that member's code.
    loadMembers();
    // Deferred so the member list takes the focus once the dialog is up.
    QTimer::singleShot(0, this, [this] { m_members->setFocus(Qt::OtherFocusReason); });
}

// Every item is stored in `m_actions` at its `Item` value, growing the vector as needed, so
// `action()` can look it up; `option` items are checkable and write their setting back on each
// toggle.
void PayForm::buildMenus(QMenuBar *bar) {
    Settings &settings = m_session.settings();
    const CurrentUser &user = m_session.currentUser();
    auto add = [this](QMenu *menu, Item item, const QString &text) {
        QAction *a = menu->addAction(text);
        a->setObjectName(QStringLiteral("PayItem%1").arg(int(item)));
        if (m_actions.size() <= int(item))
            m_actions.resize(int(item) + 1);
        m_actions[int(item)] = a;
        return a;
    };
    auto option = [&](QMenu *menu, Item item, const QString &text, bool on,
                      std::function<void(bool)> store) {
        QAction *a = add(menu, item, text);
        a->setCheckable(true);
        a->setChecked(on);
        connect(a, &QAction::toggled, this, [store](bool checked) { store(checked); });
        return a;
    };

    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    connect(add(file, Item::PrintBlankTra, QStringLiteral("&Print Blank TRA")), &QAction::triggered,
            this, &PayForm::printBlankTra);
    option(file, Item::PreprintedTra, QStringLiteral("&Apply Pre-Printed TRA"), settings.preTra(),
           [&settings](bool on) { settings.setPreTra(on); });
    // Disabled items like this one only appear in the menu; nothing is connected to them.
    add(file, Item::Deposits, QStringLiteral("&Deposits Data Entry"))->setEnabled(false);
    QAction *barcode = add(file, Item::BarcodeLookUp, QStringLiteral("&Barcode Look-Up"));
    // Also added to the dialog, so F4 works while the menu is closed; it clears the field for a
    // fresh scan.
    barcode->setShortcut(Qt::Key_F4);
    addAction(barcode);
    connect(barcode, &QAction::triggered, this, [this] {
        m_barcode->clear();
        m_barcode->setFocus(Qt::ShortcutFocusReason);
    });
    option(file, Item::SeparateReceiptPaper,
           QStringLiteral("&Use Separate Provisional Receipt Paper"), settings.orFormat(),
           [&settings](bool on) { settings.setOrFormat(on); });
    // Only the super-user above level 3 may change these two.
    const bool overseer = user.superUser && user.level > 3;
    option(file, Item::LockBeginningBalance,
           QStringLiteral("Lock Beginning Balance Adjusting Entry"),
           settings.flag(QStringLiteral("BegLockOpen")),
           [&settings](bool on) { settings.setFlag(QStringLiteral("BegLockOpen"), on); })
        ->setEnabled(overseer);
    option(file, Item::NegativeInventory,
           QStringLiteral("Allow Negative Inventory Entry for TRA Items"),
           settings.flag(QStringLiteral("AZI")),
           [&settings](bool on) { settings.setFlag(QStringLiteral("AZI"), on); })
        ->setEnabled(overseer);

    QMenu *reports = bar->addMenu(QStringLiteral("&Reports"));
    add(reports, Item::IndividualLedger, QStringLiteral("&Individual Ledger"))->setEnabled(false);
    add(reports, Item::CashManagement, QStringLiteral("&Cash Management Report"))
        ->setEnabled(false);
    connect(add(reports, Item::NotPreviewedTras, QStringLiteral("&List of Not Previewed TRAs")),
            &QAction::triggered, this, [this] {
                // Both formulas are emptied because the engine keeps them between runs, and
                // `reprintReceipt` sets formula 0.
                m_session.reportEngine().setFormula(0, QString());
                m_session.reportEngine().setFormula(1, QString());
                runReport(43);
            });
    add(reports, Item::OtherReports,
        QStringLiteral("&Other Reports (Dues, ORs, TRA Listing, etc.)"))
        ->setEnabled(false);

    QMenu *utilities = bar->addMenu(QStringLiteral("&Utilities"));
    // Only the text depends on the level, import below 4 and export otherwise; the item is
    // disabled either way.
    add(utilities, Item::ImportExport,
        user.level < 4 ? QStringLiteral("&Import Database (Copy Data to this Branch)")
                       : QStringLiteral("&Export Database (Get Data from Server)"))
        ->setEnabled(false);
    // The chat program is not part of this system: the item starts it when it sits in the
    // program folder and is disabled otherwise.
    const QString chat = QDir(m_session.programDir()).filePath(kChatProgram);
    QAction *chatItem = add(utilities, Item::Chat, QStringLiteral("Login to Chat Room"));
    chatItem->setEnabled(QFileInfo(chat).isExecutable());
    connect(chatItem, &QAction::triggered, this,
            [this, chat] { QProcess::startDetached(chat, {m_session.currentUser().displayName}); });
}

// The panel is a child frame of the dialog, not a window of its own; it stays hidden until
// `startPayment` shows it and `placePanel` lays it over the window.
void PayForm::buildPanel() {
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("PaymentPanel"));
    m_panel->setFrameShape(QFrame::StyledPanel);
    m_panel->setAutoFillBackground(true);
    auto *grid = new QGridLayout(m_panel);
    const char *labels[] = {"&Amount", "&Surcharge", "&Type of Payment", "&Remarks"};
    const int lengths[] = {15, 15, 50, 50};
    // Filled in loop order, so `m_payFields` is indexed by `PaymentField`: Amount 0, Surcharge 1,
    // Type of Payment 2, Remarks 3.
    for (int i = 0; i < 4; ++i) {
        auto *field = new QLineEdit(m_panel);
        field->setObjectName(QStringLiteral("PayField%1").arg(i));
        field->setMaxLength(lengths[i]);
        // Amount and Surcharge, the two numeric fields.
        if (i <= SurchargeField)
            field->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(QLatin1String(labels[i]), m_panel);
        label->setBuddy(field);
        grid->addWidget(label, i, 0);
        grid->addWidget(field, i, 1);
        field->installEventFilter(this);
        m_payFields << field;
    }
    m_info = new QLabel(m_panel);
    m_info->setObjectName(QStringLiteral("PaymentInformation"));
    m_info->setFrameShape(QFrame::Box);
    m_info->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_info->setMargin(6);
    grid->addWidget(m_info, 4, 0, 1, 2);
    m_post = new QPushButton(QStringLiteral("&Post..."), m_panel);
    m_cancel = new QPushButton(QStringLiteral("&Cancel..."), m_panel);
    m_post->setAutoDefault(true); // Enter on a focused Post posts
    m_cancel->setAutoDefault(false);
    connect(m_post, &QPushButton::clicked, this, &PayForm::post);
    connect(m_cancel, &QPushButton::clicked, this, &PayForm::cancelPayment);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_post);
    buttons->addWidget(m_cancel);
    grid->addLayout(buttons, 5, 0, 1, 2);
    m_panel->hide();
}

QAction *PayForm::action(Item item) const {
    return m_actions.value(int(item));
}

// Row 0 holds a button only when `showDues` found it unpaid; otherwise `cellWidget` gives null and
// so does the cast.
QPushButton *PayForm::paymentButton() const {
    if (m_dues->rowCount() == 0)
        return nullptr;
    return qobject_cast<QPushButton *>(m_dues->cellWidget(0, PaymentColumn));
}

// Empty when no row is current; the code is column 1 and, in `selectedName`, the name column 0.
QString PayForm::selectedCode() const {
    const int row = m_members->currentRow();
    return row >= 0 && m_members->item(row, 1) ? m_members->item(row, 1)->text() : QString();
}

QString PayForm::selectedName() const {
    const int row = m_members->currentRow();
    return row >= 0 && m_members->item(row, 0) ? m_members->item(row, 0)->text() : QString();
}

// A failed open or read leaves the list empty without a message.
void PayForm::loadMembers() {
    QList<PayingMember> members;
    if (auto db = m_session.openWorkingDatabase())
        if (auto read = payingMembers(*db))
            members = *read;
    // Signals are blocked while the rows are rebuilt, so `memberChanged` runs once, explicitly,
    // after the first row is made current.
    const QSignalBlocker block(m_members);
    m_members->setRowCount(int(members.size()));
    for (int i = 0; i < members.size(); ++i) {
        m_members->setItem(i, 0, cell(members[i].name));
        m_members->setItem(i, 1, cell(members[i].code));
    }
    if (!members.isEmpty())
        m_members->setCurrentCell(0, 0);
    memberChanged();
}

void PayForm::memberChanged() {
    // Reset first, so a failed read counts as a member without T.R.A.s.
    m_memberHasTras = false;
    const QString code = selectedCode();
    if (m_members->rowCount() == 0) {
        m_barcode->clear();
        return;
    }
    if (auto db = m_session.openWorkingDatabase())
        if (auto tras = memberTraNumbers(*db, code))
            m_memberHasTras = !tras->isEmpty();
    m_barcode->setText(code);
}

// Backspace drops the last character of the search, Delete clears it, and printable text is
// appended; any other key returns false and reaches the table as usual.
bool PayForm::memberTypeAhead(int key, const QString &text) {
    if (key == Qt::Key_Backspace)
        m_search.chop(1);
    else if (key == Qt::Key_Delete)
        m_search.clear();
    else if (!text.isEmpty() && text.at(0).isPrint())
        m_search += text;
    else
        return false;
    m_memberCaption->setText(m_search);
    const int column = qMax(0, m_members->currentColumn());
    // The search is a case-insensitive prefix of the current column: typing "sa" makes the first
    // row whose text starts with "Sa" current. An empty search goes back to row 0; no match leaves
    // the selection as it was.
    int found = m_search.isEmpty() ? 0 : -1;
    for (int i = 0; found < 0 && i < m_members->rowCount(); ++i)
        if (m_members->item(i, column)->text().startsWith(m_search, Qt::CaseInsensitive))
            found = i;
    if (found >= 0 && m_members->rowCount() > 0)
        m_members->setCurrentCell(found, column);
    return true;
}

void PayForm::barcodeEntered() {
    if (m_members->rowCount() == 0)
        return;
    // The scanned text goes through `memberIdFromCard`, is padded to 6 characters and cleaned,
    // then compared case-insensitively with the code column.
    const QString code = CleanEntry(padCode(memberIdFromCard(m_barcode->text()), 6));
    int found = -1;
    for (int i = 0; found < 0 && i < m_members->rowCount(); ++i)
        if (m_members->item(i, 1)->text().compare(code, Qt::CaseInsensitive) == 0)
            found = i;
    // A hit selects that row, keeping the current column (column 0 when none), and displays its
    // details; a miss replaces the text with NOT FOUND.
    if (found >= 0) {
        m_members->setCurrentCell(found,
                                  m_members->currentColumn() < 0 ? 0 : m_members->currentColumn());
        displayDetails();
    } else {
        m_barcode->setText(QStringLiteral("NOT FOUND"));
    }
    // In both cases the field is selected again for the next scan.
    SelectAllAndFocus(m_barcode);
}

void PayForm::displayDetails() {
    // Cleared at the very start, before the database is opened.
    m_refreshNeeded = false;
    if (m_members->rowCount() == 0) {
        dialogs().information(noMemberMessage());
        return;
    }
    Hourglass hourglass;
    const QString code = selectedCode();
    auto db = m_session.openWorkingDatabase();
    if (!db) {
        dialogs().warning(db.error());
        return;
    }
    // Read again here, so a member given a T.R.A. since selection gets dues; a failed read keeps
    // the earlier value.
    if (auto tras = memberTraNumbers(*db, code))
        m_memberHasTras = !tras->isEmpty();
    if (!m_memberHasTras) {
        // Without a T.R.A. the list is emptied and its caption cleared, so no payment button
        // appears.
        showDues({}, QString());
    } else {
        const auto scratch = m_session.scratchDatabase();
        // A missing scratch file becomes a failed result and gets the same warning; on any failure
        // the list is shown empty under the member's name.
        auto rows = scratch ? memberDues(*db, code, *scratch, m_session.clock().now())
                            : Result<QList<DueRow>>(scratch.status());
        if (!rows)
            dialogs().warning(rows.error());
        showDues(rows ? *rows : QList<DueRow>(), selectedName());
    }
    loadReceipts();
    // Row 0 is the only row that can hold the payment button; making its Payment cell current lets
    // Enter or Space press it.
    if (m_dues->rowCount() > 0)
        m_dues->setCurrentCell(0, PaymentColumn);
}

void PayForm::showDues(const QList<DueRow> &rows, const QString &caption) {
    // `startPayment` reads these rows again, and the caption set here is its proof that they
    // belong to the selected member.
    m_dueRows = rows;
    m_dueCaption->setText(caption);
    m_dues->clearContents();
    m_dues->setRowCount(int(rows.size()));
    const auto right = Qt::AlignRight;
    for (int i = 0; i < rows.size(); ++i) {
        const DueRow &r = rows[i];
        m_dues->setItem(i, MonthColumn, cell(QString::number(r.month), right));
        m_dues->setItem(i, DueDateColumn, cell(editDate(r.dueDate)));
        m_dues->setItem(i, CreditsColumn, cell(formatAmount(r.credits), right));
        m_dues->setItem(i, PaymentColumn, cell(formatAmount(r.payment), right));
        m_dues->setItem(i, PromptColumn, cell(formatAmount(r.promptDisc), right));
        m_dues->setItem(i, PaidColumn, cell(r.paid ? QStringLiteral("Yes") : QStringLiteral("No")));
    }
    // `firstUnpaid` returns a row only when the first row is unpaid, so `rows.first()` is that row
    // and its payment labels the button.
    if (firstUnpaid(rows)) {
        auto *button = new QPushButton(formatAmount(rows.first().payment), m_dues);
        button->setObjectName(QStringLiteral("PaymentButton"));
        button->setToolTip(QStringLiteral("Take a payment on this due date"));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, &PayForm::startPayment);
        m_dues->setCellWidget(0, PaymentColumn, button);
    }
}

void PayForm::loadReceipts() {
    // Cleared first, so a failed open leaves both lists empty; list positions match
    // `m_receiptRows` and `m_cashRows`, which the reprint handlers index by row.
    m_receiptRows.clear();
    m_cashRows.clear();
    const QString code = selectedCode();
    if (auto db = m_session.openWorkingDatabase()) {
        if (auto rows = memberReceipts(*db, code))
            m_receiptRows = *rows;
        if (auto rows = cashReceipts(*db, code))
            m_cashRows = *rows;
    }
    m_receipts->clear();
    for (const MemberReceipt &r : m_receiptRows)
        m_receipts->addItem(r.orNumber);
    m_cash->clear();
    for (const CashReceipt &r : m_cashRows)
        m_cash->addItem(r.receiptNumber);
}

void PayForm::startPayment() {
    // Refuses until Display Details has run for the selected member after the last post refusal,
    // edit or reprint: only `showDues` for that member sets the caption to the member's name.
    if (m_refreshNeeded || m_dueCaption->text() != selectedName()) {
        dialogs().information(refreshFirstMessage());
        m_display->setFocus(Qt::OtherFocusReason);
        return;
    }
    const std::optional<DueRow> row = firstUnpaid(m_dueRows);
    if (!row)
        return;
    const QDate today = m_session.clock().today();
    QDate orDate = today;
    bool overridden = false;
    // When asked, the cashier is offered the due date: Cancel or blank text keeps today, an
    // unreadable date warns and asks again, and a readable one becomes the O.R. date, marked
    // overridden.
    if (asksOrDate(m_session.currentUser().level, m_session.options().popDateCash)) {
        for (;;) {
            const auto answer = dialogs().input(overrideDatePrompt(today, row->dueDate),
                                                overrideDateTitle(), editDate(row->dueDate));
            if (!answer || answer->trimmed().isEmpty())
                break;
            const QDate typed = fieldDate(*answer);
            if (typed.isValid()) {
                orDate = typed;
                overridden = true;
                break;
            }
            dialogs().warning(dateOnlyMessage());
        }
    }
    auto db = m_session.openWorkingDatabase();
    // A failed open becomes a failed result and is warned about with any `proposePayment` failure.
    auto proposal = db ? proposePayment(*db, selectedCode(), *row, orDate, overridden)
                       : Result<PaymentProposal>(db.status());
    if (!proposal) {
        dialogs().warning(proposal.error());
        return;
    }
    // Kept until the panel closes; `post` writes nothing without it.
    m_proposal = *proposal;
    // The panel starts with the proposed total balance and surcharge, CASH, and the proposal's
    // remarks; the cashier may change any of them before Post.
    m_payFields[AmountField]->setText(formatAmount(m_proposal->totalBalance));
    m_payFields[SurchargeField]->setText(formatAmount(m_proposal->surcharge));
    m_payFields[TypeOfPaymentField]->setText(QStringLiteral("CASH"));
    m_payFields[RemarksField]->setText(m_proposal->remarks);
    m_info->setText(paymentInformation(*m_proposal, m_session.clock().time()));
    placePanel();
    m_panel->show();
    m_panel->raise();
    SelectAllAndFocus(m_payFields[AmountField]);
}

void PayForm::post() {
    // Without a proposal or a T.R.A. the panel simply closes.
    if (!m_proposal || !m_memberHasTras) {
        closePanel();
        return;
    }
    const PaymentEntry entry{m_payFields[AmountField]->text(), m_payFields[SurchargeField]->text(),
                             m_payFields[TypeOfPaymentField]->text(),
                             m_payFields[RemarksField]->text()};
    auto db = m_session.openWorkingDatabase();
    const OutcomeOf<PostedReceipt> posted =
        db ? postPayment(*db, *m_proposal, entry, m_session.clock().time())
           : OutcomeOf<PostedReceipt>(Outcome::failed(db.error()));
    // A refusal naming a field resets it (CASH for the type, 0.00 otherwise) and keeps the panel
    // open on it.
    if (posted.isRefused() && posted.field() >= 0) {
        dialogs().information(posted.message());
        QLineEdit *field = m_payFields[posted.field()];
        field->setText(posted.field() == TypeOfPaymentField ? QStringLiteral("CASH")
                                                            : QStringLiteral("0.00"));
        SelectAllAndFocus(field);
        return;
    }
    // A refusal without a field closes the panel and demands Display Details before another
    // payment.
    if (posted.isRefused()) {
        // The dues changed elsewhere since they were shown.
        dialogs().information(posted.message());
        closePanel();
        m_refreshNeeded = true;
        m_display->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A failure is only warned about; the dues are read again and the panel closes whether or not
    // the receipt was written.
    if (posted.isFailed())
        dialogs().warning(posted.message());
    displayDetails();
    closePanel();
}

void PayForm::cancelPayment() {
    closePanel();
}

// Escape or closing first puts away an open payment panel; only a reject with the panel hidden
// closes the window.
void PayForm::reject() {
    if (m_panel->isVisible())
        cancelPayment();
    else
        QDialog::reject();
}

void PayForm::closePanel() {
    m_panel->hide();
    // Forgetting the proposal here is what makes a later Post without `startPayment` do nothing.
    m_proposal.reset();
    m_dues->setFocus(Qt::OtherFocusReason);
}

void PayForm::placePanel() {
    placeOver(m_panel, this, QSize(460, 380));
}

void PayForm::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // Keeps the panel laid over the window, at 460 x 380, whenever the window resizes while it
    // shows.
    if (m_panel && m_panel->isVisible())
        placePanel();
}

void PayForm::payFieldEntered(int index) {
    QLineEdit *f = m_payFields[index];
    // Only Amount and Surcharge change form: plain digits on entry, amount format on exit.
    if (index <= SurchargeField) {
        bool ok = false;
        const double v = parseNumber(f->text(), &ok);
        if (ok)
            f->setText(formatPlain(v));
    }
    SetFocusColor(f, true);
}

void PayForm::payFieldLeft(int index) {
    QLineEdit *f = m_payFields[index];
    SetFocusColor(f, false);
    if (index <= SurchargeField) {
        bool ok = false;
        const double v = parseNumber(f->text(), &ok);
        // Unreadable text is left as typed; `checkPayment` refuses it at Post.
        if (ok)
            f->setText(formatAmount(v));
    }
}

void PayForm::toggleTypeOfPayment() {
    QLineEdit *f = m_payFields[TypeOfPaymentField];
    // Anything other than CASH, after `CleanEntry`, becomes CASH, so odd text toggles to CASH
    // first.
    f->setText(CleanEntry(f->text()) == QLatin1String("CASH") ? QStringLiteral("CHECK")
                                                              : QStringLiteral("CASH"));
    f->selectAll();
}

bool PayForm::payFieldKey(int index, QKeyEvent *key) {
    // Enter on Remarks, the last field, moves to Post; Insert in Type of Payment toggles it.
    if (moveInRing(m_payFields, index, key, m_post))
        return true;
    if (key->key() == Qt::Key_Insert && index == TypeOfPaymentField) {
        toggleTypeOfPayment();
        return true;
    }
    return false;
}

void PayForm::runReport(int number) {
    // Each report goes to the destination the stored print setting names.
    const int setting = m_session.settings().printSetting();
    ReportRunner runner(m_session.reportEngine(), this);
    runner.RunReport(number, int(destinationFromSetting(setting)), QString(), QString());
}

void PayForm::reprintReceipt(int row) {
    if (row < 0 || row >= m_receiptRows.size())
        return;
    const MemberReceipt receipt = m_receiptRows[row];
    // Users at level 5 and above may edit the receipt instead; afterwards the receipt list is
    // reloaded and the dues must be displayed again, whether or not anything changed.
    if (m_session.currentUser().level >= 5) {
        const auto answer = dialogs().question(
            QStringLiteral("Choose an Option:\n\n Yes = Edit Details\n    No = Preview O.R."),
            Dialogs::Buttons::YesNo, Dialogs::Answer::No);
        if (answer == Dialogs::Answer::Yes) {
            OrDetailsForm editor(m_session, receipt.orNumber, this);
            editor.exec();
            loadReceipts();
            m_refreshNeeded = true;
            return;
        }
    }
    {
        // The inner block limits `hourglass` to the preparation, before any warning or report.
        Hourglass hourglass;
        const auto scratch = m_session.scratchDatabase();
        auto db = m_session.openWorkingDatabase();
        // A missing scratch file or database becomes the status that is warned about.
        const Status built = !scratch ? scratch.status()
                             : !db    ? db.status()
                                   : prepareReceiptReprint(*db, *scratch, selectedCode(), receipt,
                                                           m_session.currentUser().fullName,
                                                           m_session.clock().now());
        // The scratch tables now hold this receipt, whatever happens next.
        m_refreshNeeded = true;
        if (!built) {
            dialogs().warning(built.error());
            return;
        }
    }
    // Formula 0 is set for the receipt reports; 344 runs when separate receipt paper is on, 340
    // otherwise.
    m_session.reportEngine().setFormula(0, QStringLiteral("aaa='1'"));
    runReport(m_session.settings().orFormat() ? 344 : 340);
}

void PayForm::reprintCash(int row) {
    if (row < 0 || row >= m_cashRows.size())
        return;
    // Starts as a failure with an empty message only so it can be assigned inside the block.
    Result<CashReprint> built = Status::failure(QString());
    {
        Hourglass hourglass;
        const auto scratch = m_session.scratchDatabase();
        auto db = m_session.openWorkingDatabase();
        built = !scratch ? Result<CashReprint>(scratch.status())
                : !db
                    ? Result<CashReprint>(db.status())
                    : prepareCashReprint(*db, *scratch, selectedCode(), m_cashRows[row],
                                         m_session.options().cashLimit,
                                         m_session.currentUser().fullName, m_session.clock().now());
    }
    // Set whether or not the build worked, as in `reprintReceipt`.
    m_refreshNeeded = true;
    if (!built) {
        dialogs().warning(built.error());
        return;
    }
    // The credit warning shows first; the engine's printing is then disabled or enabled as the
    // check decided before report 340 runs.
    if (!built->warning.isEmpty())
        dialogs().warning(built->warning);
    m_session.reportEngine().setPrintingDisabled(built->printingDisabled);
    runReport(340);
}

void PayForm::printBlankTra() {
    const auto scratch = m_session.scratchDatabase();
    // Empties the statement in the scratch file, so report 34 prints a blank form.
    const Status cleared = scratch ? clearStatement(*scratch) : scratch.status();
    if (!cleared) {
        dialogs().warning(cleared.error());
        return;
    }
    // Pre-printed TRA is forced off for this report only; `std::nullopt` afterwards leaves no
    // forced value on the engine.
    m_session.reportEngine().setPreprintedTra(false);
    runReport(34);
    m_session.reportEngine().setPreprintedTra(std::nullopt);
}

bool PayForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_members && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Control and Alt combinations skip the type-ahead, so shortcuts keep working.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return QDialog::eventFilter(watched, event);
        if (memberTypeAhead(key->key(), key->text()))
            return true;
    } else if (watched == m_barcode && event->type() == QEvent::KeyPress) {
        // Enter in the barcode field runs the look-up instead of reaching the dialog.
        if (isEnterKey(static_cast<QKeyEvent *>(event))) {
            barcodeEntered();
            return true;
        }
    } else if (watched == m_dues && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter or Space on row 0 presses the payment button when there is one; other rows and
        // keys go to the table.
        if ((isEnterKey(key) || key->key() == Qt::Key_Space) && m_dues->currentRow() == 0) {
            if (QPushButton *button = paymentButton()) {
                button->click();
                return true;
            }
        }
    } else if (const int index = m_payFields.indexOf(qobject_cast<QLineEdit *>(watched));
               index >= 0) {
        QLineEdit *f = m_payFields[index];
        switch (event->type()) {
        case QEvent::FocusIn:
            if (focusEntersField(f, static_cast<QFocusEvent *>(event)))
                payFieldEntered(index);
            break;
        case QEvent::FocusOut:
            if (focusLeavesField(f, static_cast<QFocusEvent *>(event)))
                payFieldLeft(index);
            break;
        case QEvent::KeyPress:
            if (payFieldKey(index, static_cast<QKeyEvent *>(event)))
                return true;
            break;
        // Double-clicking Type of Payment toggles it as Insert does.
        case QEvent::MouseButtonDblClick:
            if (index == TypeOfPaymentField) {
                toggleTypeOfPayment();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void openPayForm(Session &session, QWidget *parent) {
    // Lives on the stack and runs modally, so this returns only once the window closes.
    PayForm form(session, parent);
    form.exec();
}

} // namespace lumo
