/*
 * The member entry screen: it builds the member fields, the action buttons, the status filter
 * buttons, the member list, the upline grid and the upline picker, and routes every read and write
 * through the session's MemberRegister. Typing in the I.D. field drops the screen into the
 * new-member state, and leaving that field pads the I.D. and looks it up; ShowID then fills the
 * fields, marks the member as shown, loads the uplines and picks which buttons are enabled. Save,
 * delete and upline actions hand their outcomes to an OutcomePresenter, whose reread redraws the
 * member and the full list. m_defaults carries the last accepted sex, status, active flag and
 * registration date into the next new member, and m_before keeps each field's last accepted text
 * so that a refused entry can be put back.
 */
#include "members/ui/member_area.h"

#include "members/member_register.h"
#include "members/member_uplines.h"
#include "shell/session.h"
#include "store/clock.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/ui/data_source_model.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_group.h"
#include "store/ui/field_routines.h"
#include "store/ui/lookup_popup.h"
#include "store/ui/outcome_presenter.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Caption shown beside the list count; kAllFilter is what the filter label shows when no status
// filter is active (filter below 0).
const QString kCountCaption = QStringLiteral("&I.D. Nos.");
const QString kAllFilter = QStringLiteral("X");

// One entry per member field, listed in the register's field order; the label carries its &
// mnemonic and maxLength caps what can be typed.
struct FieldLayout {
    const char *label;
    int maxLength;
};

const FieldLayout kFieldLayouts[MemberArea::FieldCount] = {
    {"I.D. &No.", 6},    {"&Last Name", 50},       {"&First Name", 50}, {"&Middle Name", 50},
    {"&Address", 40},    {"&Telephone Nos.", 50},  {"&Sex", 6},         {"Status &Code", 6},
    {"Description", 50}, {"Date &Registered", 20}, {"Acti&ve", 3},      {"Cr&edit Line", 20},
};

struct ButtonLayout {
    const char *caption;
    int key;
};

// Listed in the order of the Button enum, Save through AutoId, and added in this order, so
// button(Save) and the other enum lookups reach the matching caption and key.
const ButtonLayout kButtonLayouts[] = {
    {"SAVE = F2", Qt::Key_F2},
    {"DELETE = F4", Qt::Key_F4},
    {"PREVIEW = F8", Qt::Key_F8},
    {"EXIT = ESC", Qt::Key_Escape},
    {"ADD UPLINE = F5", Qt::Key_F5},
    {"REMOVE UPLINE = F6", Qt::Key_F6},
    {"REMOVE ALL UPLINES = F7", Qt::Key_F7},
    {"GET AUTO I.D. NO. = F3", Qt::Key_F3},
};


// The I.D. as the register takes it; surrounding spaces are dropped before any find, save or
// upline call.
QString idOf(const QString &text) {
    return text.trimmed();
}

} // namespace

QString MemberArea::title() {
    return QStringLiteral("Franchise Dealers and Certified Beauty Consultants Editor");
}

QString MemberArea::levelMessage(const QString &displayName, int level) {
    return MemberRegister::levelMessage(displayName, level);
}

