#pragma once

#include "shell/working_date.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace lumo {

class AboutPanel;
class FindPanel;
class Session;
class TimePanel;
class WorkArea;
struct CurrentUser;

// The program's main window: nine area buttons, one work area open at a time in the tabbed work
// panel, the menus, the clock and the floating date-and-time, find and About panels.
class KESOForm : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kAreaCount = 9;

    explicit KESOForm(Session &session, QWidget *parent = nullptr);
    ~KESOForm() override;

    // Caption, "About" and "Log Off" menu captions for the user.
    void showSignedInUser(const CurrentUser &user);

    // Areas join here as they are built; until then their tab is empty but for its title.
    void registerArea(int n, std::unique_ptr<WorkArea> area);
    WorkArea *area(int n) const;
    // As clicking `HButt(n)`: the level checks, the questions, then the area.
    void openArea(int n);
    // Back to the buttons (each area's EXIT).
    void closeArea();
    // The open area, or -1 on the buttons.
    int openAreaIndex() const { return m_openArea; }
    bool buttonsEnabled() const;

    // Reset of an area for a new document, and its document list, by kind 1 to 6.
    void ClearFields(int kind);
    void PutCList(int kind);

    // Windows of later parts. Until one is given its menu item stays disabled (or, for the
    // payments window and the number editor, nothing opens).
    enum class MenuItem {
        EmailDatabase,
        ScheduleSetup,
        IouBreakdown,
        EditIdNo,
        RebatesPerArea,
        SecretariesPerArea,
        ItemTracing,
        MonthlySalesIndividual,
        MonthlySalesSummarized,
        DailyPayments,
    };
    void setMenuHandler(MenuItem item, std::function<void()> handler);
    QAction *menuAction(MenuItem item) const;
    // Cashier's Yes: the payments window, modal.
    void setPaymentsWindow(std::function<void()> open) { m_paymentsWindow = std::move(open); }
    // The month-posting state, read before an entry area opens.
    void setPostingReader(std::function<void()> read) { m_postingReader = std::move(read); }
    // The document number editor for the find panel's EDIT: area, label ("D.R. No. " + number),
    // number and the width of the new number.
    using NumberEditor =
        std::function<void(int area, const QString &label, const QString &number, int width)>;
    void setNumberEditor(NumberEditor open) { m_numberEditor = std::move(open); }
    // "&Edit I.D. No." is shown only while the Member area shows a member.
    void setEditIdNoVisible(bool visible);

    // The date-and-time panel (Ctrl+T).
    void setDateAndTime();
    // The find panel (Ctrl+F) and its buttons.
    void showFind();
    void findNumber();
    void editNumber();
    void closeFind();
    // The About panel (Ctrl+A).
    void about();
    void closeAbout();
    // The quit question; Yes closes the window and ends the program.
    void quitSystem();
    static QString quitQuestion();

    // What every activation reads and sets up again; runs on activation.
    void activationSteps();
    // Maximised; where no window manager maximises (a plain X server, some remote desktops),
    // the window takes the screen's available geometry itself a moment later.
    void fillScreen();

    // Controls, for the areas and for tests.
    QPushButton *hButt(int n) const { return m_hButt[size_t(n)]; }
    QLabel *hLabel(int n) const { return m_hLabel[size_t(n)]; }
    QLabel *arrowLabel(int n) const { return m_arrow[size_t(n)]; }
    QTabWidget *kesoTab() const { return m_tab; }
    QLabel *kesoPanel() const { return m_titlePanel; }
    QLabel *commentLabel() const { return m_comment; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *dataLabel() const { return m_dataLabel; }
    TimePanel *timePanel() const { return m_timePanel; }
    FindPanel *findPanel() const { return m_findPanel; }
    AboutPanel *aboutPanel() const { return m_aboutPanel; }
    QWidget *workPanel() const { return m_workPanel; }

    QMenu *systemMenu() const { return m_systemMenu; }
    QMenu *zapMenu() const { return m_zapMenu; }
    QMenu *additionalReportsMenu() const { return m_reportsMenu; }
    QAction *displayClockAction() const { return m_displayClock; }
    QAction *setDateTimeAction() const { return m_setDateTime; }
    QAction *screenAction() const { return m_toScreen; }
    QAction *printerAction() const { return m_toPrinter; }
    QAction *ascendingAction() const { return m_ascending; }
    QAction *descendingAction() const { return m_descending; }
    QAction *printerSetupAction() const { return m_printerSetup; }
    QAction *supervisorAction() const { return m_supervisor; }
    QAction *logOffAction() const { return m_logOff; }
    QAction *aboutAction() const { return m_about; }
    QAction *refreshAction() const { return m_refresh; }
    QAction *findAction() const { return m_find; }
    QAction *emailVersionAction() const { return m_emailVersion; }
    // The quit question as an action (area 8 and the date panel's "&QUIT SYSTEM" use it).
    QAction *quitAction() const { return m_quit; }

    // The empty page of an area that has not joined yet (nullptr once it has).
    QWidget *placeholderPage(int n) const { return m_placeholder[size_t(n)]; }

signals:
    void logOffRequested();
    void programEnded();
    // The yearly database was fixed: every data source of the window points at it.
    void workingDatabaseChanged(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildButtons(QWidget *column);
    // The button column as wide as its widest label with the focus.
    void fitButtonColumn();
    void buildMenus();
    QWidget *buildPlaceholder(int n);
    void initializes();
    void setButtonsEnabled(bool enabled);
    void showButtonsState();
    // Hides the button column while an open area needs its room.
    void makeRoomForArea();
    void showAreaTab(int n);
    void focusButton(int n, bool focused);
    void dateConfirmed(const workingdate::Outcome &outcome);
    void updateStatusLabels();
    void showClock(bool shown);
    void refreshTime();
    void placePanels();
    void takeAvailableGeometry();
    void writePrintSetting(int value);
    void writeListSetting(int value);
    void openPrinterSetup();
    bool confirmQuit();

    Session &m_session;
    std::array<std::unique_ptr<WorkArea>, kAreaCount> m_areas;
    int m_openArea = -1;

    std::array<QPushButton *, kAreaCount> m_hButt{};
    std::array<QLabel *, kAreaCount> m_hLabel{};
    std::array<QLabel *, kAreaCount> m_arrow{};
    std::array<QWidget *, kAreaCount> m_placeholder{};
    QWidget *m_workPanel = nullptr;
    QWidget *m_buttonColumn = nullptr;
    QWidget *m_workRegion = nullptr;
    QLabel *m_titlePanel = nullptr;
    QTabWidget *m_tab = nullptr;
    QLabel *m_comment = nullptr;
    QLabel *m_dateLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_dataLabel = nullptr;
    TimePanel *m_timePanel = nullptr;
    FindPanel *m_findPanel = nullptr;
    AboutPanel *m_aboutPanel = nullptr;
    QTimer m_clockTimer;
    QTimer m_fillTimer;

    QMenu *m_systemMenu = nullptr;
    QMenu *m_zapMenu = nullptr;
    QMenu *m_reportsMenu = nullptr;
    QAction *m_displayClock = nullptr;
    QAction *m_setDateTime = nullptr;
    QAction *m_email = nullptr;
    QAction *m_schedule = nullptr;
    QAction *m_toScreen = nullptr;
    QAction *m_toPrinter = nullptr;
    QAction *m_ascending = nullptr;
    QAction *m_descending = nullptr;
    QAction *m_printerSetup = nullptr;
    QAction *m_supervisor = nullptr;
    QAction *m_logOff = nullptr;
    QAction *m_about = nullptr;
    QAction *m_refresh = nullptr;
    QAction *m_find = nullptr;
    QAction *m_iouSeparator = nullptr;
    QAction *m_iou = nullptr;
    QAction *m_editId = nullptr;
    QList<QAction *> m_additionalReports;
    QAction *m_emailVersion = nullptr;
    QAction *m_quit = nullptr;
    std::map<MenuItem, std::function<void()>> m_menuHandlers;

    std::function<void()> m_paymentsWindow;
    std::function<void()> m_postingReader;
    NumberEditor m_numberEditor;
    bool m_quitConfirmed = false;
};

} // namespace lumo
