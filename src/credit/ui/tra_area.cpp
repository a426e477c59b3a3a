/*
 * Trust receipt agreement (T.R.A.) entry screen: the user types or picks a number, and the area
 * either shows the stored header, lines, totals and day counter, or prepares a blank entry for a
 * new number, then saves, updates, deletes or previews it and opens the item-line panel for its
 * lines. Field positions follow kFields, and every method addresses fields by those indices.
 * m_memory carries the date, outlet and member over to the next entry. m_lookedUp holds the number
 * last looked up so that leaving the number field does not look it up again. m_shown tells whether
 * a stored T.R.A. is on screen, which picks Update over Save and sets the button states.
 */
#include "credit/ui/tra_area.h"

#include "cashier/balances.h"
#include "credit/schedules.h"
#include "credit/statement.h"
#include "credit/ui/choice_form.h"
#include "members/areas.h"
#include "members/member_fields.h"
#include "members/tra_ranges.h"
#include "reports/report_engine.h"
#include "reports/ui/report_runner.h"
#include "shell/session.h"
#include "shell/ui/blinking_alert.h"
#include "stock/double_numbers.h"
#include "stock/ui/double_number_prompt.h"
#include "stock/ui/item_line_panel.h"
#include "stock/ui/lines_grid.h"
#include "store/clock.h"
#include "store/entry_checks.h"
#include "store/formats.h"
#include "store/numbering.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_group.h"
#include "store/ui/field_routines.h"
#include "store/ui/lookup_popup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace lumo {

namespace {

// Text of the filter label while the list shows every type; PutCList puts it back after any
// filter.
const QString kAllFilter = QStringLiteral("X");
// The member label's caption; toggleQuickSave puts a "*" in front of it while quick save is on.
const QString kMemberCaption = QStringLiteral("Nam&e");

// The filter buttons: their caption, the type they list and the label's letter.
struct FilterSpec {
    const char *caption;
    const char *type;
    const char *letter;
};
// A button's index in this array is what filterList receives, and filterList rejects any index
// outside it.
const FilterSpec kFilters[] = {{"OTC", "OTC", "O"}, {"IOU", "IOU", "I"}, {"CSH", "CSH", "C"}};

// A field's position in kFields is its index everywhere else: the "TText<i>" object name, the
// Tra*Field constants and the order ShowTRA writes its values in. An empty label belongs to a name
// or description field that sits beside its code.
struct FieldSpec {
    const char *label;
    int maxLength;
};
const FieldSpec kFields[] = {
    {"T.R.A. &No.", 6}, {"&Date", 20},     {"&Outlet", 6}, {"", 100},          {"Nam&e", 10},
    {"", 100},          {"Address", 100},  {"Recei&ved", 6}, {"", 100},        {"Status", 6},
    {"Type", 3},        {"Upline", 10},    {"", 100},      {"Discount", 6},    {"Divisor", 6},
    {"Discount 3", 6},
};

// These are filled from look-ups and never typed, so they are read-only and skipped by the focus
// chain.
const QList<int> kDisplayFields = {TraOutletNameField, TraMemberNameField, TraAddressField,
                                   TraPersonnelField,  TraPersonnelNameField, TraStatusField,
                                   TraTypeField,       TraUplineField,     TraUplineNameField};
// These fields start at kNameWidth pixels, and setText widens them to fit longer text.
const QList<int> kNameFields = {TraOutletNameField, TraMemberNameField, TraAddressField,
                                TraPersonnelNameField, TraUplineNameField};
constexpr int kNameWidth = 160;
// Hidden but still live: header() and showTotals read their values, and ClearFields resets them to
// 0.00, 1.00 and 0.00.
const QList<int> kHiddenFields = {TraDiscountField, TraDiscount2Field, TraDiscount3Field};

} // namespace

QString TraArea::title() {
    return QStringLiteral("Trust Receipt Agreements Editor");
}

