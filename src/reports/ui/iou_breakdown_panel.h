#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QListWidget;

namespace lumo {

class KESOForm;
class Session;

// The I.O.U. breakdown of one dealer (Ctrl+B, "&I.O.U. Breakdown" in the T.R.A. and Replace
// areas): a small panel over the area with the dealer's name as its title, one line per item
// type, a rule and the total. Esc in the list hides it again.
class IouBreakdownPanel : public QWidget {
    Q_OBJECT
public:
    explicit IouBreakdownPanel(Session &session, QWidget *parent = nullptr);

    // Computes and shows the breakdown of `code`; an empty or "UNKNOWN" name goes to the
    // message window ("I.D. Code ... not found. Re-check entries.") and nothing is shown.
    // True when the panel is shown.
    bool showFor(const QString &code, const QString &name);

    QLabel *titleLabel() const { return m_title; }
    QListWidget *list() const { return m_list; }
    QLabel *hint() const { return m_hint; }

signals:
    // Esc in the list hid the panel: the area shows the command again and takes the focus.
    void hiddenByUser();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Session &m_session;
    QLabel *m_title = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_hint = nullptr;
};

// An area of the main window that can show the breakdown of its document's dealer.
class IouBreakdownSource {
public:
    virtual ~IouBreakdownSource() = default;
    virtual void showIouBreakdown() = 0;
};

// Gives the main window's "&I.O.U. Breakdown" command to the open area, when that area is an
// IouBreakdownSource (the T.R.A. and Replace areas).
void registerIouBreakdownCommand(KESOForm &form);

} // namespace lumo