MemberArea::MemberArea(Session &session, QWidget *parent)
    : EntryArea(session, parent) {
    setObjectName(QStringLiteral("MemberArea"));
    // A new member is registered today unless the user accepts another date, which then becomes
    // the default (see onLeft).
    m_defaults.datereg = session.clock().today();
    // The presenter moves focus to whichever field an outcome names.
    m_presenter = std::make_unique<OutcomePresenter>([this](int index) { focusField(index); });
    // After a change or a failure the screen shows what is stored.
    m_presenter->setReread([this] {
        lookUpId();
        // Filter -1 rebuilds the whole list and returns before any focus change, so the reread
        // leaves focus where the outcome put it.
        PutCList(-1);
    });

    // Fields are built before the buttons; the after-group lambda only looks up button(Save) when
    // focus leaves the last field, so the order is harmless.
    buildFields();
    for (int i = 0; i < int(std::size(kButtonLayouts)); ++i)
        addButton(QStringLiteral("MButt%1").arg(i), QString::fromLatin1(kButtonLayouts[i].caption),
                  kButtonLayouts[i].key);
    connect(button(Save), &QPushButton::clicked, this, &MemberArea::save);
    connect(button(Delete), &QPushButton::clicked, this, &MemberArea::deleteMember);
    connect(button(Preview), &QPushButton::clicked, this, &MemberArea::preview);
    connect(button(Exit), &QPushButton::clicked, this, &MemberArea::exitRequested);
    connect(button(AddUpline), &QPushButton::clicked, this, &MemberArea::addUpline);
    connect(button(RemoveUpline), &QPushButton::clicked, this, &MemberArea::removeUpline);
    connect(button(RemoveAllUplines), &QPushButton::clicked, this, &MemberArea::removeAllUplines);
    connect(button(AutoId), &QPushButton::clicked, this, &MemberArea::autoId);

    addDocumentList(QStringLiteral("MList"), [this](int row) { chooseListEntry(row); });
    m_filterLabel = new QLabel(kAllFilter, screen());
    m_filterLabel->setObjectName(QStringLiteral("MFilterLabel"));
    // Each filter reads as the tag its members carry in the list ("000123-FD").
    for (int k = 0; k < 5; ++k) {
        auto *b = new QPushButton(memberStatuses()[k].listTag, screen());
        b->setObjectName(QStringLiteral("SortMemList%1").arg(k));
        b->setToolTip(QStringLiteral("List only the %1S").arg(memberStatuses()[k].description));
        // Fits the button to its text plus 14 pixels of padding.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 14);
        connect(b, &QPushButton::clicked, this, [this, k] { PutCList(k); });
        m_filterButtons << b;
    }

    // The query's idno parameter starts empty, so the grid shows nothing until showUplines binds a
    // member's I.D.
    m_uplineData.setRowSource(
        RowSource(QStringLiteral("uplines"), QStringLiteral("idno = ?"), {QString()}));
    m_gridModel =
        new DataSourceModel(m_uplineData,
                            {{QStringLiteral("IDNO2"), QStringLiteral("I.D. No.")},
                             {QStringLiteral("lastname"), QStringLiteral("Last Name")},
                             {QStringLiteral("firstname"), QStringLiteral("First Name")},
                             {QStringLiteral("middlename"), QStringLiteral("Middle Name")},
                             {QStringLiteral("StatDesc"), QStringLiteral("Status")}},
                            this);
    m_grid = addGrid(QStringLiteral("MEGrid"), m_gridModel);

    // Taking a row adds it as the upline; cancelling redraws the current member and returns to the
    // I.D. field.
    m_picker = new LookupPopup(screen(), QStringLiteral("UplinePicker"));
    connect(m_picker, &LookupPopup::taken, this, &MemberArea::takePickedUpline);
    connect(m_picker, &LookupPopup::cancelled, this, [this] {
        ShowID();
        focusField(IdNo);
    });

    // The separator and the Edit I.D. action are hidden or shown together by setShown, only while
    // a member is shown.
    m_editIdSeparator = new QAction(this);
    m_editIdSeparator->setSeparator(true);
    m_editId = new QAction(QStringLiteral("&Edit I.D. No."), this);
    m_editId->setObjectName(QStringLiteral("EditIDNo"));
    m_editId->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Ctrl+E fires only while focus is inside this area.
    m_editId->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(m_editId);
    connect(m_editId, &QAction::triggered, this, &MemberArea::editIdNo);

    buildLayout();
    ClearFields();
}

// m_picker is a QPointer, so if the popup is already gone data() is null and the delete does
// nothing.
MemberArea::~MemberArea() {
    // The picker floats over the main window, which outlives the area.
    delete m_picker.data();
    // The grid reads the upline data, which goes before the area's children do.
    delete m_grid;
}

