/*
 * Shows one dealer's I.O.U. breakdown in a hidden child panel that showFor() fills, centres over
 * its parent and reveals; Esc in its list hides it again. showFor() opens the working database
 * through the session, computes the breakdown and handles the outcome three ways: a refused result
 * goes to the message window, any other unfinished result goes to a warning dialog, and only a
 * done result fills the list. registerIouBreakdownCommand() sends the main window's menu item to
 * the open area when that area implements IouBreakdownSource.
 */
#include "reports/ui/iou_breakdown_panel.h"

#include "reports/iou_breakdown.h"
#include "shell/session.h"
#include "shell/ui/keso_form.h"
#include "shell/ui/work_area.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace lumo {

IouBreakdownPanel::IouBreakdownPanel(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session) {
    setObjectName(QStringLiteral("iouBreakdown"));
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("iouBreakdownTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("iouBreakdownList"));
    // The panel filters its own list's key presses so that Esc there hides the panel.
    m_list->installEventFilter(this);
    m_hint = new QLabel(QStringLiteral("PRESS ESCAPE TO HIDE..."), this);
    layout->addWidget(m_title);
    layout->addWidget(m_list);
    layout->addWidget(m_hint);
    resize(360, 220);
    // The panel starts hidden; showFor() is what shows it.
    hide();
}

bool IouBreakdownPanel::showFor(const QString &code, const QString &name) {
    auto db = m_session.openWorkingDatabase();
    if (!db) {
        dialogs().warning(db.error());
        return false;
    }
    const auto breakdown = iouBreakdown(*db, code, name);
    if (breakdown.isRefused()) {
        ShowMessage(breakdown.message());
        return false;
    }
    if (!breakdown.isDone()) {
        dialogs().warning(breakdown.message());
        return false;
    }
    m_list->clear();
    m_list->addItems(iouBreakdownLines(breakdown.value()));
    // The last line is made current.
    m_list->setCurrentRow(m_list->count() - 1);
    m_title->setText(breakdown.value().name);
    // Centring uses the panel's current size, which is 360 by 220 unless it has been resized.
    if (QWidget *area = parentWidget())
        move((area->width() - width()) / 2, (area->height() - height()) / 2);
    show();
    raise();
    m_list->setFocus(Qt::OtherFocusReason);
    return true;
}

bool IouBreakdownPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        hide();
        emit hiddenByUser();
        // Returning true consumes Esc, so the list never handles it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void registerIouBreakdownCommand(KESOForm &form) {
    // The lambda captures the form by reference, so the form must outlive its menu handler. When
    // the open area is not an IouBreakdownSource, the command does nothing.
    form.setMenuHandler(KESOForm::MenuItem::IouBreakdown, [&form] {
        if (auto *source = dynamic_cast<IouBreakdownSource *>(form.area(form.openAreaIndex())))
            source->showIouBreakdown();
    });
}

} // namespace lumo
