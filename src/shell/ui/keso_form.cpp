#include "shell/ui/keso_form.h"

#include "shell/product.h"
#include "shell/session.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace lumo {

KESOForm::KESOForm(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session) {
    setObjectName(QStringLiteral("KESOForm"));
    setWindowTitle(kProductName + kVersion);

    m_systemMenu = menuBar()->addMenu(QStringLiteral("&Brightloom Software"));
    m_supervisor = m_systemMenu->addAction(QStringLiteral("S&upervisor System Setup"));
    m_supervisor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F8));
    m_systemMenu->addSeparator();
    m_logOff = m_systemMenu->addAction(QStringLiteral("&Log Off..."));
    m_about = m_systemMenu->addAction(aboutCaption());
    m_about->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    m_systemMenu->addSeparator();
    m_quit = m_systemMenu->addAction(QStringLiteral("&Quit System"));

    connect(m_supervisor, &QAction::triggered, this,
            [this] { m_session.openUserAdministration(); });
    connect(m_logOff, &QAction::triggered, this, &KESOForm::logOffRequested);
    connect(m_about, &QAction::triggered, this, &KESOForm::about);
    connect(m_quit, &QAction::triggered, this, &KESOForm::quitSystem);

    m_workPanel = new QWidget(this);
    m_workPanel->setObjectName(QStringLiteral("WorkPanel"));
    auto *layout = new QVBoxLayout(m_workPanel);
    m_userLabel = new QLabel(m_workPanel);
    m_userLabel->setAlignment(Qt::AlignCenter);
    m_userLabel->setStyleSheet(QStringLiteral("color: rgb(255,255,128); font-size: 18pt;"));
    layout->addWidget(m_userLabel);
    setCentralWidget(m_workPanel);

    PaintGradient(this, Qt::black, QColor(0, 64, 64));
    SetWindowAlpha(this, false);
}

void KESOForm::showSignedInUser(const CurrentUser &user) {
    setWindowTitle(mainWindowCaption(user));
    m_about->setText(aboutCaption());
    m_logOff->setText(logOffCaption(user));
    m_userLabel->setText(QStringLiteral("Signed in: ") + user.displayName + QStringLiteral(" (") +
                         QString::number(user.level) + QStringLiteral(" ") + user.levelName +
                         QStringLiteral(")"));
}

QString KESOForm::quitQuestion() {
    return QStringLiteral("Do you really want to quit ") + kProductName + kVersion +
           QStringLiteral("?");
}

bool KESOForm::confirmQuit() {
    return dialogs().question(quitQuestion(), Dialogs::Buttons::YesNo, Dialogs::Answer::No) ==
           Dialogs::Answer::Yes;
}

void KESOForm::quitSystem() {
    if (!confirmQuit())
        return;
    m_quitConfirmed = true;
    close();
    emit programEnded();
}

void KESOForm::about() {
    dialogs().information(kProductName + kVersion + QStringLiteral("\n\n") +
                              QStringLiteral(" Credit/Sales and Inventory System"),
                          QStringLiteral("About the system..."));
}

void KESOForm::closeEvent(QCloseEvent *event) {
    if (m_quitConfirmed) {
        event->accept();
        return;
    }
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    m_quitConfirmed = true;
    event->accept();
    emit programEnded();
}

void KESOForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange)
        SetWindowAlpha(this, !isActiveWindow());
    QMainWindow::changeEvent(event);
}

} // namespace lumo