// The presenter gets a callback that moves focus to a field by its index.
TraArea::TraArea(Session &session, QWidget *parent)
    : EntryArea(session, parent)
    , m_presenter([this](int index) { focusField(index); }) {
    setObjectName(QStringLiteral("TArea"));
    // The remembered date starts as today; ClearFields shows it on every blank entry.
    m_memory.date = session.clock().today();
    // Must run before anything that calls field() or fieldLabel(), such as the type BlinkingAlert
    // below and the final ClearFields, because both go through m_fields.
    buildFields();
    addDocumentButtons(QStringLiteral("TButt"));
    connect(button(Save), &QPushButton::clicked, this, &TraArea::save);
    connect(button(Delete), &QPushButton::clicked, this, &TraArea::deleteTra);
    connect(button(Preview), &QPushButton::clicked, this, &TraArea::preview);
    // Both alerts are stopped before the area leaves, so neither keeps blinking on a hidden
    // screen.
    connect(button(Exit), &QPushButton::clicked, this, [this] {
        hideCredit();
        m_typeBlink->stop();
        emit exitRequested();
    });
    connect(button(AddItem), &QPushButton::clicked, this, &TraArea::addItem);
    connect(button(RemoveItem), &QPushButton::clicked, this, &TraArea::removeItem);
    connect(button(RemoveAll), &QPushButton::clicked, this, &TraArea::removeAllItems);

    // Choosing a list entry takes its first six characters as the number and shows that T.R.A.
    addDocumentList(QStringLiteral("TList"), [this](int row) { chooseListEntry(row); });
    m_filterLabel = new QLabel(kAllFilter, screen());
    m_filterLabel->setObjectName(QStringLiteral("TFilterLabel"));
    // One button per kFilters entry; the lambda captures k so each button calls filterList with
    // its own index.
    for (int k = 0; k < int(std::size(kFilters)); ++k) {
        auto *b = new QPushButton(QLatin1String(kFilters[k].caption), screen());
        b->setObjectName(QStringLiteral("SortTRAList%1").arg(k));
        b->setToolTip(QStringLiteral("List only the T.R.A.s of type %1")
                          .arg(QLatin1String(kFilters[k].type)));
        b->setAutoDefault(true);
        // Keeps each button just 24 pixels wider than its caption.
        b->setMaximumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
        connect(b, &QPushButton::clicked, this, [this, k] { filterList(k); });
        m_filterButtons << b;
    }

    m_lines = makeLinesGrid(screen(), QStringLiteral("TGrid"));
    // Clicking a column header reorders the shown lines by that column (orderLines).
    connect(m_lines->horizontalHeader(), &QHeaderView::sectionClicked, this, &TraArea::orderLines);
    m_totals = makeTotalLabels(screen(), QStringLiteral("TTotal"));
    m_timeLabel = new QLabel(screen());
    m_timeLabel->setObjectName(QStringLiteral("TTime"));
    m_dayLabel = new QLabel(screen());
    m_dayLabel->setObjectName(QStringLiteral("TDayLabel"));
    m_dayText = new QLabel(screen());
    m_dayText->setObjectName(QStringLiteral("TDayCount"));
    m_memberStatus = new QLabel(screen());
    m_memberStatus->setObjectName(QStringLiteral("TMemberStatus"));
    m_personnelStatus = new QLabel(screen());
    m_personnelStatus->setObjectName(QStringLiteral("TPersonnelStatus"));
    m_memberStatus->setToolTip(QStringLiteral("The member's status"));
    m_personnelStatus->setToolTip(QStringLiteral("The personnel's status"));
    // The type field blinks gray and white and turns black when stopped; showMember and ShowTRA
    // start it, and adding an item stops it.
    m_typeBlink = new BlinkingAlert(field(TraTypeField), QColor(Qt::gray), QColor(Qt::white), this);
    m_typeBlink->setStoppedColor(QColor(Qt::black));

    m_lookup = new LookupPopup(screen(), QStringLiteral("TLookup"));
    // The filter lets F7 on the member look-up check that member's records (eventFilter).
    m_lookup->view()->installEventFilter(this);
    connect(m_lookup, &LookupPopup::taken, this, &TraArea::takeLookedUp);
    // Focus goes back to the field that opened the look-up, but only when a field index is
    // recorded (not negative).
    connect(m_lookup, &LookupPopup::cancelled, this, [this] {
        if (m_lookupField >= 0)
            focusField(m_lookupField);
    });

    // The item-line panel edits the lines; the credit strip built below is handed to it as its
    // owner display.
    m_panel = new ItemLinePanel(session, screen(), this);
    m_creditDisplay = new QWidget;
    m_creditDisplay->setObjectName(QStringLiteral("TCredit"));
    m_creditLimit = new QLabel(m_creditDisplay);
    m_creditLimit->setObjectName(QStringLiteral("TCreditLimit"));
    m_balance = new QLabel(m_creditDisplay);
    m_balance->setObjectName(QStringLiteral("TOTCBalance"));
    auto *creditRow = new QHBoxLayout(m_creditDisplay);
    creditRow->setContentsMargins(0, 0, 0, 0);
    creditRow->addWidget(m_creditLimit);
    creditRow->addStretch();
    creditRow->addWidget(m_balance);
    m_panel->setOwnerDisplay(m_creditDisplay);
    m_creditDisplay->hide();
    // The credit-limit label blinks red and blue while the limit does not exceed the O.T.C.
    // balance (showCredit), and rests blue.
    m_limitBlink = new BlinkingAlert(m_creditLimit, QColor(Qt::red), QColor(Qt::blue), this);
    m_limitBlink->setStoppedColor(QColor(Qt::blue));
    // Any change in the panel refreshes the lines, the totals and the credit strip together.
    connect(m_panel, &ItemLinePanel::linesChanged, this, [this] {
        showLines();
        showTotals();
        showCredit();
    });
    // When the panel closes, the header is re-read because lines change totals and marks, and
    // focus returns to Add Item.
    connect(m_panel, &ItemLinePanel::closed, this, [this] {
        hideCredit();
        ShowTRA();
        focusButton(AddItem);
    });

    // The presenter calls this to re-read the shown T.R.A. and refresh the list.
    m_presenter.setReread([this] {
        ShowTRA();
        PutCList();
    });

    // ClearFields comes last because it writes to the day, time and status labels created above.
    buildLayout();
    ClearFields();
}

TraArea::~TraArea() {
    // The look-up floats over the main window, which outlives the area.
    delete m_lookup.data();
}

// Fields are created in kFields order, so each one's position in the group equals its Tra*Field
// index.
void TraArea::buildFields() {
    m_fields = new FieldGroup(this);
    for (int i = 0; i < int(std::size(kFields)); ++i)
        m_fields->addField(screen(), QStringLiteral("TText%1").arg(i),
                           QLatin1String(kFields[i].label), kFields[i].maxLength);
    for (int i : kDisplayFields) {
        field(i)->setReadOnly(true);
        field(i)->setFocusPolicy(Qt::NoFocus);
    }
    for (int i : kNameFields)
        field(i)->setMinimumWidth(kNameWidth);
    for (int i : kHiddenFields) {
        field(i)->hide();
        fieldLabel(i)->hide();
    }
    m_fields->setTags(QString(), QStringLiteral("1-"), QStringLiteral("13-14-15-"));
    // Each discount field is limited to 0 to 100, and the lower bound 0.01 on the second one keeps
    // it above zero.
    m_fields->setNumberRange(TraDiscountField, 0, 100);
    m_fields->setNumberRange(TraDiscount2Field, 0.01, 100);
    m_fields->setNumberRange(TraDiscount3Field, 0, 100);
    // Leaving the last field moves focus to Save when it is enabled, or else back to the number
    // field.
    m_fields->setAfterGroup([this]() -> QWidget * {
        return button(Save)->isEnabled() ? static_cast<QWidget *>(button(Save))
                                         : static_cast<QWidget *>(field(TraNoField));
    });
    // The filter serves Insert and double-click look-ups on outlet and member, Enter on the member
    // and new-number clicks on the number field and its label.
    for (int i : {TraNoField, TraOutletField, TraMemberField})
        field(i)->installEventFilter(this);
    fieldLabel(TraNoField)->installEventFilter(this);
    // onLeft reacts to a field being left and onEdited to its text being changed; between them
    // they drive all look-ups.
    connect(m_fields, &FieldGroup::left, this, &TraArea::onLeft);
    connect(m_fields, &FieldGroup::edited, this, &TraArea::onEdited);
}

