/*
 * Asks for a supervisor password in a modal dialog and records whether it matched. Enter in the
 * password field is caught by the event filter and runs check. check strips a leading "$", cleans
 * the text, opens the users file and looks for a super-user with that password. A match sets the
 * confirmed flag and accepts; anything else shows a warning and reselects the text.
 * ConfirmSupervisor runs the dialog and reads the flag once exec returns.
 */
#include "shell/ui/super_form.h"

#include "shell/users.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lumo {

SuperForm::SuperForm(const QString &usersFilePath, QWidget *parent)
    : QDialog(parent)
    , m_usersFilePath(usersFilePath) {
    setObjectName(QStringLiteral("SuperForm"));
    setWindowTitle(caption());
    setModal(true);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("SuperText"));
    m_field->setEchoMode(QLineEdit::Password);
    attachFocusColor(m_field);
    // This filter is the only way to make Enter check the password, since the dialog holds no
    // button to press.
    m_field->installEventFilter(this);

    m_label = new QLabel(QStringLiteral("&Supervisor Password (Press ESC to Cancel)"), this);
    m_label->setBuddy(m_field);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_field);
    setMinimumWidth(360);
}

QString SuperForm::caption() {
    return QStringLiteral("Supervisor Password ") + QStringLiteral(" vWin.8");
}

QString SuperForm::invalidPassword() {
    return QStringLiteral("Invalid supervisor password. Try again.");
}

void SuperForm::check() {
    QString text = m_field->text();
    // A scanned password card reads as "$" followed by the password.
    if (text.startsWith(QLatin1Char('$')))
        text.remove(0, 1);
    text = CleanEntry(text);

    // An unreadable user list is said as such, not as a wrong password.
    QString failure;
    auto users = UsersFile::open(m_usersFilePath);
    if (!users) {
        failure = users.error();
    } else {
        auto found = users->findSuperUser(text);
        if (!found) {
            failure = found.error();
        } else if (found->has_value()) {
            // Set before accept so that confirmed() is already true when exec returns in
            // ConfirmSupervisor.
            m_confirmed = true;
            accept();
            return;
        }
    }
    // A lookup that succeeds but finds nobody leaves failure empty, so the general
    // invalid-password text appears; an error from opening or searching the file is shown as it
    // is.
    dialogs().warning(failure.isEmpty() ? invalidPassword() : failure);
    SelectAllAndFocus(m_field);
}

bool SuperForm::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_field && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            check();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SuperForm::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    CenterForm(this);
    m_field->setFocus(Qt::OtherFocusReason);
}

bool ConfirmSupervisor(const QString &usersFilePath, QWidget *parent) {
    SuperForm form(usersFilePath, parent);
    form.exec();
    return form.confirmed();
}

} // namespace lumo
