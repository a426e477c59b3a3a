/*
 * Builds and runs the main window. Its left column holds one button row per work area, plus a
 * comment, a clock and status lines. Its right region holds a title and a tab widget with one page
 * per area, inside a scroll area. The time, find and about panels float over the work panel and
 * are centred by placePanels. At start, initializes shows the time panel with the area buttons
 * disabled; dateConfirmed passes the chosen database to every registered area and unlocks the
 * buttons. openArea shows only that area's tab and locks the buttons until closeArea. Menu items
 * for windows outside this form stay disabled until setMenuHandler gives them a handler.
 */
#include "shell/ui/keso_form.h"

#include "shell/product.h"
#include "shell/session.h"
#include "shell/session_options.h"
#include "shell/ui/about_panel.h"
#include "shell/ui/find_panel.h"
#include "shell/ui/time_panel.h"
#include "shell/ui/work_area.h"
#include "shell/work_areas.h"
#include "store/clock.h"
#include "store/document_time.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWindowStateChangeEvent>
#include <algorithm>

namespace lumo {

namespace {

// Focused captions are drawn larger than unfocused ones, and fitButtonColumn measures at the
// focused size.
constexpr int kLabelPoints = 24;
constexpr int kFocusedLabelPoints = 28;
constexpr int kArrowPoints = 18;

// A disabled label (an area is open) greys out like its button.
QString labelStyle(bool focused) {
    // A focused label is red at 28 pt and an unfocused one is pale yellow at 24 pt; both greys
    // come from the :disabled rule.
    return QStringLiteral("QLabel { color: %1; font-size: %2pt; font-weight: bold; }"
                          " QLabel:disabled { color: rgb(96,112,112); }")
        .arg(focused ? QStringLiteral("red") : QStringLiteral("rgb(255,255,192)"))
        .arg(focused ? kFocusedLabelPoints : kLabelPoints);
}

// Name of the label property that keeps a label's text with its '&' so the access key can be put
// back later.
const char *const kAccessText = "accessText";

// "&Search No." to "Search No."; "&&" stays a literal ampersand.
QString withoutAccessKey(const QString &text) {
    // An '&' followed by another character is dropped and that character kept; "&&" is copied
    // whole so it still shows one ampersand; a trailing '&' stays. "&Search No." becomes "Search
    // No.", and "A&&B" is unchanged.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            if (text[i + 1] == QLatin1Char('&'))
                out += QStringLiteral("&&");
            else
                out += text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// True only when some '&' comes before a character other than '&', so "A&&B" and "A&" have no
// access key.
bool hasAccessKey(const QString &text) {
    return withoutAccessKey(text) != text;
}

// On the first meeting, a label with an access key saves its original text in the property. Later
// calls always strip from that saved text, so dropping twice loses nothing. Labels without a key
// and without a saved text are skipped.
void dropAccessKeys(QWidget *root) {
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->property(kAccessText).isValid()) {
            if (!hasAccessKey(label->text()))
                continue;
            label->setProperty(kAccessText, label->text());
        }
        label->setText(withoutAccessKey(label->property(kAccessText).toString()));
    }
}

// Only labels that dropAccessKeys has saved get their text back; the saved property stays for the
// next drop.
void restoreAccessKeys(QWidget *root) {
    for (QLabel *label : root->findChildren<QLabel *>())
        if (const QVariant text = label->property(kAccessText); text.isValid())
            label->setText(text.toString());
}

// An empty sequence leaves the action without a shortcut.
QAction *addItem(QMenu *menu, const QString &text, const QKeySequence &shortcut = {}) {
    QAction *action = menu->addAction(text);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

} // namespace

KESOForm::KESOForm(Session &session, QWidget *parent)
    : QMainWindow(parent)
    , m_session(session) {
    setObjectName(QStringLiteral("KESOForm"));
    // initializes() replaces this title with the product name and version again only through
    // showSignedInUser.
    setWindowTitle(kProductName + kVersion);

    m_workPanel = new QWidget(this);
    m_workPanel->setObjectName(QStringLiteral("WorkPanel"));
    setCentralWidget(m_workPanel);
    auto *row = new QHBoxLayout(m_workPanel);
    row->setContentsMargins(8, 8, 8, 8);

    auto *column = new QWidget(m_workPanel);
    column->setObjectName(QStringLiteral("ButtonColumn"));
    m_buttonColumn = column;
    buildButtons(column);
    row->addWidget(column, 0, Qt::AlignLeft);

    m_workRegion = new QWidget(m_workPanel);
    auto *region = new QVBoxLayout(m_workRegion);
    region->setContentsMargins(0, 0, 0, 0);
    m_titlePanel = new QLabel(m_workRegion);
    m_titlePanel->setObjectName(QStringLiteral("KESOPanel(0)"));
    m_titlePanel->setAlignment(Qt::AlignCenter);
    m_titlePanel->setWordWrap(true);
    m_titlePanel->setStyleSheet(
        QStringLiteral("background: rgb(0,32,48); color: rgb(255,255,0); font-size: 16pt;"
                       " font-weight: bold; border: 1px solid rgb(255,128,0); padding: 4px;"));
    m_tab = new QTabWidget(m_workRegion);
    m_tab->setObjectName(QStringLiteral("KESOTab"));
    // Tab index n is area n's page; registerArea later replaces the placeholder at the same index,
    // so index and area number keep matching.
    for (int n = 0; n < kAreaCount; ++n) {
        m_placeholder[size_t(n)] = buildPlaceholder(n);
        m_tab->addTab(m_placeholder[size_t(n)], workareas::info(n).caption);
    }
    // What an area needs beyond the window's room scrolls; the window itself never grows.
    auto *scroll = new QScrollArea(m_workRegion);
    scroll->setObjectName(QStringLiteral("WorkScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    // The tab widget is resizable inside the scroll area, so it grows to the viewport until its
    // minimum size is reached, and then it scrolls.
    scroll->setWidget(m_tab);
    region->addWidget(m_titlePanel);
    region->addWidget(scroll, 1);
    row->addWidget(m_workRegion, 1);

    // The three panels are children of the work panel but not in its layout; placePanels positions
    // them over it, and find and about start hidden.
    m_timePanel = new TimePanel(m_session, m_workPanel);
    m_findPanel = new FindPanel(m_workPanel);
    m_findPanel->hide();
    m_aboutPanel = new AboutPanel(m_workPanel);
    m_aboutPanel->hide();
    connect(m_timePanel, &TimePanel::confirmed, this, &KESOForm::dateConfirmed);
    // Quitting from the time panel goes through close(), so closeEvent still asks for
    // confirmation.
    connect(m_timePanel, &TimePanel::quitRequested, this, [this] { close(); });
    connect(m_findPanel, &FindPanel::findRequested, this, &KESOForm::findNumber);
    connect(m_findPanel, &FindPanel::editRequested, this, &KESOForm::editNumber);
    connect(m_findPanel, &FindPanel::exitRequested, this, &KESOForm::closeFind);
    connect(m_aboutPanel, &AboutPanel::exitRequested, this, &KESOForm::closeAbout);

    // The menu actions must exist before initializes, which checks them and reads the clock item.
    buildMenus();
    fitButtonColumn();

    // Long enough for a window manager to have maximised the window when there is one.
    m_fillTimer.setSingleShot(true);
    m_fillTimer.setInterval(250);
    connect(&m_fillTimer, &QTimer::timeout, this, &KESOForm::takeAvailableGeometry);

    // The clock label is refreshed ten times a second, but only while showClock has the timer
    // running.
    m_clockTimer.setInterval(100);
    connect(&m_clockTimer, &QTimer::timeout, this, &KESOForm::refreshTime);

    PaintGradient(this, Qt::black, QColor(0, 64, 64));
    SetWindowAlpha(this, false);
    initializes();
}

KESOForm::~KESOForm() = default;

// Each row is an arrow, a 30×30 button and a caption label, and the arrows, buttons and labels are
// kept by area index.
void KESOForm::buildButtons(QWidget *column) {
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int n = 0; n < kAreaCount; ++n) {
        auto *line = new QHBoxLayout;
        auto *arrow = new QLabel(QStringLiteral("-->"), column);
        arrow->setObjectName(QStringLiteral("Arrow(%1)").arg(n));
        arrow->setStyleSheet(
            QStringLiteral("color: red; font-size: %1pt; font-weight: bold;").arg(kArrowPoints));
        // A hidden arrow keeps its space, so rows do not shift when focus moves and the arrow
        // appears.
        QSizePolicy keep = arrow->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        arrow->setSizePolicy(keep);
        arrow->hide();
        auto *button = new QPushButton(column);
        button->setObjectName(QStringLiteral("HButt(%1)").arg(n));
        button->setAccessibleName(workareas::info(n).caption);
        button->setFixedSize(30, 30);
        // Disabled, it sinks into the dark panel with its label.
        QPalette sunk = button->palette();
        sunk.setColor(QPalette::Disabled, QPalette::Button, QColor(48, 64, 64));
        sunk.setColor(QPalette::Disabled, QPalette::Window, QColor(48, 64, 64));
        button->setPalette(sunk);
        // StrongFocus lets both Tab and a click focus the button, and eventFilter turns that focus
        // into the arrow and the red caption.
        button->setFocusPolicy(Qt::StrongFocus);
        auto *label = new QLabel(workareas::info(n).caption, column);
        label->setStyleSheet(labelStyle(false));
        label->setObjectName(QStringLiteral("HLabel(%1)").arg(n));
        label->setAttribute(Qt::WA_Hover);
        line->addWidget(arrow);
        line->addWidget(button);
        line->addSpacing(8);
        line->addWidget(label, 1);
        layout->addLayout(line);
        m_arrow[size_t(n)] = arrow;
        m_hButt[size_t(n)] = button;
        m_hLabel[size_t(n)] = label;
        // The button's filter handles focus looks, Enter and Up/Down; the label's filter lets the
        // mouse reach the button through its caption.
        button->installEventFilter(this);
        label->installEventFilter(this);
        connect(button, &QPushButton::clicked, this, [this, n] { openArea(n); });
    }
    // The stretch pushes the comment and the status lines to the bottom of the column.
    layout->addStretch(1);

    m_comment = new QLabel(column);
    m_comment->setObjectName(QStringLiteral("CommentLabel"));
    m_comment->setWordWrap(true);
    m_comment->setStyleSheet(QStringLiteral("color: rgb(128,255,255); font-size: 11pt;"));
    m_comment->setMinimumHeight(70);
    m_comment->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    m_dateLabel = new QLabel(column);
    m_dateLabel->setObjectName(QStringLiteral("DateLabel"));
    m_timeLabel = new QLabel(column);
    m_timeLabel->setObjectName(QStringLiteral("TimeLabel"));
    m_dataLabel = new QLabel(column);
    m_dataLabel->setObjectName(QStringLiteral("DataLabel"));
    for (QLabel *status : {m_dateLabel, m_timeLabel, m_dataLabel})
        status->setStyleSheet(QStringLiteral("color: rgb(255,255,128); font-size: 12pt;"));
    // Set after the loop, this style replaces the shared one for the time label only.
    m_timeLabel->setStyleSheet(
        QStringLiteral("color: rgb(0,255,0); font-size: 16pt; font-weight: bold;"));
    layout->addWidget(m_comment);
    layout->addWidget(m_dataLabel);
    // The clock sits under the comment; hiding it lets the comment move down.
    layout->addWidget(m_dateLabel);
    layout->addWidget(m_timeLabel);
}

// Measures each caption at the focused bold size and "-->" at the arrow size. The column width is
// the arrow, plus the first button's width, plus 8 for the spacing, plus the widest caption, plus
// 6. For example, with an arrow 38 wide and a widest caption of 200, the width is 38 + 30 + 8 +
// 200 + 6 = 282.
void KESOForm::fitButtonColumn() {
    QFont focusedFont = font();
    focusedFont.setBold(true);
    focusedFont.setPointSize(kFocusedLabelPoints);
    QFont arrowFont = focusedFont;
    arrowFont.setPointSize(kArrowPoints);
    const int arrowWidth = QFontMetrics(arrowFont).horizontalAdvance(QStringLiteral("-->")) + 8;
    int widest = 0;
    for (int n = 0; n < kAreaCount; ++n) {
        widest = std::max(widest,
                          QFontMetrics(focusedFont).horizontalAdvance(workareas::info(n).caption));
        m_arrow[size_t(n)]->setFixedWidth(arrowWidth);
    }
    // As wide as a focused caption gets: the column never changes width with the focus.
    m_buttonColumn->setFixedWidth(arrowWidth + m_hButt[0]->width() + 8 + widest + 6);
}

// Stands in for an area until registerArea brings its page. The placeholder's only button is named
// AreaExit, and eventFilter uses that name to close the area on Escape or Enter. openArea focuses
// it through findChild when no area is registered.
QWidget *KESOForm::buildPlaceholder(int n) {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("AreaPage(%1)").arg(n));
    auto *layout = new QVBoxLayout(page);
    auto *title = new QLabel(workareas::info(n).title, page);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("color: rgb(192,192,192); font-size: 18pt;"));
    auto *exit =
        new QPushButton(n == workareas::Setup ? QStringLiteral("CLICK HERE TO EXIT SETUP LIBRARY")
                                              : QStringLiteral("EXIT = ESC"),
                        page);
    exit->setObjectName(QStringLiteral("AreaExit"));
    exit->installEventFilter(this);
    connect(exit, &QPushButton::clicked, this, &KESOForm::closeArea);
    layout->addStretch(1);
    layout->addWidget(title);
    layout->addWidget(exit, 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

void KESOForm::buildMenus() {
    m_systemMenu = menuBar()->addMenu(QStringLiteral("&Brightloom Software"));
    m_displayClock =
        addItem(m_systemMenu, QStringLiteral("&Display Clock"), QKeySequence(Qt::CTRL | Qt::Key_D));
    m_displayClock->setCheckable(true);
    m_displayClock->setChecked(true);
    m_setDateTime = addItem(m_systemMenu, QStringLiteral("&Set Date and Time"),
                            QKeySequence(Qt::CTRL | Qt::Key_T));
    m_systemMenu->addSeparator();
    m_email = addItem(m_systemMenu, QStringLiteral("Create &E-Mail Database"),
                      QKeySequence(Qt::CTRL | Qt::Key_F4));
    m_schedule = addItem(m_systemMenu, QStringLiteral("&Schedule Setup"));
    m_systemMenu->addSeparator();
    QMenu *output = m_systemMenu->addMenu(QStringLiteral("Reports &Output"));
    m_toScreen = addItem(output, QStringLiteral("Direct to the &Screen"));
    m_toPrinter = addItem(output, QStringLiteral("Direct to the &Printer"));
    QMenu *sorting = m_systemMenu->addMenu(QStringLiteral("&List Sorting"));
    m_ascending = addItem(sorting, QStringLiteral("&Ascending"));
    m_descending = addItem(sorting, QStringLiteral("&Descending"));
    // Each group makes its two checkable items exclusive. A group's parent tells which pair it
    // gets: screen and printer for the output group, ascending and descending for the sorting
    // group.
    for (QActionGroup *group : {new QActionGroup(output), new QActionGroup(sorting)}) {
        const bool outputGroup = group->parent() == output;
        for (QAction *a : outputGroup ? QList<QAction *>{m_toScreen, m_toPrinter}
                                      : QList<QAction *>{m_ascending, m_descending}) {
            a->setCheckable(true);
            group->addAction(a);
        }
    }
    m_printerSetup =
        addItem(m_systemMenu, QStringLiteral("&Printer Setup"), QKeySequence(Qt::CTRL | Qt::Key_P));
    m_systemMenu->addSeparator();
    m_supervisor = addItem(m_systemMenu, QStringLiteral("S&upervisor System Setup"),
                           QKeySequence(Qt::CTRL | Qt::Key_F8));
    m_logOff = addItem(m_systemMenu, QStringLiteral("&Log Off..."));
    m_about = addItem(m_systemMenu, aboutCaption(), QKeySequence(Qt::CTRL | Qt::Key_A));

    m_zapMenu = menuBar()->addMenu(QStringLiteral("&Zap"));
    m_refresh = addItem(m_zapMenu, QStringLiteral("&Refresh List"), QKeySequence(Qt::Key_F1));
    m_find = addItem(m_zapMenu, QStringLiteral("&Find"), QKeySequence(Qt::CTRL | Qt::Key_F));
    m_iouSeparator = m_zapMenu->addSeparator();
    m_iou =
        addItem(m_zapMenu, QStringLiteral("&I.O.U. Breakdown"), QKeySequence(Qt::CTRL | Qt::Key_B));
    m_editId =
        addItem(m_zapMenu, QStringLiteral("&Edit I.D. No."), QKeySequence(Qt::CTRL | Qt::Key_E));

    m_reportsMenu = menuBar()->addMenu(QStringLiteral("&Zap Additional Reports"));
    // The six report items are appended in this order, and both the handled table and menuAction
    // index them by that position.
    for (const char *text :
         {"&Rebates for the Month (Per Area)", "&List of Secretaries/Dummy F.Ds. Per Area",
          "&Item Tracing (Inventory Report) *",
          "&F.D. Monthly Sales Per Area (Individual for Dummy F.Ds.) *",
          "F.&D. Monthly Sales Per Area (Summarized for Dummy F.Ds.) *", "Daily &Payment Reports"})
        m_additionalReports << addItem(m_reportsMenu, QString::fromUtf8(text));

    // The leading spaces push this caption right along the menu bar; it is never enabled here.
    m_emailVersion =
        menuBar()->addAction(QString(24, QLatin1Char(' ')) + "E-Mail Batch Update Version...");
    m_emailVersion->setEnabled(false);

    // This action is put in no menu here and runs quitSystem when triggered.
    m_quit = new QAction(QStringLiteral("&Quit System"), this);

    // Items whose windows come with later parts run nothing until a handler is given.
    const std::pair<MenuItem, QAction *> handled[] = {
        {MenuItem::EmailDatabase, m_email},
        {MenuItem::ScheduleSetup, m_schedule},
        {MenuItem::IouBreakdown, m_iou},
        {MenuItem::EditIdNo, m_editId},
        {MenuItem::RebatesPerArea, m_additionalReports[0]},
        {MenuItem::SecretariesPerArea, m_additionalReports[1]},
        {MenuItem::ItemTracing, m_additionalReports[2]},
        {MenuItem::MonthlySalesIndividual, m_additionalReports[3]},
        {MenuItem::MonthlySalesSummarized, m_additionalReports[4]},
        {MenuItem::DailyPayments, m_additionalReports[5]},
    };
    // Every listed item starts disabled. The slot looks up the handler when triggered, so a
    // handler set later is used, and a missing or empty handler does nothing.
    for (const auto &[item, action] : handled) {
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, item = item] {
            if (auto it = m_menuHandlers.find(item); it != m_menuHandlers.end() && it->second)
                it->second();
        });
    }

