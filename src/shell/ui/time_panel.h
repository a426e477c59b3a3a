#pragma once

#include "shell/working_date.h"

#include <QDateTime>
#include <QFrame>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumo {

class Session;

// The date-and-time panel: today's date, the time and the folder of the yearly folders.
// Confirming it fixes the working database (creating it when a supervisor allows), sets the
// application clock and tells the main window through confirmed().
class TimePanel : public QFrame {
    Q_OBJECT
public:
    explicit TimePanel(Session &session, QWidget *parent = nullptr);

    // Today's date ("mm/dd/yyyy"), the time ("hh:mm:ss AM/PM") and the folder.
    void fill(const QDateTime &now, const QString &folder);
    // Levels 4 and 5 choose the folder; below, the choice is disabled and covered.
    void applyLevel(int level);
    // The volume list follows the folder shown (without moving it).
    void selectVolumeOfFolder();

    QString folderPath() const { return m_folderPath; }
    void setFolderPath(const QString &folder);
    void chooseFolder();

    // "&O K".
    void confirm();
    // Focus to the date field with its text selected.
    void focusDate();
    // How long a year file held by another workstation is waited for.
    void setBusyTimeoutMs(int ms) { m_busyTimeoutMs = ms; }

    // `DateText(0)`, `DateText(1)`, `Drive1`, `KESODir`, `TimeButt`, `QuitButt`.
    QLineEdit *dateText(int index) const { return m_dateText[index]; }
    QComboBox *drive() const { return m_drive; }
    QLineEdit *folderField() const { return m_folder; }
    QPushButton *browseButton() const { return m_browse; }
    QPushButton *timeButt() const { return m_timeButt; }
    QPushButton *quitButt() const { return m_quitButt; }
    QLabel *cover() const { return m_cover; }
    QList<QLabel *> labels() const { return m_labels; }

signals:
    void confirmed(const lumo::workingdate::Outcome &outcome);
    void quitRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void entering(int index);
    bool leaving(int index);
    void refuse(int index, const QString &message);
    void driveChosen(int row);
    void fillVolumes();

    Session &m_session;
    QLineEdit *m_dateText[2] = {nullptr, nullptr};
    QString m_oldText[2];
    QComboBox *m_drive = nullptr;
    QLineEdit *m_folder = nullptr;
    QPushButton *m_browse = nullptr;
    QLabel *m_cover = nullptr;
    QPushButton *m_timeButt = nullptr;
    QPushButton *m_quitButt = nullptr;
    QList<QLabel *> m_labels;
    QString m_folderPath;
    // Set by a refused field so that the button press that moved the focus away does not
    // confirm the date it refused.
    bool m_refusalPending = false;
    int m_busyTimeoutMs = workingdate::defaultBusyTimeoutMs();
};

} // namespace lumo
