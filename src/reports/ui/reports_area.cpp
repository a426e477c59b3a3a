/*
 * Drives the reports work area: a list of report options, a month list, an area list, a posting
 * panel and a rebates panel that takes the whole page. Generate either runs a report directly or
 * opens the month panel. confirmMonth and then chooseArea turn option, month, area and the menu
 * origin into a monthly plan, whose work tables are built with progress before the report runs.
 * The set of enabled buttons acts as the screen's mode: handlers and key shortcuts check their own
 * button first. The shared m_cancel flag lets CANCEL and EXIT stop a table build, the orphan
 * clearing or a posting run while progress callbacks let events through. ReportsWorkArea connects
 * the area to the main form's menus, tab bar and area switching.
 */
#include "reports/ui/reports_area.h"

#include "rebates/ui/rebates_panel.h"
#include "reports/monthly_reports.h"
#include "reports/report_engine.h"
#include "reports/report_options.h"
#include "reports/ui/report_runner.h"
#include "reports/work_table_runs.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/work_areas.h"
#include "stock/posting.h"
#include "stock/posting_state.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Index n pairs caption n with key n in kButtonKeys and with m_buttons[n]. The Exit…Cancel indices
// used for the connections must follow this same order.
const std::array<const char *, ReportsArea::kButtons> kButtonCaptions = {
    "EXIT REPORTS AREA = F8", "* FINAL POSTING OF REPORTS = F5", "* POST = F6",
    "GENERATE = F4",          "* DEVELOPER'S UNPOST POWER = F7", "CANCEL = ESC",
};
// keyPressEvent scans this table and clicks the matching button only while it is enabled.
const std::array<int, ReportsArea::kButtons> kButtonKeys = {Qt::Key_F8, Qt::Key_F5, Qt::Key_F6,
                                                            Qt::Key_F4, Qt::Key_F7, Qt::Key_Escape};

// Any answer other than Yes or No, such as a dismissed dialog, counts as Cancel.
ReportAnswer reportAnswer(Dialogs::Answer answer) {
    switch (answer) {
    case Dialogs::Answer::Yes:
        return ReportAnswer::Yes;
    case Dialogs::Answer::No:
        return ReportAnswer::No;
    default:
        return ReportAnswer::Cancel;
    }
}

// The percentage is shown with two decimals, so 37.5 reads "37.50%".
QString generatingCaption(double percent) {
    return QStringLiteral("Generating Report...   %1%").arg(percent, 0, 'f', 2);
}

} // namespace

ReportsArea::ReportsArea(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session) {
    buildLayout();
    resetScreen();
    // resetScreen never touches the posting panel, so it is hidden here separately.
    m_postingPanel->hide();
}

