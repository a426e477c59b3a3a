#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;

namespace lumo {

class Session;
struct CurrentUser;

// The program's main window. For now it carries the signed-in user and the system menu; the work
// areas and the date panel go into its central panel.
class KESOForm : public QMainWindow {
    Q_OBJECT
public:
    explicit KESOForm(Session &session, QWidget *parent = nullptr);

    // Caption, "About" and "Log Off" menu captions and the signed-in label for the user.
    void showSignedInUser(const CurrentUser &user);

    // The quit question; Yes closes the window and ends the program.
    void quitSystem();
    void about();

    QMenu *systemMenu() const { return m_systemMenu; }
    QAction *aboutAction() const { return m_about; }
    QAction *logOffAction() const { return m_logOff; }
    QAction *supervisorAction() const { return m_supervisor; }
    QAction *quitAction() const { return m_quit; }
    QWidget *workPanel() const { return m_workPanel; }
    QLabel *userLabel() const { return m_userLabel; }

    static QString quitQuestion();

signals:
    void logOffRequested();
    void programEnded();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool confirmQuit();

    Session &m_session;
    QMenu *m_systemMenu = nullptr;
    QAction *m_about = nullptr;
    QAction *m_logOff = nullptr;
    QAction *m_supervisor = nullptr;
    QAction *m_quit = nullptr;
    QWidget *m_workPanel = nullptr;
    QLabel *m_userLabel = nullptr;
    bool m_quitConfirmed = false;
};

} // namespace lumo
