/*
 * Sends every dialog through one replaceable Dialogs object, and implements the real one with the
 * program's message window and Qt's standard boxes and file dialogs. dialogs() returns the
 * installed object, or a local WidgetDialogs when none is installed or null was installed. Each
 * real dialog is parented to the window active at the call. A stack ActivationBack hands
 * activation back to that window when the dialog ends. qtFileFilter turns the caption-and-pattern
 * form into Qt's filter syntax.
 */
#include "store/ui/dialogs.h"

#include "store/ui/message_form.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

namespace lumo {

namespace {
// Not owned here: an installed object must outlive its installation.
Dialogs *g_installed = nullptr;

QWidget *activeParent() {
    return QApplication::activeWindow();
}

// Without a window manager nobody hands the activation back when a box closes, and a window that
// is not active gets no focus changes: fields left afterwards would not be cleaned or checked.
class ActivationBack {
public:
    ActivationBack()
        : m_window(QApplication::activeWindow()) {}
    // Runs as the dialog call returns. The QPointer is null if the window was destroyed in the
    // meantime, and a hidden window or one already active is left alone.
    ~ActivationBack() {
        if (m_window && m_window->isVisible() && QApplication::activeWindow() != m_window)
            m_window->activateWindow();
    }
    ActivationBack(const ActivationBack &) = delete;
    ActivationBack &operator=(const ActivationBack &) = delete;

private:
    QPointer<QWidget> m_window;
};
} // namespace

Dialogs &dialogs() {
    // Built on first use and used whenever nothing is installed.
    static WidgetDialogs fallback;
    return g_installed ? *g_installed : fallback;
}

void installDialogs(Dialogs *d) {
    g_installed = d;
}

void WidgetDialogs::message(const QString &text) {
    ActivationBack back;
    MsgForm form(text, activeParent());
    form.exec();
}

Dialogs::Answer WidgetDialogs::question(const QString &text, Buttons buttons, Answer defaultAnswer,
                                        const QString &title) {
    ActivationBack back;
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, activeParent());
    auto *yes = box.addButton(QMessageBox::Yes);
    auto *no = box.addButton(QMessageBox::No);
    QPushButton *cancel = nullptr;
    if (buttons == Buttons::YesNoCancel)
        cancel = box.addButton(QMessageBox::Cancel);
    // Yes when asked for. Cancel only when that button exists, so YesNo with a Cancel default gets
    // No. No and Ok also give No.
    box.setDefaultButton(defaultAnswer == Answer::Yes                ? yes
                         : defaultAnswer == Answer::Cancel && cancel ? cancel
                                                                     : no);
    // Escape and closing the box pick Cancel when it is shown, otherwise No.
    box.setEscapeButton(cancel ? cancel : no);
    box.exec();
    if (box.clickedButton() == yes)
        return Answer::Yes;
    if (cancel && box.clickedButton() == cancel)
        return Answer::Cancel;
    // Any outcome other than Yes or a shown Cancel counts as No.
    return Answer::No;
}

void WidgetDialogs::warning(const QString &text, const QString &title) {
    ActivationBack back;
    QMessageBox::warning(activeParent(), title, text);
}

void WidgetDialogs::information(const QString &text, const QString &title) {
    ActivationBack back;
    QMessageBox::information(activeParent(), title, text);
}

std::optional<QString> WidgetDialogs::input(const QString &prompt, const QString &title,
                                            const QString &proposal) {
    ActivationBack back;
    bool ok = false;
    const QString text =
        QInputDialog::getText(activeParent(), title, prompt, QLineEdit::Normal, proposal, &ok);
    // Cancel gives nullopt, while OK on an empty field gives an empty string, so callers can tell
    // the two apart.
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetDialogs::openFile(const QString &title, const QString &filter,
                                const QString &folder) {
    ActivationBack back;
    return QFileDialog::getOpenFileName(activeParent(), title, folder, qtFileFilter(filter));
}

QString WidgetDialogs::chooseFolder(const QString &title, const QString &folder) {
    ActivationBack back;
    return QFileDialog::getExistingDirectory(activeParent(), title, folder);
}

QString WidgetDialogs::saveFile(const QString &title, const QString &filter,
                                const QString &proposal) {
    ActivationBack back;
    return QFileDialog::getSaveFileName(activeParent(), title, proposal, qtFileFilter(filter));
}

QString qtFileFilter(const QString &filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Keeps the even-indexed parts, the captions: "Text (*.txt)|*.txt|All (*.*)|*.*" gives "Text
    // (*.txt);;All (*.*)". A last caption without a pattern after it is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << parts[i];
    if (filters.isEmpty())
        filters << filter;
    return filters.join(QStringLiteral(";;"));
}

} // namespace lumo