void TraArea::buildLayout() {
    // Codes in column 1, names from column 2 to the list; the time, the day counter and the
    // status descriptions stand in column 3 beside the short rows.
    auto *grid = new QGridLayout;
    // With no name field the code field spans columns 1-2, or 1-3 for the address; with a name,
    // the code sits in column 1 and its name spans columns 2-3.
    auto row = [&](int r, int index, int name) {
        grid->addWidget(fieldLabel(index), r, 0);
        if (name < 0) {
            grid->addWidget(field(index), r, 1, 1, index == TraAddressField ? 3 : 2);
        } else {
            grid->addWidget(field(index), r, 1);
            grid->addWidget(field(name), r, 2, 1, 2);
        }
    };
    row(0, TraNoField, -1);
    row(1, TraDateField, -1);
    row(2, TraOutletField, TraOutletNameField);
    row(3, TraMemberField, TraMemberNameField);
    row(4, TraAddressField, -1);
    row(5, TraPersonnelField, TraPersonnelNameField);
    // The status row is built by hand: the status code in column 1, then the type field and both
    // status descriptions in a box over columns 2-3.
    grid->addWidget(fieldLabel(TraStatusField), 6, 0);
    grid->addWidget(field(TraStatusField), 6, 1);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(fieldLabel(TraTypeField));
    statusRow->addWidget(field(TraTypeField));
    statusRow->addSpacing(12);
    statusRow->addWidget(m_memberStatus);
    statusRow->addSpacing(12);
    statusRow->addWidget(m_personnelStatus);
    statusRow->addStretch();
    grid->addLayout(statusRow, 6, 2, 1, 2);
    field(TraTypeField)->setMaximumWidth(80);
    row(7, TraUplineField, TraUplineNameField);
    // The number field stays at most 40 pixels wider than the member field's minimum.
    field(TraNoField)->setMaximumWidth(field(TraMemberField)->minimumWidth() + 40);
    field(TraDateField)->setMaximumWidth(240);
    grid->setColumnStretch(2, 1);

    auto *timeBox = new QHBoxLayout;
    timeBox->addWidget(m_timeLabel);
    timeBox->addStretch();
    grid->addLayout(timeBox, 0, 3);
    auto *dayBox = new QHBoxLayout;
    dayBox->addWidget(m_dayLabel);
    dayBox->addWidget(m_dayText);
    dayBox->addStretch();
    grid->addLayout(dayBox, 1, 3);

    auto *listBox = new QVBoxLayout;
    listBox->addWidget(countLabel());
    auto *filters = new QHBoxLayout;
    for (QPushButton *b : m_filterButtons)
        filters->addWidget(b);
    filters->addWidget(m_filterLabel);
    listBox->addLayout(filters);
    listBox->addWidget(documentList());
    // The list is sized to fit one entry shaped like the sample text, plus 48 pixels for frame and
    // scroll bar.
    documentList()->setFixedWidth(documentList()->fontMetrics().horizontalAdvance(
                                      QStringLiteral("000000-OTC-P")) +
                                  48);

    auto *top = new QHBoxLayout;
    top->addLayout(grid, 1);
    top->addLayout(listBox);

    // Two total labels per row: label i goes to row i/2, column i%2, so four labels form a 2 by 2
    // block.
    auto *totals = new QGridLayout;
    for (int i = 0; i < m_totals.size(); ++i)
        totals->addWidget(m_totals[i], i / 2, i % 2);


    auto *layout = new QVBoxLayout(screen());
    layout->addLayout(top);
    layout->addWidget(m_lines, 1);
    layout->addLayout(totals);
    layout->addLayout(buttonRows());
}

QLineEdit *TraArea::field(int index) const {
    return m_fields->field(index);
}

QLabel *TraArea::fieldLabel(int index) const {
    return m_fields->label(index);
}

LookupPopup *TraArea::lookup() const {
    return m_lookup;
}

// The trimmed number is the key for every find, line, total, delete and preview call.
QString TraArea::number() const {
    return field(TraNoField)->text().trimmed();
}

void TraArea::setText(int index, const QString &text) {
    m_fields->setQuietly(index, text);
    // A name shows whole: the window scrolls to it where the screen is narrow.
    if (kNameFields.contains(index)) {
        QLineEdit *f = field(index);
        // For example, a name 300 pixels wide gives a minimum width of 316, while a short name
        // keeps the 160-pixel floor.
        f->setMinimumWidth(std::max(kNameWidth, f->fontMetrics().horizontalAdvance(text) + 16));
    }
}

void TraArea::focusField(int index) {
    SelectAllAndFocus(field(index));
}

// A disabled button cannot take focus, so focus falls back to the number field.
void TraArea::focusButton(int index) {
    if (button(index)->isEnabled())
        button(index)->setFocus(Qt::OtherFocusReason);
    else
        focusField(TraNoField);
}

// m_shown tells save() whether to update the stored T.R.A. or save a new one, and the Save caption
// follows it.
void TraArea::setShown(bool shown) {
    m_shown = shown;
    button(Save)->setText(shown ? kUpdateCaption : kSaveCaption);
}

// Four states: a blank entry allows only Save and Exit; a posted T.R.A. allows only Preview and
// Exit; with lines, Delete is off and Preview and the remove buttons are on; without lines, Delete
// is on but Preview is off.
void TraArea::setButtonStates(bool posted) {
    if (!m_shown)
        enableOnly({button(Save), button(Exit)});
    else if (posted)
        enableOnly({button(Preview), button(Exit)});
    else if (!m_lineRows.isEmpty())
        enableOnly({button(Save), button(Preview), button(Exit), button(AddItem),
                    button(RemoveItem), button(RemoveAll)});
    else
        enableOnly({button(Save), button(Delete), button(Exit), button(AddItem)});
}

