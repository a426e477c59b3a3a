/*
 * Shows a member's uplines in a sortable grid with a time box and four type buttons, and records
 * the chosen type, upline and time for the caller to read once the dialog closes. The constructor
 * copies the uplines, fills the grid and selects the preselected row. Sorting reorders that copy
 * and rebuilds the grid, so grid row and list index stay equal, which upline() relies on. O.T.C.
 * and CASH, pressed by mouse, by F6/F7 or by Enter and then the focused button, go through choose,
 * which settles the time and accepts. ESC or CANCEL rejects and leaves the type empty.
 */
#include "credit/ui/choice_form.h"

#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lumo {

namespace {

const QString kTimeMessage = QStringLiteral("Only time values are allowed here.");

// Column order matches the grid headers; any column past 2 gives the middle name, which covers
// column 3.
QString columnText(const TraUpline &u, int column) {
    switch (column) {
    case 0:
        return u.idno;
    case 1:
        return u.lastname;
    case 2:
        return u.firstname;
    default:
        return u.middlename;
    }
}

} // namespace

ChoiceForm::ChoiceForm(const QString &memberName, const QList<TraUpline> &uplines,
                       const QString &preselected, const QString &time, const QString &now,
                       QWidget *parent)
    : QDialog(parent)
    , m_uplines(uplines)
    , m_now(now)
    , m_time(time) {
    setObjectName(QStringLiteral("ChoiceForm"));
    const QString caption = QStringLiteral("Please select upline for ") + memberName;
    setWindowTitle(caption);
    auto *title = new QLabel(caption, this);
    title->setObjectName(QStringLiteral("ChoiceCaption"));

    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("ChoiceGrid"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("ID No."), QStringLiteral("Last Name"),
                                       QStringLiteral("First Name"),
                                       QStringLiteral("Middle Name")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &ChoiceForm::orderBy);

    auto *timeLabel = new QLabel(QStringLiteral("&Time"), this);
    m_timeBox = new QLineEdit(time, this);
    m_timeBox->setObjectName(QStringLiteral("ChoiceTime"));
    // Eleven characters fit "hh:mm:ss AM".
    m_timeBox->setMaxLength(11);
    timeLabel->setBuddy(m_timeBox);
    attachFocusColor(m_timeBox);

    const struct {
        const char *caption;
        const char *name;
    } specs[] = {{"I.O.U. = F5", "ChoiceIOU"},
                 {"O.T.C. = F6", "ChoiceOTC"},
                 {"CASH = F7", "ChoiceCash"},
                 {"CANCEL = ESC", "ChoiceCancel"}};
    auto *buttons = new QHBoxLayout;
    for (const auto &spec : specs) {
        auto *b = new QPushButton(QLatin1String(spec.caption), this);
        b->setObjectName(QLatin1String(spec.name));
        b->setAutoDefault(true);
        buttons->addWidget(b);
        m_buttons << b;
    }
    // The type "IOU" is never set here.
    m_buttons[Iou]->setEnabled(false);
    connect(m_buttons[Otc], &QPushButton::clicked, this, [this] { choose(kTraOtc); });
    connect(m_buttons[Cash], &QPushButton::clicked, this, [this] { choose(kTraCash); });
    connect(m_buttons[Cancel], &QPushButton::clicked, this, &QDialog::reject);

    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(timeLabel);
    timeRow->addWidget(m_timeBox);
    timeRow->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(m_grid);
    layout->addLayout(timeRow);
    layout->addLayout(buttons);
    resize(560, 300);

    showUplines();
    // Row 0 is the default, and when several uplines share the preselected I.D. the last one wins.
    // An empty list selects nothing, so upline() then returns an empty TraUpline.
    int row = 0;
    for (int r = 0; r < m_uplines.size(); ++r)
        if (m_uplines[r].idno == preselected)
            row = r;
    if (!m_uplines.isEmpty())
        m_grid->selectRow(row);
    m_grid->setFocus(Qt::OtherFocusReason);
}

TraUpline ChoiceForm::upline() const {
    const int row = m_grid->currentRow();
    // currentRow is -1 when nothing is current; the bounds check turns that into an empty upline.
    return row >= 0 && row < m_uplines.size() ? m_uplines[row] : TraUpline();
}

void ChoiceForm::showUplines() {
    m_grid->setRowCount(int(m_uplines.size()));
    for (int r = 0; r < m_uplines.size(); ++r)
        for (int c = 0; c < 4; ++c)
            m_grid->setItem(r, c, new QTableWidgetItem(columnText(m_uplines[r], c)));
    m_grid->resizeColumnsToContents();
}

void ChoiceForm::orderBy(int column) {
    // The current I.D. is kept before sorting so the same upline can be reselected afterwards.
    const QString current = upline().idno;
    // stable_sort keeps uplines that are equal in the clicked column in their previous order,
    // compared without regard to case.
    std::stable_sort(m_uplines.begin(), m_uplines.end(),
                     [column](const TraUpline &a, const TraUpline &b) {
                         return columnText(a, column).compare(columnText(b, column),
                                                              Qt::CaseInsensitive) < 0;
                     });
    showUplines();
    // Every row with the kept I.D. is selected in turn, so the last match stays selected; with no
    // match nothing is reselected here.
    for (int r = 0; r < m_uplines.size(); ++r)
        if (m_uplines[r].idno == current)
            m_grid->selectRow(r);
}

void ChoiceForm::choose(const QString &type) {
    // An unparsable time is not a refusal. The user is warned, the `now` text is used instead, and
    // the dialog still accepts with the chosen type.
    const QTime t = parseTime(m_timeBox->text().trimmed());
    if (t.isValid()) {
        m_time = displayTime(t);
    } else {
        dialogs().warning(kTimeMessage);
        m_time = m_now;
    }
    // The box shows the settled time so that it matches time().
    m_timeBox->setText(m_time);
    m_type = type;
    accept();
}

void ChoiceForm::keyPressEvent(QKeyEvent *event) {
    const int key = event->key();
    // F5 maps to the I.O.U. button, which is disabled, so the key is swallowed without effect.
    // Every mapped key is accepted whether or not its button could be clicked.
    const int index = key == Qt::Key_F5   ? Iou
                      : key == Qt::Key_F6 ? Otc
                      : key == Qt::Key_F7 ? Cash
                      : key == Qt::Key_Escape ? Cancel
                                              : -1;
    if (index >= 0) {
        if (m_buttons[index]->isEnabled())
            m_buttons[index]->click();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ChoiceForm::eventFilter(QObject *watched, QEvent *event) {
    // Enter in the grid goes to the first button that may be pressed.
    if (watched == m_grid && event->type() == QEvent::KeyPress &&
        isEnterKey(static_cast<QKeyEvent *>(event))) {
        // The I.O.U. button is disabled in the constructor, so this normally lands on O.T.C.
        for (QPushButton *b : m_buttons)
            if (b->isEnabled()) {
                b->setFocus(Qt::OtherFocusReason);
                break;
            }
        // The Enter key is consumed, so it only moves focus; a further Enter on the focused
        // auto-default button then presses it.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lumo
