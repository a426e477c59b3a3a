#pragma once

#include "shell/users.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class KESOForm;
class Session;

// The sign-in window. It lives for the whole run: it signs the first user in and opens the main
// window, and signs in again on "Log Off".
class LogForm : public QDialog {
    Q_OBJECT
public:
    explicit LogForm(Session &session, QWidget *parent = nullptr);
    ~LogForm() override;

    // Finds the users file (asking for it when it is missing) and fills the fields.
    // False when the program must end.
    bool start();
    // The current user's display name in the user name field, the password empty, the window
    // shown modal over the main window.
    void logOff();

    // Enter in the password field counts as submitted with Enter (scanned "$" passwords).
    void signIn(bool submittedWithEnter = false);
    // First sign-in: the program ends. After "Log Off": back to the main window, user unchanged.
    void cancel();
    void openUserAdministration();

    QLineEdit *logText(int index) const { return m_logText[index]; }
    QPushButton *logButton(int index) const { return m_logButton[index]; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *versionLabel() const { return m_version; }
    KESOForm *mainWindow() const { return m_main.get(); }
    bool mainWindowOpen() const;
    bool hasEnded() const { return m_ended; }

    static QString clearSettingsQuestion();
    static QString locatorMessage();
    static QString locatorTitle();
    static QString locatorFilter();
    static QString invalidUsersFileMessage();

public slots:
    void reject() override;

signals:
    // Cancel on the first sign-in, cleared settings or quitting from the main window.
    void programEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool openUsers();
    void clearSettings();
    void endProgram();
    void focusField(int index);
    QPainterPath outline() const;

    Session &m_session;
    std::optional<UsersFile> m_users;
    QLineEdit *m_logText[2] = {nullptr, nullptr};
    QPushButton *m_logButton[2] = {nullptr, nullptr};
    QLabel *m_title = nullptr;
    QLabel *m_version = nullptr;
    std::unique_ptr<KESOForm> m_main;
    bool m_ended = false;
};

} // namespace lumo
