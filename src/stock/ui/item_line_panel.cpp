/*
 * Runs the item line panel, which lies over a document's entry area and edits one line at a time.
 * open() resets every field, disables the covered area and puts the focus on the item code. From
 * there the FieldGroup's entered, left and edited signals drive the item lookup, the choice of
 * price from m_prices and the recomputation of amounts, and addItem hands the fields to addLine
 * and then resets them for the next line. One static quantity mode, shared by every panel,
 * switches between look-up entry and auto entry; in auto entry, Enter in any field runs scanLine,
 * which resolves the item, takes its first price and adds the line at once. Keys are handled in
 * two places: eventFilter covers the fields, the buttons, the price list and the parent, and
 * keyPressEvent covers the function keys.
 */
#include "stock/ui/item_line_panel.h"

#include "cashier/balances.h"
#include "rebates/ui/discount_editor.h"
#include "setup/item_library.h"
#include "shell/session.h"
#include "shell/ui/entry_area.h"
#include "store/clock.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_group.h"
#include "store/ui/field_routines.h"
#include "store/ui/lookup_popup.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumo {

namespace {

// The quantity mode for look-up entry; any other mode value is read as a number, the quantity used
// by auto entry.
const QString kLookUp = QStringLiteral("Look-Up");
// Background of the item name field while no item matches the entered code.
const QColor kUnknownColour(255, 192, 128);

// A function-local static, so a single mode is shared by every panel and kept from one document to
// the next; it starts as Look-Up on first use.
QString &modeStore() {
    static QString mode = kLookUp;
    return mode;
}

// Sets Base and Text in all three colour groups, so a disabled field shows the given colours and
// not the style's own disabled look.
void paint(QWidget *w, const QColor &background, const QColor &text) {
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Base, background);
        p.setColor(group, QPalette::Text, text);
    }
    w->setPalette(p);
}

struct FieldSpec {
    const char *label;
    int maxLength;
    bool readOnly;
};

// The i-th entry becomes the group's field i, so the order must match the Line* indices used
// throughout; the two empty labels give the item name and the line number no caption.
const FieldSpec kFields[] = {
    {"Look-Up", 15, false},          {"", 50, true},
    {"&Price Code", 3, false},       {"Unit Price", 15, false},
    {"Price Description", 50, true}, {"&QTY", 15, false},
    {"Gross Amount", 15, true},      {"% &Discount", 15, false},
    {"Net Amount", 15, true},        {"", 6, true},
};

// Item-type filter buttons: all items, then these type codes.
const char *kTypeFilters[] = {"", "01", "02", "04", "03"};

} // namespace

QString ItemLinePanel::quantityMode() {
    return modeStore();
}

// Only the stored value changes; callers follow this with setModeCaption so the label shows the
// new mode.
void ItemLinePanel::setQuantityMode(const QString &mode) {
    modeStore() = mode;
}

// For example, (StockDoc::STR, "000123") gives "S.T.R. No. 000123 (ITEM EDITOR LUMO Corporation)";
// every other document kind gets the "D.R." caption.
QString ItemLinePanel::title(StockDoc doc, const QString &number) {
    const QString caption =
        doc == StockDoc::STR ? QStringLiteral("S.T.R.") : QStringLiteral("D.R.");
    return QStringLiteral("%1 No. %2 (ITEM EDITOR LUMO Corporation)").arg(caption, number);
}

ItemLinePanel::ItemLinePanel(Session &session, QWidget *over, QWidget *parent)
    : QFrame(parent)
    , m_session(session)
    , m_over(over) {
    setObjectName(QStringLiteral("ItemPanel"));
    setFrameShape(QFrame::Panel);
    setAutoFillBackground(true);
    // The default deduction editor; setDeductionEditor can replace it, and deductionLine uses 0 if
    // it is emptied.
    m_deductionEditor = [this](double gross) { return DiscountEditor::ask(this, gross); };
    buildFields();
    buildLayout();
    hide();
    // Watching the parent lets eventFilter refit the panel over it when the parent is resized.
    if (parent)
        parent->installEventFilter(this);
}

ItemLinePanel::~ItemLinePanel() {
    // m_lookup is a QPointer, so if the popup was already destroyed, data() is null and the delete
    // does nothing.
    delete m_lookup.data();
}

QLineEdit *ItemLinePanel::field(int index) const {
    return m_fields->field(index);
}

QLabel *ItemLinePanel::label(int index) const {
    return m_fields->label(index);
}