    connect(m_displayClock, &QAction::toggled, this, &KESOForm::showClock);
    connect(m_setDateTime, &QAction::triggered, this, &KESOForm::setDateAndTime);
    // Stored values: 1 means screen and 2 means printer; for sorting, 1 means ascending and 2
    // means descending.
    connect(m_toScreen, &QAction::triggered, this, [this] { writePrintSetting(1); });
    connect(m_toPrinter, &QAction::triggered, this, [this] { writePrintSetting(2); });
    connect(m_ascending, &QAction::triggered, this, [this] { writeListSetting(1); });
    connect(m_descending, &QAction::triggered, this, [this] { writeListSetting(2); });
    connect(m_printerSetup, &QAction::triggered, this, &KESOForm::openPrinterSetup);
    connect(m_supervisor, &QAction::triggered, this,
            [this] { m_session.openUserAdministration(); });
    connect(m_logOff, &QAction::triggered, this, &KESOForm::logOffRequested);
    connect(m_about, &QAction::triggered, this, &KESOForm::about);
    // Refreshes the list of the open area's kind; with no area open, it does nothing.
    connect(m_refresh, &QAction::triggered, this, [this] {
        if (workareas::isValid(m_openArea))
            PutCList(workareas::info(m_openArea).kind);
    });
    connect(m_find, &QAction::triggered, this, &KESOForm::showFind);
    connect(m_quit, &QAction::triggered, this, &KESOForm::quitSystem);
}