void TraArea::openArea() {
    PutCList();
    ClearFields();
    ShowTRA();
    focusField(TraNoField);
}

// The filter type is remembered in m_listType. The count caption loses everything up to its first
// space, and a caption without a space is kept whole because indexOf returns -1.
void TraArea::showList(const QString &type) {
    m_listType = type;
    withDatabase([&](Database &db) {
        auto list = traList(db, type, session().settings().listSetting() == 2);
        if (!list)
            return;
        const QString caption = traCountLabel(int(list->size()));
        showDocumentList(*list, int(list->size()), caption.mid(caption.indexOf(' ') + 1));
    });
}

// After reloading the full list, the entry whose first six characters match the last saved number
// is selected again without opening it.
void TraArea::PutCList() {
    showList(QString());
    m_filterLabel->setText(kAllFilter);
    if (m_lastSaved.isEmpty())
        return;
    QListWidget *list = documentList();
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->text().left(6) == m_lastSaved) {
            selectDocumentQuietly(r);
            break;
        }
}

// After filtering, focus goes to the first entry, or to the number field when the filtered list is
// empty.
void TraArea::filterList(int filter) {
    if (filter < 0 || filter >= int(std::size(kFilters)))
        return;
    showList(QLatin1String(kFilters[filter].type));
    m_filterLabel->setText(QLatin1String(kFilters[filter].letter));
    if (documentList()->count() > 0) {
        documentList()->setFocus(Qt::OtherFocusReason);
        documentList()->setCurrentRow(0);
    } else {
        focusField(TraNoField);
    }
}

void TraArea::chooseListEntry(int row) {
    QListWidgetItem *item = documentList()->item(row);
    if (!item)
        return;
    setText(TraNoField, item->text().left(6));
    ShowTRA();
}

// Resets every field except the number to a blank entry: the remembered date, outlet and member,
// the current user as receiving person, the default discounts, no lines, zero totals, an empty day
// counter and the current time. The number field is left as typed.
void TraArea::ClearFields() {
    setText(TraDateField, longDate(m_memory.date));
    showOutlet(m_memory.outlet);
    if (m_memory.member.isEmpty()) {
        setText(TraMemberField, QString());
        clearMember();
        setText(TraMemberNameField, QString());
        setText(TraAddressField, QString());
    } else {
        showMember(m_memory.member);
    }
    const CurrentUser &user = session().currentUser();
    setReceivingPerson(user.nameCode, user.memberName);
    setText(TraDiscountField, QStringLiteral("0.00"));
    setText(TraDiscount2Field, QStringLiteral("1.00"));
    setText(TraDiscount3Field, QStringLiteral("0.00"));
    setShown(false);
    m_lineRows.clear();
    m_lines->setRowCount(0);
    setButtonStates(false);
    showTotalLabels(m_totals, 0, 0, 0, 0);
    m_dayLabel->setText(traDayCounter({}, {}).label);
    m_dayText->setText(traDayCounter({}, {}).text);
    showTime(displayTime(session().clock().time()));
    hideCredit();
}

void TraArea::setReceivingPerson(const QString &nameCode, const QString &memberName) {
    setText(TraPersonnelField, nameCode);
    setText(TraPersonnelNameField, memberName);
    showPersonnelStatus();
}

// Cleared first, so an unknown code or an unreadable database leaves the status empty.
void TraArea::showPersonnelStatus() {
    m_personnelStatus->clear();
    withDatabase([&](Database &db) {
        auto person = lookUpTraMember(db, field(TraPersonnelField)->text().trimmed());
        if (person)
            m_personnelStatus->setText(person->statdesc);
    });
}

void TraArea::showTime(const QString &time) {
    m_time = time;
    m_timeLabel->setText(time);
}

// The counter compares the date in the field with today's date from the session clock.
void TraArea::showDayCounter() {
    const DayCounter counter =
        traDayCounter(parseDate(field(TraDateField)->text()), session().clock().today());
    m_dayLabel->setText(counter.label);
    m_dayText->setText(counter.text);
}

// A non-empty code is padded to six characters; the name stays kUnknown when the code is not found
// or the database cannot be read.
void TraArea::showOutlet(const QString &code) {
    const QString padded = code.isEmpty() ? QString() : padCode(code, 6);
    setText(TraOutletField, padded);
    QString name = kUnknown;
    withDatabase([&](Database &db) {
        auto found = GetAreaName(db, padded);
        if (found)
            name = *found;
    });
    setText(TraOutletNameField, name);
}

void TraArea::clearMember() {
    setText(TraStatusField, QString());
    setText(TraTypeField, QString());
    setText(TraUplineField, QString());
    setText(TraUplineNameField, QString());
    m_memberStatus->clear();
    m_typeBlink->stop();
}

// Codes shorter than six characters are padded. The name is written even for an unknown member,
// but the address only for a found one. A status that takes no choice fixes the type to kTraOther
// at once and starts the blink. Only the first upline is shown. The member is remembered for the
// next entry and no longer counts as edited.
void TraArea::showMember(const QString &code) {
    QString id = code.trimmed();
    if (id.size() < 6)
        id = padCode(id, 6);
    setText(TraMemberField, id);
    clearMember();
    TraMember member;
    QList<TraUpline> uplines;
    withDatabase([&](Database &db) {
        if (auto found = lookUpTraMember(db, id))
            member = *found;
        if (auto ups = traUplines(db, id))
            uplines = *ups;
    });
    setText(TraMemberNameField, member.name);
    setText(TraAddressField, member.found ? member.address : QString());
    if (member.found) {
        m_memberStatus->setText(member.statdesc);
        setText(TraStatusField, member.statcode);
        if (!statusTakesChoice(member.statcode)) {
            setText(TraTypeField, kTraOther);
            startTypeBlink();
        }
    }
    if (!uplines.isEmpty()) {
        setText(TraUplineField, uplines.first().idno);
        setText(TraUplineNameField, uplines.first().name);
    }
    m_memory.member = id;
    m_memberEdited = false;
}

void TraArea::startTypeBlink() {
    m_typeBlink->start();
}