void ItemLinePanel::buildFields() {
    m_fields = new FieldGroup(this);
    for (int i = 0; i < int(std::size(kFields)); ++i) {
        QLineEdit *f = m_fields->addField(this, QStringLiteral("ItemText%1").arg(i),
                                          QLatin1String(kFields[i].label), kFields[i].maxLength);
        // Read-only fields also refuse focus, so Tab and the group's own navigation pass over
        // them.
        if (kFields[i].readOnly) {
            f->setReadOnly(true);
            f->setFocusPolicy(Qt::NoFocus);
        }
        // Codes are centred, the two description fields keep the default alignment, and every
        // numeric field is right-aligned.
        if (i == LineItemCode || i == LinePriceCode)
            f->setAlignment(Qt::AlignCenter);
        else if (i != LineItemName && i != LinePriceDesc)
            f->setAlignment(Qt::AlignRight);
        // Runs before the group's own handling: Enter in auto-entry mode adds a line, and an
        // empty number reads 0.00 before it is checked.
        f->installEventFilter(this);
    }
    m_fields->setTags(QStringLiteral("1-4-6-8-"), QString(), QStringLiteral("3-5-7-"));
    // Price and quantity start at 0..kTopLineValue and the discount is a percentage 0..100; open()
    // later replaces the quantity's lower bound according to the document kind.
    m_fields->setNumberRange(LinePrice, 0, kTopLineValue);
    m_fields->setNumberRange(LineQty, 0, kTopLineValue);
    m_fields->setNumberRange(LineDiscount, 0, 100);
    // After the last field, the focus goes to ADD when a line can be added, otherwise to CANCEL.
    m_fields->setAfterGroup([this]() -> QWidget * {
        return m_add->isEnabled() ? static_cast<QWidget *>(m_add) : m_cancel;
    });
    connect(m_fields, &FieldGroup::entered, this, &ItemLinePanel::onEntered);
    connect(m_fields, &FieldGroup::left, this, &ItemLinePanel::onLeft);
    connect(m_fields, &FieldGroup::edited, this, &ItemLinePanel::onEdited);

    m_add = new QPushButton(QStringLiteral("ADD ITEM = F2"), this);
    m_add->setObjectName(QStringLiteral("ItemAdd"));
    m_cancel = new QPushButton(QStringLiteral("CANCEL ADDING = ESC"), this);
    m_cancel->setObjectName(QStringLiteral("ItemCancel"));
    for (QPushButton *b : {m_add, m_cancel}) {
        // With auto-default off, Enter does not fall to a default button; eventFilter clicks
        // whichever of the two buttons has the focus.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(m_add, &QPushButton::clicked, this, &ItemLinePanel::addItem);
    connect(m_cancel, &QPushButton::clicked, this, &ItemLinePanel::cancelAdding);

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("ItemTitle"));
    m_party = new QLabel(this);
    m_party->setObjectName(QStringLiteral("ItemParty"));
    // A member's whole name may be longer than the panel is wide.
    m_party->setWordWrap(true);
    m_type = new QLabel(this);
    m_type->setObjectName(QStringLiteral("ItemType"));
    m_iou = new QLabel(this);
    m_iou->setObjectName(QStringLiteral("ItemIOU"));
    m_availability = new QLabel(this);
    m_availability->setObjectName(QStringLiteral("ItemAvailability"));
    m_availability->setFrameShape(QFrame::Box);
    m_availability->hide();

    // The five columns match the five cells that loadPrices writes for each price.
    m_priceList = new QTableWidget(0, 5, this);
    m_priceList->setObjectName(QStringLiteral("ItemPriceList"));
    m_priceList->setHorizontalHeaderLabels(
        {QStringLiteral("Price Code"), QStringLiteral("Price Description"),
         QStringLiteral("Start Date"), QStringLiteral("End Date"), QStringLiteral("Price")});
    m_priceList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_priceList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_priceList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_priceList->verticalHeader()->hide();
    m_priceList->installEventFilter(this);
    m_priceList->hide();
    // A double-click on a row takes that price, the same way Enter does in eventFilter.
    connect(m_priceList, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { takePrice(row); });

    // Button i shows its own index and sets the filter kTypeFilters[i]; if the lookup is already
    // open it is reopened so the list shows only that item type.
    for (int i = 0; i < int(std::size(kTypeFilters)); ++i) {
        auto *b = new QPushButton(QString::number(i), this);
        b->setObjectName(QStringLiteral("ItemTypeFilter%1").arg(i));
        b->setFixedSize(24, 22);
        b->setToolTip(i == 0 ? QStringLiteral("All items")
                             : QStringLiteral("Type %1").arg(QLatin1String(kTypeFilters[i])));
        // NoFocus keeps the cursor in the field that was being edited when a filter button is
        // clicked.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, i] {
            m_typeFilter = QLatin1String(kTypeFilters[i]);
            if (m_lookup && m_lookup->isOpen())
                openItemLookup();
        });
        m_typeButtons << b;
    }

    m_lookup = new LookupPopup(this, QStringLiteral("ItemLookup"));
    connect(m_lookup, &LookupPopup::taken, this, &ItemLinePanel::takeLookedUpItem);
    // Cancelling the lookup returns the focus to the item code field, where Insert or a
    // double-click opened it.
    connect(m_lookup, &LookupPopup::cancelled, this, [this] { focusField(LineItemCode); });
}

