#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

namespace lumo {

// The supervisor password prompt that guards updates and deletes. Enter checks the typed (or
// scanned, "$" first) text against the super-users' passwords; Esc gives up.
class SuperForm : public QDialog {
    Q_OBJECT
public:
    explicit SuperForm(const QString &usersFilePath, QWidget *parent = nullptr);

    // Set once the supervisor password was given.
    bool confirmed() const { return m_confirmed; }
    QLineEdit *passwordField() const { return m_field; }
    QLabel *label() const { return m_label; }

    void check();

    static QString caption();
    static QString invalidPassword();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_usersFilePath;
    QLineEdit *m_field = nullptr;
    QLabel *m_label = nullptr;
    bool m_confirmed = false;
};

// Shows the prompt as a modal window; true when the supervisor password was given. Callers ask
// only while "Delete" is on and give the operation up on false.
bool ConfirmSupervisor(const QString &usersFilePath, QWidget *parent = nullptr);

} // namespace lumo