// Finds the typed number after cleaning and padding it. A read error is warned and stops here,
// since exists stays empty. A number already in use gets a double-number proposal; if that
// proposal is empty, the stored T.R.A. is shown instead. Otherwise the screen is cleared for a new
// entry, and the outlet is taken from the number.
void TraArea::lookUpNumber() {
    const QString typed = field(TraNoField)->text().trimmed();
    if (typed.isEmpty())
        return;
    const QString n = padCode(CleanEntry(typed), 6);
    setText(TraNoField, n);
    m_lookedUp = n;
    std::optional<bool> exists;
    withDatabase([&](Database &db) {
        auto found = findTra(db, n);
        if (!found) {
            dialogs().warning(found.error());
            return;
        }
        exists = found->has_value();
    });
    if (!exists)
        return;
    QString fresh = n;
    if (*exists) {
        fresh = proposeDoubleNo(workingDatabase(), DoubleKind::TRA, n);
        if (fresh.isEmpty()) {
            ShowTRA();
            return;
        }
        setText(TraNoField, fresh);
        m_lookedUp = fresh;
    }
    ClearFields();
    withDatabase([&](Database &db) {
        auto area = PutAreaForTRA(db, fresh);
        if (!area)
            return;
        setText(TraOutletField, area->code);
        setText(TraOutletNameField, area->description);
    });
    showDayCounter();
}

// Shows the stored T.R.A. for the number on screen; a missing number or failed read clears the
// fields and returns false, which callers use to stop. The texts array is written by position, so
// its order must match the field indices. Only the last character of the status code is shown.
// m_lookedUp is updated so that leaving the number field does not look it up again.
bool TraArea::ShowTRA() {
    std::optional<TraHeader> found;
    QString memberStatus;
    QString personnelStatus;
    withDatabase([&](Database &db) {
        auto stored = findTra(db, number());
        if (!stored || !*stored)
            return;
        found = **stored;
        if (auto m = lookUpTraMember(db, found->namecode))
            memberStatus = m->statdesc;
        if (auto p = lookUpTraMember(db, found->reccode))
            personnelStatus = p->statdesc;
    });
    if (!found) {
        ClearFields();
        return false;
    }
    const TraHeader &h = *found;
    const QString texts[] = {h.trano,
                             longDate(h.date),
                             h.outcode,
                             h.outdesc,
                             h.namecode,
                             h.namedesc,
                             h.nameadd,
                             h.reccode,
                             h.recdesc,
                             h.statcode.right(1),
                             h.tratype,
                             h.upcode,
                             h.updesc,
                             formatPlain(h.discount),
                             formatPlain(h.discount2),
                             formatPlain(h.discount3)};
    for (int i = 0; i < int(std::size(texts)); ++i)
        setText(i, texts[i]);
    m_lookedUp = h.trano;
    m_memberEdited = false;
    showTime(h.times);
    m_memberStatus->setText(memberStatus);
    m_personnelStatus->setText(personnelStatus);
    setShown(true);
    showLines();
    setButtonStates(h.posted);
    showTotals();
    showDayCounter();
    startTypeBlink();
    return true;
}

void TraArea::showLines() {
    m_lineRows.clear();
    withDatabase([&](Database &db) {
        if (auto lines = documentLines(db, StockDoc::TRA, number()))
            m_lineRows = *lines;
    });
    showLineRows(m_lines, m_lineRows);
}

// Only the rows held in m_lineRows are reordered; the database is untouched, and the next
// showLines brings back the stored order. Column 7 and above sort by price description.
void TraArea::orderLines(int column) {
    auto key = [column](const StoredLine &l) -> QVariant {
        switch (column) {
        case 0:
            return l.itemCode;
        case 1:
            return l.itemDesc;
        case 2:
            return l.qty;
        case 3:
            return l.price;
        case 4:
            return l.gross;
        case 5:
            return l.discount;
        case 6:
            return l.net;
        default:
            return l.priceDesc;
        }
    };
    // A stable sort keeps the previous order among equal keys, so sorting by description and then
    // by quantity leaves equal quantities in description order.
    std::stable_sort(m_lineRows.begin(), m_lineRows.end(),
                     [&](const StoredLine &a, const StoredLine &b) {
                         return QVariant::compare(key(a), key(b)) == QPartialOrdering::Less;
                     });
    showLineRows(m_lines, m_lineRows);
}

// Totals use the discount values in the hidden fields, not the stored ones, so they follow edits
// before saving.
void TraArea::showTotals() {
    withDatabase([&](Database &db) {
        auto t = PutTotalsTRA(db, number(), parseNumber(field(TraDiscountField)->text()),
                              parseNumber(field(TraDiscount2Field)->text()),
                              parseNumber(field(TraDiscount3Field)->text()));
        if (!t)
            return;
        showTotalLabels(m_totals, t->gross, t->lessDiscount, t->qty, t->entries);
    });
}

// Limit and balance default to 0 when not found. The alert blinks when the limit is at or below
// the balance: a limit of 5000 with a balance of 5000 blinks, and so does an unknown member with a
// zero balance (0 <= 0).
void TraArea::showCredit() {
    double limit = 0;
    double balance = 0;
    withDatabase([&](Database &db) {
        const QString member = field(TraMemberField)->text().trimmed();
        if (auto m = lookUpTraMember(db, member))
            limit = m->credits;
        if (auto b = OTCBalance(db, member))
            balance = *b;
    });
    m_creditLimit->setText(QStringLiteral("Credit Limit >>> ") + formatAmount(limit));
    m_balance->setText(QStringLiteral("Total O.T.C. Balance >>> ") + formatAmount(balance));
    if (limit <= balance)
        m_limitBlink->start();
    else
        m_limitBlink->stop();
    m_creditDisplay->show();
}

void TraArea::hideCredit() {
    m_limitBlink->stop();
    m_creditDisplay->hide();
}