// The default case takes the report list position from the item's offset from RebatesPerArea;
// QList::value gives nullptr for a position outside the six.
QAction *KESOForm::menuAction(MenuItem item) const {
    switch (item) {
    case MenuItem::EmailDatabase:
        return m_email;
    case MenuItem::ScheduleSetup:
        return m_schedule;
    case MenuItem::IouBreakdown:
        return m_iou;
    case MenuItem::EditIdNo:
        return m_editId;
    default:
        return m_additionalReports.value(int(item) - int(MenuItem::RebatesPerArea));
    }
}

// An empty handler leaves the item disabled, and giving one enables it.
void KESOForm::setMenuHandler(MenuItem item, std::function<void()> handler) {
    const bool present = bool(handler);
    m_menuHandlers[item] = std::move(handler);
    menuAction(item)->setEnabled(present);
}

void KESOForm::initializes() {
    Hourglass hourglass;
    move(0, 0);
    // Places the window at the origin with a size of 12000 × 9000 twips before the screen-filling
    // in showEvent takes over.
    resize(twipsToPixelsX(12000), twipsToPixelsY(9000));
    setDocumentTime(m_session.clock());

    Settings &settings = m_session.settings();
    const QDateTime now = m_session.clock().now();
    updateStatusLabels();
    m_timePanel->fill(now, settings.dataPath(m_session.programDir()));

    // Only 2 checks the printer item; any other value checks the screen. A value that is neither 1
    // nor 2, such as 0, is also stored back as 1 so it matches the check.
    const int print = settings.printSetting();
    (print == 2 ? m_toPrinter : m_toScreen)->setChecked(true);
    if (print != 1 && print != 2)
        settings.setPrintSetting(1);
    // Only 1 checks ascending. Any other value checks descending, and an invalid value is stored
    // back as 2.
    const int list = settings.listSetting();
    (list == 1 ? m_ascending : m_descending)->setChecked(true);
    if (list != 1 && list != 2)
        settings.setListSetting(2);

    showClock(m_displayClock->isChecked());
    showButtonsState();
    // The area buttons stay locked until dateConfirmed, so the working date is chosen before any
    // area opens.
    setButtonsEnabled(false);
    m_aboutPanel->stop();
    m_timePanel->show();
    m_timePanel->raise();
    placePanels();
}

