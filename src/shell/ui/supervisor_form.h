#pragma once

#include "shell/users.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;

namespace lumo {

class Settings;
class UsersModel;

// The user administration window (Ctrl+F8): any user changes his own password, the built-in
// account edits the user list, and the supervisor options of the settings are ticked here.
class SupervisorForm : public QDialog {
    Q_OBJECT
public:
    // `level` is the signed-in user's (0 before anybody signed in).
    SupervisorForm(int level, const QString &usersFilePath, Settings &settings,
                   QWidget *parent = nullptr);
    ~SupervisorForm() override;

    // Changes the password of the user in field 0, given the old one.
    void applyChanges();
    // Opens the list for editing to the built-in account.
    void editUsers();
    // Back to the read-only list of every user.
    void showAllUsers();
    bool editingUsers() const;

    // The barcode window opened from Tools. Until one is given the menu opens nothing.
    void setBarcodeEditor(std::function<void()> open) { m_barcodeEditor = std::move(open); }
    void openBarcodeEditor();

    // `PassText(0..3)`, `PassButt(0..1)`, `PassGrid`.
    QLineEdit *passText(int index) const { return m_passText[index]; }
    QPushButton *passButt(int index) const { return m_passButt[index]; }
    QTableView *passGrid() const { return m_passGrid; }
    UsersModel *usersModel() const { return m_model; }
    // The option ticks by settings key: "Delete", "DRAccess", "CashLimit", "PopDateCash".
    QAction *option(const QString &key) const;
    QAction *applyAction() const { return m_apply; }
    QAction *editAction() const { return m_edit; }
    QAction *barcodeAction() const { return m_barcode; }
    QAction *exitAction() const { return m_exit; }

    static QString caption();

    void done(int result) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    struct Option {
        QString key;
        bool defaultOn = false;
        bool levelFiveOnly = false;
        QAction *action = nullptr;
    };

    void buildMenus(QMenu *file, QMenu *tools);
    void readOptions();
    void focusField(int index);
    void cleanFields();
    bool inGrid(const QWidget *widget) const;
    void onFocusChanged(QWidget *old, QWidget *now);

    int m_level = 0;
    Settings &m_settings;
    std::optional<UsersFile> m_users;
    QString m_usersError;
    std::function<void()> m_barcodeEditor;

    QLineEdit *m_passText[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton *m_passButt[2] = {nullptr, nullptr};
    QTableView *m_passGrid = nullptr;
    UsersModel *m_model = nullptr;
    QList<Option> m_options;
    QAction *m_apply = nullptr;
    QAction *m_edit = nullptr;
    QAction *m_exit = nullptr;
    QAction *m_barcode = nullptr;
};

} // namespace lumo