void TraArea::onLeft(int index, bool accepted) {
    switch (index) {
    // Looks up only when the cleaned, padded entry differs from the last number looked up, so
    // passing through a shown T.R.A. keeps it on screen.
    case TraNoField: {
        const QString typed = field(TraNoField)->text().trimmed();
        if (!typed.isEmpty() && padCode(CleanEntry(typed), 6) != m_lookedUp)
            lookUpNumber();
        showDayCounter();
        break;
    }
    case TraDateField:
        // The date is remembered only when the field's check accepted it.
        if (accepted) {
            m_memory.date = parseDate(field(TraDateField)->text());
            showDayCounter();
        }
        break;
    case TraOutletField:
        showOutlet(field(TraOutletField)->text().trimmed());
        // The outlet is remembered as shown in the field after showOutlet has padded it.
        m_memory.outlet = field(TraOutletField)->text();
        break;
    case TraMemberField: {
        // Passing through keeps what is shown (a cash T.R.A. keeps its receipt number).
        const QString name = field(TraMemberNameField)->text();
        // The member is re-read only after an edit, or when no name or only kUnknown is shown.
        if (m_memberEdited || name.isEmpty() || name == kUnknown)
            showMember(field(TraMemberField)->text());
        break;
    }
    default:
        break;
    }
}

void TraArea::onEdited(int index) {
    switch (index) {
    // Editing the number drops m_lookedUp, so leaving the field always looks it up again, and
    // clears the old T.R.A.'s details at once.
    case TraNoField:
        m_lookedUp.clear();
        ClearFields();
        break;
    case TraDateField:
        showDayCounter();
        break;
    case TraOutletField:
        setText(TraOutletNameField, kUnknown);
        break;
    case TraMemberField:
        // The member's details are cleared as soon as the code changes, and m_memberEdited makes
        // onLeft read the new code.
        setText(TraMemberNameField, kUnknown);
        clearMember();
        m_memberEdited = true;
        break;
    default:
        break;
    }
}

// Builds the header from the fields; the time comes from m_time, which ShowTRA, the choice form
// and ClearFields set, and not from a field.
TraHeader TraArea::header() const {
    TraHeader h;
    h.trano = number();
    h.date = parseDate(field(TraDateField)->text());
    h.outcode = field(TraOutletField)->text().trimmed();
    h.outdesc = field(TraOutletNameField)->text().trimmed();
    h.namecode = field(TraMemberField)->text().trimmed();
    h.namedesc = field(TraMemberNameField)->text().trimmed();
    h.nameadd = field(TraAddressField)->text().trimmed();
    h.reccode = field(TraPersonnelField)->text().trimmed();
    h.recdesc = field(TraPersonnelNameField)->text().trimmed();
    h.statcode = field(TraStatusField)->text().trimmed();
    h.tratype = field(TraTypeField)->text().trimmed();
    h.upcode = field(TraUplineField)->text().trimmed();
    h.updesc = field(TraUplineNameField)->text().trimmed();
    h.discount = parseNumber(field(TraDiscountField)->text());
    h.discount2 = parseNumber(field(TraDiscount2Field)->text());
    h.discount3 = parseNumber(field(TraDiscount3Field)->text());
    h.times = m_time;
    return h;
}

// Changes to a T.R.A. whose receiving-person text isPreviewed reports as previewed need supervisor
// approval; any other T.R.A. passes.
bool TraArea::previewedApproved() {
    if (!isPreviewed(field(TraPersonnelNameField)->text()))
        return true;
    return supervisorAllows();
}

void TraArea::save() {
    // A key that saves from inside a field leaves it first, as a click on the button does.
    const int current = m_fields->indexOf(focusWidget());
    // Moving focus to Save runs the field's check; if the field still holds focus, the check
    // refused the text and nothing is saved.
    if (current >= 0) {
        button(Save)->setFocus(Qt::OtherFocusReason);
        if (field(current)->hasFocus())
            return; // its check refused the text
    }
    if (!button(Save)->isEnabled())
        return;
    // The check runs first; a failing outcome goes to the presenter, which can focus the field it
    // concerns.
    TraHeader h = header();
    std::optional<Outcome> checked;
    withDatabase([&](Database &db) { checked = checkTra(db, h); });
    if (!checked)
        return;
    if (!*checked) {
        m_presenter.present(*checked);
        return;
    }
    const bool update = m_shown;
    if (update && !previewedApproved())
        return;
    // The screen shows the current user as receiving person before saving, matching the receiver
    // passed to saveTra or updateTra.
    const CurrentUser &user = session().currentUser();
    setReceivingPerson(user.nameCode, user.memberName);

    if (statusTakesChoice(h.statcode)) {
        QList<TraUpline> uplines;
        withDatabase([&](Database &db) {
            if (auto ups = traUplines(db, h.namecode))
                uplines = *ups;
        });
        ChoiceForm choice(h.namedesc, uplines, h.upcode, m_time,
                          displayTime(session().clock().time()), window());
        // A cancelled form or an empty type both count as no choice, and focus goes back to the
        // member field.
        const bool chosen = choice.exec() == QDialog::Accepted && !choice.type().isEmpty();
        // Without a window manager the area's window would stay inactive behind the choice.
        window()->activateWindow();
        if (!chosen) {
            focusField(TraMemberField);
            return;
        }
        const TraUpline up = choice.upline();
        h.tratype = choice.type();
        h.upcode = up.idno;
        h.updesc = up.name;
        h.times = choice.time();
        setText(TraTypeField, h.tratype);
        setText(TraUplineField, h.upcode);
        setText(TraUplineNameField, h.updesc);
        showTime(h.times);
    } else {
        // The core stores it as "XXX" without upline, once the upline check has passed.
        h.tratype = kTraOther;
    }

    const TraReceiver receiver{user.nameCode, user.memberName};
    std::optional<OutcomeOf<SavedTra>> saved;
    withDatabase([&](Database &db) {
        saved = update ? updateTra(db, h, receiver) : saveTra(db, h, receiver);
    });
    if (!saved)
        return;
    // A number taken meanwhile is looked up again from scratch, which offers the double-number
    // proposal.
    if (saved->isInUse()) {
        // Another workstation took the number meanwhile: the double-number proposal.
        ShowMessage(saved->message());
        m_lookedUp.clear();
        lookUpNumber();
        focusField(TraNoField);
        return;
    }
    OutcomePresenter::Texts texts;
    // On success, the saved number (which may differ from the typed one) goes into the field and
    // into m_lastSaved, so PutCList selects it.
    if (*saved) {
        const QString n = saved->value().header.trano;
        texts.done = entrySavedMessage(QStringLiteral("T.R.A. No. ") + n, update);
        setText(TraNoField, n);
        m_lastSaved = n;
    }
    const bool done = m_presenter.present(*saved, texts);
    // The due-date warning appears only after a successful save that found no due window.
    if (done && !saved->value().dueWindowFound)
        dialogs().warning(dueDateWarning());
    // Without a window manager the area's window would stay inactive behind the closed boxes.
    window()->activateWindow();
    if (!done)
        return;
    // An update goes back to Add Item; a new T.R.A. now on screen opens the item editor at once.
    if (update)
        focusButton(AddItem);
    else if (m_shown)
        addItem();
}

