/*
 * Assigns a member as the secretary or dummy F.D. of one area. open reads the area's current
 * assignment from the registers and lists the members by last name, with the current secretary
 * selected. It also labels the first button accept or update. The assignment label holds the
 * choice as text until accept parses it back with secretaryFromLabel and saves it, so the label is
 * the panel's only pending state. Enter and a double-click choose a member; F2, F8 and Escape go
 * through an event filter to accept, remove and cancel, and each of these that completes hides the
 * panel and emits closed.
 */
#include "setup/ui/secretary_panel.h"

#include "members/secretaries.h"
#include "setup/ui/picker_keys.h"
#include "store/trace_buffer.h"
#include "store/ui/data_source_model.h"
#include "store/ui/dialogs.h"
#include "store/ui/grid_search.h"
#include "store/ui/field_routines.h"
#include "store/ui/grid_columns.h"
#include "store/ui/lookup_popup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

namespace {

const QString kAccept = QStringLiteral("ACCEPT NEW SECRETARY/DUMMY F.D. = F2");
const QString kUpdate = QStringLiteral("UPDATE SECRETARY/DUMMY F.D. = F2");

} // namespace

SecretaryPanel::SecretaryPanel(QWidget *parent, TraceBuffer &digits)
    : QFrame(parent)
    , m_digits(digits) {
    setObjectName(QStringLiteral("SecretaryPanel"));
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setAutoFillBackground(true);
    hide();

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("SECRETARY/DUMMY F.D. SETUP"), this);
    title->setAlignment(Qt::AlignCenter);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_area = new QLabel(this);
    m_area->setObjectName(QStringLiteral("DumArea"));
    m_area->setAlignment(Qt::AlignCenter);
    // The label starts at kNoSecretary, which accept treats as no member chosen.
    m_assignment = new QLabel(kNoSecretary, this);
    m_assignment->setObjectName(QStringLiteral("DumLabel"));
    m_assignment->setFont(bold);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("DumCaption"));

    m_members.setRowSource(
        RowSource(QStringLiteral("members"), {}, {}, QStringLiteral("lastname")));
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DumGrid"));
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setWordWrap(false);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 6);
    m_model = new DataSourceModel(m_members,
                                  memberLookupColumns(),
                                  this);
    m_search = new GridSearch(m_grid, m_model);
    keepColumnsFitted(m_grid);
    // The digit buffer is shared by reference with the search and cleared on each open and click.
    m_search->useDigitSearch(&m_digits, 2);
    installPickerKeys(m_search);
    m_grid->installEventFilter(this);
    connect(m_search, &GridSearch::captionChanged, m_caption, &QLabel::setText);
    connect(m_search, &GridSearch::rowTaken, this, [this] { chooseCurrent(); });
    // Escape in the grid reaches the search, which cancels only while Cancel can be pressed.
    connect(m_search, &GridSearch::cancelled, this, [this] {
        if (m_buttons[2]->isEnabled())
            cancel();
    });
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && m_members.moveTo(index.row()))
            chooseCurrent();
    });
    // A click clears the typed digits so the next key starts a new search.
    connect(m_grid, &QTableView::clicked, this, [this] { m_digits.clear(); });

    const QString captions[] = {kAccept, QStringLiteral("DELETE = F8"),
                                QStringLiteral("CANCEL = ESC")};
    auto *row = new QHBoxLayout;
    // Each button gets the event filter, and none becomes default, so Enter on a focused button is
    // clicked by the filter.
    for (int i = 0; i < 3; ++i) {
        m_buttons[i] = new QPushButton(captions[i], this);
        m_buttons[i]->setObjectName(QStringLiteral("DumButt%1").arg(i));
        m_buttons[i]->setAutoDefault(false);
        m_buttons[i]->installEventFilter(this);
        row->addWidget(m_buttons[i]);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, [this] { accept(); });
    connect(m_buttons[1], &QPushButton::clicked, this, [this] { remove(); });
    connect(m_buttons[2], &QPushButton::clicked, this, [this] { cancel(); });

    layout->addWidget(title);
    layout->addWidget(m_area);
    layout->addWidget(m_assignment);
    layout->addWidget(m_caption);
    layout->addWidget(m_grid, 1);
    layout->addLayout(row);
}