// Refreshes the captions for the signed-in user and runs activationSteps for that user's level.
void KESOForm::showSignedInUser(const CurrentUser &user) {
    setWindowTitle(mainWindowCaption(user));
    m_about->setText(aboutCaption());
    m_logOff->setText(logOffCaption(user));
    activationSteps();
}

// ---------------------------------------------------------------- areas

void KESOForm::registerArea(int n, std::unique_ptr<WorkArea> area) {
    // An out-of-range index or a null area is ignored.
    if (!workareas::isValid(n) || !area)
        return;
    QWidget *page = area->page();
    const bool current = m_tab->currentIndex() == n;
    // The page is reinserted at the same index. It is visible and enabled only if that area is
    // already open, and it stays current if the placeholder was current.
    m_tab->removeTab(n);
    m_placeholder[size_t(n)]->deleteLater();
    m_placeholder[size_t(n)] = nullptr;
    m_tab->insertTab(n, page, workareas::info(n).caption);
    m_tab->setTabVisible(n, m_openArea == n);
    m_tab->setTabEnabled(n, m_openArea == n);
    if (current)
        m_tab->setCurrentIndex(n);
    m_areas[size_t(n)] = std::move(area);
    WorkArea *added = m_areas[size_t(n)].get();
    // If the session has no working database yet, the area gets one later from dateConfirmed.
    added->initialize();
    if (!m_session.workingDatabase().isEmpty())
        added->setWorkingDatabase(m_session.workingDatabase());
}

