/*
 * Builds the panel where the working date, time and database folder are entered, and hands them to
 * workingdate::confirm. fill loads the current date, time and folder. Each date or time field is
 * put in its edit form on entering and is checked and reformatted on leaving; a bad entry is
 * restored and refocused. The folder is chosen from a list of mounted volumes or a folder dialog,
 * only at level 4 and above, and a cover label hides that row otherwise. OK sends the folder, the
 * texts and the busy timeout to confirm, and emits confirmed with the outcome when a database was
 * opened or created.
 */
#include "shell/ui/time_panel.h"

#include "shell/session.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStorageInfo>

#include <algorithm>

namespace lumo {

namespace {

// Indices into m_dateText and m_oldText.
constexpr int kDate = 0;
constexpr int kTime = 1;

// Returns the longest root that contains the folder, or an empty string when none does. For
// "/mnt/data/x" with roots "/" and "/mnt/data", both match, since "/" already ends in a slash and
// "/mnt/data" is tested as "/mnt/data/"; the longer "/mnt/data" wins. The added slash keeps
// "/mnt/database" from counting as inside "/mnt/data".
QString rootOf(const QString &folder, const QStringList &roots) {
    // The folder is made absolute against the current directory and cleaned, so relative paths and
    // ".." segments compare on the same footing as the cleaned roots.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QString best;
    for (const QString &root : roots) {
        const QString r = QDir::cleanPath(root);
        const bool inside =
            path == r || path.startsWith(r.endsWith(QLatin1Char('/')) ? r : r + QLatin1Char('/'));
        if (inside && r.size() > best.size())
            best = r;
    }
    return best;
}

} // namespace

TimePanel::TimePanel(Session &session, QWidget *parent)
    : QFrame(parent)
    , m_session(session) {
    setObjectName(QStringLiteral("TimePanel"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral(
        "#TimePanel { background: rgb(0,48,64); border: 2px solid rgb(255,128,0); }"
        "#TimePanel QLabel { color: rgb(255,255,192); font-size: 11pt; }"
        "#TimePanel QLabel#Heading { color: rgb(255,255,0); font-size: 13pt; font-weight: bold; }"
        "#TimePanel QLabel#Cover { background: rgb(0,32,48); color: rgb(160,160,160);"
        " border: 1px solid rgb(0,96,96); }"));

    auto *heading = new QLabel(QStringLiteral("Please Enter Correctly..."), this);
    heading->setObjectName(QStringLiteral("Heading"));
    auto *dateLabel = new QLabel(QStringLiteral("Today's &Date"), this);
    auto *timeLabel = new QLabel(QStringLiteral("&Time"), this);
    auto *pathLabel = new QLabel(QStringLiteral("Database &Path"), this);
    m_labels = {dateLabel, timeLabel, pathLabel, heading};

    for (int i = 0; i < 2; ++i) {
        m_dateText[i] = new QLineEdit(this);
        m_dateText[i]->setObjectName(QStringLiteral("DateText(%1)").arg(i));
        m_dateText[i]->setMaxLength(20);
        // Installed before the focus colours so that their clean-up runs first on leaving and
        // the date keeps the month name as the check writes it.
        m_dateText[i]->installEventFilter(this);
        attachFocusColor(m_dateText[i]);
    }
    dateLabel->setBuddy(m_dateText[kDate]);
    timeLabel->setBuddy(m_dateText[kTime]);

    m_drive = new QComboBox(this);
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_drive->setMinimumContentsLength(8);
    m_drive->installEventFilter(this);
    attachFocusColor(m_drive);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("KESODir"));
    // Read-only: the path is chosen, never typed, so the clean-up never upper-cases it.
    m_folder->setReadOnly(true);
    m_folder->installEventFilter(this);
    attachFocusColor(m_folder);
    pathLabel->setBuddy(m_folder);
    m_browse = new QPushButton(QStringLiteral("..."), this);
    m_browse->setObjectName(QStringLiteral("Browse"));
    m_browse->setToolTip(QStringLiteral("Choose the folder of the yearly databases"));

    auto *pathBox = new QWidget(this);
    auto *pathRow = new QHBoxLayout(pathBox);
    pathRow->setContentsMargins(0, 0, 0, 0);
    pathRow->addWidget(m_drive, 1);
    pathRow->addWidget(m_folder, 3);
    pathRow->addWidget(m_browse);
    // Placed in the same grid cell as the path row and shown instead of it below level 4.
    m_cover = new QLabel(QStringLiteral("The database path is set by the supervisor."), this);
    m_cover->setObjectName(QStringLiteral("Cover"));
    m_cover->setAlignment(Qt::AlignCenter);

    m_timeButt = new QPushButton(QStringLiteral("&O K"), this);
    m_timeButt->setObjectName(QStringLiteral("TimeButt"));
    m_quitButt = new QPushButton(QStringLiteral("&QUIT SYSTEM"), this);
    m_quitButt->setObjectName(QStringLiteral("QuitButt"));
    m_timeButt->installEventFilter(this);
    m_quitButt->installEventFilter(this);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(24, 18, 24, 18);
    grid->setHorizontalSpacing(12);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->addWidget(dateLabel, 1, 0);
    grid->addWidget(m_dateText[kDate], 1, 1, 1, 2);
    grid->addWidget(timeLabel, 2, 0);
    grid->addWidget(m_dateText[kTime], 2, 1, 1, 2);
    grid->addWidget(pathLabel, 3, 0);
    grid->addWidget(pathBox, 3, 1, 1, 2);
    grid->addWidget(m_cover, 3, 1, 1, 2); // over the path choice
    grid->addWidget(m_timeButt, 4, 1);
    grid->addWidget(m_quitButt, 4, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    setMinimumWidth(560);

    fillVolumes();
    connect(m_drive, &QComboBox::activated, this, &TimePanel::driveChosen);
    connect(m_browse, &QPushButton::clicked, this, &TimePanel::chooseFolder);
    connect(m_timeButt, &QPushButton::clicked, this, &TimePanel::confirm);
    connect(m_quitButt, &QPushButton::clicked, this, &TimePanel::quitRequested);
    // Starts at the lowest level, with the path covered and its controls disabled until applyLevel
    // is called again.
    applyLevel(0);
}

void TimePanel::fillVolumes() {
    QStringList roots;
    // Only volumes that are valid, ready and have a directory as root are listed; with none, the
    // file-system root is listed alone.
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    if (roots.isEmpty())
        roots << QDir::rootPath();
    // Sorted without duplicates. Each item shows the root with native separators and keeps the raw
    // root as its data, which selectVolumeOfFolder and driveChosen read.
    roots.removeDuplicates();
    roots.sort();
    m_drive->clear();
    for (const QString &root : roots)
        m_drive->addItem(QDir::toNativeSeparators(root), root);
}

void TimePanel::fill(const QDateTime &now, const QString &folder) {
    m_dateText[kDate]->setText(editDate(now.date()));
    m_dateText[kTime]->setText(displayTime(now.time()));
    // What a refusal brings back, should the focus already be in a field.
    for (int i = 0; i < 2; ++i)
        m_oldText[i] = m_dateText[i]->text();
    // A fresh fill also drops any refusal still waiting to swallow an OK.
    m_refusalPending = false;
    setFolderPath(folder);
}

void TimePanel::applyLevel(int level) {
    const bool chooses = level >= 4;
    m_drive->setEnabled(chooses);
    m_folder->setEnabled(chooses);
    m_browse->setEnabled(chooses);
    m_cover->setVisible(!chooses);
}

void TimePanel::setFolderPath(const QString &folder) {
    m_folderPath = folder;
    m_folder->setText(QDir::toNativeSeparators(folder));
    // The path shows whole up to a width that still fits a small screen; a longer one keeps
    // its tooltip.
    m_folder->setMinimumWidth(
        std::min(m_folder->fontMetrics().horizontalAdvance(m_folder->text()) + 16, 400));
    // The tooltip holds the whole path whatever the width. The minimum width set above is the text
    // width plus 16, capped at 400, so a 300-pixel path asks for 316 and a 600-pixel one for 400.
    m_folder->setToolTip(m_folder->text());
    m_folder->setCursorPosition(0);
    // Every change of folder also moves the drive list to the volume that holds it; a folder on no
    // listed volume leaves the selection as it was.
    selectVolumeOfFolder();
}

void TimePanel::selectVolumeOfFolder() {
    QStringList roots;
    for (int i = 0; i < m_drive->count(); ++i)
        roots << m_drive->itemData(i).toString();
    const QString root = rootOf(m_folderPath, roots);
    const int row = m_drive->findData(root);
    if (row >= 0)
        m_drive->setCurrentIndex(row);
}

void TimePanel::driveChosen(int row) {
    const QString root = m_drive->itemData(row).toString();
    // Picking the drive that already holds the folder keeps the folder, while picking another
    // resets the folder to that drive's root.
    if (!root.isEmpty() && rootOf(m_folderPath, {root}) != QDir::cleanPath(root))
        setFolderPath(root);
}

void TimePanel::chooseFolder() {
    // Also reached from F4 or Space in the path field, so the level check is repeated here through
    // the button's enabled state.
    if (!m_browse->isEnabled())
        return;
    const QString chosen = dialogs().chooseFolder(QStringLiteral("Database Path"), m_folderPath);
    // A cancelled dialog leaves the path unchanged, and the focus returns to the path field either
    // way.
    if (!chosen.isEmpty())
        setFolderPath(QDir::cleanPath(chosen));
    m_folder->setFocus(Qt::OtherFocusReason);
}

void TimePanel::focusDate() {
    m_dateText[kDate]->setFocus(Qt::OtherFocusReason);
    m_dateText[kDate]->selectAll();
}

void TimePanel::entering(int index) {
    QLineEdit *field = m_dateText[index];
    // The text before entering is kept so that a refused leave can put it back.
    m_oldText[index] = field->text();
    if (index == kDate) {
        // A valid date or time is shown in its editable form; invalid text is left as typed.
        if (const auto date = workingdate::checkDate(field->text()))
            field->setText(editDate(*date));
    } else if (const auto time = workingdate::checkTime(field->text())) {
        field->setText(time->toString(QStringLiteral("HH:mm:ss")));
    }
}

bool TimePanel::leaving(int index) {
    QLineEdit *field = m_dateText[index];
    // A valid date is rewritten as a long date and a valid time in display form; otherwise the old
    // text returns and the field is refocused.
    if (index == kDate) {
        const auto date = workingdate::checkDate(field->text());
        if (!date) {
            refuse(index, workingdate::invalidDateMessage());
            return false;
        }
        field->setText(longDate(*date));
    } else {
        const auto time = workingdate::checkTime(field->text());
        if (!time) {
            refuse(index, workingdate::invalidTimeMessage());
            return false;
        }
        field->setText(displayTime(*time));
    }
    // A successful leave cancels any refusal still pending from before.
    m_refusalPending = false;
    return true;
}

void TimePanel::refuse(int index, const QString &message) {
    // Set so that an OK press arriving while the bad field is being sent back is dropped by
    // confirm.
    m_refusalPending = true;
    QLineEdit *field = m_dateText[index];
    field->setText(m_oldText[index]);
    ShowMessage(message);
    // Back once the focus change under way is over.
    QMetaObject::invokeMethod(
        field,
        [field] {
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        },
        Qt::QueuedConnection);
}

void TimePanel::confirm() {
    // A pending refusal swallows exactly one call and is then cleared, so the next press confirms
    // normally.
    if (m_refusalPending) {
        m_refusalPending = false;
        return;
    }
    workingdate::Request request;
    request.folder = m_folderPath;
    request.dateText = m_dateText[kDate]->text();
    request.timeText = m_dateText[kTime]->text();
    request.busyTimeoutMs = m_busyTimeoutMs;

    workingdate::Outcome outcome;
    {
        Hourglass hourglass;
        // The question callback drops the wait cursor while the yes/no box is up, with No as the
        // default, and sets it again afterwards, so only the work inside confirm runs under the
        // wait cursor.
        outcome = workingdate::confirm(m_session, request, [](const QString &question) {
            QApplication::restoreOverrideCursor();
            const bool yes = dialogs().question(question, Dialogs::Buttons::YesNo,
                                                Dialogs::Answer::No) == Dialogs::Answer::Yes;
            QApplication::setOverrideCursor(Qt::WaitCursor);
            return yes;
        });
    }
    using Kind = workingdate::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Opened:
    case Kind::Created:
        // The folder that confirm actually used replaces the shown one before the outcome is
        // passed on, and these two kinds skip the refocus below.
        setFolderPath(outcome.year.folder);
        emit confirmed(outcome);
        return;
    case Kind::Refused:
        dialogs().information(outcome.message);
        break;
    case Kind::CreationFailed:
    case Kind::Unusable:
        dialogs().warning(outcome.message);
        break;
    case Kind::Declined:
        break;
    }
    // Every other outcome, including a declined question, returns the focus to the date.
    focusDate();
}

bool TimePanel::eventFilter(QObject *watched, QEvent *event) {
    const int index = watched == m_dateText[kDate]   ? kDate
                      : watched == m_dateText[kTime] ? kTime
                                                     : -1;
    // Focus events are observed but not consumed, so the field and any other filters on it still
    // receive them.
    if (index >= 0 && event->type() == QEvent::FocusIn) {
        if (focusEntersField(m_dateText[index], static_cast<QFocusEvent *>(event)))
            entering(index);
        return false;
    }
    if (index >= 0 && event->type() == QEvent::FocusOut) {
        if (focusLeavesField(m_dateText[index], static_cast<QFocusEvent *>(event)))
            leaving(index);
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);

    const auto *key = static_cast<QKeyEvent *>(event);
    if (index >= 0) {
        // Enter walks from date to time and then to the OK button; Up or Down jumps between the
        // two fields, with 1 - index giving the other one.
        if (isEnterKey(key)) {
            if (index == kDate)
                m_dateText[kTime]->setFocus(Qt::TabFocusReason);
            else
                m_timeButt->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            m_dateText[1 - index]->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    if (watched == m_drive && isEnterKey(key)) {
        m_folder->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == m_folder && isEnterKey(key)) {
        // Enter in the path field moves to OK only when OK is enabled, but the key is taken either
        // way.
        if (m_timeButt->isEnabled())
            m_timeButt->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == m_folder && (key->key() == Qt::Key_F4 || key->key() == Qt::Key_Space)) {
        chooseFolder();
        return true;
    }
    // Enter clicks either button here, in addition to the buttons' own keys.
    if ((watched == m_timeButt || watched == m_quitButt) && isEnterKey(key)) {
        static_cast<QPushButton *>(watched)->click();
        return true;
    }
    return false;
}

} // namespace lumo
