/*
 * Gives the main window's entry areas their common parts: F-key buttons kept in creation order and
 * by key, a document list with a count label, read-only grids that move a data source's cursor,
 * and the supervisor check. Keys that no child uses reach keyPressEvent, which tries the key's
 * button first and then areaKey. Filling the list or selecting quietly sets m_listQuiet, so the
 * choose callback does not run.
 */
#include "shell/ui/entry_area.h"

#include "shell/session.h"
#include "shell/ui/super_form.h"
#include "store/data_source.h"
#include "store/ui/data_source_model.h"
#include "store/ui/dialogs.h"
#include "store/ui/grid_columns.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

EntryArea::EntryArea(Session &session, QWidget *parent)
    : QWidget(parent)
    , m_session(session) {
    m_screen = new QWidget(this);
    m_screen->setObjectName(QStringLiteral("EntryScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_screen);
}

void EntryArea::addDocumentButtons(const QString &prefix) {
    const struct {
        const char *caption;
        int key;
    } buttons[] = {{"SAVE = F2", Qt::Key_F2},
                   {"DELETE = F4", Qt::Key_F4},
                   {"PREVIEW = F8", Qt::Key_F8},
                   {"EXIT = ESC", Qt::Key_Escape},
                   {"ADD ITEM = F5", Qt::Key_F5},
                   {"REMOVE ITEM = F6", Qt::Key_F6},
                   {"REMOVE ALL ITEMS = F7", Qt::Key_F7}};
    // Each button is named by its place in the table, so "DELETE = F4" gets prefix + "1" and
    // "REMOVE ALL ITEMS = F7" gets prefix + "6".
    for (int i = 0; i < int(std::size(buttons)); ++i)
        addButton(prefix + QString::number(i), QLatin1String(buttons[i].caption), buttons[i].key);
}

QGridLayout *EntryArea::buttonRows() const {
    auto *rows = new QGridLayout;
    // Four buttons go in each row: index 6 lands in row 1, column 2. The returned layout has no
    // parent; the caller installs it.
    for (int i = 0; i < m_buttons.size(); ++i)
        rows->addWidget(m_buttons[i], i / 4, i % 4);
    return rows;
}

QString EntryArea::workingDatabase() const {
    return m_session.workingDatabase();
}

bool withWorkingDatabase(const Session &session, const std::function<void(Database &)> &work) {
    // A missing working database gives a plain false with no warning; only a failed open warns.
    if (session.workingDatabase().isEmpty())
        return false;
    auto db = session.openWorkingDatabase();
    if (!db) {
        dialogs().warning(db.error());
        return false;
    }
    work(*db);
    return true;
}

QPushButton *EntryArea::addButton(const QString &objectName, const QString &caption, int key) {
    auto *button = new QPushButton(caption, m_screen);
    button->setObjectName(objectName);
    // Enter on a button with the focus presses it, as it does in a dialog.
    button->setAutoDefault(true);
    m_buttons << button;
    // Key 0 adds a button that no key presses. A second button for the same key replaces the first
    // in the map.
    if (key != 0)
        m_keyButtons.insert(key, button);
    return button;
}

bool EntryArea::pressKey(int key) {
    QPushButton *button = m_keyButtons.value(key);
    if (!button)
        return false;
    // A key with a button counts as handled even when the button or the screen is disabled, so it
    // never falls through to areaKey.
    if (button->isEnabled() && m_screen->isEnabled())
        button->click();
    return true;
}

void EntryArea::enableOnly(const QList<QPushButton *> &enabled) {
    for (QPushButton *b : m_buttons)
        b->setEnabled(enabled.contains(b));
}

QListWidget *EntryArea::addDocumentList(const QString &objectName,
                                        std::function<void(int)> choose) {
    m_list = new QListWidget(m_screen);
    m_list->setObjectName(objectName);
    m_list->installEventFilter(this);
    // Moving to an entry runs choose only when not quiet. A click always runs it, so clicking the
    // current entry chooses it again.
    connect(m_list, &QListWidget::currentRowChanged, this, [this, choose](int row) {
        if (!m_listQuiet)
            choose(row);
    });
    connect(m_list, &QListWidget::itemClicked, this,
            [this, choose](QListWidgetItem *item) { choose(m_list->row(item)); });
    m_countLabel = new QLabel(m_screen);
    m_countLabel->setObjectName(objectName + QStringLiteral("Count"));
    m_countLabel->setBuddy(m_list);
    return m_list;
}

void EntryArea::selectDocumentQuietly(int row) {
    if (!m_list)
        return;
    // The rollback puts back the earlier value of m_listQuiet on return, so nested quiet calls
    // stay quiet.
    const QScopedValueRollback quiet(m_listQuiet, true);
    m_list->setCurrentRow(row);
}

void EntryArea::showDocumentList(const QStringList &entries, int count,
                                 const QString &countCaption) {
    if (!m_list)
        return;
    const QScopedValueRollback quiet(m_listQuiet, true);
    // The quiet flag keeps the row changes caused by clear and addItems from choosing an entry.
    m_list->setUpdatesEnabled(false);
    m_list->clear();
    m_list->addItems(entries);
    m_list->setUpdatesEnabled(true);
    m_countLabel->setText(formatCount(count) + QLatin1Char(' ') + countCaption);
}

bool EntryArea::asksSupervisor() const {
    return m_session.options().askSupervisor;
}

QTableView *EntryArea::addGrid(const QString &objectName, DataSourceModel *model) {
    auto *grid = new QTableView(m_screen);
    grid->setObjectName(objectName);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setStretchLastSection(true);
    keepColumnsFitted(grid);
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
            [model](const QModelIndex &current) {
                // Only a valid current index moves the cursor, so losing the current row leaves
                // the source where it was.
                if (current.isValid())
                    model->source().moveTo(current.row());
            });
    return grid;
}

void EntryArea::setSupervisorPrompt(std::function<bool()> prompt) {
    m_supervisorPrompt = std::move(prompt);
}

bool EntryArea::supervisorAllows() {
    if (!asksSupervisor())
        return true;
    if (m_supervisorPrompt)
        return m_supervisorPrompt();
    const bool confirmed = ConfirmSupervisor(m_session.usersFilePath(), window());
    // Without a window manager the area's window would stay inactive behind the closed prompt.
    window()->activateWindow();
    return confirmed;
}

QString EntryArea::formatCount(int count) {
    // A fixed United States English locale groups digits with commas whatever the system locale,
    // so 1234 becomes "1,234".
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(count);
}

void EntryArea::keyPressEvent(QKeyEvent *event) {
    // Keys reach here from any field, list, grid or button of the area that does not use them.
    if (m_screen->isEnabled() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (pressKey(event->key()) || areaKey(event->key())) {
            event->accept();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool EntryArea::areaKey(int) {
    return false;
}

} // namespace lumo
