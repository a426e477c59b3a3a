/*
 * Runs the user administration window: four text fields for user name, old, new and re-typed
 * password, two buttons mirrored by F4/F5 menu actions, and a table of users fed by a UsersModel
 * over the users file opened once in the constructor. applyChanges and editUsers both clean the
 * fields, then check them against that file before changing a password or opening the table for
 * editing. While editing, moving the focus to another widget of the window, or closing the window,
 * returns the table to the read-only list. The File menu also carries ticks for supervisor
 * settings, re-read from Settings on show and activation and written back on each toggle.
 */
#include "shell/ui/supervisor_form.h"

#include "shell/ui/users_model.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Indices into m_passText, in the order the fields are laid out and walked by Enter, Up and Down.
constexpr int kUserName = 0;
constexpr int kOldPassword = 1;
constexpr int kNewPassword = 2;
constexpr int kRetyped = 3;

// Appended to most of the messages this window shows.
const QString kDuvevivir = QStringLiteral(" -Duvevivir");

} // namespace

SupervisorForm::SupervisorForm(int level, const QString &usersFilePath, Settings &settings,
                               QWidget *parent)
    : QDialog(parent)
    , m_level(level)
    , m_settings(settings) {
    setObjectName(QStringLiteral("SupervisorForm"));
    setWindowTitle(caption());
    setModal(true);

    // A file that cannot be opened leaves the list empty; the operations say why.
    auto users = UsersFile::open(usersFilePath);
    if (users)
        m_users.emplace(std::move(*users));
    else
        m_usersError = users.error();

    const QString labels[4] = {QStringLiteral("&User Name"), QStringLiteral("&Old Password"),
                               QStringLiteral("&New Password"),
                               QStringLiteral("&Re-type New Password To Confirm")};
    auto *fields = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_passText[i] = new QLineEdit(this);
        m_passText[i]->setObjectName(QStringLiteral("PassText(%1)").arg(i));
        // Every field takes at most 50 characters, and all but the user name are masked.
        m_passText[i]->setMaxLength(50);
        if (i > kUserName)
            m_passText[i]->setEchoMode(QLineEdit::Password);
        attachFocusColor(m_passText[i]);
        m_passText[i]->installEventFilter(this);
        auto *label = new QLabel(labels[i], this);
        label->setBuddy(m_passText[i]);
        fields->addWidget(label, i, 0);
        fields->addWidget(m_passText[i], i, 1);
    }

    m_passButt[0] = new QPushButton(QStringLiteral("APPLY CHANGES = F4"), this);
    m_passButt[1] = new QPushButton(QStringLiteral("EDIT USERS = F5"), this);
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        m_passButt[i]->setObjectName(QStringLiteral("PassButt(%1)").arg(i));
        // Enter in the grid must not press a button.
        m_passButt[i]->setAutoDefault(false);
        m_passButt[i]->installEventFilter(this);
        buttons->addWidget(m_passButt[i]);
    }
    connect(m_passButt[0], &QPushButton::clicked, this, &SupervisorForm::applyChanges);
    connect(m_passButt[1], &QPushButton::clicked, this, &SupervisorForm::editUsers);

    m_model = new UsersModel(m_users ? &*m_users : nullptr, this);
    // The model's refusals appear as plain messages and its failures as warning boxes, the same
    // split the form's own checks use.
    connect(m_model, &UsersModel::refused, this, [](const QString &text) { ShowMessage(text); });
    connect(m_model, &UsersModel::failed, this,
            [](const QString &text) { dialogs().warning(text); });
    m_passGrid = new QTableView(this);
    m_passGrid->setObjectName(QStringLiteral("PassGrid"));
    m_passGrid->setModel(m_model);
    // Read-only until editUsers opens it; showAllUsers sets this back.
    m_passGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_passGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_passGrid->horizontalHeader()->setStretchLastSection(true);
    m_passGrid->installEventFilter(this);

    auto *menuBar = new QMenuBar(this);
    QMenu *file = menuBar->addMenu(QStringLiteral("&File"));
    QMenu *tools = menuBar->addMenu(QStringLiteral("&Tools"));
    buildMenus(file, tools);

    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_passGrid, 1);
    resize(640, 480);

    // Watches focus across the whole application so that leaving the table while editing is
    // noticed; see onFocusChanged.
    connect(qApp, &QApplication::focusChanged, this, &SupervisorForm::onFocusChanged);
    // Sets the visibility and ticks of the option actions, so buildMenus must have run first.
    readOptions();
}

SupervisorForm::~SupervisorForm() = default;

QString SupervisorForm::caption() {
    return QStringLiteral("Supervisor System Setup (Ctrl-F8)");
}