void MemberArea::buildFields() {
    m_fields = new FieldGroup(this);
    for (int i = 0; i < FieldCount; ++i)
        m_fields->addField(screen(), QStringLiteral("MText%1").arg(i),
                           QString::fromLatin1(kFieldLayouts[i].label), kFieldLayouts[i].maxLength);
    // The status description is filled from the status code and is never typed, so focus skips it.
    field(StatDesc)->setReadOnly(true);
    field(StatDesc)->setFocusPolicy(Qt::NoFocus);
    m_fields->setTags(QString(), QStringLiteral("9-"), QStringLiteral("11-"));
    // The credit line takes numbers from 0 to kMaxCreditLine.
    m_fields->setNumberRange(Credits, 0, kMaxCreditLine);
    // After the last field, focus goes to Save when it is enabled, otherwise back to the I.D.
    // field.
    m_fields->setAfterGroup([this]() -> QWidget * {
        return button(Save)->isEnabled() ? static_cast<QWidget *>(button(Save)) : field(IdNo);
    });
    connect(m_fields, &FieldGroup::entered, this, &MemberArea::onEntered);
    connect(m_fields, &FieldGroup::left, this, &MemberArea::onLeft);
    connect(m_fields, &FieldGroup::edited, this, &MemberArea::onEdited);
    // textChanged also fires when code calls setText, so any change to the I.D. text, typed or
    // set, clears the form.
    connect(field(IdNo), &QLineEdit::textChanged, this, &MemberArea::onIdChanged);
}

// Fields sit on the left at weight 3 and the list with its count and filters on the right at
// weight 1; the upline grid and button rows go below.
void MemberArea::buildLayout() {
    auto *grid = new QGridLayout;
    for (int i = 0; i < FieldCount; ++i) {
        grid->addWidget(m_fields->label(i), i, 0);
        grid->addWidget(field(i), i, 1);
    }

    auto *listBox = new QVBoxLayout;
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(countLabel());
    countRow->addStretch();
    countRow->addWidget(m_filterLabel);
    listBox->addLayout(countRow);
    listBox->addWidget(memberList());
    auto *filters = new QHBoxLayout;
    for (QPushButton *b : m_filterButtons)
        filters->addWidget(b);
    filters->addStretch();
    listBox->addLayout(filters);

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 3);
    top->addLayout(listBox, 1);


    auto *layout = new QVBoxLayout(screen());
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(buttonRows());
}

QLineEdit *MemberArea::field(int index) const {
    return m_fields->field(index);
}

MemberRegister MemberArea::members() const {
    return session().members();
}

bool MemberArea::hasDatabase() {
    return !workingDatabase().isEmpty();
}

// Each value written here becomes the text that onEdited restores when a later entry is refused.
void MemberArea::setText(int index, const QString &text) {
    m_fields->setQuietly(index, text);
    m_before[index] = text;
}

void MemberArea::focusField(int index) {
    SelectAllAndFocus(field(index));
}

// A disabled button cannot take focus, so focus falls back to the I.D. field.
void MemberArea::focusButton(int index) {
    if (button(index)->isEnabled())
        button(index)->setFocus(Qt::OtherFocusReason);
    else
        focusField(IdNo);
}

void MemberArea::setShown(bool shown) {
    m_shown = shown;
    button(Save)->setText(shown ? kUpdateCaption : kSaveCaption);
    m_editId->setVisible(shown);
    m_editIdSeparator->setVisible(shown);
    emit memberShownChanged(shown);
}

// The list comes first, then the clear, so the lookup runs on a reset form; with an empty I.D. the
// area stays in the new-member state.
void MemberArea::openArea() {
    PutCList(-1);
    ClearFields();
    lookUpId();
    focusField(IdNo);
}

void MemberArea::ClearFields() {
    // Relies on LastName through TelNo being consecutive; the I.D. field is left untouched.
    for (int i = LastName; i <= TelNo; ++i)
        setText(i, QString());
    setText(Sex, m_defaults.sex);
    setText(StatCode, m_defaults.statcode);
    setText(StatDesc, statusDescription(m_defaults.statcode));
    setText(DateReg, longDate(m_defaults.datereg));
    setText(Actives, m_defaults.actives);
    setText(Credits, QStringLiteral("0.00"));
    setShown(false);
    // A new member can only be saved, given an automatic I.D., or left.
    enableOnly({button(Save), button(Exit), button(AutoId)});
    // An empty I.D. empties the upline grid.
    members().showUplines(m_uplineData, QString());
    m_gridModel->reload();
}

void MemberArea::onIdChanged() {
    // Any change of the I.D. no. starts a new member until the I.D. is looked up.
    ClearFields();
}