void ReportsArea::buildLayout() {
    auto *page = new QVBoxLayout(this);
    m_main = new QWidget(this);
    page->addWidget(m_main, 1);
    m_rebates =
        new RebatesPanel([this] { return m_session.openWorkingDatabase(); }, m_remembered, this);
    page->addWidget(m_rebates, 1);
    m_rebates->hide();
    connect(m_rebates, &RebatesPanel::done, this, &ReportsArea::closeRebates);
    // While the panel is open, this confirms that the rebate tables are still held in the
    // database. With no lock held, it refuses with the lost-lock message.
    m_rebates->setTablesCheck([this](Database &db) {
        return m_rebateTables ? m_rebateTables->checkHeldIn(db)
                              : Outcome::refused(WorkTableLock::lostMessage());
    });
    // A lock without a sign of life for a minute is free for the taking.
    m_heartbeat = new QTimer(this);
    // The heartbeat runs only while rebate tables are held: openRebates starts it and
    // releaseRebateTables stops it.
    m_heartbeat->setInterval(WorkTableLock::kHeartbeatSeconds * 1000);
    connect(m_heartbeat, &QTimer::timeout, this, [this] {
        if (m_rebateTables)
            m_rebateTables->heartbeat();
    });
    connect(m_rebates, &RebatesPanel::printRequested, this,
            [this](int month) { runRebatesReport(month); });

    auto *outer = new QVBoxLayout(m_main);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    outer->addLayout(top, 1);

    auto *left = new QVBoxLayout;
    auto *optionsBox = new QGroupBox(this);
    auto *grid = new QVBoxLayout(optionsBox);
    auto *group = new QButtonGroup(this);
    // Button ids and positions in m_options both equal the option number, which chosenOption and
    // the option cases in chooseArea rely on.
    for (int n = 0; n < reportoptions::kCount; ++n) {
        auto *radio = new QRadioButton(reportoptions::caption(n), optionsBox);
        radio->setObjectName(QStringLiteral("ROption%1").arg(n));
        group->addButton(radio, n);
        grid->addWidget(radio);
        m_options[size_t(n)] = radio;
    }
    // One option is checked from the start, so chosenOption normally returns a valid number.
    m_options[0]->setChecked(true);
    left->addWidget(optionsBox);
    m_notice = new QLabel(reportoptions::notice(), this);
    left->addWidget(m_notice);
    top->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    top->addLayout(right, 1);

    // Month panel.
    m_monthPanel = new QGroupBox(this);
    auto *month = new QVBoxLayout(m_monthPanel);
    m_monthList = new QListWidget(m_monthPanel);
    m_monthList->addItems(reportoptions::monthNames());
    month->addWidget(m_monthList);
    m_monthHint =
        new QLabel(QStringLiteral("Double-Click to Generate Brightloom Report"), m_monthPanel);
    month->addWidget(m_monthHint);
    m_monthProgressCaption = new QLabel(generatingCaption(0), m_monthPanel);
    m_monthProgress = new QProgressBar(m_monthPanel);
    m_monthProgress->setRange(0, 100);
    month->addWidget(m_monthProgressCaption);
    month->addWidget(m_monthProgress);
    auto *monthButtons = new QHBoxLayout;
    m_continue = new QPushButton(QStringLiteral("CONTINUE = F2"), m_monthPanel);
    m_monthCancel = new QPushButton(QStringLiteral("CANCEL = ESC"), m_monthPanel);
    monthButtons->addWidget(m_continue);
    monthButtons->addWidget(m_monthCancel);
    month->addLayout(monthButtons);
    right->addWidget(m_monthPanel);
    connect(m_continue, &QPushButton::clicked, this, &ReportsArea::confirmMonth);
    connect(m_monthCancel, &QPushButton::clicked, this, &ReportsArea::cancelMonth);
    // A double-click acts like CONTINUE and goes through the same guard in confirmMonth.
    connect(m_monthList, &QListWidget::itemDoubleClicked, this, [this] { confirmMonth(); });

    // Area panel.
    m_areaPanel = new QGroupBox(QStringLiteral("LIST OF AVAILABLE AREAS / OUTLETS"), this);
    auto *areaLayout = new QVBoxLayout(m_areaPanel);
    areaLayout->addWidget(
        new QLabel(QStringLiteral("PRESS ENTER TO CONTINUE... ESC TO CANCEL..."), m_areaPanel));
    m_areaList = new QListWidget(m_areaPanel);
    areaLayout->addWidget(m_areaList);
    right->addWidget(m_areaPanel);
    connect(m_areaList, &QListWidget::itemDoubleClicked, this, [this] { chooseArea(); });

    // Posting panel.
    m_postingPanel = new QGroupBox(this);
    auto *posting = new QVBoxLayout(m_postingPanel);
    auto *months = new QGridLayout;
    auto *monthGroup = new QButtonGroup(this);
    // Months fill two columns of six: row (m−1)%6, column (m−1)/6. Month 8 lands in row 1 of
    // column 1.
    for (int m = 1; m <= 12; ++m) {
        auto *radio = new QRadioButton(postingMonthCaption(m), m_postingPanel);
        monthGroup->addButton(radio, m);
        months->addWidget(radio, (m - 1) % 6, (m - 1) / 6);
        m_postingMonths[size_t(m - 1)] = radio;
    }
    posting->addLayout(months);
    m_postingBar = new QProgressBar(m_postingPanel);
    m_postingBar->setRange(0, 100);
    posting->addWidget(m_postingBar);
    // The loop variable is a reference so that the new labels are stored in the array itself.
    for (QLabel *&caption : m_postingCaptions) {
        caption = new QLabel(m_postingPanel);
        posting->addWidget(caption);
    }
    right->addWidget(m_postingPanel);
    right->addStretch(1);

    auto *buttons = new QHBoxLayout;
    for (int n = 0; n < kButtons; ++n) {
        auto *b = new QPushButton(QString::fromLatin1(kButtonCaptions[size_t(n)]), this);
        b->setObjectName(QStringLiteral("RepButt%1").arg(n));
        buttons->addWidget(b);
        m_buttons[size_t(n)] = b;
    }
    outer->addLayout(buttons);
    connect(m_buttons[Exit], &QPushButton::clicked, this, &ReportsArea::exitArea);
    connect(m_buttons[FinalPosting], &QPushButton::clicked, this, &ReportsArea::openPosting);
    connect(m_buttons[Post], &QPushButton::clicked, this, &ReportsArea::post);
    connect(m_buttons[Generate], &QPushButton::clicked, this, &ReportsArea::generate);
    connect(m_buttons[Unpost], &QPushButton::clicked, this, &ReportsArea::unpost);
    connect(m_buttons[Cancel], &QPushButton::clicked, this, &ReportsArea::cancelPosting);
}