void SecretaryPanel::open(const SetupRegisters &registers, const QString &areacode,
                          const QString &areaName) {
    m_registers = registers;
    m_areacode = areacode;
    m_areaName = areaName;

    // A failed find, whatever its cause, counts as no secretary: the label shows kNoSecretary, the
    // first button reads accept, and delete is disabled.
    std::optional<Secretary> current;
    if (auto found = m_registers.secretaries.find(areacode); found.ok())
        current = *found;
    m_assignment->setText(current ? secretaryLabel(current->fdcode, current->fdname)
                                  : kNoSecretary);
    m_buttons[0]->setText(current ? kUpdate : kAccept);
    m_buttons[1]->setEnabled(current.has_value());

    m_members.setPath(m_registers.source.path());
    if (Status s = m_members.refresh(); !s)
        dialogs().warning(s.error());
    // The label's first six characters are looked up as the member's idno so that member becomes
    // current.
    if (current)
        m_members.findFirst(QStringLiteral("idno = ?"), {m_assignment->text().left(6)});
    // Reload comes before showCurrent so the grid shows the row that findFirst made current.
    m_search->reload();
    fitColumns(m_grid);
    m_search->showCurrent();
    m_area->setText(areaName);
    m_digits.clear();
    m_search->clearCaption();

    // The panel covers three quarters of the page's width and four fifths of its height: a 1200 by
    // 800 page gives 900 by 640.
    if (QWidget *page = parentWidget())
        placeOver(this, page, QSize(page->width() * 3 / 4, page->height() * 4 / 5));
    show();
    raise();
    activateWindow();
    m_grid->setFocus(Qt::OtherFocusReason);
}

void SecretaryPanel::chooseCurrent() {
    // An empty member list leaves the label unchanged.
    if (!m_members.hasCurrent())
        return;
    m_assignment->setText(
        secretaryLabel(m_members.value(QStringLiteral("idno")).toString(),
                       secretaryName(m_members.value(QStringLiteral("lastname")).toString(),
                                     m_members.value(QStringLiteral("firstname")).toString(),
                                     m_members.value(QStringLiteral("middlename")).toString())));
    // Focus moves to the first button so F2 or Enter saves the choice.
    m_buttons[0]->setFocus(Qt::OtherFocusReason);
}

void SecretaryPanel::accept() {
    if (m_assignment->text() == kNoSecretary) {
        dialogs().warning(secretarySelectWarning());
        m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The chosen secretary is rebuilt from the label text, not from the grid's current row.
    const Secretary chosen = secretaryFromLabel(m_assignment->text());
    const Outcome saved = m_registers.secretaries.save(m_areacode, m_areaName, chosen);
    // On failure the panel stays open with the same choice, and the focus returns to the grid.
    if (!saved) {
        dialogs().warning(QStringLiteral("The Secretary/Dummy F.D. was not saved: ") +
                          saved.message());
        m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The panel hides and emits closed before the confirmation, so the page has the focus back
    // behind the message.
    close();
    emit closed();
    dialogs().information(secretarySavedMessage(chosen.fdname, m_areaName));
}

void SecretaryPanel::remove() {
    // No is the default answer, and anything but Yes returns to the grid without deleting.
    if (dialogs().question(secretaryDeleteQuestion(m_areaName), Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    const Outcome deleted = m_registers.secretaries.remove(m_areacode);
    if (!deleted) {
        dialogs().warning(QStringLiteral("The Secretary/Dummy F.D. was not deleted: ") +
                          deleted.message());
        m_grid->setFocus(Qt::OtherFocusReason);
        return;
    }
    close();
    emit closed();
    dialogs().information(secretaryDeletedMessage(m_areaName));
}

void SecretaryPanel::cancel() {
    close();
    emit closed();
}

void SecretaryPanel::close() {
    hide();
}

// Each of the three keys is consumed even when its button is disabled, so a disabled delete
// swallows F8.
bool SecretaryPanel::pressKey(int key) {
    QPushButton *target = nullptr;
    switch (key) {
    case Qt::Key_F2:
        target = m_buttons[0];
        break;
    case Qt::Key_F8:
        target = m_buttons[1];
        break;
    case Qt::Key_Escape:
        target = m_buttons[2];
        break;
    default:
        return false;
    }
    if (target->isEnabled())
        target->click();
    return true;
}

bool SecretaryPanel::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    const int k = key->key();
    const bool panelKey =
        k == Qt::Key_F2 || k == Qt::Key_F8 || (k == Qt::Key_Escape && watched != m_grid);
    auto *button = qobject_cast<QPushButton *>(watched);
    const bool enter = button && (k == Qt::Key_Return || k == Qt::Key_Enter);
    if (!panelKey && !enter)
        return false;
    // Accepting ShortcutOverride makes the key arrive as a KeyPress for the handling below.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    if (enter) {
        button->click();
        return true;
    }
    return pressKey(k);
}

} // namespace lumo