void MemberArea::lookUpId() {
    if (!ShowID())
        ClearFields();
}

bool MemberArea::ShowID() {
    if (!hasDatabase())
        return false;
    const QString id = idOf(field(IdNo)->text());
    if (id.isEmpty())
        return false;
    auto found = members().find(id);
    // A failed read is treated the same as an I.D. that is not stored.
    if (!found.hasValue() || !found.value()) {
        ClearFields();
        return false;
    }
    const QStringList &texts = *found.value();
    for (int i = 0; i < FieldCount; ++i)
        setText(i, texts.value(i));
    setShown(true);
    showUplines();
    return true;
}

void MemberArea::showUplines() {
    members().showUplines(m_uplineData, idOf(field(IdNo)->text()));
    // The last upline becomes current; fetchUpTo loads the grid rows up to that position so the
    // index can be selected.
    m_uplineData.moveLast();
    m_gridModel->reload();
    const bool any = m_uplineData.recordCount() > 0;
    if (any) {
        m_gridModel->fetchUpTo(m_uplineData.position());
        m_grid->setCurrentIndex(m_gridModel->index(m_uplineData.position(), 0));
        // A member with uplines cannot be deleted and can be previewed or have uplines removed;
        // without uplines, Delete is offered instead.
        enableOnly({button(Save), button(Preview), button(Exit), button(AddUpline),
                    button(RemoveUpline), button(RemoveAllUplines), button(AutoId)});
    } else {
        enableOnly({button(Save), button(Delete), button(Exit), button(AddUpline), button(AutoId)});
    }
}

void MemberArea::PutCList(int filter) {
    if (!hasDatabase())
        return;
    // List setting 2 orders the list descending.
    const bool descending = session().settings().listSetting() == 2;
    auto list = members().list(filter, descending);
    if (!list.hasValue())
        return;
    showDocumentList(list.value().entries, list.value().count, kCountCaption);
    // For example, filter 2 shows that status's filter letter, and -1 shows "X".
    m_filterLabel->setText(filter < 0 ? kAllFilter : memberStatuses()[filter].filterLetter());
    if (filter < 0)
        return;
    // A filtered list takes focus on its first row, or the I.D. field when the filter matches no
    // one.
    if (memberList()->count() > 0) {
        memberList()->setFocus(Qt::OtherFocusReason);
        memberList()->setCurrentRow(0);
    } else {
        focusField(IdNo);
    }
}

void MemberArea::chooseListEntry(int row) {
    QListWidgetItem *item = memberList()->item(row);
    if (!item)
        return;
    // List entries start with the six-character I.D.; selecting the member already shown does not
    // reload it.
    const QString id = item->text().left(6);
    if (m_shown && field(IdNo)->text() == id)
        return;
    field(IdNo)->setText(id);
    lookUpId();
}

void MemberArea::onEntered(int index) {
    // Every look-up reads the register afresh, with what other workstations added.
    if (index == Credits && m_shown && !members().mayChangeCreditLine())
        setFieldLocked(field(Credits), true);
}

void MemberArea::onLeft(int index, bool accepted) {
    switch (index) {
    case IdNo: {
        // The I.D. is only rewritten when padCode changes it, because every rewrite clears the
        // form through textChanged.
        const QString padded = padCode(field(IdNo)->text(), 6);
        if (padded != field(IdNo)->text())
            field(IdNo)->setText(padded);
        lookUpId();
        break;
    }
    case DateReg:
        if (accepted)
            m_defaults.datereg = parseDate(field(DateReg)->text());
        break;
    case Credits:
        setFieldLocked(field(Credits), false);
        break;
    default:
        break;
    }
}

void MemberArea::onEdited(int index) {
    if (index != Sex && index != StatCode && index != Actives)
        return;
    QLineEdit *f = field(index);
    // Each entry routine returns nothing for text it refuses, and the field then falls back to
    // m_before; otherwise the returned text is written.
    const std::optional<QString> value = index == Sex        ? sexEntry(f->text())
                                         : index == StatCode ? statusEntry(f->text())
                                                             : activeEntry(f->text());
    setText(index, value.value_or(m_before.value(index)));
    f->selectAll();
    if (index == StatCode)
        setText(StatDesc, statusDescription(f->text()));
    if (!value)
        return;
    // Only an accepted value becomes the default for the next new member.
    if (index == Sex)
        m_defaults.sex = *value;
    else if (index == StatCode)
        m_defaults.statcode = *value;
    else
        m_defaults.actives = *value;
}

