#pragma once

#include "store/ui/dialogs.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <deque>

namespace lumo::test {

// Records every dialog in order and answers from a script. With the script empty, a question
// takes its default answer, an input box is cancelled and a file dialog is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind; // "message", "question", "warning", "information", "input", "openFile",
                      // "folder", "saveFile"
        QString title;
        QString text; // a file dialog: the file or folder it proposed
    };

    ScriptedDialogs();           // installs itself
    ~ScriptedDialogs() override; // and uninstalls

    // Queue answers: an Answer for a question, a QString for input/openFile/folder,
    // std::nullopt-like cancel with cancelInput().
    void answer(Answer a) { m_answers.push_back(QVariant::fromValue(int(a))); }
    void answer(const QString &text) { m_answers.push_back(text); }
    void cancelInput() { m_answers.push_back(QVariant()); }

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts(const QString &kind = {}) const;
    QString last(const QString &kind = {}) const;
    void clear() { m_shown.clear(); }

    void message(const QString &text) override;
    Answer question(const QString &text, Buttons buttons, Answer defaultAnswer,
                    const QString &title) override;
    void warning(const QString &text, const QString &title) override;
    void information(const QString &text, const QString &title) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &proposal) override;
    QString openFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseFolder(const QString &title, const QString &folder) override;
    QString saveFile(const QString &title, const QString &filter, const QString &proposal) override;

private:
    QVariant next();
    QList<Shown> m_shown;
    std::deque<QVariant> m_answers;
};

} // namespace lumo::test