void ItemLinePanel::buildLayout() {
    // Fields sit in grid rows 2 to 6, two per row, with each label at column c*2 and its field at
    // c*2+1; for example, row 3 holds the price code in columns 0–1 and the unit price in columns
    // 2–3.
    auto *grid = new QGridLayout;
    grid->addWidget(m_title, 0, 0, 1, 4);
    grid->addWidget(m_party, 1, 0, 1, 3);
    grid->addWidget(m_type, 1, 3);
    const int rows[][2] = {{LineItemCode, LineItemName},
                           {LinePriceCode, LinePrice},
                           {LinePriceDesc, LineQty},
                           {LineGross, LineDiscount},
                           {LineNet, LineNumber}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) {
            const int i = rows[r][c];
            grid->addWidget(label(i), 2 + r, c * 2);
            grid->addWidget(field(i), 2 + r, c * 2 + 1);
        }
    auto *filters = new QHBoxLayout;
    for (QPushButton *b : m_typeButtons)
        filters->addWidget(b);
    filters->addStretch();
    filters->addWidget(m_iou);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_cancel);
    // The vertical order is the field grid, the filter row, availability, the price list and the
    // buttons; setOwnerDisplay relies on index 1 being just after the grid.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(filters);
    layout->addWidget(m_availability);
    layout->addWidget(m_priceList);
    layout->addLayout(buttons);
}

void ItemLinePanel::setOwnerDisplay(QWidget *display) {
    // Index 1 places the owner's display between the field grid and the filter row.
    if (auto *box = qobject_cast<QVBoxLayout *>(layout()))
        box->insertWidget(1, display);
}

void ItemLinePanel::fitOver() {
    // Covers the parent's whole area and stacks the panel above its siblings.
    if (QWidget *p = parentWidget())
        setGeometry(p->rect());
    raise();
}

bool ItemLinePanel::withDatabase(const std::function<void(Database &)> &work) {
    return withWorkingDatabase(m_session, work);
}

void ItemLinePanel::open(const Request &request) {
    m_request = request;
    // The lowest quantity allowed depends on the document kind and replaces the 0 set in
    // buildFields.
    m_fields->setNumberRange(LineQty, stockDocTables(request.doc).lowestQuantity, kTopLineValue);
    // The covered area takes no input until cancelAdding enables it again.
    if (m_over)
        m_over->setEnabled(false);
    m_title->setText(request.title);
    m_party->setText(request.partyCaption);
    // Fields as a new line starts.
    m_fields->setQuietly(LineItemCode, QString());
    setNameKnown(kUnknown, false);
    m_type->clear();
    // The line starts on price code 000; leavePriceCode treats it as a price override when no
    // listed price has that code, which is why the unit price is left open for typing.
    m_fields->setQuietly(LinePriceCode, QStringLiteral("000"));
    m_fields->setQuietly(LinePrice, QStringLiteral("0.00"));
    setUnitPriceEditable(true);
    m_fields->setQuietly(LinePriceDesc, kPriceOverride);
    for (int i : {LineQty, LineGross, LineDiscount, LineNet})
        m_fields->setQuietly(i, QStringLiteral("0.00"));
    // Quantity and discount stay greyed out until the item code resolves to a known item.
    setLineEnabled(false);
    m_fields->setQuietly(LineNumber, request.number);
    m_add->setEnabled(false);
    m_stock = StockOnHand();
    m_prices.clear();
    // The I.O.U. caption appears only for requests with a dealer; for all others refreshIou
    // returns at once.
    m_iou->setVisible(!request.iouDealer.isEmpty());
    refreshIou();
    setModeCaption();
    m_availability->hide();
    m_priceList->hide();
    fitOver();
    show();
    emit opened();
    focusField(LineItemCode);
}