void SupervisorForm::buildMenus(QMenu *file, QMenu *tools) {
    m_apply = file->addAction(QStringLiteral("&Apply Changes"));
    m_apply->setShortcut(Qt::Key_F4);
    connect(m_apply, &QAction::triggered, this, &SupervisorForm::applyChanges);
    m_edit = file->addAction(QStringLiteral("&Edit Users"));
    m_edit->setShortcut(Qt::Key_F5);
    connect(m_edit, &QAction::triggered, this, &SupervisorForm::editUsers);
    file->addSeparator();

    // Each entry holds the key, the default tick, whether it shows only at level 5, and its action
    // once created; for example "Delete" starts unticked and is hidden below level 5, while
    // "PopDateCash" starts ticked and shows at every level.
    m_options = {
        {QStringLiteral("Delete"), false, true, nullptr},
        {QStringLiteral("DRAccess"), false, true, nullptr},
        {QStringLiteral("CashLimit"), true, true, nullptr},
        {QStringLiteral("PopDateCash"), true, false, nullptr},
    };
    // Captions pair with m_options by index, so the two lists must keep the same order and length.
    const QString captions[4] = {QStringLiteral("Ask &Supervisor Every Delete Transaction"),
                                 QStringLiteral("&Only Level Access 4 Can Use D.R. Editor"),
                                 QStringLiteral("Apply &Credit Limit for Cash Purchases"),
                                 QStringLiteral("Pop-Up Date Editor on Cashier")};
    for (int i = 0; i < m_options.size(); ++i) {
        QAction *a = file->addAction(captions[i]);
        a->setCheckable(true);
        const QString key = m_options[i].key;
        // The action flips its own tick; the setting follows it.
        connect(a, &QAction::triggered, this,
                [this, key](bool on) { m_settings.setSupervisorOption(key, on); });
        m_options[i].action = a;
    }
    // Index 0 is "Delete", which gets F6.
    m_options[0].action->setShortcut(Qt::Key_F6);
    file->addSeparator();
    m_exit = file->addAction(QStringLiteral("E&xit"));
    connect(m_exit, &QAction::triggered, this, &QDialog::reject);

    m_barcode = tools->addAction(QStringLiteral("&Barcode Editor"));
    m_barcode->setShortcut(Qt::Key_F7);
    connect(m_barcode, &QAction::triggered, this, &SupervisorForm::openBarcodeEditor);

    // Shortcuts reach the actions wherever the focus is in the window.
    addActions(file->actions());
    addActions(tools->actions());
}

// A linear search by settings key; an unknown key gives nullptr.
QAction *SupervisorForm::option(const QString &key) const {
    for (const Option &o : m_options)
        if (o.key == key)
            return o.action;
    return nullptr;
}

void SupervisorForm::readOptions() {
    for (const Option &o : m_options) {
        // Level 5 sees every option, and other levels see only those not marked level-five-only.
        // The tick is read from the settings, with the entry's default passed as the fallback.
        o.action->setVisible(!o.levelFiveOnly || m_level == 5);
        o.action->setChecked(m_settings.supervisorOption(o.key, o.defaultOn));
    }
}

bool SupervisorForm::event(QEvent *event) {
    // Ticks are read again on every activation, so they match the settings as they stand when the
    // window comes back to the front.
    if (event->type() == QEvent::WindowActivate)
        readOptions();
    return QDialog::event(event);
}

void SupervisorForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    readOptions();
    CenterForm(this);
}

void SupervisorForm::focusField(int index) {
    SelectAllAndFocus(m_passText[index]);
}

void SupervisorForm::cleanFields() {
    // As leaving each field would; a shortcut key leaves none.
    for (QLineEdit *field : m_passText)
        field->setText(CleanEntry(field->text()));
}

void SupervisorForm::applyChanges() {
    cleanFields();
    const QString user = m_passText[kUserName]->text();
    const QString old = m_passText[kOldPassword]->text();
    // Checks run in this order: both names filled, users file loaded, lookup without error, a
    // matching user, then new and re-typed passwords equal and non-empty. Each failure stops with
    // a message and a focus move but leaves the typed text in place.
    if (user.isEmpty() || old.isEmpty()) {
        ShowMessage(QStringLiteral("Please input both the Username and the Old Password fields "
                                   "first.") +
                    kDuvevivir);
        focusField(kUserName);
        return;
    }
    if (!m_users) {
        dialogs().warning(m_usersError);
        return;
    }
    // find yields either an error or success holding an optional user; an empty optional means no
    // user has that name and password.
    auto found = m_users->find(user, old);
    if (!found) {
        dialogs().warning(found.error());
        return;
    }
    if (!found->has_value()) {
        ShowMessage(QStringLiteral("Sorry ") + user +
                    QStringLiteral(", access is not granted for you. ") +
                    QStringLiteral("Your password maybe invalid or you are not a valid user.") +
                    kDuvevivir);
        focusField(kUserName);
        return;
    }
    const QString fresh = m_passText[kNewPassword]->text();
    const QString retyped = m_passText[kRetyped]->text();
    if (fresh.isEmpty() || fresh != retyped) {
        ShowMessage(QStringLiteral("New Password not confirmed or empty. Please try again.") +
                    kDuvevivir);
        focusField(kNewPassword);
        return;
    }
    // The stored password is the re-typed one, which the check above has made equal to the new
    // one, and it is written by the user's row id.
    if (Status s = m_users->setPassword((*found)->rowId, retyped); !s) {
        dialogs().warning(s.error());
        focusField(kUserName);
        return;
    }
    // Reloaded so that the table shows the saved change.
    m_model->reload();
    ShowMessage(QStringLiteral("Your new password ") + user +
                QStringLiteral(" is successfully saved.") + kDuvevivir);
    focusField(kUserName);
}

