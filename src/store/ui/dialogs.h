#pragma once

#include <QString>

#include <optional>

class QWidget;

namespace lumo {

inline const QString kMessageTitle = QStringLiteral("Brightloom 2010. DuvevIvir Inc.");

// Every message window, message box, question, input box and file dialog passes through here,
// so that tests can read back what was shown and answer it.
class Dialogs {
public:
    enum class Answer { Yes, No, Cancel, Ok };
    enum class Buttons { YesNo, YesNoCancel };

    virtual ~Dialogs() = default;

    // The program's own message window; returns when it is closed.
    virtual void message(const QString &text) = 0;
    virtual Answer question(const QString &text, Buttons buttons, Answer defaultAnswer,
                            const QString &title = kMessageTitle) = 0;
    virtual void warning(const QString &text, const QString &title = kMessageTitle) = 0;
    virtual void information(const QString &text, const QString &title = kMessageTitle) = 0;
    // nullopt when cancelled.
    virtual std::optional<QString> input(const QString &prompt,
                                         const QString &title = kMessageTitle,
                                         const QString &proposal = {}) = 0;
    // `filter` in the "Caption (*.ext)|*.ext" form; "" when cancelled.
    virtual QString openFile(const QString &title, const QString &filter,
                             const QString &folder = {}) = 0;
    virtual QString chooseFolder(const QString &title, const QString &folder = {}) = 0;
    // A file name to write; "" when cancelled (and in seams that do not ask).
    virtual QString saveFile(const QString &title, const QString &filter,
                             const QString &proposal = {}) {
        (void)title, (void)filter, (void)proposal;
        return {};
    }
};

// The installed seam. The program installs the real windows; tests install a script.
Dialogs &dialogs();
void installDialogs(Dialogs *dialogs);

// The real dialogs: the message window and Qt's standard boxes.
class WidgetDialogs : public Dialogs {
public:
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
};

// "Caption (*.dll)|*.dll" to Qt's "Caption (*.dll)".
QString qtFileFilter(const QString &filter);

} // namespace lumo