bool MemberArea::areaKey(int key) {
    // F9 from anywhere in the area returns to the I.D. field; true tells the caller the key was
    // handled.
    if (key == Qt::Key_F9) {
        focusField(IdNo);
        return true;
    }
    return false;
}

bool MemberArea::eventFilter(QObject *watched, QEvent *event) {
    // Return or Enter in the member list moves focus to the I.D. field instead of being passed on.
    if (watched == memberList() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusField(IdNo);
            return true;
        }
    }
    return EntryArea::eventFilter(watched, event);
}

MemberFields MemberArea::form() const {
    return m_fields->savedTexts();
}

void MemberArea::save() {
    m_fields->cleanCurrent();
    // The register's field checks run before any database access or supervisor prompt.
    if (Outcome checked = MemberRegister::check(form()); !checked) {
        m_presenter->present(checked);
        return;
    }
    m_fields->setTags(QString(), QStringLiteral("9-"), QStringLiteral("11-"));
    if (!hasDatabase())
        return;

    const QString id = idOf(field(IdNo)->text());
    // Taken before saving, because the presenter's reread after a stored new member can show it
    // and set m_shown.
    const bool update = m_shown;
    if (update && !supervisorAllows())
        return;
    const auto saved = members().save(
        form(), update ? MemberRegister::SaveAs::Existing : MemberRegister::SaveAs::New);
    const bool stored =
        m_presenter->present(saved, {MemberRegister::savedMessage(id, update),
                                     MemberRegister::notSavedMessage(id, update)});
    // After a refused or in-use outcome, focus stays where the presenter put it.
    if (saved.isRefused() || saved.isInUse())
        return;
    if (!stored) {
        focusField(IdNo);
    } else if (update) {
        focusButton(AddUpline);
    } else if (m_shown) {
        openPicker();
    }
}

void MemberArea::deleteMember() {
    if (!hasDatabase() || !supervisorAllows())
        return;
    const QString id = idOf(field(IdNo)->text());
    const MemberRegister reg = members();
    const OutcomePresenter::Texts texts{{}, MemberRegister::notDeletedMessage(id), IdNo};
    // The register's delete check runs before the question, so a member that cannot be deleted is
    // never offered for deletion.
    if (Outcome free = reg.checkDelete(id); !free) {
        m_presenter->present(free, texts);
        return;
    }
    if (dialogs().question(MemberRegister::deleteQuestion(id), Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No) != Dialogs::Answer::Yes) {
        focusField(IdNo);
        return;
    }
    // Clearing the I.D. also clears the form through onIdChanged.
    if (m_presenter->present(reg.remove(id), texts))
        field(IdNo)->clear();
    focusField(IdNo);
}

void MemberArea::preview() {
    if (dialogs().question(QStringLiteral("You have to use the Reports Area to view the list of "
                                          "Staff,\nF.D. and C.B.C. Do you want to transfer to the "
                                          "Reports Area?"),
                           Dialogs::Buttons::YesNo, Dialogs::Answer::Yes) != Dialogs::Answer::Yes)
        return;
    // The area is closed before the Reports area is asked for at kReportOption.
    emit exitRequested();
    emit reportsRequested(kReportOption);
}

void MemberArea::addUpline() {
    // A member may have one upline, so adding is refused while the grid holds a row.
    if (m_uplineData.recordCount() > 0) {
        dialogs().information(MemberRegister::oneUplineMessage());
        return;
    }
    ShowID();
    openPicker();
}

void MemberArea::openPicker() {
    if (!hasDatabase())
        return;
    QList<GridColumn> columns = memberLookupColumns();
    columns.append({QStringLiteral("StatDesc"), QStringLiteral("Status")});
    // The picker lists the members table ordered by last name, with a status column added to the
    // member lookup columns.
    const Status opened = m_picker->open(
        workingDatabase(), RowSource(QStringLiteral("members"), {}, {}, QStringLiteral("lastname")),
        columns, QStringLiteral("lastname"));
    if (!opened)
        dialogs().warning(opened.error());
}

