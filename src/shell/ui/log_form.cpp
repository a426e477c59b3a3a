/*
 * The sign-in dialog: it finds and loads the users file, checks the typed name and password, and
 * on success hands the session's user to a main window that it creates once and then reuses.
 * start() picks the file path and calls openUsers(), and signIn() retries openUsers() whenever no
 * file is loaded yet. The dialog comes back through logOff() when the main window asks for it. The
 * main window's programEnded is forwarded through endProgram(), which is also used for a first-run
 * cancel and for cleared settings. eventFilter() handles keys for both fields and the ENTER
 * button, plus a Ctrl+Alt click on the title. outline() shapes both the window mask and the
 * painted frame.
 */
#include "shell/ui/log_form.h"

#include "shell/product.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "store/clock.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace lumo {

namespace {

// Indices into m_logText and the other two-element arrays. Because they are 0 and 1, `1 - field`
// in eventFilter switches between the two fields.
constexpr int kUserName = 0;
constexpr int kPassword = 1;

QLabel *makeLabel(const QString &text, QWidget *parent, const QString &style) {
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(style);
    return label;
}

} // namespace

LogForm::LogForm(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_session(session) {
    setObjectName(QStringLiteral("LogForm"));
    setWindowTitle(QStringLiteral("Credit/Sales and Inventory System") + kVersion);
    // A fixed size still sends a resize event, and resizeEvent builds the rounded mask from it.
    setFixedSize(480, 280);

    const QString yellow = QStringLiteral("color: rgb(255,255,128);");
    m_title =
        makeLabel(QStringLiteral("Credit/Sales and Inventory System"), this,
                  QStringLiteral("color: rgb(255,255,0); font-weight: bold; font-size: 14pt;"));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_version = makeLabel(kVersion, this, yellow);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Both fields pass their key presses through eventFilter, which handles Enter, the arrows,
    // Escape and Ctrl+F8.
    for (int i = 0; i < 2; ++i) {
        m_logText[i] = new QLineEdit(this);
        m_logText[i]->setObjectName(QStringLiteral("LogText(%1)").arg(i));
        attachFocusColor(m_logText[i]);
        m_logText[i]->installEventFilter(this);
    }
    m_logText[kUserName]->setMaxLength(15);
    m_logText[kPassword]->setEchoMode(QLineEdit::Password);

    auto *userLabel = makeLabel(QStringLiteral("&Username"), this, yellow);
    userLabel->setBuddy(m_logText[kUserName]);
    auto *passwordLabel = makeLabel(QStringLiteral("&Password"), this, yellow);
    passwordLabel->setBuddy(m_logText[kPassword]);
    auto *hint = makeLabel(QStringLiteral("Ctrl-F8"), this, yellow);

    m_logButton[0] = new QPushButton(QStringLiteral("&ENTER"), this);
    m_logButton[1] = new QPushButton(QStringLiteral("&CANCEL"), this);
    for (int i = 0; i < 2; ++i)
        m_logButton[i]->setObjectName(QStringLiteral("LogButton(%1)").arg(i));
    // Only ENTER is filtered among the buttons. On it only Ctrl+F8 acts, because eventFilter finds
    // no field index for it and lets other keys through.
    m_logButton[0]->installEventFilter(this);
    // A click always passes false, so the "submitted with Enter" case arises only from Enter in
    // the password field.
    connect(m_logButton[0], &QPushButton::clicked, this, [this] { signIn(false); });
    connect(m_logButton[1], &QPushButton::clicked, this, &LogForm::cancel);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(36, 24, 36, 28);
    grid->addWidget(m_title, 0, 0, 1, 3);
    grid->addWidget(m_version, 1, 0, 1, 3);
    grid->addWidget(userLabel, 2, 0);
    grid->addWidget(m_logText[kUserName], 2, 1, 1, 2);
    grid->addWidget(passwordLabel, 3, 0);
    grid->addWidget(m_logText[kPassword], 3, 1, 1, 2);
    grid->addWidget(hint, 4, 0);
    grid->addWidget(m_logButton[0], 4, 1);
    grid->addWidget(m_logButton[1], 4, 2);

    // Presses on labels and the title fall through to the window and drag it; the title first
    // looks for the clear-settings gesture.
    attachDrag(this, this);
    m_title->installEventFilter(this);
}

LogForm::~LogForm() = default;

QString LogForm::clearSettingsQuestion() {
    return QStringLiteral("Are you really sure you want to clear Supervisor File Settings?");
}

QString LogForm::locatorMessage() {
    return QStringLiteral("This message usually appears during the first run of the system or\n"
                          "when the supervisor file could not be found at the specified path.\n"
                          "Please enter the supervisor file that you want to use for this system.");
}

QString LogForm::locatorTitle() {
    return QStringLiteral("Supervisor File Locator (Brightloom Software)") + kVersion;
}

QString LogForm::locatorFilter() {
    return QStringLiteral("Supervisor File (*.dll)|*.dll");
}

QString LogForm::invalidUsersFileMessage() {
    return QStringLiteral("The Supervisor file you entered is not valid. Please contact the "
                          "developer.");
}

bool LogForm::start() {
    Settings &settings = m_session.settings();
    const QString programDir = m_session.programDir();
    // passPath is resolved against the program directory. Only a path that is not an existing file
    // leads to the locator.
    QString path = settings.passPath(programDir);
    if (!QFileInfo(path).isFile()) {
        dialogs().information(locatorMessage());
        const QString chosen = dialogs().openFile(locatorTitle(), locatorFilter(), programDir);
        // The check compares file names only. Any choice whose upper-cased name differs from
        // programFileName(FileKind::Users) ends the program, and settings are left unchanged.
        if (QFileInfo(chosen).fileName().toUpper() != programFileName(FileKind::Users)) {
            dialogs().warning(invalidUsersFileMessage());
            endProgram();
            return false;
        }
        settings.setPassPath(chosen);
        // The data path is reset to the program directory together with the new users file path.
        settings.setDataPath(programDir);
        path = chosen;
    }
    m_session.setUsersFilePath(path);
    // A users file that cannot be read is reported; the window stays, so that the settings can
    // still be cleared and the file chosen again.
    openUsers();
    // The remembered user name is filled in, so showEvent puts the focus on the password.
    m_logText[kUserName]->setText(settings.oldLog());
    m_logText[kPassword]->clear();
    return true;
}

bool LogForm::openUsers() {
    // Clearing the file first means a failed open leaves m_users empty, and the next signIn()
    // tries again.
    m_users.reset();
    auto users = UsersFile::open(m_session.usersFilePath());
    if (!users) {
        dialogs().warning(users.error());
        return false;
    }
    m_users = *users;
    return true;
}

bool LogForm::mainWindowOpen() const {
    return m_main && m_main->isVisible();
}

void LogForm::focusField(int index) {
    m_logText[index]->setFocus(Qt::OtherFocusReason);
    m_logText[index]->selectAll();
}

void LogForm::signIn(bool submittedWithEnter) {
    // Without a loaded users file, signing in only retries the open; on a second failure the user
    // name field gets the focus.
    if (!m_users && !openUsers()) {
        focusField(kUserName);
        return;
    }
    const QString userName = m_logText[kUserName]->text();
    SignInOutcome outcome;
    {
        // The hourglass is scoped so that it is gone before any message box below appears.
        Hourglass hourglass;
        outcome = lumo::signIn(*m_users, userName, m_logText[kPassword]->text(), submittedWithEnter,
                               m_session.clock().today());
    }
    if (!outcome.ok) {
        // File failures use the warning dialog, while wrong names or passwords use ShowMessage.
        // Either way the field named by the outcome takes the focus.
        if (outcome.fileFailure)
            dialogs().warning(outcome.message);
        else
            ShowMessage(outcome.message);
        focusField(outcome.focus == SignInOutcome::Field::Password ? kPassword : kUserName);
        return;
    }

    Hourglass hourglass;
    // This is read before the main window is created or shown. On the first sign-in it is false,
    // and the member name becomes "UNKNOWN" instead of coming from the session.
    const bool mainOpen = mainWindowOpen();
    CurrentUser user = outcome.user;
    user.memberName = mainOpen ? m_session.memberName(user.nameCode) : QStringLiteral("UNKNOWN");
    m_session.setCurrentUser(user);
    m_session.settings().setOldLog(userName);

    // The main window is made once, so its two signals are connected only once however often users
    // sign in again.
    if (!m_main) {
        m_main = std::make_unique<KESOForm>(m_session);
        connect(m_main.get(), &KESOForm::logOffRequested, this, &LogForm::logOff);
        connect(m_main.get(), &KESOForm::programEnded, this, &LogForm::endProgram);
    }
    m_main->showSignedInUser(user);
    // After a Log Off the main window is still visible, so it is only shown maximised the first
    // time.
    if (!mainOpen)
        m_main->showMaximized();
    QDialog::accept();
    // Without a window manager nothing hands the keyboard back to the main window after a
    // sign-in over it; its keys would wait for a click.
    m_main->raise();
    m_main->activateWindow();
}

void LogForm::cancel() {
    const bool mainOpen = mainWindowOpen();
    // This calls the base class directly, because the reject() override calls cancel() and would
    // recurse.
    QDialog::reject();
    if (!mainOpen)
        endProgram();
}

// Every rejection, including QDialog's own Escape handling and closing, goes through cancel(). On
// the first run it therefore ends the program.
void LogForm::reject() {
    cancel();
}

void LogForm::logOff() {
    // The field shows the display name, not the name that was typed at sign-in.
    m_logText[kUserName]->setText(m_session.currentUser().displayName);
    m_logText[kPassword]->clear();
    // Application modality keeps the main window from taking input until the user signs in again
    // or cancels.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void LogForm::openUserAdministration() {
    m_session.openUserAdministration();
    // The window may have changed users or passwords.
    openUsers();
}

void LogForm::clearSettings() {
    // The default answer is No; anything other than Yes leaves the settings alone.
    if (dialogs().question(clearSettingsQuestion(), Dialogs::Buttons::YesNo, Dialogs::Answer::No) !=
        Dialogs::Answer::Yes)
        return;
    m_session.settings().clearBrightloom();
    endProgram();
}

void LogForm::endProgram() {
    // The flag stays set, so hasEnded() reports the end even when nothing was connected to the
    // signal.
    m_ended = true;
    emit programEnded();
}

bool LogForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_title && event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::AltModifier;
        // Both Ctrl and Alt must be held, and other modifiers may be held as well. A press without
        // them returns false, so the drag still works.
        if ((press->modifiers() & both) == both) {
            clearSettings();
            return true;
        }
        return false;
    }
    // Only key presses are handled below; everything else keeps the base behaviour.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);

    const auto *key = static_cast<QKeyEvent *>(event);
    // Ctrl+F8 is checked before the field lookup, so it works from either field and from ENTER.
    if (key->key() == Qt::Key_F8 && (key->modifiers() & Qt::ControlModifier)) {
        openUserAdministration();
        return true;
    }
    const int field = watched == m_logText[kUserName]   ? kUserName
                      : watched == m_logText[kPassword] ? kPassword
                                                        : -1;
    if (field < 0)
        return false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter in the user name field only moves to the password field. Enter in the password
        // field signs in with submittedWithEnter set to true.
        if (field == kUserName)
            focusField(kPassword);
        else
            signIn(true);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down both toggle between the fields: 0 becomes 1 and 1 becomes 0.
        focusField(1 - field);
        return true;
    case Qt::Key_Escape:
        cancel();
        return true;
    default:
        return false;
    }
}

void LogForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // The dialog is centred again on every show, including after a Log Off.
    CenterForm(this);
    // Frameless windows are not always activated by the window manager; without activation
    // focus changes send no focus events and fields would not be cleaned when left.
    raise();
    activateWindow();
    // After a Log Off, or when no name is remembered, the user name field takes the focus;
    // otherwise the password field does.
    if (mainWindowOpen() || m_logText[kUserName]->text().isEmpty())
        focusField(kUserName);
    else
        focusField(kPassword);
}

QPainterPath LogForm::outline() const {
    QPainterPath path;
    // The one-pixel inset keeps the two-pixel border stroke inside the window's mask.
    path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 28, 28);
    return path;
}

void LogForm::resizeEvent(QResizeEvent *event) {
    QDialog::resizeEvent(event);
    // The mask is a polygon taken from the same rounded outline, so clicks outside the corners do
    // not reach the dialog.
    setMask(QRegion(outline().toFillPolygon().toPolygon()));
}

void LogForm::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from top to bottom over the full height, and it fills the same path whose
    // border is drawn next.
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0, 0, 64));
    fill.setColorAt(1, QColor(0, 64, 64));
    painter.fillPath(outline(), fill);
    painter.setPen(QPen(QColor(255, 128, 0), 2));
    painter.drawPath(outline());
}

} // namespace lumo
