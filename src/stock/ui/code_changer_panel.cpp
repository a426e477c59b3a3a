/*
 * A hidden, framed panel through which a user gives an item a new code. open writes "code - name"
 * into the caption, resets the field and shows the panel over its parent. apply pads and checks
 * the typed code, refuses a code that already has an owner, asks the user to confirm, then runs
 * ItemCodeChanger with a progress bar and reports the outcome. The old code is read back from the
 * caption, so open must come before apply. The event filter makes F2 apply, Esc cancel, and Enter
 * move from the field to APPLY or press the focused button.
 */
#include "stock/ui/code_changer_panel.h"

#include "stock/code_changer.h"
#include "store/codes.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Width of an item code: the field's maximum length, the pad width, and how many caption
// characters apply takes as the old code.
constexpr int kCodeWidth = 8;

} // namespace

CodeChangerPanel::CodeChangerPanel(QWidget *parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("CodePanel"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    // The panel starts hidden; only open shows it.
    hide();

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("CodeCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);

    m_newCode = new QLineEdit(this);
    m_newCode->setObjectName(QStringLiteral("NewCodeText"));
    m_newCode->setMaxLength(kCodeWidth);
    attachFocusColor(m_newCode);
    // The filter sees the field's focus loss and its key presses, so F2, Esc and Enter work from
    // inside the field.
    m_newCode->installEventFilter(this);
    auto *label = new QLabel(QStringLiteral("Ne&w Code"), this);
    label->setBuddy(m_newCode);

    m_apply = new QPushButton(QStringLiteral("APPLY CHANGE =  F2"), this);
    m_apply->setObjectName(QStringLiteral("ApplyButt"));
    m_cancel = new QPushButton(QStringLiteral("CANCEL = ESC"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButt"));
    for (QPushButton *b : {m_apply, m_cancel}) {
        // Enter on either button is handled by the event filter below, which clicks the focused
        // button.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(m_apply, &QPushButton::clicked, this, &CodeChangerPanel::apply);
    connect(m_cancel, &QPushButton::clicked, this, &CodeChangerPanel::cancel);

    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("CodeBar"));
    m_progress->setRange(0, 100);
    m_progress->hide();

    auto *fields = new QGridLayout;
    fields->addWidget(label, 0, 0);
    fields->addWidget(m_newCode, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_apply);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_progress);
}

void CodeChangerPanel::open(const QString &itemcode, const QString &itemname) {
    m_caption->setText(itemcode + QStringLiteral(" - ") + itemname);
    // The field starts as eight zeros, which focusNewCode selects so that typing replaces them.
    m_newCode->setText(QString(kCodeWidth, QLatin1Char('0')));
    m_progress->hide();
    if (QWidget *host = parentWidget())
        placeOver(this, host, sizeHint());
    show();
    raise();
    activateWindow();
    focusNewCode();
}

void CodeChangerPanel::padNewCode() {
    m_newCode->setText(padCode(CleanEntry(m_newCode->text()), kCodeWidth));
}

void CodeChangerPanel::focusNewCode() {
    SelectAllAndFocus(m_newCode);
}

void CodeChangerPanel::apply() {
    // F2 inside the field does not leave it; what is applied is the cleaned, padded code.
    padNewCode();
    const QString newCode = m_newCode->text();
    // The old code is the first kCodeWidth characters of the "code - name" caption that open
    // wrote, which holds only while stored codes are that wide.
    const QString oldCode = m_caption->text().left(kCodeWidth);

    // The item editor's rule for a code, before anyone is asked to stand by.
    if (const lumo::Outcome rule = checkCode(CodeKind::ItemCode, newCode, 0); !rule) {
        ShowMessage(rule.message());
        focusNewCode();
        return;
    }

    auto db = m_database.open();
    if (!db) {
        dialogs().warning(db.error());
        focusNewCode();
        return;
    }
    ItemCodeChanger changer(*db);
    auto holder = changer.owner(newCode);
    if (!holder) {
        dialogs().warning(holder.error());
        focusNewCode();
        return;
    }
    // A code some other record already holds is refused before anything is changed or confirmed.
    if (holder->has_value()) {
        dialogs().warning(ItemCodeChanger::inUseWarning(newCode, **holder));
        focusNewCode();
        return;
    }
    if (dialogs().question(ItemCodeChanger::standbyQuestion(), Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        focusNewCode();
        return;
    }

    ItemCodeChanger::Report report;
    {
        // The busy cursor is scoped so it ends before any message box below appears.
        Hourglass busy;
        m_progress->setValue(0);
        m_progress->show();
        report = changer.change(oldCode, newCode, [this](int percent) {
            m_progress->setValue(percent);
            // repaint draws the bar at once, because the change runs without returning to the
            // event loop.
            m_progress->repaint();
        });
        m_progress->hide();
    }
    if (report.outcome != ItemCodeChanger::Outcome::Changed) {
        // Nothing was written: the panel stays for another code or a cancel.
        dialogs().warning(report.message);
        focusNewCode();
        return;
    }
    // The panel hides and the signals go out before the success box, so listeners already show the
    // new code while the message is up.
    hide();
    emit itemCodeChanged(oldCode, newCode);
    emit closed();
    dialogs().information(report.message);
}

void CodeChangerPanel::cancel() {
    hide();
    emit closed();
}

bool CodeChangerPanel::eventFilter(QObject *watched, QEvent *event) {
    if (watched == m_newCode && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Losing focus to another window or to a popup leaves the field untouched; any other focus
        // loss pads it. Returning false lets the focus change go ahead.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            padNewCode();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (key == Qt::Key_F2) {
        apply();
        return true;
    }
    if (key == Qt::Key_Escape) {
        cancel();
        return true;
    }
    // Enter in the field only moves to APPLY; a second Enter there presses it.
    if (enter && watched == m_newCode) {
        m_apply->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (enter && (watched == m_apply || watched == m_cancel)) {
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace lumo