void SupervisorForm::editUsers() {
    cleanFields();
    const QString user = m_passText[kUserName]->text();
    const QString password = m_passText[kOldPassword]->text();
    // Only the built-in account may edit, in whatever case it is typed: the name is compared
    // upper-cased, and the lookup below uses kBuiltInAccount itself rather than the typed name.
    if (user.toUpper() != QLatin1String(kBuiltInAccount) || password.isEmpty()) {
        ShowMessage(QStringLiteral("You need to be a Supervisor to access this option.") +
                    kDuvevivir);
        focusField(kUserName);
        return;
    }
    if (!m_users) {
        dialogs().warning(m_usersError);
        return;
    }
    auto found = m_users->find(QLatin1String(kBuiltInAccount), password);
    if (!found) {
        dialogs().warning(found.error());
        return;
    }
    if (!found->has_value()) {
        ShowMessage(QStringLiteral("Sorry ") + user +
                    QStringLiteral(", access is not granted for you. ") +
                    QStringLiteral("Your password maybe invalid. Re-enter password."));
        focusField(kUserName);
        return;
    }
    // The resetPassword setting is handed to the model as it switches to editing. From then on, a
    // click or key on a selected cell opens its editor, starting at the first row's user name.
    m_model->showEditable(m_settings.resetPassword());
    m_passGrid->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    m_passGrid->setCurrentIndex(m_model->index(0, UsersModel::UserName));
    m_passGrid->setFocus(Qt::OtherFocusReason);
}

void SupervisorForm::showAllUsers() {
    // Editing is switched off on the view before the model leaves its editing mode.
    m_passGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_model->showAll();
}

bool SupervisorForm::editingUsers() const {
    return m_model->editing();
}

void SupervisorForm::openBarcodeEditor() {
    // Levels 4 and 5 pass; at level 3, for example, the message shows and nothing opens.
    if (m_level < 4) {
        ShowMessage(QStringLiteral("Only users with level access greater than 3 can use this "
                                   "option."));
        return;
    }
    // Unset until the barcode window exists: the option then opens nothing.
    if (m_barcodeEditor)
        m_barcodeEditor();
}

bool SupervisorForm::inGrid(const QWidget *widget) const {
    // Counts the table itself and anything inside it, such as an open cell editor; null is never
    // in the grid.
    return widget && (widget == m_passGrid || m_passGrid->isAncestorOf(widget));
}

void SupervisorForm::onFocusChanged(QWidget *old, QWidget *now) {
    // A message box over the window is not leaving the grid, nor is a cell's editor.
    if (!editingUsers() || !inGrid(old) || !now || now->window() != this || inGrid(now))
        return;
    // After the cell editor has handed in its text.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Checked again when the queued call runs, so if the focus has gone back into the
            // table by then, the list stays editable.
            if (!inGrid(QApplication::focusWidget()))
                showAllUsers();
        },
        Qt::QueuedConnection);
}

void SupervisorForm::done(int result) {
    // The list is read again for whoever opened the window.
    showAllUsers();
    QDialog::done(result);
}

bool SupervisorForm::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();

    if (watched == m_passGrid) {
        // Other keys go on to the table for its own navigation and editing.
        if (key != Qt::Key_Escape)
            return false;
        // Esc in the editable list does nothing (a cell's editor takes its own Esc).
        if (!editingUsers())
            reject();
        return true;
    }

    // Auto-default is off on both buttons, so Enter is turned into a click here, and Esc on either
    // one closes the window.
    for (int i = 0; i < 2; ++i) {
        if (watched != m_passButt[i])
            continue;
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_passButt[i]->click();
            return true;
        }
        return false;
    }

    int field = -1;
    for (int i = 0; i < 4; ++i)
        if (watched == m_passText[i])
            field = i;
    if (field < 0)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter moves down one field; from the re-typed password it lands on the Apply button, so
        // a second Enter applies.
        if (field == kRetyped)
            m_passButt[0]->setFocus(Qt::TabFocusReason);
        else
            focusField(field + 1);
        return true;
    case Qt::Key_Down:
        // Down and Up wrap around: Down from 3 goes to (3+1)%4 = 0, and Up from 0 goes to (0+3)%4
        // = 3.
        focusField((field + 1) % 4);
        return true;
    case Qt::Key_Up:
        focusField((field + 3) % 4);
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

} // namespace lumo