// Any button not listed is disabled, and an empty list disables all of them.
void ReportsArea::setButtons(std::initializer_list<int> enabled) {
    for (int n = 0; n < kButtons; ++n)
        m_buttons[size_t(n)]->setEnabled(std::find(enabled.begin(), enabled.end(), n) !=
                                         enabled.end());
}

void ReportsArea::setOptionsEnabled(bool enabled) {
    for (QRadioButton *o : m_options)
        o->setEnabled(enabled);
}

void ReportsArea::showAdditionalReports(bool shown) {
    emit additionalReportsShown(shown);
}

// This returns to the resting option screen and clears m_origin, so a later month choice takes the
// option-list path. The posting panel is left as it is.
void ReportsArea::resetScreen() {
    setButtons({Exit, FinalPosting, Generate, Unpost});
    m_monthList->setEnabled(true);
    setOptionsEnabled(true);
    m_monthPanel->hide();
    m_areaPanel->hide();
    m_monthHint->show();
    m_monthProgress->hide();
    m_monthProgressCaption->hide();
    m_continue->setEnabled(true);
    m_origin = MenuOrigin::None;
    showAdditionalReports(true);
}

// Returns -1 when no option is checked.
int ReportsArea::chosenOption() const {
    for (int n = 0; n < reportoptions::kCount; ++n)
        if (m_options[size_t(n)]->isChecked())
            return n;
    return -1;
}

int ReportsArea::chosenMonth() const {
    // With no current row, currentRow is -1 and the month falls back to 1. Row 0 is month 1 and
    // row 11 is month 12.
    return std::max(0, m_monthList->currentRow()) + 1;
}

void ReportsArea::opened() {
    resetScreen();
    m_postingPanel->hide();
    // The month list opens on the clock's current month.
    m_monthList->setCurrentRow(m_session.clock().today().month() - 1);
    if (QRadioButton *o = m_options[size_t(std::max(0, chosenOption()))])
        o->setFocus(Qt::OtherFocusReason);
}

// Numbers outside the option range are ignored. The report is generated only while Generate is
// enabled, which means the screen is at rest.
void ReportsArea::generateOption(int option) {
    if (option < 0 || option >= reportoptions::kCount)
        return;
    m_options[size_t(option)]->setChecked(true);
    m_options[size_t(option)]->setFocus(Qt::OtherFocusReason);
    if (m_buttons[Generate]->isEnabled())
        generate();
}

void ReportsArea::runRebatesReport(int month) {
    // When no plan exists for the month, nothing runs.
    if (const auto plan = monthly::planFor(27, month, {}, monthly::Audience::FD))
        runReport({27, plan->formula0, {}, {}, plan->selection});
}

void ReportsArea::runReport(const ReportRequest &request) {
    // A runner set in m_runner receives the request instead, and the engine is not touched.
    if (m_runner) {
        m_runner(request);
        return;
    }
    ReportEngine &engine = m_session.reportEngine();
    engine.setFormula(0, request.formula0);
    engine.setFormula(1, request.formula1);
    // The destination comes from the print setting on every run. The runner is created per run and
    // returns only after the preview closes or printing ends.
    const auto destination = destinationFromSetting(m_session.settings().printSetting());
    ReportRunner(engine, this)
        .RunReport(request.number, int(destination), request.textA, request.textB);
}

// These options need no month. Any other number does nothing, and the additional-reports menu is
// shown again afterwards either way.
void ReportsArea::runDirect(int option) {
    switch (option) {
    case 1:
        runReport({22});
        break;
    case 2:
        runReport({23});
        break;
    case reportoptions::kStaffList: {
        const auto answer = dialogs().question(staffListQuestion(), Dialogs::Buttons::YesNoCancel,
                                               Dialogs::Answer::Yes);
        if (const auto number = staffListReport(reportAnswer(answer)))
            runReport({*number});
        break;
    }
    case reportoptions::kItemList: {
        const auto answer = dialogs().question(reportoptions::itemListQuestion(),
                                               Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Yes);
        const auto choice = reportoptions::itemListReport(reportAnswer(answer));
        runReport({choice.report, {}, {}, {}, choice.selection});
        break;
    }
    case reportoptions::kAreaList:
        runReport({13});
        break;
    default:
        break;
    }
    showAdditionalReports(true);
}