void TraArea::deleteTra() {
    const QString n = number();
    // No is the default answer, so pressing Enter keeps the T.R.A.
    if (dialogs().question(traDeleteQuestion(n), Dialogs::Buttons::YesNo, Dialogs::Answer::No) !=
        Dialogs::Answer::Yes)
        return;
    std::optional<Outcome> removed;
    withDatabase([&](Database &db) { removed = lumo::deleteTra(db, n); });
    if (!removed)
        return;
    // A refused delete shows why and re-reads the T.R.A.; a done delete clears the number, the
    // look-up memory, the fields and the list.
    if (!*removed) {
        m_presenter.present(*removed);
        ShowTRA();
    } else {
        setText(TraNoField, QString());
        m_lookedUp.clear();
        ClearFields();
        PutCList();
    }
    focusField(TraNoField);
}

// Focus moves to the date first. The statement is built in the scratch database with the cash
// limit, the user's full name and the current time; its warning comes before the report.
void TraArea::preview() {
    focusField(TraDateField);
    auto scratch = session().scratchDatabase();
    if (!scratch) {
        dialogs().warning(scratch.error());
        return;
    }
    std::optional<OutcomeOf<TraPreview>> previewed;
    withDatabase([&](Database &db) {
        previewed = previewTra(db, *scratch, number(), session().options().cashLimit,
                               session().currentUser().fullName, session().clock().now());
    });
    if (!previewed)
        return;
    if (!*previewed) {
        m_presenter.present(*previewed);
        return;
    }
    const TraPreview &p = previewed->value();
    if (!p.warning.isEmpty())
        dialogs().warning(p.warning, QLatin1String(kStatementTitle));
    ReportEngine &engine = session().reportEngine();
    engine.setPrintingDisabled(p.printingDisabled);
    ReportRunner(engine, this)
        .RunReport(p.report, int(destinationFromSetting(session().settings().printSetting())), {},
                   {});
    // The marks the statement left.
    ShowTRA();
}

void TraArea::openPanel() {
    ItemLinePanel::Request r;
    r.doc = StockDoc::TRA;
    r.number = number();
    // The panel title begins with the shown type, so it reads e.g. "OTC T.R.A. No. 000123 ..." for
    // an OTC entry.
    r.title = field(TraTypeField)->text() + QStringLiteral(" T.R.A. No. ") + r.number +
              QStringLiteral(" (ITEM EDITOR LUMO Corporation)");
    r.outletCode = field(TraOutletField)->text();
    r.outletName = field(TraOutletNameField)->text();
    r.partyCaption = field(TraMemberNameField)->text();
    r.priceDate = parseDate(field(TraDateField)->text());
    r.headerDiscount = parseNumber(field(TraDiscountField)->text());
    m_panel->open(r);
}

// Before the panel opens, the previewed mark is cleared (with approval when it is set) and the
// T.R.A. must read back, so lines are only added to a stored T.R.A.
void TraArea::addItem() {
    if (!previewedApproved())
        return;
    Status cleared;
    if (!withDatabase([&](Database &db) { cleared = clearPreviewedMark(db, number()); }))
        return;
    if (!cleared) {
        dialogs().warning(cleared.error());
        return;
    }
    if (!ShowTRA())
        return;
    m_typeBlink->stop();
    showCredit();
    openPanel();
}

// Yes and No both remove the selected line; No then reopens the panel with that line's item to
// enter it again. Cancel removes nothing.
void TraArea::removeItem() {
    if (!previewedApproved())
        return;
    const int row = m_lines->currentRow();
    if (row < 0 || row >= m_lineRows.size())
        return;
    const StoredLine line = m_lineRows[row];
    const Dialogs::Answer answer = dialogs().question(
        removeLineQuestion(line), Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Cancel);
    if (answer == Dialogs::Answer::Cancel) {
        focusButton(AddItem);
        return;
    }
    std::optional<Outcome> removed;
    withDatabase([&](Database &db) { removed = removeLine(db, StockDoc::TRA, number(), line.id); });
    if (removed && !*removed)
        m_presenter.present(*removed);
    if (!ShowTRA())
        return;
    if (answer == Dialogs::Answer::No && removed && *removed) {
        m_typeBlink->stop();
        showCredit();
        openPanel();
        m_panel->putItem(line.itemCode, line.itemDesc);
    }
}

void TraArea::removeAllItems() {
    if (!previewedApproved())
        return;
    // No is the default, and focus returns to Add Item whatever the answer.
    if (dialogs().question(removeAllLinesQuestion(), Dialogs::Buttons::YesNo,
                           Dialogs::Answer::No) == Dialogs::Answer::Yes) {
        std::optional<Outcome> removed;
        withDatabase([&](Database &db) { removed = removeAllLines(db, StockDoc::TRA, number()); });
        if (removed && !*removed)
            m_presenter.present(*removed);
        ShowTRA();
    }
    focusButton(AddItem);
}