WorkArea *KESOForm::area(int n) const {
    return workareas::isValid(n) ? m_areas[size_t(n)].get() : nullptr;
}

// All rows are enabled and disabled together, so the first button stands for them all.
bool KESOForm::buttonsEnabled() const {
    return m_hButt[0]->isEnabled();
}

// Only one area can be open at a time. A level refusal is shown and focus goes back to the area's
// button.
void KESOForm::openArea(int n) {
    if (!workareas::isValid(n) || m_openArea >= 0)
        return;
    const CurrentUser &user = m_session.currentUser();
    if (const QString refusal = workareas::levelRefusal(n, user); !refusal.isEmpty()) {
        ShowMessage(refusal);
        m_hButt[size_t(n)]->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Entry areas other than Member run the posting reader, if one is set, before opening.
    if (workareas::isEntryArea(n) && n != workareas::Member && m_postingReader)
        m_postingReader();
    // For the cashier question, Yes opens the payments window instead of the area, No opens the
    // area, and any other answer, such as Cancel, does nothing.
    if (n == workareas::Cashier) {
        const auto answer = dialogs().question(workareas::cashierQuestion(),
                                               Dialogs::Buttons::YesNoCancel, Dialogs::Answer::No);
        if (answer == Dialogs::Answer::Yes) {
            if (m_paymentsWindow)
                m_paymentsWindow();
            return;
        }
        if (answer != Dialogs::Answer::No)
            return;
    }
    if (n == workareas::Quit) {
        quitSystem();
        return;
    }

    Hourglass hourglass;
    WorkArea *work = area(n);
    const workareas::Info &info = workareas::info(n);
    // m_openArea is set before showAreaTab, because makeRoomForArea reads it to decide whether the
    // button column may give up its room.
    m_openArea = n;
    showAreaTab(n);
    if (work)
        work->shown();
    setButtonsEnabled(false);

    // Entry areas get the Zap menu with their own refresh and find captions. Find and refresh are
    // usable only when the area's page is registered.
    if (workareas::isEntryArea(n)) {
        m_zapMenu->menuAction()->setVisible(true);
        m_reportsMenu->menuAction()->setVisible(false);
        m_refresh->setText(info.refreshCaption);
        m_refresh->setEnabled(work != nullptr);
        const bool finds = workareas::hasFind(n);
        if (finds) {
            m_findPanel->setNumberWidth(info.numberWidth);
            m_find->setText(info.findCaption);
        }
        m_find->setVisible(finds);
        m_find->setEnabled(finds && work != nullptr);
        // The I.O.U. item and its separator appear only for TRA and Replace.
        const bool iou = n == workareas::TRA || n == workareas::Replace;
        m_iouSeparator->setVisible(iou);
        m_iou->setVisible(iou);
        // Edit I.D. No. starts hidden, and setEditIdNoVisible can show it only while Member is
        // open.
        m_editId->setVisible(false);
    } else {
        m_zapMenu->menuAction()->setVisible(false);
        m_reportsMenu->menuAction()->setVisible(n == workareas::Reports);
    }

    // Alt+letter reaches only the open area.
    dropAccessKeys(m_workPanel);
    restoreAccessKeys(m_tab->widget(n));

    // An entry area loads its list and clears its fields. A registered area also shows its number
    // field and is given the receiving user, except in Member. Cashier also gets a caption for the
    // current year's totals.
    if (workareas::isEntryArea(n)) {
        PutCList(info.kind);
        ClearFields(info.kind);
        if (work) {
            work->showNumberField();
            if (n != workareas::Member)
                work->setReceivingPerson(user.nameCode, user.memberName);
            if (n == workareas::Cashier)
                work->setYearTotalsCaption(
                    workareas::yearTotalsCaption(m_session.clock().today().year()));
            work->focusFirstField();
        }
    } else if (work) {
        work->opened();
    }
    // With only a placeholder, focus goes to its exit button so Escape and Enter still work.
    if (!work)
        m_placeholder[size_t(n)]->findChild<QPushButton *>()->setFocus(Qt::OtherFocusReason);
}

// Shows and enables only tab n. The tab widget is re-enabled in case a find panel had disabled it.
void KESOForm::showAreaTab(int n) {
    for (int i = 0; i < kAreaCount; ++i) {
        m_tab->setTabVisible(i, i == n);
        m_tab->setTabEnabled(i, i == n);
    }
    m_tab->setCurrentIndex(n);
    m_tab->setEnabled(true);
    m_titlePanel->setText(workareas::info(n).title);
    m_workRegion->show();
    makeRoomForArea();
}

// The room is the panel width minus both 8-pixel margins and the layout spacing. For example, a
// width of 1000 with spacing 6 leaves 978, and a 282-wide column leaves 696. A tab that needs 750
// then hides the column. With no area open, the column is always shown.
void KESOForm::makeRoomForArea() {
    // The buttons are disabled while an area is open; on a small screen the area takes their
    // room rather than hiding its fields behind a scroll bar the keyboard never moves.
    bool shown = true;
    if (m_openArea >= 0) {
        const QMargins margins = m_workPanel->layout()->contentsMargins();
        const int room = m_workPanel->width() - margins.left() - margins.right() -
                         m_workPanel->layout()->spacing();
        shown = room - m_buttonColumn->width() >= m_tab->minimumSizeHint().width();
    }
    m_buttonColumn->setVisible(shown);
}

// An open find panel is closed with the area. m_openArea is cleared before makeRoomForArea so the
// button column comes back, and focus returns to the closed area's button.
void KESOForm::closeArea() {
    if (m_openArea < 0)
        return;
    const int n = m_openArea;
    if (m_findPanel->isVisible()) {
        m_findPanel->hide();
        m_findPanel->setAccessKeyActive(false);
    }
    m_openArea = -1;
    makeRoomForArea();
    showButtonsState();
    setButtonsEnabled(true);
    if (WorkArea *work = area(n))
        work->closed();
    m_hButt[size_t(n)]->setFocus(Qt::OtherFocusReason);
}

// Returns the menus and work region to their look with no area open; showing the Zap menu again is
// left to openArea.
void KESOForm::showButtonsState() {
    m_zapMenu->menuAction()->setVisible(false);
    m_reportsMenu->menuAction()->setVisible(false);
    m_workRegion->hide();
    m_find->setVisible(false);
    m_iou->setVisible(false);
    m_iouSeparator->setVisible(false);
    m_editId->setVisible(false);
}

void KESOForm::setButtonsEnabled(bool enabled) {
    // Disabling the focused button would hand the focus down the row, and each would put its
    // comment up; the focus leaves the row first so the comment of the chosen area stays.
    if (!enabled &&
        std::find(m_hButt.begin(), m_hButt.end(), QApplication::focusWidget()) != m_hButt.end())
        m_workPanel->setFocus(Qt::OtherFocusReason);
    // Labels are disabled with their buttons so the :disabled style greys them. Disabling also
    // clears the arrow and red caption on every row, and the system menu is locked along with the
    // buttons.
    for (int n = 0; n < kAreaCount; ++n) {
        m_hButt[size_t(n)]->setEnabled(enabled);
        m_hLabel[size_t(n)]->setEnabled(enabled);
        if (!enabled)
            focusButton(n, false);
    }
    m_systemMenu->setEnabled(enabled);
    m_systemMenu->menuAction()->setEnabled(enabled);
}

void KESOForm::setEditIdNoVisible(bool visible) {
    m_editId->setVisible(visible && m_openArea == workareas::Member);
}

// Both routines map a list kind to its area and do nothing when that area has no registered page.
void KESOForm::ClearFields(int kind) {
    if (WorkArea *work = area(workareas::areaOfKind(kind)))
        work->clearFields();
}

void KESOForm::PutCList(int kind) {
    if (WorkArea *work = area(workareas::areaOfKind(kind)))
        work->putCList();
}

// The comment changes only on focus, so after focus leaves the row, the last focused area's
// comment stays.
void KESOForm::focusButton(int n, bool focused) {
    QLabel *label = m_hLabel[size_t(n)];
    label->setStyleSheet(labelStyle(focused));
    m_arrow[size_t(n)]->setVisible(focused);
    if (focused)
        m_comment->setText(workareas::info(n).comment);
}

// ---------------------------------------------------------------- find panel

void KESOForm::showFind() {
    // Opens only for an open area that has find and a registered page. The tab is disabled so its
    // fields cannot take keys while the panel is up.
    if (!workareas::hasFind(m_openArea) || !area(m_openArea))
        return;
    m_tab->setEnabled(false);
    m_findPanel->setAccessKeyActive(true);
    m_findPanel->show();
    m_findPanel->raise();
    placePanels();
    m_findPanel->focusNumber();
}

// The shown number is padded first, so the field shows the number that is searched. Focus returns
// to the field for the next search.
void KESOForm::findNumber() {
    WorkArea *work = area(m_openArea);
    if (!work || !m_findPanel->isVisible())
        return;
    m_findPanel->padNumber();
    const QString number = m_findPanel->number();
    if (!work->findDocument(number))
        dialogs().warning(workareas::notFoundMessage(m_openArea, number));
    m_findPanel->focusNumber();
}

// The user's level is checked before any search. The document must be found before the editor
// runs. The editor is given the area, the area's edit kind followed by the number, the number and
// the field width.
void KESOForm::editNumber() {
    WorkArea *work = area(m_openArea);
    if (!work || !m_findPanel->isVisible())
        return;
    if (const QString refusal = workareas::editRefusal(m_session.currentUser());
        !refusal.isEmpty()) {
        ShowMessage(refusal);
        m_findPanel->focusNumber();
        return;
    }
    m_findPanel->padNumber();
    const QString number = m_findPanel->number();
    if (!work->findDocument(number)) {
        dialogs().warning(workareas::notFoundMessage(m_openArea, number));
        m_findPanel->focusNumber();
        return;
    }
    if (m_numberEditor)
        m_numberEditor(m_openArea, workareas::info(m_openArea).editKind + number, number,
                       m_findPanel->numberWidth());
    m_findPanel->focusNumber();
}

// Re-enables the tab and lets the open area pick where focus goes.
void KESOForm::closeFind() {
    m_findPanel->hide();
    m_tab->setEnabled(true);
    m_findPanel->setAccessKeyActive(false);
    if (WorkArea *work = area(m_openArea))
        work->focusAfterFind();
}

// ---------------------------------------------------------------- date and time

void KESOForm::setDateAndTime() {
    // Available only with no area open. The time panel lives in the work panel, so its access keys
    // may have been dropped by openArea and are put back here.
    if (m_openArea >= 0)
        return;
    m_timePanel->fill(m_session.clock().now(),
                      m_session.settings().dataPath(m_session.programDir()));
    m_timePanel->applyLevel(m_session.currentUser().level);
    restoreAccessKeys(m_timePanel);
    setButtonsEnabled(false);
    m_zapMenu->menuAction()->setVisible(false);
    m_timePanel->show();
    m_timePanel->raise();
    placePanels();
    m_timePanel->focusDate();
}

// Every registered area switches to the chosen year's database. The buttons unlock, and focus goes
// to the first area button.
void KESOForm::dateConfirmed(const workingdate::Outcome &outcome) {
    for (const auto &work : m_areas)
        if (work)
            work->setWorkingDatabase(outcome.year.database);
    emit workingDatabaseChanged(outcome.year.database);
    m_timePanel->hide();
    updateStatusLabels();
    setButtonsEnabled(true);
    m_zapMenu->menuAction()->setVisible(false);
    // The question box may have taken the activation; the keys belong to the buttons now.
    activateWindow();
    m_hButt[0]->setFocus(Qt::OtherFocusReason);
}

// Both lines follow the clock's current date, including the year named as the database in use.
void KESOForm::updateStatusLabels() {
    const QDate today = m_session.clock().today();
    m_dateLabel->setText(QStringLiteral("Today is ") +
                         QLocale().toString(today, QLocale::LongFormat));
    m_dataLabel->setText(QStringLiteral("Using ") + QString::number(today.year()) +
                         QStringLiteral(" database..."));
}

// ---------------------------------------------------------------- clock, settings, About

void KESOForm::showClock(bool shown) {
    // Refreshing at once avoids an empty label until the first tick, and a hidden clock does not
    // keep the timer running.
    m_dateLabel->setVisible(shown);
    m_timeLabel->setVisible(shown);
    if (shown) {
        refreshTime();
        m_clockTimer.start();
    } else {
        m_clockTimer.stop();
    }
}

void KESOForm::refreshTime() {
    m_timeLabel->setText(displayTime(m_session.clock().time()));
}

// Writes only when the stored text under Brightloom/PrintSetting differs from the new number, so
// choosing the checked item again writes nothing.
void KESOForm::writePrintSetting(int value) {
    if (m_session.settings().value(QStringLiteral("Brightloom"), QStringLiteral("PrintSetting")) !=
        QString::number(value))
        m_session.settings().setPrintSetting(value);
}

// Same rule for Brightloom/ListSetting.
void KESOForm::writeListSetting(int value) {
    if (m_session.settings().value(QStringLiteral("Brightloom"), QStringLiteral("ListSetting")) !=
        QString::number(value))
        m_session.settings().setListSetting(value);
}

void KESOForm::openPrinterSetup() {
    // Being static, the printer keeps the chosen setup between dialogs for the life of the
    // program; the dialog's result is not used.
    static QPrinter printer;
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("Printer Setup"));
    dialog.exec();
}