void ItemLinePanel::cancelAdding() {
    // The lookup popup is closed first so it does not stay open once the panel is hidden.
    if (m_lookup)
        m_lookup->closePopup();
    m_priceList->hide();
    m_availability->hide();
    m_iou->hide();
    hide();
    if (m_over)
        m_over->setEnabled(true);
    emit closed();
}

void ItemLinePanel::putItem(const QString &itemCode, const QString &itemName) {
    // The item is written in but not looked up here, and the Add button keeps its current state.
    m_fields->setQuietly(LineItemCode, itemCode);
    m_fields->setQuietly(LineItemName, itemName);
    focusField(LinePriceCode);
}

void ItemLinePanel::focusField(int index) {
    SelectAllAndFocus(field(index));
}

void ItemLinePanel::setModeCaption() {
    // The item code's caption shows the mode itself, "Look-Up" or a quantity such as "3".
    label(LineItemCode)->setText(quantityMode());
}

void ItemLinePanel::setLineEnabled(bool enabled) {
    for (int i : {LineQty, LineDiscount}) {
        field(i)->setEnabled(enabled);
        if (enabled)
            paint(field(i), Qt::white, Qt::black);
        else
            paint(field(i), Qt::gray, Qt::white);
    }
    // The & mnemonic is there only while the field is enabled, so an Alt shortcut never points at
    // a disabled field.
    label(LineQty)->setText(enabled ? QStringLiteral("&QTY") : QStringLiteral("QTY"));
    label(LineDiscount)
        ->setText(enabled ? QStringLiteral("% &Discount") : QStringLiteral("% Discount"));
}

void ItemLinePanel::setUnitPriceEditable(bool editable) {
    field(LinePrice)->setEnabled(editable);
    if (editable)
        paint(field(LinePrice), Qt::white, Qt::black);
    else
        paint(field(LinePrice), Qt::gray, Qt::white);
}

void ItemLinePanel::setNameKnown(const QString &name, bool known) {
    m_fields->setQuietly(LineItemName, name);
    // Known items get a white background; unknown ones get kUnknownColour.
    paint(field(LineItemName), known ? QColor(Qt::white) : kUnknownColour, Qt::black);
}

bool ItemLinePanel::itemKnown() const {
    const QString name = field(LineItemName)->text();
    // Works only from the name field's text: an empty name or kUnknown means no item has been
    // resolved.
    return !name.isEmpty() && name != kUnknown;
}

void ItemLinePanel::onEntered(int index) {
    // The availability text is shown only while the quantity field has the focus.
    if (index != LineQty)
        m_availability->hide();
    switch (index) {
    case LineItemCode:
        m_priceList->hide();
        break;
    case LinePriceCode:
        // Prices are reloaded every time the price code is entered, so the list matches the
        // current item code. In look-up mode the list appears only for a known item that has
        // prices.
        loadPrices();
        if (quantityMode() == kLookUp) {
            showPriceList(itemKnown() && !m_prices.isEmpty());
            m_availability->hide();
        }
        break;
    case LineQty:
        m_availability->setVisible(!m_availability->text().isEmpty());
        break;
    default:
        break;
    }
}

// The item code and price code are resolved every time they are left; amounts are recomputed only
// when the group accepted the new value.
void ItemLinePanel::onLeft(int index, bool accepted) {
    switch (index) {
    case LineItemCode:
        leaveItemCode();
        break;
    case LinePriceCode:
        leavePriceCode();
        break;
    case LinePrice:
    case LineQty:
    case LineDiscount:
        if (accepted)
            recomputeAmounts();
        break;
    default:
        break;
    }
}

void ItemLinePanel::onEdited(int index) {
    if (index == LineItemCode) {
        // Any edit of a code blocks ADD until leaving the field resolves the code again.
        m_add->setEnabled(false);
    } else if (index == LinePriceCode) {
        m_add->setEnabled(false);
        // While the typed price code is an override, the description is reset and the unit price
        // can be typed; any other code locks the price until a listed price fills it.
        const bool override = isPriceOverride(field(LinePriceCode)->text());
        if (override)
            m_fields->setQuietly(LinePriceDesc, kPriceOverride);
        setUnitPriceEditable(override);
    }
}

std::optional<ItemRow> ItemLinePanel::enteredItem() {
    // The entry is normalized and written back, so the field shows the code that was actually
    // searched for. The result is empty when no item matches or the database could not be used.
    const QString code = itemCodeFromEntry(field(LineItemCode)->text());
    m_fields->setQuietly(LineItemCode, code);
    std::optional<ItemRow> item;
    withDatabase([&](Database &db) {
        auto found = findItem(db, code);
        if (found)
            item = *found;
    });
    return item;
}

