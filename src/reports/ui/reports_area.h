#pragma once

#include "rebates/rebates.h"
#include "reports/work_table_lock.h"
#include "shell/ui/work_area.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

namespace lumo {

class KESOForm;
class RebatesPanel;
class Session;
class Database;
struct PostingOptions;
struct PostingRun;
namespace monthly {
struct Plan;
}

// One report as the area hands it to the report engine.
struct ReportRequest {
    int number = 0;
    QString formula0 = {};
    QString formula1 = {};
    QString textA = {};
    QString textB = {}; // the record selection

    bool operator==(const ReportRequest &) const = default;
};

// The Reports area: the report options, the month and area panels that some options ask
// through, and the posting panel where months are closed and the developer unposts the year.
class ReportsArea : public QWidget {
    Q_OBJECT
public:
    enum Button { Exit = 0, FinalPosting = 1, Post = 2, Generate = 3, Unpost = 4, Cancel = 5 };
    static constexpr int kButtons = 6;

    explicit ReportsArea(Session &session, QWidget *parent = nullptr);

    // Tests take the reports here instead of the preview window or the printer.
    void setReportRunner(std::function<void(const ReportRequest &)> runner) {
        m_runner = std::move(runner);
    }

    // The area was opened: idle, the current month chosen, the focus on the chosen option.
    void opened();
    // Leaving the area closes the rebates panel, which gives its work table free.
    void closed();
    // Chooses option n and presses GENERATE (Member Entry's PREVIEW comes in here).
    void generateOption(int option);

    // The buttons' actions.
    void generate();
    void openPosting();
    void post();
    void unpost();
    void cancelPosting();
    void exitArea();
    // Month panel and area panel.
    void confirmMonth();
    void cancelMonth();
    void chooseArea();
    // "&List of Secretaries/Dummy F.Ds. Per Area"
    void secretaryList();
    // The other additional reports: the month panel first (rebates, item tracing, the dummy
    // F.D. sales), or the daily payments question.
    enum class MenuOrigin { None, Rebates, ItemTracing, DummyIndividual, DummySummarized };
    void additionalReport(MenuOrigin origin);
    void dailyPayments();

    QRadioButton *option(int n) const { return m_options[size_t(n)]; }
    int chosenOption() const;
    QPushButton *button(int n) const { return m_buttons[size_t(n)]; }
    QLabel *notice() const { return m_notice; }
    QWidget *monthPanel() const { return m_monthPanel; }
    QListWidget *monthList() const { return m_monthList; }
    QLabel *monthHint() const { return m_monthHint; }
    QPushButton *continueButton() const { return m_continue; }
    QPushButton *monthCancelButton() const { return m_monthCancel; }
    QProgressBar *monthProgress() const { return m_monthProgress; }
    QLabel *monthProgressCaption() const { return m_monthProgressCaption; }
    QWidget *areaPanel() const { return m_areaPanel; }
    QListWidget *areaList() const { return m_areaList; }
    QWidget *postingPanel() const { return m_postingPanel; }
    QRadioButton *postingMonth(int month) const { return m_postingMonths[size_t(month - 1)]; }
    QProgressBar *postingBar() const { return m_postingBar; }
    QLabel *postingCaption(int n) const { return m_postingCaptions[size_t(n)]; }
    RebatesPanel *rebatesPanel() const { return m_rebates; }

signals:
    void exitRequested();
    // "&Zap Additional Reports" is shown while the area is idle.
    void additionalReportsShown(bool shown);
    // The main window's tab strip is off while the rebates panel is up.
    void tabsEnabled(bool enabled);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void buildLayout();
    void resetScreen();
    void restoreAfterPosting();
    void setButtons(std::initializer_list<int> enabled);
    void setOptionsEnabled(bool enabled);
    void showMonthPanel();
    void showAdditionalReports(bool shown);
    bool loadPostingMonths();
    PostingOptions postingOptions();
    // The access rule of the posting panel (or of unposting); the refusal goes to the message
    // window.
    bool postingAllowed(bool unpost);
    // Opens the year, runs `run` with the panel's progress and cancel, then says how it ended.
    void runPosting(bool unpost, const QString &doneMessage,
                    const std::function<PostingRun(Database &, const PostingOptions &)> &run);
    void runReport(const ReportRequest &request);
    // The month's rebates report (27), of every area.
    void runRebatesReport(int month);
    void runDirect(int option);
    int chosenMonth() const;
    // Builds the plan's work tables with the month panel's progress, then runs its report
    // unless the build was cancelled, refused or failed.
    void buildAndRun(const monthly::Plan &plan);
    // Builds the O.T.C. tables, clears the month's orphan rebates and opens the rebates panel.
    void openRebates(RebateStatus status, int month, const QString &area);
    // False when the build did not end with its tables filled (cancelled, refused or failed);
    // what happened was shown.
    bool buildTables(const monthly::Plan &plan, std::optional<WorkTableLock> *held = nullptr);
    void clearOrphans(RebateStatus status, int month);
    void closeRebates();
    void releaseRebateTables();

    Session &m_session;
    std::array<QRadioButton *, 19> m_options{};
    std::array<QPushButton *, kButtons> m_buttons{};
    QLabel *m_notice = nullptr;
    QWidget *m_monthPanel = nullptr;
    QListWidget *m_monthList = nullptr;
    QLabel *m_monthHint = nullptr;
    QPushButton *m_continue = nullptr;
    QPushButton *m_monthCancel = nullptr;
    QProgressBar *m_monthProgress = nullptr;
    QLabel *m_monthProgressCaption = nullptr;
    QWidget *m_areaPanel = nullptr;
    QListWidget *m_areaList = nullptr;
    QWidget *m_postingPanel = nullptr;
    std::array<QRadioButton *, 12> m_postingMonths{};
    QProgressBar *m_postingBar = nullptr;
    std::array<QLabel *, 2> m_postingCaptions{};
    QWidget *m_main = nullptr;
    RebatesPanel *m_rebates = nullptr;
    // The O.T.C. work table the rebates panel reads: locked from its build until the panel
    // closes, so that no other workstation builds it again under the panel.
    std::optional<WorkTableLock> m_rebateTables;
    QTimer *m_heartbeat = nullptr;
    MenuOrigin m_origin = MenuOrigin::None;
    RememberedFormula m_remembered;

    std::atomic_bool m_cancel = false;
    std::function<void(const ReportRequest &)> m_runner;
};

// Area 6 of the main window.
class ReportsWorkArea : public WorkArea {
public:
    ReportsWorkArea(KESOForm &form, Session &session);
    QWidget *page() override;
    void opened() override;
    void closed() override;
    ReportsArea *area() const { return m_area; }

private:
    KESOForm &m_form;
    QPointer<ReportsArea> m_area;
};

void registerReportsArea(KESOForm &form, Session &session);
// Opens the Reports area in `form` and generates option n there, as Member Entry's PREVIEW
// does; nothing happens when the area cannot be opened.
void generateInReportsArea(KESOForm &form, int option);

} // namespace lumo