// Locks the area buttons and hides the Zap menu while the about panel runs, and focus goes to its
// exit button.
void KESOForm::about() {
    setButtonsEnabled(false);
    m_zapMenu->menuAction()->setVisible(false);
    m_aboutPanel->show();
    m_aboutPanel->raise();
    placePanels();
    m_aboutPanel->start();
    m_aboutPanel->exitButton()->setFocus(Qt::OtherFocusReason);
}

// Unlocks the buttons only when no area is open and the time panel is not up, so closing About
// does not open them early.
void KESOForm::closeAbout() {
    m_aboutPanel->stop();
    m_aboutPanel->hide();
    if (m_openArea < 0 && !m_timePanel->isVisible()) {
        setButtonsEnabled(true);
        m_hButt[0]->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------- window

void KESOForm::activationSteps() {
    const CurrentUser &user = m_session.currentUser();
    m_session.setOptions(SessionOptions::read(m_session.settings(), user.level));
    m_timePanel->selectVolumeOfFolder();
    m_timePanel->applyLevel(user.level);
    m_email->setVisible(user.level >= 4);
    m_schedule->setVisible(user.level > 4);
    for (const auto &work : m_areas)
        if (work)
            work->activated();
}

QString KESOForm::quitQuestion() {
    return QStringLiteral("Do you really want to quit ") + kProductName + kVersion +
           QStringLiteral("?");
}

bool KESOForm::confirmQuit() {
    return dialogs().question(quitQuestion(), Dialogs::Buttons::YesNo, Dialogs::Answer::No) ==
           Dialogs::Answer::Yes;
}

// The flag is set before close(), so closeEvent accepts without asking a second time.
void KESOForm::quitSystem() {
    if (!confirmQuit())
        return;
    m_quitConfirmed = true;
    close();
    emit programEnded();
}

// Any other close, such as the title bar button, asks first; ignoring the event keeps the window
// open.
void KESOForm::closeEvent(QCloseEvent *event) {
    if (m_quitConfirmed) {
        event->accept();
        return;
    }
    if (!confirmQuit()) {
        event->ignore();
        return;
    }
    m_quitConfirmed = true;
    event->accept();
    emit programEnded();
}

void KESOForm::changeEvent(QEvent *event) {
    if (event->type() == QEvent::ActivationChange) {
        // The window's alpha is set from whether it is inactive, and each activation reruns
        // activationSteps.
        SetWindowAlpha(this, !isActiveWindow());
        if (isActiveWindow())
            activationSteps();
    } else if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Coming back to the normal state from maximised or minimised re-maximises on the next
        // loop turn. Becoming maximised starts the timer that takes the available geometry.
        const bool wasBig = change->oldState() & (Qt::WindowMaximized | Qt::WindowMinimized);
        if (wasBig && windowState() == Qt::WindowNoState)
            QTimer::singleShot(0, this, [this] { fillScreen(); });
        else if (windowState() & Qt::WindowMaximized)
            m_fillTimer.start();
    }
    QMainWindow::changeEvent(event);
}

void KESOForm::resizeEvent(QResizeEvent *event) {
    QMainWindow::resizeEvent(event);
    // The button column and the floating panels depend on the work panel's new size.
    makeRoomForArea();
    placePanels();
}

// Does nothing while hidden or minimised. It maximises if needed, then lets the timer correct the
// geometry.
void KESOForm::fillScreen() {
    if (!isVisible() || isMinimized())
        return;
    if (!isMaximized())
        showMaximized();
    m_fillTimer.start();
}

// The margins are the frame's decoration on each side. The window is given the available area
// minus them, so its outer frame exactly covers the available area; it stops when the frame
// already matches.
void KESOForm::takeAvailableGeometry() {
    const QScreen *shown = screen();
    if (!shown || !isVisible() || isMinimized())
        return;
    const QRect available = shown->availableGeometry();
    const QRect frame = frameGeometry();
    if (frame == available)
        return;
    const QMargins margins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                           frame.right() - geometry().right(),
                           frame.bottom() - geometry().bottom());
    setGeometry(available.marginsRemoved(margins));
}

void KESOForm::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    // Filling the screen waits for the next loop turn, after the window is shown.
    QTimer::singleShot(0, this, [this] { fillScreen(); });
    // Without a window manager nothing else would give the new window the keyboard.
    activateWindow();
    placePanels();
    if (m_timePanel->isVisible())
        QTimer::singleShot(0, m_timePanel, [this] { m_timePanel->focusDate(); });
}

// Only visible panels are placed. The about panel is fitted to the work panel and the others take
// their size hint. A panel taller than the work panel is pinned to the top instead of going above
// it.
void KESOForm::placePanels() {
    for (QWidget *panel : {static_cast<QWidget *>(m_timePanel), static_cast<QWidget *>(m_findPanel),
                           static_cast<QWidget *>(m_aboutPanel)}) {
        if (!panel->isVisible())
            continue;
        if (panel == m_aboutPanel)
            m_aboutPanel->fitInto(m_workPanel->size());
        else
            panel->adjustSize();
        CenterPanelOnForm(m_workPanel, panel);
        if (panel->y() < 0)
            panel->move(panel->x(), 0);
    }
}

bool KESOForm::eventFilter(QObject *watched, QEvent *event) {
    for (int n = 0; n < kAreaCount; ++n) {
        QPushButton *button = m_hButt[size_t(n)];
        if (watched == m_hLabel[size_t(n)]) {
            // A caption passes the mouse to its button: hovering focuses it and a left release
            // clicks it. Returning false still lets the label see the event.
            if (event->type() == QEvent::Enter && button->isEnabled())
                button->setFocus(Qt::MouseFocusReason);
            else if (event->type() == QEvent::MouseButtonRelease && button->isEnabled() &&
                     static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                button->click();
            return false;
        }
        if (watched != button)
            continue;
        if (event->type() == QEvent::FocusIn)
            focusButton(n, true);
        else if (event->type() == QEvent::FocusOut)
            focusButton(n, false);
        else if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (isEnterKey(key)) {
                button->click();
                return true;
            }
            if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
                // Down steps +1, and Up steps kAreaCount − 1, which is −1 modulo the count. With
                // 10 areas, Up from row 0 goes to (0 + 9) % 10 = 9, the last row.
                const int step = key->key() == Qt::Key_Down ? 1 : kAreaCount - 1;
                m_hButt[size_t((n + step) % kAreaCount)]->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }
    // The exit button of an area without its own page.
    if (event->type() == QEvent::KeyPress && watched->objectName() == QLatin1String("AreaExit")) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Escape or Enter on a placeholder's exit button closes the open area.
        if (key->key() == Qt::Key_Escape || isEnterKey(key)) {
            closeArea();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace lumo