void ItemLinePanel::leaveItemCode() {
    const std::optional<ItemRow> item = enteredItem();
    const QString priceCode = field(LinePriceCode)->text();
    // An unknown item clears the type, stock and prices and blocks the line. An override price
    // code keeps the typed price; any other code zeroes it.
    if (!item) {
        m_add->setEnabled(false);
        setNameKnown(kUnknown, false);
        setLineEnabled(false);
        m_type->clear();
        m_stock = StockOnHand();
        m_prices.clear();
        if (isPriceOverride(priceCode)) {
            m_fields->setQuietly(LinePriceDesc, kPriceOverride);
        } else {
            m_fields->setQuietly(LinePrice, QStringLiteral("0.00"));
            m_fields->setQuietly(LinePriceDesc, kUnknown);
        }
        return;
    }
    setNameKnown(item->itemname, true);
    m_type->setText(QStringLiteral("- ") + item->itemtype);
    m_add->setEnabled(true);
    setLineEnabled(true);
    loadPrices();
    // For a listed price code, the match against m_prices ignores case, and ADD depends on finding
    // it. Under an override, the typed price stays and ADD stays enabled from just above.
    if (!isPriceOverride(priceCode)) {
        bool found = false;
        for (const ItemPrice &p : m_prices)
            if (p.priceCode.compare(priceCode, Qt::CaseInsensitive) == 0) {
                m_fields->setQuietly(LinePrice, formatAmount(p.price));
                m_fields->setQuietly(LinePriceDesc, p.priceDesc);
                found = true;
                break;
            }
        if (!found)
            m_fields->setQuietly(LinePriceDesc, kUnknown);
        m_add->setEnabled(found);
        recomputeAmounts();
    }
    computeAvailability();
}

