/*
 * A row of widgets under the setup grids that runs DescriptionSync for the current setup page. It
 * has a button whose caption follows the page, and a progress bar and a stop button that show only
 * during a run. synchronize asks the question, then disables the button and the attached tab
 * control. It runs the walk on a connection opened from the database source and restores
 * everything before it shows the outcome's message. The walk runs on the calling thread; the
 * progress callback lets pending events through, so a stop click or Esc can set m_cancelled, which
 * the walk tests after each progress call. m_running keeps setPage, synchronize and cancel from
 * interfering with a run.
 */
#include "exchange/ui/description_sync_panel.h"

#include "exchange/description_sync.h"
#include "store/database.h"
#include "store/ui/dialogs.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>

namespace lumo {

DescriptionSyncPanel::DescriptionSyncPanel(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("SyncPanel"));
    m_button = new QPushButton(this);
    m_button->setObjectName(QStringLiteral("SyncButt"));
    // Return and Enter on the buttons are handled in eventFilter, which clicks the focused button,
    // so neither button acts as a default button.
    m_button->setAutoDefault(false);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("SyncBar"));
    // The range matches the percentage the progress callback passes, 0 to 100 for each pass.
    m_bar->setRange(0, 100);
    m_bar->hide();
    m_cancel = new QPushButton(QStringLiteral("STOP = ESC"), this);
    m_cancel->setObjectName(QStringLiteral("SyncStopButt"));
    m_cancel->setAutoDefault(false);
    // The stop button keeps its room while hidden, so a run does not widen the window.
    QSizePolicy keep = m_cancel->sizePolicy();
    // Without this the hidden stop button would take no room in the layout, and showing it during
    // a run would make the row grow.
    keep.setRetainSizeWhenHidden(true);
    m_cancel->setSizePolicy(keep);
    m_cancel->hide();
    // Both buttons route their key presses through eventFilter, so Esc can stop a run whichever of
    // them has focus.
    for (QPushButton *b : {m_button, m_cancel})
        b->installEventFilter(this);
    connect(m_button, &QPushButton::clicked, this, &DescriptionSyncPanel::synchronize);
    connect(m_cancel, &QPushButton::clicked, this, &DescriptionSyncPanel::cancel);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    layout->addWidget(m_bar, 1);
    layout->addWidget(m_cancel);
    // Until attachTabs gives the tab control's current index, the button shows page 0's caption.
    setPage(0);
}

void DescriptionSyncPanel::attachTabs(QTabWidget *tabs) {
    m_tabs = tabs;
    // With no tab control, m_tabs stays null and setTabsEnabled does nothing during a run.
    if (!tabs)
        return;
    connect(tabs, &QTabWidget::currentChanged, this, &DescriptionSyncPanel::setPage);
    setPage(tabs->currentIndex());
}

void DescriptionSyncPanel::setPage(int page) {
    // Page changes during a run are dropped. The tabs are disabled then, and synchronize calls
    // setPage(m_page) again once m_running is cleared.
    if (m_running)
        return;
    m_page = page;
    const QString caption = DescriptionSync::buttonCaption(page);
    // An empty caption (pages 1 and 3) keeps the previous text and only disables the button. Going
    // from page 2 to page 3 leaves page 2's caption on a disabled button.
    if (!caption.isEmpty())
        m_button->setText(caption);
    m_button->setEnabled(!caption.isEmpty() && !m_running);
}

void DescriptionSyncPanel::setTabsEnabled(bool enabled) {
    if (!m_tabs)
        return;
    // The whole tab control, pages and grids with it; the open page stays the open page. Held
    // tabs come back as they were found (an editor panel may hold them too).
    if (!enabled) {
        // The earlier state is kept so that tabs another panel had already disabled stay disabled
        // after the run.
        m_tabsWereEnabled = m_tabs->isEnabled();
        m_tabs->setEnabled(false);
    } else {
        m_tabs->setEnabled(m_tabsWereEnabled);
    }
}

void DescriptionSyncPanel::synchronize() {
    SyncTab tab;
    // tabOfPage is false for pages 1 and 3, so a click there does nothing.
    if (m_running || !DescriptionSync::tabOfPage(m_page, &tab))
        return;
    if (dialogs().question(DescriptionSync::question(), Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No) != Dialogs::Answer::Yes)
        return;

    m_running = true;
    emit runningChanged(true);
    m_button->setEnabled(false);
    // The flag is reset before each run, because an Esc or stop click in the previous run left it
    // set.
    m_cancelled = false;
    setTabsEnabled(false);
    // The override cursor is pushed once and popped by the restoreOverrideCursor below. No return
    // lies between them, so each run is balanced.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_bar->show();
    m_cancel->show();
    m_bar->setValue(0);
    // Focus moves to the stop button so that Return and Esc reach eventFilter while the button is
    // disabled.
    m_cancel->setFocus(Qt::OtherFocusReason);

    SyncOutcome outcome;
    auto db = m_database.open();
    // A connection that cannot be opened becomes a failed outcome, so it goes through the same
    // clean-up and warning as a failed walk.
    if (!db) {
        outcome.failed = true;
        outcome.error = db.error();
    } else {
        SyncOptions options;
        options.batchRows = m_batchRows;
        // The walk reads the panel's own atomic flag, which cancel() sets when called from the
        // event processing inside the progress callback.
        options.cancel = &m_cancelled;
        options.progress = [this](int, int percent) {
            // A click lands between batches, never while one holds the file.
            letEventsThrough();
            m_bar->setValue(percent);
        };
        // run returns only when the walk has finished, stopped or failed.
        outcome = DescriptionSync(*db).run(tab, options);
    }

    // The tabs, stop button, bar and cursor are restored before the message, whichever way the run
    // ended.
    setTabsEnabled(true);
    m_cancel->hide();
    m_bar->hide();
    QApplication::restoreOverrideCursor();
    if (outcome.failed)
        dialogs().warning(DescriptionSync::failedMessage(tab, outcome));
    else if (outcome.cancelled)
        dialogs().information(DescriptionSync::cancelledMessage(tab, outcome));
    else
        dialogs().information(DescriptionSync::doneMessage(tab));
    // m_running is cleared only after the message call. setPage then refreshes the caption and the
    // enabled state for m_page.
    m_running = false;
    setPage(m_page);
    emit runningChanged(false);
    m_button->setFocus(Qt::OtherFocusReason);
}

void DescriptionSyncPanel::cancel() {
    // Outside a run the request is ignored, so a stray stop cannot carry into the next run.
    if (m_running)
        m_cancelled = true;
}

bool DescriptionSyncPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Esc is swallowed only while a run is under way; otherwise it goes on to the normal
        // handling.
        if (key == Qt::Key_Escape && m_running) {
            cancel();
            return true;
        }
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            (watched == m_button || watched == m_cancel)) {
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace lumo
