/*
 * Shows one month's rebates as three lists (types, areas, dealers) beside a formula box that stays
 * hidden until a dealer is chosen for editing. open() stores the status and month that every later
 * read and save uses, fills the type and area lists, and selects their first rows. Any change of
 * type or area reloads the dealers through fillDealers. Insert or double-click on a dealer calls
 * editDealer, which loads the formula and disables the lists. acceptFormula saves the formula and
 * leaveFormula discards it; both hide the box again and return focus to the dealer list.
 */
#include "rebates/ui/rebates_panel.h"

#include "rebates/ui/formula_panel.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Indexes into m_lists and m_captions, and also the grid columns those lists occupy.
enum List { Types = 0, Areas = 1, Dealers = 2 };

} // namespace

// Builds the widgets but reads nothing; the lists stay empty until open() is called.
RebatesPanel::RebatesPanel(std::function<Result<Database>()> connection,
                           RememberedFormula &remembered, QWidget *parent)
    : QWidget(parent)
    , m_connection(std::move(connection))
    , m_remembered(remembered) {
    setObjectName(QStringLiteral("RebatesPanel"));
    auto *outer = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("RebTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    outer->addWidget(m_title);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);

    m_listsPanel = new QWidget(this);
    auto *lists = new QGridLayout(m_listsPanel);
    const char *headings[] = {"Type", "Area", "F.D./C.B.C."};
    // Each column has its caption in row 0, its heading in row 1 and its list in row 2. The
    // caption is the list's buddy, so a mnemonic in the caption text focuses the list. The event
    // filter lets eventFilter handle Enter and Insert on each list.
    for (int i = 0; i < 3; ++i) {
        m_captions[i] = new QLabel(m_listsPanel);
        lists->addWidget(m_captions[i], 0, i);
        lists->addWidget(new QLabel(QLatin1String(headings[i]), m_listsPanel), 1, i);
        m_lists[i] = new QListWidget(m_listsPanel);
        m_lists[i]->setObjectName(QStringLiteral("RebList%1").arg(i));
        m_lists[i]->installEventFilter(this);
        m_captions[i]->setBuddy(m_lists[i]);
        lists->addWidget(m_lists[i], 2, i);
    }
    // The area and dealer columns get twice the spare width that the type column gets.
    lists->setColumnStretch(Types, 1);
    lists->setColumnStretch(Areas, 2);
    lists->setColumnStretch(Dealers, 2);
    // Long area and dealer names scroll sideways (10000 twips).
    for (int i : {Areas, Dealers})
        m_lists[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lists->addWidget(
        new QLabel(QStringLiteral("Press Insert Key or Double-Click to Edit Rebates..."),
                   m_listsPanel),
        3, 0, 1, 3);
    m_done = new QPushButton(QStringLiteral("&CLICK HERE IF YOU'RE DONE"), m_listsPanel);
    m_print = new QPushButton(QStringLiteral("&PRINT REBATES"), m_listsPanel);
    m_done->setObjectName(QStringLiteral("RebButt0"));
    m_print->setObjectName(QStringLiteral("RebButt1"));
    lists->addWidget(m_done, 4, 0, 1, 2);
    lists->addWidget(m_print, 4, 2);
    body->addWidget(m_listsPanel, 2);

    m_formulaBox = new QGroupBox(this);
    auto *box = new QVBoxLayout(m_formulaBox);
    m_typeName = new QLabel(m_formulaBox);
    m_mode = new QLabel(m_formulaBox);
    m_posted = new QLabel(QStringLiteral("POSTED ALREADY..."), m_formulaBox);
    box->addWidget(m_typeName);
    m_formula = new FormulaPanel(m_formulaBox);
    box->addWidget(m_formula);
    auto *marks = new QHBoxLayout;
    marks->addWidget(m_mode);
    marks->addWidget(m_posted);
    box->addLayout(marks);
    box->addStretch(1);
    body->addWidget(m_formulaBox, 1);
    // Stays hidden until editDealer shows it; the event filter turns Esc inside the box into
    // leaveFormula.
    m_formulaBox->hide();
    m_formulaBox->installEventFilter(this);

    // A new type or area row reloads the dealers. fillDealers reselects the previously current
    // dealer code if it is still listed.
    connect(m_lists[Types], &QListWidget::currentRowChanged, this, [this] { fillDealers(); });
    connect(m_lists[Areas], &QListWidget::currentRowChanged, this, [this] { fillDealers(); });
    connect(m_lists[Dealers], &QListWidget::itemDoubleClicked, this, [this] { editDealer(); });
    connect(m_formula, &FormulaPanel::accepted, this, &RebatesPanel::acceptFormula);
    connect(m_done, &QPushButton::clicked, this, &RebatesPanel::done);
    // Sends the month stored by the last open(), not a month chosen in the panel.
    connect(m_print, &QPushButton::clicked, this, [this] { emit printRequested(m_month); });
}

// Closes any formula left open, then reads both lists before clearing anything. If either read
// fails, the first error is shown, false is returned, and the lists keep their previous contents.
bool RebatesPanel::open(RebateStatus status, int month, const QString &area) {
    m_status = status;
    m_month = month;
    m_title->setText(rebates::panelTitle(status, month));
    m_formulaBox->hide();
    m_listsPanel->setEnabled(true);
    auto db = m_connection();
    auto types = db ? rebates::typeLines(*db) : Result<QStringList>(db.status());
    auto areas = db ? rebates::areaLines(*db, area) : Result<QStringList>(db.status());
    if (!types || !areas) {
        dialogs().warning(!types ? types.error() : areas.error());
        return false;
    }
    // Signals are blocked so that emptying the type and area lists does not trigger a dealer
    // reload for each list.
    for (QListWidget *list : m_lists) {
        QSignalBlocker blocker(list);
        list->clear();
    }
    {
        // Blocking here stops row 0 of the types from loading dealers while the area list is still
        // empty; the single load happens at the fillDealers call below.
        QSignalBlocker blocker(m_lists[Types]);
        m_lists[Types]->addItems(*types);
        if (!types->isEmpty())
            m_lists[Types]->setCurrentRow(0);
    }
    m_captions[Types]->setText(rebates::typesCaption(int(types->size())));
    m_lists[Areas]->addItems(*areas);
    m_captions[Areas]->setText(rebates::areasCaption(int(areas->size())));
    {
        // Blocked for the same reason, so the dealer list is filled once, by the explicit
        // fillDealers call that follows.
        QSignalBlocker blocker(m_lists[Areas]);
        if (!areas->isEmpty())
            m_lists[Areas]->setCurrentRow(0);
    }
    fillDealers();
    // With no types there is nothing to pick, so focus goes to the done button.
    if (types->isEmpty())
        m_done->setFocus(Qt::OtherFocusReason);
    else
        m_lists[Types]->setFocus(Qt::OtherFocusReason);
    return true;
}

// Returns an empty string when the list has no current row; callers treat that as "nothing
// chosen".
QString RebatesPanel::currentLine(int list) const {
    const QListWidgetItem *item = m_lists[list]->currentItem();
    return item ? item->text() : QString();
}

void RebatesPanel::fillDealers() {
    const QString type = currentLine(Types);
    const QString area = currentLine(Areas);
    // The dealer code is kept so the same dealer stays selected after the reload, for example
    // after a save or a change of area.
    const QString keep = rebates::dealerCodeOfLine(currentLine(Dealers));
    QStringList lines;
    // Dealers are read only when both a type and an area are current. A failed read is not
    // reported and simply leaves the dealer list empty.
    if (!type.isEmpty() && !area.isEmpty()) {
        auto db = m_connection();
        auto read = db ? rebates::dealerLines(*db, rebates::typeCodeOfLine(type),
                                              rebates::areaCodeOfLine(area), m_month)
                       : Result<QStringList>(db.status());
        if (read)
            lines = *read;
    }
    QListWidget *dealers = m_lists[Dealers];
    dealers->clear();
    dealers->addItems(lines);
    m_captions[Dealers]->setText(rebates::dealersCaption(m_status, int(lines.size())));
    // Picks the first row by default and moves to the row whose code matches the kept one.
    // Example: keep "D7" with lines for D2, D7, D9 gives row 1. With no lines the row is -1, which
    // clears the selection.
    int row = lines.isEmpty() ? -1 : 0;
    for (int i = 0; !keep.isEmpty() && i < lines.size(); ++i)
        if (rebates::dealerCodeOfLine(lines[i]) == keep)
            row = i;
    dealers->setCurrentRow(row);
}

// Does nothing unless all three lists have a current row. The remembered numbers are passed to
// openRebate so it can use them when it builds the opening.
void RebatesPanel::editDealer() {
    const QString type = currentLine(Types);
    const QString area = currentLine(Areas);
    const QString dealer = currentLine(Dealers);
    if (type.isEmpty() || area.isEmpty() || dealer.isEmpty())
        return;
    auto db = m_connection();
    auto opening =
        db ? rebates::openRebate(*db, rebates::typeCodeOfLine(type), rebates::areaCodeOfLine(area),
                                 rebates::dealerCodeOfLine(dealer), m_month, m_remembered.numbers())
           : Result<rebates::Opening>(db.status());
    if (!opening) {
        dialogs().warning(opening.error());
        return;
    }
    m_formula->load(opening->gross, opening->numbers);
    m_mode->setText(opening->edit ? QStringLiteral("Edit Mode...") : QStringLiteral("Add Mode..."));
    m_posted->setVisible(opening->posted);
    // A rebate that is already posted is shown with its fields disabled, so it cannot be changed.
    m_formula->setFieldsEnabled(!opening->posted);
    m_typeName->setText(rebates::typeNameOfLine(type));
    // The lists are disabled while the box is open, so the type, area and dealer that
    // acceptFormula reads cannot change during editing.
    m_listsPanel->setEnabled(false);
    m_formulaBox->show();
    m_formula->focusFirst();
}

// Ignored when the box is hidden. A refused outcome shows its message and focuses the offending
// field only if that field is enabled. Any other outcome that is not done shows a warning and
// keeps the box open.
void RebatesPanel::acceptFormula() {
    if (!m_formulaBox->isVisible())
        return;
    rebates::RebateForm form{
        currentLine(Types),  currentLine(Areas), currentLine(Dealers), m_status, m_month,
        m_formula->numbers()};
    auto db = m_connection();
    if (!db) {
        dialogs().warning(db.error());
        return;
    }
    const auto outcome = rebates::acceptRebate(*db, form, m_tablesCheck);
    if (outcome.isRefused()) {
        ShowMessage(outcome.message());
        if (outcome.field() >= 0 && m_formula->field(outcome.field())->isEnabled())
            m_formula->field(outcome.field())->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!outcome.isDone()) {
        dialogs().warning(outcome.message());
        return;
    }
    // Only a completed save updates the remembered numbers, closes the box and reloads the
    // dealers, which keeps the same dealer selected.
    m_remembered.remember(form.numbers);
    m_formulaBox->hide();
    m_listsPanel->setEnabled(true);
    fillDealers();
    m_lists[Dealers]->setFocus(Qt::OtherFocusReason);
}

// Hides the box without saving anything or changing the remembered numbers.
void RebatesPanel::leaveFormula() {
    if (!m_formulaBox->isVisible())
        return;
    m_formulaBox->hide();
    m_listsPanel->setEnabled(true);
    m_lists[Dealers]->setFocus(Qt::OtherFocusReason);
}

// Handles key presses only. In the formula box, Esc is consumed and every other key is passed on
// unhandled. On a list, Enter moves focus to the next list and Insert on the dealer list opens the
// editor.
bool RebatesPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    if (watched == m_formulaBox) {
        if (key == Qt::Key_Escape) {
            leaveFormula();
            return true;
        }
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (watched != m_lists[i])
            continue;
        if (isEnterKey(keyEvent)) {
            // Wraps around: Enter on the types list (0) goes to areas (1), areas goes to dealers
            // (2), and dealers goes back to types, since (2+1)%3 is 0.
            m_lists[(i + 1) % 3]->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (i == Dealers && key == Qt::Key_Insert) {
            editDealer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumo
