#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTableView;

namespace lumo {

class DataSourceModel;
class Database;
class Session;

// Runs `work` on a connection to the session's working database: false when there is none yet,
// or (after a warning naming the file) when it cannot be opened.
bool withWorkingDatabase(const Session &session, const std::function<void(Database &)> &work);

// The first button's caption for a new document and for a shown one.
inline const QString kSaveCaption = QStringLiteral("SAVE = F2");
inline const QString kUpdateCaption = QStringLiteral("UPDATE = F2");

// What every entry area of the main window shares: the row of F-key buttons ("SAVE = F2",
// "DELETE = F4", "PREVIEW = F8", "EXIT = ESC" and the area's own), the keys that press them
// from anywhere in the area, the document list with its count, and the supervisor's password
// before a guarded update or delete. The fields, grids and look-ups of an area are built on
// FieldGroup, DataSourceModel and LookupPopup and laid out by the area itself.
class EntryArea : public QWidget {
    Q_OBJECT
public:
    explicit EntryArea(Session &session, QWidget *parent = nullptr);

    Session &session() const { return m_session; }
    // The yearly database the area works on; empty until the working date is confirmed.
    QString workingDatabase() const;
    // withWorkingDatabase of the area's session.
    bool withDatabase(const std::function<void(Database &)> &work) {
        return withWorkingDatabase(m_session, work);
    }
    // Everything of the area but its pop-ups: disabled while a pop-up is open.
    QWidget *screen() const { return m_screen; }

    // A button that `key` presses wherever the focus is in the area, as long as it is enabled.
    QPushButton *addButton(const QString &objectName, const QString &caption, int key);
    // The seven buttons of a document area, named `prefix` + 0 to 6: "SAVE = F2",
    // "DELETE = F4", "PREVIEW = F8", "EXIT = ESC", "ADD ITEM = F5", "REMOVE ITEM = F6",
    // "REMOVE ALL ITEMS = F7".
    void addDocumentButtons(const QString &prefix);
    // The area's buttons laid out four to a row, in the order they were added.
    QGridLayout *buttonRows() const;
    QPushButton *buttonForKey(int key) const { return m_keyButtons.value(key); }
    const QList<QPushButton *> &buttons() const { return m_buttons; }
    // The n-th button added (the areas number their buttons in that order).
    QPushButton *button(int index) const { return m_buttons.value(index); }
    // Presses the key's button when it is enabled; true when the key has a button.
    bool pressKey(int key);
    // Enables the buttons listed and disables the others of the row.
    void enableOnly(const QList<QPushButton *> &enabled);

    // The document list and the label that counts it ("1,234 &I.D. Nos."); the label's access
    // key focuses the list. `choose` runs when the user moves to or clicks an entry, never while
    // the list is filled or a row is selected quietly. The area sees the list's keys first.
    QListWidget *addDocumentList(const QString &objectName, std::function<void(int)> choose);
    QListWidget *documentList() const { return m_list; }
    QLabel *countLabel() const { return m_countLabel; }
    void showDocumentList(const QStringList &entries, int count, const QString &countCaption);
    // Marks the entry of the document on show without choosing it again.
    void selectDocumentQuietly(int row);

    // A read-only grid over a data source's rows (an area's lines or uplines): whole rows are
    // selected, one at a time, and the source's cursor follows the grid's current row.
    QTableView *addGrid(const QString &objectName, DataSourceModel *model);

    // "Ask Supervisor Every Delete Transaction" as the main window last read it.
    bool asksSupervisor() const;
    // True when the operation may go on: the option is off, or the supervisor's password was
    // given.
    bool supervisorAllows();
    // How the supervisor is asked; ConfirmSupervisor over the users file unless replaced.
    void setSupervisorPrompt(std::function<bool()> prompt);

    static QString formatCount(int count); // "#,###,##0"

protected:
    void keyPressEvent(QKeyEvent *event) override;
    // A key of the area that no button takes (F9 and the like); true when handled.
    virtual bool areaKey(int key);

private:
    Session &m_session;
    QWidget *m_screen = nullptr;
    QList<QPushButton *> m_buttons;
    QMap<int, QPushButton *> m_keyButtons;
    QListWidget *m_list = nullptr;
    bool m_listQuiet = false;
    QLabel *m_countLabel = nullptr;
    std::function<bool()> m_supervisorPrompt;
};

} // namespace lumo