// Takes the next free number, then clears m_lookedUp so lookUpNumber treats it as new. The date is
// re-parsed and rewritten in long form. Focus goes to the member when quick save is on, or else to
// the outlet.
void TraArea::newNumber() {
    QString next;
    withDatabase([&](Database &db) {
        auto n = NextTRANo(db);
        if (!n) {
            dialogs().warning(n.error());
            return;
        }
        next = *n;
    });
    if (next.isEmpty())
        return;
    setText(TraNoField, next);
    m_lookedUp.clear();
    lookUpNumber();
    setText(TraDateField, longDate(parseDate(field(TraDateField)->text())));
    focusField(m_quickSave ? TraMemberField : TraOutletField);
}

// Quick save shows as a red "*" before the member caption; while it is on, Enter in the member
// field saves at once.
void TraArea::toggleQuickSave() {
    m_quickSave = !m_quickSave;
    QLabel *label = fieldLabel(TraMemberField);
    label->setText(m_quickSave ? QStringLiteral("*") + kMemberCaption : kMemberCaption);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, m_quickSave ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(palette);
}

void TraArea::checkMemberRecords(const QString &member) {
    if (member.isEmpty())
        return;
    // m_statementCheck is used when set; otherwise a check statement is built in the scratch
    // database for the current time.
    TraStatementCheck statement = m_statementCheck;
    if (!statement) {
        auto scratch = session().scratchDatabase();
        if (!scratch) {
            dialogs().warning(scratch.error());
            return;
        }
        statement = memberCheckStatement(*scratch, session().clock().now());
    }
    // The texts of the entries in the document list go to the check as they appear on screen.
    QStringList listed;
    for (int r = 0; r < documentList()->count(); ++r)
        listed << documentList()->item(r)->text();
    std::optional<Result<QList<MemberCheckMessage>>> checked;
    {
        // The hourglass lasts only for the database check; the messages that follow are shown
        // without it.
        Hourglass busy;
        withDatabase([&](Database &db) {
            checked = checkMemberTraRecords(db, member, listed, statement);
        });
    }
    if (!checked)
        return;
    if (!*checked) {
        dialogs().warning(checked->error());
        return;
    }
    // Each message is shown in order, as a warning or as information according to its flag.
    for (const MemberCheckMessage &m : **checked) {
        if (m.warning)
            dialogs().warning(m.text);
        else
            dialogs().information(m.text);
    }
}

void TraArea::openLookup(int index) {
    // Without a working database there is nothing to look up, and the recorded field is left
    // unchanged.
    if (workingDatabase().isEmpty())
        return;
    m_lookupField = index;
    // The member look-up lists members by last name; any other index lists areas by description.
    const Status opened =
        index == TraMemberField
            ? m_lookup->open(workingDatabase(),
                             RowSource(QStringLiteral("members"), {}, {}, QStringLiteral("lastname")),
                             memberLookupColumns(), QStringLiteral("lastname"))
            : m_lookup->open(workingDatabase(),
                             RowSource(QStringLiteral("area"), {}, {}, QStringLiteral("description")),
                             areaLookupColumns(), QStringLiteral("Description"));
    if (!opened)
        dialogs().warning(opened.error());
}

void TraArea::takeLookedUp() {
    DataSource &row = m_lookup->data();
    if (m_lookupField == TraMemberField) {
        // Taking a member moves on to Save, or to the number field when Save is disabled.
        showMember(row.value(QStringLiteral("idno")).toString());
        // On past the locked personnel field.
        focusButton(Save);
        return;
    }
    // Taking an area writes its code and display name straight in, remembers the code and moves on
    // to the member field.
    const QString code = row.value(QStringLiteral("codes")).toString();
    setText(TraOutletField, code);
    setText(TraOutletNameField,
            areaDisplayName(row.value(QStringLiteral("description")).toString(),
                            row.value(QStringLiteral("description2")).toString()));
    m_memory.outlet = code;
    focusField(TraMemberField);
}

// Returns true when the key was handled: F9 takes a new number and F3 toggles quick save.
bool TraArea::areaKey(int key) {
    switch (key) {
    case Qt::Key_F9:
        newNumber();
        return true;
    case Qt::Key_F3:
        toggleQuickSave();
        return true;
    default:
        return false;
    }
}

bool TraArea::eventFilter(QObject *watched, QEvent *event) {
    const QEvent::Type type = event->type();
    const auto *key = type == QEvent::KeyPress ? static_cast<QKeyEvent *>(event) : nullptr;
    // F7 checks the highlighted member's records, but only in the member look-up.
    if (watched == m_lookup->view() && key && key->key() == Qt::Key_F7 &&
        m_lookupField == TraMemberField) {
        checkMemberRecords(m_lookup->data().value(QStringLiteral("idno")).toString());
        return true;
    }
    if (watched == documentList() && key && isEnterKey(key)) {
        focusField(TraNoField);
        return true;
    }
    // A click on the number label or a double-click in the number field asks for a new number. The
    // event is consumed even while the screen is disabled, but nothing else happens.
    if ((watched == fieldLabel(TraNoField) && type == QEvent::MouseButtonPress) ||
        (watched == field(TraNoField) && type == QEvent::MouseButtonDblClick)) {
        if (screen()->isEnabled())
            newNumber();
        return true;
    }
    const int index = m_fields->indexOf(watched);
    // Insert or a double-click on the outlet or member field opens that field's look-up.
    if ((index == TraOutletField || index == TraMemberField) &&
        ((key && key->key() == Qt::Key_Insert) || type == QEvent::MouseButtonDblClick)) {
        openLookup(index);
        return true;
    }
    if (index == TraMemberField && key && isEnterKey(key)) {
        const QString typed = field(TraMemberField)->text().trimmed();
        // A card entry is turned into its member id and padded to six; a typed id that is already
        // an id is left as it is.
        if (memberIdFromCard(typed) != typed)
            setText(TraMemberField, padCode(memberIdFromCard(typed), 6));
        // With quick save on, Enter reads the member and saves at once; with it off, Enter goes on
        // to the base handler.
        if (m_quickSave) {
            showMember(field(TraMemberField)->text());
            save();
            return true;
        }
    }
    return EntryArea::eventFilter(watched, event);
}

} // namespace lumo