void MemberArea::takePickedUpline() {
    DataSource &chosen = m_picker->data();
    // The upline row pairs the shown member's I.D. with the picked record's I.D., names and status
    // description.
    const UplineRow row{idOf(field(IdNo)->text()),
                        chosen.value(QStringLiteral("idno")).toString(),
                        chosen.value(QStringLiteral("lastname")).toString(),
                        chosen.value(QStringLiteral("firstname")).toString(),
                        chosen.value(QStringLiteral("middlename")).toString(),
                        chosen.value(QStringLiteral("statdesc")).toString()};
    const Outcome added = members().addUpline(row);
    if (added.isFailed())
        dialogs().warning(QStringLiteral("The upline was not added: ") + added.message());
    else if (added.isRefused())
        dialogs().information(added.message());
    // Redraws the member whatever the outcome, so the grid reflects what is stored.
    ShowID();
    focusButton(AddUpline);
}

void MemberArea::removeUpline() {
    if (!hasDatabase() || !m_uplineData.hasCurrent() || !supervisorAllows())
        return;
    // The upline's I.D. comes from the grid's idno2 column, the member's from the I.D. field.
    const UplineRow row{idOf(field(IdNo)->text()),
                        m_uplineData.value(QStringLiteral("idno2")).toString(),
                        m_uplineData.value(QStringLiteral("lastname")).toString(),
                        m_uplineData.value(QStringLiteral("firstname")).toString(),
                        m_uplineData.value(QStringLiteral("middlename")).toString(),
                        m_uplineData.value(QStringLiteral("statdesc")).toString()};
    const MemberRegister reg = members();
    const OutcomePresenter::Texts texts{{}, QStringLiteral("The upline was not removed: "), IdNo};
    if (Outcome free = reg.checkRemoveUpline(row); !free) {
        m_presenter->present(free, texts);
        return;
    }
    if (dialogs().question(describeUpline(row) +
                               QStringLiteral("Do you really want to remove selected table row?"),
                           Dialogs::Buttons::YesNo, Dialogs::Answer::No) == Dialogs::Answer::Yes) {
        const Outcome removed = reg.removeUpline(row);
        // An in-use outcome redraws the member before the presenter reports it; only a not-stored
        // in-use result skips the final focus move.
        if (removed.isInUse())
            ShowID();
        if (!m_presenter->present(removed, texts) && removed.isInUse())
            return;
    }
    focusButton(AddUpline);
}

void MemberArea::removeAllUplines() {
    if (!hasDatabase() || !supervisorAllows())
        return;
    // The default answer is No; after Yes the grid is reloaded even when the removal failed.
    if (dialogs().question(QStringLiteral("CAUTION: Do you really want to remove all entries?"),
                           Dialogs::Buttons::YesNo, Dialogs::Answer::No) == Dialogs::Answer::Yes) {
        const Outcome removed = members().removeAllUplines(idOf(field(IdNo)->text()));
        if (removed.isFailed())
            dialogs().warning(QStringLiteral("The uplines were not removed: ") + removed.message());
        showUplines();
    }
    focusButton(AddUpline);
}

void MemberArea::autoId() {
    if (!hasDatabase())
        return;
    const auto id = members().nextId();
    if (id.isFailed()) {
        dialogs().warning(id.message());
        return;
    }
    // An empty next I.D. leaves the field unchanged; a set one clears the form, and the lookup
    // waits until the I.D. field is left.
    if (!id.value().isEmpty())
        field(IdNo)->setText(id.value());
    focusField(IdNo);
}

void MemberArea::editIdNo() {
    // The I.D. can only be edited for a stored, shown member.
    if (!m_shown)
        return;
    if (Outcome may = members().mayEditId(); !may) {
        m_presenter->present(may);
        return;
    }
    if (!m_numberEditor)
        return;
    m_numberEditor(idOf(field(IdNo)->text()));
    // After the editor returns, the member and the full list are read again, so a changed I.D.
    // appears in both.
    lookUpId();
    PutCList(-1);
}

} // namespace lumo