void ItemLinePanel::loadPrices() {
    m_prices.clear();
    const QString code = field(LineItemCode)->text();
    if (!code.isEmpty())
        withDatabase([&](Database &db) {
            // Only prices valid on the document's date are listed. If the lookup fails, m_prices
            // stays empty.
            auto prices = validPrices(db, code, m_request.priceDate);
            if (prices)
                m_prices = *prices;
        });
    // Table rows follow m_prices in order, so a row number is also an index into m_prices, which
    // takePrice relies on.
    m_priceList->setRowCount(int(m_prices.size()));
    for (int r = 0; r < m_prices.size(); ++r) {
        const ItemPrice &p = m_prices[r];
        const QString cells[] = {p.priceCode, p.priceDesc, editDate(p.date1), editDate(p.date2),
                                 formatAmount(p.price)};
        for (int c = 0; c < 5; ++c)
            m_priceList->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void ItemLinePanel::showPriceList(bool show) {
    m_priceList->setVisible(show);
    // The first row is preselected so that Enter in the list takes it straight away.
    if (show && m_priceList->rowCount() > 0)
        m_priceList->selectRow(0);
}

void ItemLinePanel::takePrice(int row) {
    // The range check also covers currentRow() returning -1 when no row is current.
    if (row < 0 || row >= m_prices.size())
        return;
    const ItemPrice &p = m_prices[row];
    m_fields->setQuietly(LinePriceCode, p.priceCode);
    m_fields->setQuietly(LinePrice, formatAmount(p.price));
    m_fields->setQuietly(LinePriceDesc, p.priceDesc);
    // A price taken from the list locks the unit price and allows the line to be added; the focus
    // moves on to the quantity.
    setUnitPriceEditable(false);
    m_add->setEnabled(true);
    recomputeAmounts();
    focusField(LineQty);
}

void ItemLinePanel::leavePriceCode() {
    // A listed price takes precedence even for code 000. An unlisted 000 becomes an override,
    // allowed only for a known item; any other unlisted code zeroes the price and blocks ADD.
    const QString code = priceCodeFromEntry(field(LinePriceCode)->text());
    m_fields->setQuietly(LinePriceCode, code);
    bool found = false;
    for (const ItemPrice &p : m_prices)
        if (p.priceCode.compare(code, Qt::CaseInsensitive) == 0) {
            m_fields->setQuietly(LinePrice, formatAmount(p.price));
            m_fields->setQuietly(LinePriceDesc, p.priceDesc);
            m_add->setEnabled(true);
            found = true;
            break;
        }
    if (!found) {
        if (code == QLatin1String("000")) {
            m_fields->setQuietly(LinePriceDesc, kPriceOverride);
            m_add->setEnabled(itemKnown());
        } else {
            m_fields->setQuietly(LinePrice, QStringLiteral("0.00"));
            m_fields->setQuietly(LinePriceDesc, kUnknown);
            m_add->setEnabled(false);
        }
    }
    recomputeAmounts();
}

void ItemLinePanel::recomputeAmounts() {
    bool priceOk = false, qtyOk = false, discountOk = false;
    const double price = parseNumber(field(LinePrice)->text(), &priceOk);
    const double qty = parseNumber(field(LineQty)->text(), &qtyOk);
    const double discount = parseNumber(field(LineDiscount)->text(), &discountOk);
    // If any of the three fields fails to parse, gross and net keep their previous values.
    if (!priceOk || !qtyOk || !discountOk)
        return;
    const LineAmounts a = lineAmounts(price, qty, discount);
    m_fields->setQuietly(LineGross, formatAmount(a.gross));
    m_fields->setQuietly(LineNet, formatAmount(a.net));
}

void ItemLinePanel::computeAvailability() {
    const QString code = field(LineItemCode)->text();
    withDatabase([&](Database &db) {
        // Stock is read for the request's outlet, the item and the current year. If the read
        // fails, m_stock and the availability text keep their earlier values.
        auto stock = AvailableQty(db, m_request.outletCode, code, m_session.clock().today().year());
        if (!stock)
            return;
        m_stock = *stock;
        m_availability->setText(availabilityText(field(LineItemName)->text(), m_request.outletName,
                                                 m_stock, m_request.doc == StockDoc::DR));
    });
}

void ItemLinePanel::addItem() {
    if (!m_add->isEnabled())
        return;
    // Commits the field being edited before the line is read from the fields.
    m_fields->cleanCurrent();
    LineEntry entry;
    entry.itemCode = field(LineItemCode)->text();
    entry.itemName = field(LineItemName)->text();
    entry.priceCode = field(LinePriceCode)->text();
    entry.price = field(LinePrice)->text();
    entry.priceDesc = field(LinePriceDesc)->text();
    entry.qty = field(LineQty)->text();
    entry.discount = field(LineDiscount)->text();
    LineOptions options;
    // Whether stock may go negative comes from a session settings flag.
    options.allowNegativeStock = m_session.settings().flag(QStringLiteral("AZI"));
    options.year = m_session.clock().today().year();
    std::optional<Outcome> outcome;
    withDatabase([&](Database &db) {
        outcome = addLine(db, m_request.doc, m_request.number, entry, options);
    });
    // If the database could not be used, nothing changes and the panel stays as it was.
    if (!outcome)
        return;
    // A refused line keeps the fields for correction and focuses the field the outcome names, or
    // the item code when it names none (-1).
    if (outcome->isRefused()) {
        ShowMessage(outcome->message());
        focusField(outcome->field() >= 0 ? outcome->field() : int(LineItemCode));
        return;
    }
    // A failed write is reported, but the panel still resets and emits linesChanged so the area
    // shows its lines again.
    if (outcome->isFailed())
        dialogs().warning(outcome->message());
    resetForNextLine();
    emit linesChanged();
    refreshIou();
    focusField(LineItemCode);
}

void ItemLinePanel::resetForNextLine() {
    // The price code, and under an override the typed price, carry over to the next line, and the
    // quantity and discount keep their values.
    m_add->setEnabled(false);
    m_fields->setQuietly(LineItemCode, QString());
    setNameKnown(kUnknown, false);
    m_type->clear();
    setLineEnabled(false);
    if (isPriceOverride(field(LinePriceCode)->text())) {
        m_fields->setQuietly(LinePriceDesc, kPriceOverride);
    } else {
        m_fields->setQuietly(LinePrice, QStringLiteral("0.00"));
        m_fields->setQuietly(LinePriceDesc, kUnknown);
    }
}

// Auto entry. An unknown item puts the price code back to 000 and waits for another code. An item
// with no prices falls back to an override for a typed price.
void ItemLinePanel::scanLine() {
    const std::optional<ItemRow> item = enteredItem();
    if (!item) {
        m_fields->setQuietly(LinePriceCode, QStringLiteral("000"));
        focusField(LineItemCode);
        return;
    }
    setNameKnown(item->itemname, true);
    m_type->setText(QStringLiteral("- ") + item->itemtype);
    setLineEnabled(true);
    loadPrices();
    if (m_prices.isEmpty()) {
        m_fields->setQuietly(LinePriceCode, QStringLiteral("000"));
        m_fields->setQuietly(LinePriceDesc, kPriceOverride);
        setUnitPriceEditable(true);
        focusField(LinePriceCode);
        return;
    }
    // The first valid price is taken, and the quantity is the mode's number; with mode "3", for
    // example, QTY becomes 3. The line is then added at once.
    const ItemPrice &p = m_prices.first();
    m_fields->setQuietly(LinePriceCode, p.priceCode);
    m_fields->setQuietly(LinePrice, formatAmount(p.price));
    m_fields->setQuietly(LinePriceDesc, p.priceDesc);
    m_fields->setQuietly(LineQty, formatPlain(quantityMode().toDouble()));
    recomputeAmounts();
    computeAvailability();
    m_add->setEnabled(true);
    addItem();
    // The focus ends on the item code even when addItem refused the line and focused another
    // field.
    focusField(LineItemCode);
}

void ItemLinePanel::openItemLookup() {
    // Without a working database there is nothing to look up.
    if (m_session.workingDatabase().isEmpty())
        return;
    // With a type filter only items whose typecode equals it are listed; either way they are
    // sorted by item name.
    RowSource rows = m_typeFilter.isEmpty()
                         ? RowSource(QStringLiteral("items"), {}, {}, QStringLiteral("itemname"))
                         : RowSource(QStringLiteral("items"), QStringLiteral("typecode = ?"),
                                     {m_typeFilter}, QStringLiteral("itemname"));
    const Status opened =
        m_lookup->open(m_session.workingDatabase(), rows,
                       {{QStringLiteral("ItemCode"), QStringLiteral("Item Code")},
                        {QStringLiteral("ItemName"), QStringLiteral("Item Name")},
                        {QStringLiteral("ItemType"), QStringLiteral("Item Type")}},
                       QStringLiteral("ItemName"));
    if (!opened)
        dialogs().warning(opened.error());
}

void ItemLinePanel::takeLookedUpItem() {
    // The chosen row's item code, name and type are copied into the fields before the item is
    // resolved.
    DataSource &chosen = m_lookup->data();
    m_fields->setQuietly(LineItemCode, chosen.value(QStringLiteral("itemcode")).toString());
    m_fields->setQuietly(LineItemName, chosen.value(QStringLiteral("itemname")).toString());
    m_type->setText(QStringLiteral("- ") + chosen.value(QStringLiteral("itemtype")).toString());
    // Through the item code, so that leaving it resolves the item, to the price code.
    leaveItemCode();
    focusField(LinePriceCode);
}

void ItemLinePanel::deductionLine() {
    double lessDiscount = 0;
    withDatabase([&](Database &db) {
        // lessDiscount comes from the document's totals and stays 0 if they cannot be read.
        auto totals = PutTotals(db, m_request.doc, m_request.number, m_request.headerDiscount);
        if (totals)
            lessDiscount = totals->lessDiscount;
    });
    const double amount = m_deductionEditor ? m_deductionEditor(lessDiscount) : 0;
    m_fields->setQuietly(LinePrice, formatAmount(amount));
    // The editor's amount becomes the unit price with a quantity of -1, so an amount of 50 gives
    // price 50.00 and QTY -1.00 with no discount.
    m_fields->setQuietly(LineQty, QStringLiteral("-1.00"));
    m_fields->setQuietly(LineDiscount, QStringLiteral("0.00"));
    recomputeAmounts();
}

void ItemLinePanel::autoDiscount() {
    // Asks again until a valid value is given; Cancel or a blank answer leaves the discount
    // unchanged. For example, "abc" gets the numeric-only message, "150" the range message, and
    // "12.5" sets the discount to 12.5.
    for (;;) {
        const std::optional<QString> answer =
            dialogs().input(QStringLiteral("Enter Percent Discount [0 to 100]:"), kMessageTitle,
                            QStringLiteral("0.00"));
        if (!answer || answer->trimmed().isEmpty())
            break;
        bool ok = false;
        const double value = parseNumber(*answer, &ok);
        if (!ok) {
            ShowMessage(numericValuesOnlyMessage());
            continue;
        }
        if (value < 0 || value > 100) {
            ShowMessage(QStringLiteral("Only numeric values [0 to 100] are allowed here."));
            continue;
        }
        m_fields->setQuietly(LineDiscount, formatPlain(value));
        recomputeAmounts();
        break;
    }
    // The focus returns to the item code in every case, including a cancelled prompt.
    focusField(LineItemCode);
}

void ItemLinePanel::refreshIou() {
    if (m_request.iouDealer.isEmpty())
        return;
    withDatabase([&](Database &db) {
        auto iou = IOUBalance(db, m_request.iouDealer);
        // When no balance comes back, the caption shows zero.
        m_iou->setText(QStringLiteral("Total I.O.U. >>> ") + formatAmount(iou ? *iou : 0));
    });
}

bool ItemLinePanel::eventFilter(QObject *watched, QEvent *event) {
    // Returning false lets the parent still handle its own resize after the panel has refitted
    // over it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        fitOver();
        return false;
    }
    const int index = m_fields->indexOf(watched);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Enter clicks the focused button, since auto-default is off for both.
        if ((watched == m_add || watched == m_cancel) && isEnterKey(key)) {
            static_cast<QPushButton *>(watched)->click();
            return true;
        }
        // In the price list, Enter takes the current row and Esc goes back to the price code; all
        // other keys are left to the table's own navigation.
        if (watched == m_priceList) {
            if (isEnterKey(key)) {
                takePrice(m_priceList->currentRow());
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                focusField(LinePriceCode);
                return true;
            }
            return false;
        }
        // In auto entry, Enter in any field commits it and runs scanLine instead of the group's
        // own move to the next field.
        if (index >= 0 && isEnterKey(key) && quantityMode() != kLookUp) {
            m_fields->cleanCurrent();
            scanLine();
            return true;
        }
        // Insert is consumed in every field. It opens the item lookup, enters the visible price
        // list, or starts a deduction line, depending on the field; in any other field it does
        // nothing.
        if (index >= 0 && key->key() == Qt::Key_Insert) {
            if (index == LineItemCode)
                openItemLookup();
            else if (index == LinePriceCode && m_priceList->isVisible())
                m_priceList->setFocus(Qt::OtherFocusReason);
            else if (index == LinePrice)
                deductionLine();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && index >= 0) {
        if (index == LineItemCode)
            openItemLookup();
        else if (index == LinePrice)
            deductionLine();
        return true;
    } else if (event->type() == QEvent::FocusOut && index >= 0 &&
               (index == LinePrice || index == LineQty || index == LineDiscount) &&
               field(index)->text().trimmed().isEmpty()) {
        m_fields->setQuietly(index, QStringLiteral("0.00"));
    }
    // The FocusOut fill-in does not consume the event, so the group's own check still runs on the
    // value 0.00.
    return QFrame::eventFilter(watched, event);
}

void ItemLinePanel::keyPressEvent(QKeyEvent *event) {
    const QString mode = quantityMode();
    bool numeric = false;
    // In Look-Up mode toInt fails, so F6 and F7 leave the mode unchanged and only refresh the
    // caption.
    const int qty = mode.toInt(&numeric);
    switch (event->key()) {
    case Qt::Key_F2:
        if (m_add->isEnabled())
            addItem();
        break;
    case Qt::Key_Escape:
        if (m_cancel->isEnabled())
            cancelAdding();
        break;
    case Qt::Key_F4:
        setQuantityMode(kLookUp);
        setModeCaption();
        focusField(LineItemCode);
        break;
    case Qt::Key_F5:
        setQuantityMode(QStringLiteral("1"));
        setModeCaption();
        focusField(LineItemCode);
        break;
    case Qt::Key_F6:
        // The quantity mode is capped at 999: 998 goes to 999, and 999 stays 999.
        if (numeric && qty <= 998)
            setQuantityMode(QString::number(qty + 1));
        setModeCaption();
        focusField(LineItemCode);
        break;
    case Qt::Key_F7:
        // The quantity mode has a floor of 1: 2 goes to 1, and 1 stays 1.
        if (numeric && qty >= 2)
            setQuantityMode(QString::number(qty - 1));
        setModeCaption();
        focusField(LineItemCode);
        break;
    case Qt::Key_F8:
        autoDiscount();
        break;
    case Qt::Key_F9:
        dialogs().information(QStringLiteral("Available Barcode Function Key Options:\n\n"
                                             "   F4 = Look-Up\n   F5 = 1 Qty Auto Entry\n"
                                             "   F6 = Plus 1 Qty\n   F7 = Minus 1 Qty\n"
                                             "   F8 = Discount\n   F9 = Barcode Options Pop-up"));
        break;
    default:
        // Nothing of the area under the panel answers a key while the panel is open.
        break;
    }
    event->accept();
}

LookupPopup *ItemLinePanel::itemLookup() const {
    return m_lookup;
}

} // namespace lumo