void ReportsArea::generate() {
    const int option = chosenOption();
    if (option < 0)
        return;
    if (reportoptions::needsMonth(option)) {
        showMonthPanel();
        return;
    }
    runDirect(option);
}

// Only Exit stays enabled, which also makes generateOption and additionalReport ignore requests
// while the panel is up.
void ReportsArea::showMonthPanel() {
    setButtons({Exit});
    setOptionsEnabled(false);
    showAdditionalReports(false);
    m_monthPanel->show();
    m_monthList->setFocus(Qt::OtherFocusReason);
}

void ReportsArea::confirmMonth() {
    // F2 and double-clicks reach here too, so this returns while the panel is hidden or while a
    // build has CONTINUE disabled.
    if (!m_monthPanel->isVisible() || !m_continue->isEnabled())
        return;
    const int option = chosenOption();
    const int month = chosenMonth();
    if (m_origin == MenuOrigin::Rebates) {
        runRebatesReport(month);
        resetScreen();
        return;
    }
    // For the option list, months that have a summary report run it straight away without asking
    // for an area.
    if (m_origin == MenuOrigin::None) {
        if (const auto summary = reportoptions::monthSummary(option, month)) {
            runReport({summary->report, summary->formula0, {}, {}, summary->selection});
            resetScreen();
            m_options[size_t(option)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    auto db = m_session.openWorkingDatabase();
    // A failed open is turned into a failed result, so both failures take the single error path
    // below.
    auto lines = db ? reportoptions::areaLines(*db) : Result<QStringList>(db.status());
    if (!lines) {
        dialogs().warning(lines.error());
        // cancelMonth puts the option screen back and sets m_cancel.
        cancelMonth();
        return;
    }
    m_areaList->clear();
    m_areaList->addItems(*lines);
    m_areaList->setCurrentRow(0);
    m_areaPanel->show();
    m_areaList->setFocus(Qt::OtherFocusReason);
}

void ReportsArea::chooseArea() {
    if (!m_areaPanel->isVisible())
        return;
    const int option = chosenOption();
    const int month = chosenMonth();
    const MenuOrigin origin = m_origin;
    // With no current item, an empty line is passed on.
    const QString area = reportoptions::areaOfLine(
        m_areaList->currentItem() ? m_areaList->currentItem()->text() : QString());
    // During the build, CANCEL is the only month-panel action left. CONTINUE and the month list
    // are disabled so a second build cannot start.
    setButtons({Exit});
    m_continue->setEnabled(false);
    m_monthCancel->setEnabled(true);
    m_areaPanel->hide();
    m_monthHint->hide();
    m_monthProgress->setValue(0);
    m_monthProgress->show();
    m_monthProgressCaption->setText(generatingCaption(0));
    m_monthProgressCaption->show();
    m_monthList->setEnabled(false);
    // The flag is cleared here, so a cancel from an earlier run does not stop this one.
    m_cancel = false;

    // std::max guards the option index against -1 when no option is checked.
    auto finish = [this, option] {
        resetScreen();
        m_options[size_t(std::max(0, option))]->setFocus(Qt::OtherFocusReason);
    };
    using monthly::Audience;
    const int year = m_session.clock().today().year();
    std::optional<monthly::Plan> plan;
    // Menu origins choose their plan here; the option list chooses below only when there is no
    // origin.
    switch (origin) {
    case MenuOrigin::ItemTracing:
        plan = monthly::planFor(32, month, area, Audience::FD, {}, year);
        break;
    case MenuOrigin::DummyIndividual:
    case MenuOrigin::DummySummarized:
        plan = monthly::planFor(origin == MenuOrigin::DummyIndividual ? 29 : 30, month, area,
                                Audience::DummyFD, {}, year);
        break;
    default:
        break;
    }
    if (origin == MenuOrigin::None) {
        switch (option) {
        case 0:
            if (const QString refusal = monthly::refusalFor(26, area); !refusal.isEmpty()) {
                dialogs().information(refusal);
                finish();
                return;
            }
            plan = monthly::planFor(26, month, area, Audience::FD, {}, year);
            break;
        case 3: {
            const auto code = dialogs().input(monthly::individualCodePrompt(), QString());
            // A cancelled or empty code leaves the dealer empty. Anything else is passed through
            // padCode with width 6.
            const QString dealer = code ? CleanEntry(*code) : QString();
            plan = monthly::planFor(24, month, area, Audience::CBC,
                                    dealer.isEmpty() ? dealer : padCode(dealer, 6), year);
            break;
        }
        case 4:
        case 9: {
            const auto answer = dialogs().question(
                monthly::outputQuestion(), Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Yes);
            if (answer != Dialogs::Answer::Yes && answer != Dialogs::Answer::No) {
                finish();
                return;
            }
            // Yes picks report 28 and No picks 25. Option 4 uses the CBC audience and option 9
            // uses FD.
            plan = monthly::planFor(answer == Dialogs::Answer::Yes ? 28 : 25, month, area,
                                    option == 4 ? Audience::CBC : Audience::FD, {}, year);
            break;
        }
        case 5:
        case 6:
        case 7:
            // The report number falls as the option rises: 5 gives 21, 6 gives 20 and 7 gives 19.
            plan = monthly::planFor(26 - option, month, area, Audience::FD, {}, year);
            break;
        case 8:
            plan = monthly::planFor(24, month, area, Audience::FD, {}, year);
            break;
        case 10: {
            const CurrentUser &user = m_session.currentUser();
            const QString refusal = monthly::rebatesLevelRefusal(user.displayName, user.level);
            if (!refusal.isEmpty()) {
                ShowMessage(refusal);
                finish();
                return;
            }
            const auto answer = dialogs().question(
                monthly::rebatesQuestion(), Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Yes);
            if (answer != Dialogs::Answer::Yes && answer != Dialogs::Answer::No) {
                finish();
                return;
            }
            // This returns without finish(), because the rebates panel replaces the screen and
            // closeRebates resets it later.
            openRebates(answer == Dialogs::Answer::Yes ? RebateStatus::FD : RebateStatus::CBC,
                        month, area);
            return;
        }
        default:
            break;
        }
    }
    // Origins and options without a plan, such as the Rebates origin here, run nothing but still
    // reset the screen.
    if (plan)
        buildAndRun(*plan);
    finish();
}

bool ReportsArea::buildTables(const monthly::Plan &plan, std::optional<WorkTableLock> *held) {
    // A plan without a build step needs no tables and counts as success.
    if (!plan.build)
        return true;
    auto db = m_session.openWorkingDatabase();
    if (!db) {
        dialogs().warning(db.error());
        return false;
    }
    BuildProgress progress;
    progress.cancel = &m_cancel;
    // Each step updates the caption and bar and lets events through, so a click on CANCEL can set
    // m_cancel, which the build reads through the pointer.
    progress.report = [this](const QString &caption, double percent) {
        m_monthProgressCaption->setText(caption);
        m_monthProgress->setValue(int(percent));
        letEventsThrough();
    };
    const BuildRun run = buildWorkTables(
        *db, *plan.build, builderName(m_session.currentUser().userName), progress, held);
    // A cancel is checked both on the run and on the flag, since the flag can be set after the
    // build's last check. A cancel returns false with no message.
    if (run.cancelled || m_cancel)
        return false;
    // A refused or busy lock is shown as information, and any other result that is not done is
    // shown as a warning.
    if (run.outcome.isRefused() || run.outcome.isInUse()) {
        dialogs().information(run.outcome.message());
        return false;
    }
    if (!run.outcome.isDone()) {
        dialogs().warning(run.outcome.message());
        return false;
    }
    return true;
}

void ReportsArea::buildAndRun(const monthly::Plan &plan) {
    // The tables stay locked until the report has read them.
    std::optional<WorkTableLock> lock;
    if (!buildTables(plan, &lock))
        return;
    m_monthPanel->hide();
    // The local lock in buildAndRun lives until this call returns, which for a preview is when its
    // window closes.
    runReport({plan.report, plan.formula0, plan.formula1, {}, plan.selection});
}

void ReportsArea::openRebates(RebateStatus status, int month, const QString &area) {
    monthly::Plan plan;
    plan.build = monthly::Build{
        monthly::Tables::Otc, status, {}, month, area, m_session.clock().today().year()};
    // Unlike buildAndRun, the lock goes into m_rebateTables, so it stays held while the rebates
    // panel is open.
    if (!buildTables(plan, &m_rebateTables)) {
        releaseRebateTables();
        resetScreen();
        return;
    }
    m_heartbeat->start();
    // Orphan clearing runs with the tables already held. A cancel during it still releases them
    // and resets the screen.
    clearOrphans(status, month);
    if (m_cancel) {
        releaseRebateTables();
        resetScreen();
        return;
    }
    m_monthPanel->hide();
    // All buttons and tabs are disabled while the panel has the page. If the panel fails to open,
    // closeRebates undoes all of this.
    setButtons({});
    showAdditionalReports(false);
    emit tabsEnabled(false);
    m_main->hide();
    m_rebates->show();
    if (!m_rebates->open(status, month, area))
        closeRebates();
}

void ReportsArea::clearOrphans(RebateStatus status, int month) {
    auto db = m_session.openWorkingDatabase();
    auto rows = db ? rebates::monthRebates(*db, status, month)
                   : Result<QList<rebates::MonthRebate>>(db.status());
    if (!rows)
        return; // a read that fails skips the clearing: nothing is lost
    m_monthProgressCaption->setText(rebates::orphanFirstProgress());
    m_monthProgress->setValue(0);
    for (qsizetype i = 0; i < rows->size() && !m_cancel; ++i) {
        const auto &row = rows->at(i);
        // The progress counts rows seen, whether or not they are orphans: with four rows it shows
        // 25, 50, 75 and 100.
        const double percent = double(i + 1) / double(rows->size()) * 100;
        m_monthProgressCaption->setText(rebates::orphanProgress(row.fdcode, percent));
        m_monthProgress->setValue(int(percent));
        letEventsThrough();
        // After a cancel the loop stops at its next check, and rows that are not orphans are
        // skipped without a question.
        if (m_cancel || !row.orphan)
            continue;
        if (dialogs().question(rebates::orphanQuestion(row.fdname), Dialogs::Buttons::YesNo,
                               Dialogs::Answer::No) == Dialogs::Answer::Yes) {
            if (Status s = rebates::deleteOrphan(*db, row, status); !s)
                dialogs().warning(s.error());
        }
    }
}

void ReportsArea::releaseRebateTables() {
    // The heartbeat stops before the lock is dropped, so it never runs with no tables held.
    m_heartbeat->stop();
    m_rebateTables.reset();
}

void ReportsArea::closed() {
    // Closing the area while the rebates panel is open still releases the tables.
    if (m_rebates->isVisible())
        closeRebates();
}

void ReportsArea::closeRebates() {
    releaseRebateTables();
    m_rebates->hide();
    m_main->show();
    emit tabsEnabled(true);
    resetScreen();
    // Focus goes back to option 10, the option that opens the rebates panel.
    m_options[10]->setFocus(Qt::OtherFocusReason);
}

void ReportsArea::cancelMonth() {
    resetScreen();
    m_monthHint->show();
    m_monthProgress->hide();
    // The flag is read at the next progress step of a running build or orphan clearing.
    m_cancel = true;
    m_continue->setEnabled(true);
    m_buttons[Generate]->setFocus(Qt::OtherFocusReason);
}

void ReportsArea::additionalReport(MenuOrigin origin) {
    // The request is ignored unless the screen is at rest. The origin then steers confirmMonth and
    // chooseArea.
    if (!m_buttons[Generate]->isEnabled() || m_rebates->isVisible())
        return;
    m_origin = origin;
    showMonthPanel();
}

void ReportsArea::dailyPayments() {
    const auto answer = dialogs().question(monthly::dailyPaymentsQuestion(),
                                           Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Yes);
    // Yes runs report 33, No runs 333, and Cancel runs nothing.
    if (answer == Dialogs::Answer::Yes)
        runReport({33});
    else if (answer == Dialogs::Answer::No)
        runReport({333});
}

bool ReportsArea::loadPostingMonths() {
    auto db = m_session.openWorkingDatabase();
    auto state = db ? SetPosting(*db) : Result<PostingState>(db.status());
    if (!state) {
        dialogs().warning(state.error());
        return false;
    }
    for (int m = 1; m <= 12; ++m) {
        QRadioButton *radio = postingMonth(m);
        // Only months the posting state lists as open can be picked.
        radio->setEnabled(state->openMonths.contains(m));
        radio->setChecked(m == state->selectedMonth);
    }
    if (state->selectedMonth == 0)
        for (QRadioButton *radio : m_postingMonths)
            radio->setAutoExclusive(false), radio->setChecked(false), radio->setAutoExclusive(true);
    return true;
}

PostingOptions ReportsArea::postingOptions() {
    PostingOptions options;
    // A running post or unpost reads this flag, which CANCEL and EXIT set.
    options.cancel = &m_cancel;
    // The window stays alive between batches: CANCEL and EXIT are read here.
    options.progress = [this](const PostingProgress &p) {
        m_postingCaptions[0]->setText(p.caption1);
        m_postingCaptions[1]->setText(p.caption2);
        m_postingBar->setValue(int(p.percent));
        QCoreApplication::processEvents();
    };
    return options;
}

bool ReportsArea::postingAllowed(bool unpost) {
    // A non-empty refusal is shown and blocks the action.
    const QString refusal = postingRefusal(m_session.currentUser(), unpost);
    if (!refusal.isEmpty())
        ShowMessage(refusal);
    return refusal.isEmpty();
}

void ReportsArea::openPosting() {
    if (!m_buttons[FinalPosting]->isEnabled() || !postingAllowed(false))
        return;
    m_postingBar->setValue(0);
    for (QLabel *caption : m_postingCaptions)
        caption->clear();
    if (!loadPostingMonths())
        return;
    showAdditionalReports(false);
    for (QLabel *caption : m_postingCaptions)
        caption->setText(QStringLiteral("Ready..."));
    setButtons({Exit, Post, Cancel});
    setOptionsEnabled(false);
    m_postingPanel->show();
    m_buttons[Post]->setFocus(Qt::OtherFocusReason);
}

void ReportsArea::restoreAfterPosting() {
    m_postingPanel->hide();
    showAdditionalReports(true);
    setButtons({Exit, FinalPosting, Generate, Unpost});
    setOptionsEnabled(true);
    m_buttons[FinalPosting]->setFocus(Qt::OtherFocusReason);
}

// The first month that is both checked and enabled is posted. With none, the panel simply closes.
void ReportsArea::post() {
    if (!m_buttons[Post]->isEnabled())
        return;
    int month = 0;
    for (int m = 1; m <= 12 && !month; ++m)
        if (postingMonth(m)->isChecked() && postingMonth(m)->isEnabled())
            month = m;
    if (month) {
        if (dialogs().question(postQuestion(month), Dialogs::Buttons::YesNo, Dialogs::Answer::No) !=
            Dialogs::Answer::Yes)
            return;
        m_postingBar->setValue(0);
        m_buttons[Post]->setEnabled(false);
        m_cancel = false;
        showAdditionalReports(false);

        const int year = m_session.clock().today().year();
        // The lambda captures month and year by reference; runPosting calls it before returning.
        runPosting(false, postedMessage(month), [&](Database &db, const PostingOptions &o) {
            return PostMonth(db, month, year, o);
        });
    }
    restoreAfterPosting();
}

void ReportsArea::runPosting(
    bool unpost, const QString &doneMessage,
    const std::function<PostingRun(Database &, const PostingOptions &)> &run) {
    auto db = m_session.openWorkingDatabase();
    if (!db) {
        dialogs().warning(db.error());
        return;
    }
    const PostingRun outcome = run(*db, postingOptions());
    m_postingCaptions[0]->clear();
    // A failure gets a warning and a completed run gets the done message. A cancelled run ends
    // silently.
    if (outcome.outcome.isFailed())
        dialogs().warning(postingFailedMessage(outcome, unpost));
    else if (!outcome.cancelled)
        dialogs().information(doneMessage);
}

void ReportsArea::unpost() {
    if (!m_buttons[Unpost]->isEnabled() || !postingAllowed(true))
        return;
    const int year = m_session.clock().today().year();
    if (dialogs().question(unpostQuestion(year), Dialogs::Buttons::YesNo, Dialogs::Answer::No) !=
        Dialogs::Answer::Yes)
        return;
    showAdditionalReports(false);
    // The months are loaded only for display. Unposting covers them all, with Exit and Cancel as
    // the only buttons during the run.
    if (loadPostingMonths()) {
        for (QLabel *caption : m_postingCaptions)
            caption->setText(QStringLiteral("Ready..."));
        setButtons({Exit, Cancel});
        setOptionsEnabled(false);
        m_postingPanel->show();
        m_postingBar->setValue(0);
        m_cancel = false;
        runPosting(true, unpostedMessage(year),
                   [](Database &db, const PostingOptions &o) { return UnPostAll(db, o); });
    }
    restoreAfterPosting();
}

void ReportsArea::cancelPosting() {
    if (!m_buttons[Cancel]->isEnabled())
        return;
    m_cancel = true;
    // This sets the flag for the running job and restores the option screen at once.
    restoreAfterPosting();
}

void ReportsArea::exitArea() {
    if (!m_buttons[Exit]->isEnabled())
        return;
    // Setting m_cancel stops any build, orphan clearing or posting that is still running before
    // the area closes.
    m_cancel = true;
    m_monthPanel->hide();
    m_areaPanel->hide();
    m_postingPanel->hide();
    showAdditionalReports(false);
    emit exitRequested();
}

void ReportsArea::secretaryList() {
    runReport({31});
}

void ReportsArea::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    QWidget *focus = focusWidget();
    // The rebates panel handles its own keys, and none of the area's shortcuts apply while it is
    // shown.
    if (m_rebates->isVisible()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The month panel's own keys come first while it is up.
    if (m_monthPanel->isVisible()) {
        // Enter and Esc on the area list choose or cancel. Esc elsewhere cancels only while CANCEL
        // is enabled.
        if (m_areaPanel->isVisible() && focus == m_areaList) {
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                chooseArea();
                return;
            }
            if (key == Qt::Key_Escape) {
                cancelMonth();
                return;
            }
        }
        if (key == Qt::Key_F2) {
            confirmMonth();
            return;
        }
        if (key == Qt::Key_Escape && m_monthCancel->isEnabled()) {
            cancelMonth();
            return;
        }
    }
    // Enter on an option radio button generates, and is swallowed even when Generate is disabled.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && focus &&
        std::find(m_options.begin(), m_options.end(), focus) != m_options.end()) {
        if (m_buttons[Generate]->isEnabled())
            generate();
        return;
    }
    // A mapped key is consumed even when its button is disabled, so it never falls through to the
    // widget.
    for (int n = 0; n < kButtons; ++n)
        if (key == kButtonKeys[size_t(n)]) {
            if (m_buttons[size_t(n)]->isEnabled())
                m_buttons[size_t(n)]->click();
            return;
        }
    QWidget::keyPressEvent(event);
}

ReportsWorkArea::ReportsWorkArea(KESOForm &form, Session &session)
    : m_form(form)
    , m_area(new ReportsArea(session)) {
    QObject::connect(m_area, &ReportsArea::exitRequested, &form, &KESOForm::closeArea);
    // The menu is shown or hidden only while the reports area is the open one.
    QObject::connect(m_area, &ReportsArea::additionalReportsShown, &form, [&form](bool shown) {
        if (form.openAreaIndex() == int(workareas::Reports))
            form.additionalReportsMenu()->menuAction()->setVisible(shown);
    });
    QObject::connect(m_area, &ReportsArea::tabsEnabled, &form,
                     [&form](bool enabled) { form.kesoTab()->tabBar()->setEnabled(enabled); });
    // Each menu handler captures the area and checks it before use.
    form.setMenuHandler(KESOForm::MenuItem::SecretariesPerArea, [area = m_area] {
        if (area)
            area->secretaryList();
    });
    const std::pair<KESOForm::MenuItem, ReportsArea::MenuOrigin> monthItems[] = {
        {KESOForm::MenuItem::RebatesPerArea, ReportsArea::MenuOrigin::Rebates},
        {KESOForm::MenuItem::ItemTracing, ReportsArea::MenuOrigin::ItemTracing},
        {KESOForm::MenuItem::MonthlySalesIndividual, ReportsArea::MenuOrigin::DummyIndividual},
        {KESOForm::MenuItem::MonthlySalesSummarized, ReportsArea::MenuOrigin::DummySummarized},
    };
    // These four menu items each set their origin and open the month panel through
    // additionalReport.
    for (const auto &[item, origin] : monthItems)
        form.setMenuHandler(item, [area = m_area, origin = origin] {
            if (area)
                area->additionalReport(origin);
        });
    form.setMenuHandler(KESOForm::MenuItem::DailyPayments, [area = m_area] {
        if (area)
            area->dailyPayments();
    });
}

QWidget *ReportsWorkArea::page() {
    return m_area;
}

void ReportsWorkArea::opened() {
    m_area->opened();
}

void ReportsWorkArea::closed() {
    // m_area is checked before use here, unlike in opened().
    if (m_area)
        m_area->closed();
}

void registerReportsArea(KESOForm &form, Session &session) {
    form.registerArea(workareas::Reports, std::make_unique<ReportsWorkArea>(form, session));
}

void generateInReportsArea(KESOForm &form, int option) {
    form.openArea(workareas::Reports);
    // If opening did not make the reports area current, no option is generated.
    if (form.openAreaIndex() != int(workareas::Reports))
        return;
    if (auto *work = dynamic_cast<ReportsWorkArea *>(form.area(workareas::Reports)))
        work->area()->generateOption(option);
}

} // namespace lumo
