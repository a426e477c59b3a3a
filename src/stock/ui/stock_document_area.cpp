/*
 * One editor area serves three stock documents, stock transfer receipts, I.O.U. replacements and
 * delivery receipts, and the kind passed at construction picks labels, object-name prefixes,
 * lookups and extra widgets. The header fields live in a FieldGroup. Leaving a field either looks
 * up the document number or resolves a code to its name. ShowDocument loads a stored header with
 * its lines and totals and decides which buttons are enabled. The m_filling flag marks writes made
 * by the code to the number field, because a user change of the number otherwise clears the form.
 * Save, delete and line changes go through StockDocuments and related database calls, and the
 * presenter shows their outcomes, which can reread the form.
 */
#include "stock/ui/stock_document_area.h"

#include "cashier/balances.h"
#include "members/areas.h"
#include "reports/report_engine.h"
#include "reports/ui/report_runner.h"
#include "shell/session.h"
#include "stock/ui/item_line_panel.h"
#include "stock/ui/lines_grid.h"
#include "store/clock.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/settings.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_group.h"
#include "store/ui/field_routines.h"
#include "store/ui/lookup_popup.h"
#include "store/ui/outcome_presenter.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace lumo {

namespace {

// Object names of the areas' controls, as the forms name them.
QString prefix(StockDoc doc) {
    // STR gives S, Rep gives R, and every other kind falls back to D, the same default that title
    // uses for delivery receipts.
    switch (doc) {
    case StockDoc::STR:
        return QStringLiteral("S");
    case StockDoc::Rep:
        return QStringLiteral("R");
    default:
        return QStringLiteral("D");
    }
}

} // namespace

QString StockDocumentArea::title(StockDoc doc) {
    switch (doc) {
    case StockDoc::STR:
        return QStringLiteral("Stock Transfer Receipts Editor");
    case StockDoc::Rep:
        return QStringLiteral("I Owe You Replacements Area");
    default:
        return QStringLiteral("Delivery Receipts Editor");
    }
}

StockDocumentArea::StockDocumentArea(Session &session, StockDoc doc, QWidget *parent)
    : EntryArea(session, parent)
    , m_doc(doc)
    , m_presenter([this](int index) { focusField(index); }) {
    setObjectName(prefix(doc) + QStringLiteral("Area"));
    // m_defaults also keeps the last To and From codes, which onLeft and takeLookedUp record and
    // ClearFields restores for the next new document.
    m_defaults.date = session.clock().today();
    buildFields();
    addDocumentButtons(prefix(doc) + QStringLiteral("Butt"));
    connect(button(Save), &QPushButton::clicked, this, &StockDocumentArea::save);
    connect(button(Delete), &QPushButton::clicked, this, &StockDocumentArea::deleteDocument);
    connect(button(Preview), &QPushButton::clicked, this, &StockDocumentArea::preview);
    connect(button(Exit), &QPushButton::clicked, this, &StockDocumentArea::exitRequested);
    connect(button(AddItem), &QPushButton::clicked, this, &StockDocumentArea::addItem);
    connect(button(RemoveItem), &QPushButton::clicked, this, &StockDocumentArea::removeItem);
    connect(button(RemoveAll), &QPushButton::clicked, this, &StockDocumentArea::removeAllItems);
    // Only transfer receipts get the Import D.R. button; m_import stays null for the other kinds,
    // and buildLayout checks it.
    if (doc == StockDoc::STR) {
        m_import = new QPushButton(QStringLiteral("&Import D.R."), screen());
        m_import->setObjectName(QStringLiteral("SImport"));
        connect(m_import, &QPushButton::clicked, this, &StockDocumentArea::importDR);
    }

    addDocumentList(prefix(doc) + QStringLiteral("List"),
                    [this](int row) { chooseListEntry(row); });

    m_lines = makeLinesGrid(screen(), prefix(doc) + QStringLiteral("Grid"));

    m_totals = makeTotalLabels(screen(), prefix(doc) + QStringLiteral("Total"));
    m_status = new QLabel(screen());
    m_status->setObjectName(prefix(doc) + QStringLiteral("Status"));
    // Only replacements show an I.O.U. balance; showIou, onEdited and ClearFields each do nothing
    // with m_iou when it is null.
    if (doc == StockDoc::Rep) {
        m_iou = new QLabel(QStringLiteral("Total I.O.U. >>> 0.00"), screen());
        m_iou->setObjectName(QStringLiteral("RIOU"));
    }

    m_lookup = new LookupPopup(screen(), prefix(doc) + QStringLiteral("Lookup"));
    connect(m_lookup, &LookupPopup::taken, this, &StockDocumentArea::takeLookedUp);
    // Cancelling the lookup returns focus to the field that opened it, as recorded by openLookup.
    connect(m_lookup, &LookupPopup::cancelled, this, [this] {
        if (m_lookupField >= 0)
            focusField(m_lookupField);
    });

    m_panel = new ItemLinePanel(session, screen(), this);
    // After the item panel changes lines, the lines and totals are reloaded using the discount
    // currently typed in the header rather than the stored one.
    connect(m_panel, &ItemLinePanel::linesChanged, this, [this] {
        const QString n = number();
        showLines(n);
        showTotals(n, parseNumber(field(DocDiscount)->text()));
    });
    // When the panel closes, the header is reloaded, or the form is cleared if the number no
    // longer finds a document, and focus goes to Add Item.
    connect(m_panel, &ItemLinePanel::closed, this, [this] {
        if (!ShowDocument())
            ClearFields();
        focusButton(AddItem);
    });

    // The presenter's reread reloads the document and also refreshes the document list, since a
    // save or delete can change its entries.
    m_presenter.setReread([this] {
        if (!ShowDocument())
            ClearFields();
        PutCList();
    });

    buildLayout();
    // ClearFields runs last because it touches the status label, the grid, the totals and the
    // buttons, which must all exist by then.
    ClearFields();
}

StockDocumentArea::~StockDocumentArea() {
    delete m_lookup.data();
}

void StockDocumentArea::buildFields() {
    // Field order in specs must match the Doc* indices used everywhere else, because fields are
    // added by position. The unlabeled length-100 entries are the name fields that follow To, From
    // and Received, which is why code elsewhere reaches a name field as index + 1.
    const QString numberLabel =
        m_doc == StockDoc::STR ? QStringLiteral("S.T.R. &No.") : QStringLiteral("D.R. &No.");
    const QString sinoLabel =
        m_doc == StockDoc::STR ? QStringLiteral("Main Center") : QStringLiteral("&S.I. No.");
    const QString fromLabel =
        m_doc == StockDoc::Rep ? QStringLiteral("Fr&om  F.D.") : QStringLiteral("Fr&om");
    const struct {
        QString label;
        int maxLength;
    } specs[] = {{numberLabel, 6},
                 {sinoLabel, 10},
                 {QStringLiteral("&Date"), 20},
                 {QStringLiteral("&To Outlet"), 6},
                 {QString(), 100},
                 {fromLabel, 6},
                 {QString(), 100},
                 {QStringLiteral("Recei&ved"), 6},
                 {QString(), 100},
                 {QStringLiteral("Remar&ks"), 250},
                 {QStringLiteral("% Dis&count"), 6}};
    m_fields = new FieldGroup(this);
    for (int i = 0; i < int(std::size(specs)); ++i)
        m_fields->addField(screen(), prefix(m_doc) + QStringLiteral("Text%1").arg(i),
                           specs[i].label, specs[i].maxLength);
    // Read-only fields also get NoFocus, so tabbing skips them; for transfer receipts the S.I.
    // slot holds the fixed main center value.
    QList<int> readOnly = {DocToName, DocFromName, DocReceived, DocReceivedName};
    if (m_doc == StockDoc::STR) {
        readOnly << DocSino;
        field(DocSino)->setAlignment(Qt::AlignCenter);
    }
    for (int i : readOnly) {
        field(i)->setReadOnly(true);
        field(i)->setFocusPolicy(Qt::NoFocus);
    }
    m_fields->setTags(QStringLiteral("4-6-8-"), QStringLiteral("2-"), QStringLiteral("10-"));
    // The header discount is a percentage and is kept between 0 and 100.
    m_fields->setNumberRange(DocDiscount, 0, 100);
    // After the last field, focus goes to Save when it is enabled; otherwise it wraps back to the
    // number field.
    m_fields->setAfterGroup([this]() -> QWidget * {
        return button(Save)->isEnabled() ? static_cast<QWidget *>(button(Save))
                                         : static_cast<QWidget *>(field(DocNumber));
    });
    // The area filters events on the two code fields so that Insert or a double-click opens the
    // lookup popup in eventFilter.
    for (int i : {DocTo, DocFrom})
        field(i)->installEventFilter(this);
    connect(m_fields, &FieldGroup::entered, this, &StockDocumentArea::onEntered);
    connect(m_fields, &FieldGroup::left, this, &StockDocumentArea::onLeft);
    connect(m_fields, &FieldGroup::edited, this, &StockDocumentArea::onEdited);
    connect(field(DocNumber), &QLineEdit::textChanged, this, [this] {
        // Any change of the number starts a new document until the number is looked up.
        if (!m_filling)
            ClearFields();
    });
}

void StockDocumentArea::buildLayout() {
    auto *grid = new QGridLayout;
    // Each row is a label plus a field. A -1 second entry lets the field span both columns;
    // otherwise the code and its name sit side by side.
    const int rows[][2] = {{DocNumber, -1},        {DocSino, -1},
                           {DocDate, -1},          {DocTo, DocToName},
                           {DocFrom, DocFromName}, {DocReceived, DocReceivedName},
                           {DocRemarks, -1},       {DocDiscount, -1}};
    for (int r = 0; r < int(std::size(rows)); ++r) {
        grid->addWidget(m_fields->label(rows[r][0]), r, 0);
        if (rows[r][1] < 0) {
            grid->addWidget(field(rows[r][0]), r, 1, 1, 2);
        } else {
            grid->addWidget(field(rows[r][0]), r, 1);
            grid->addWidget(field(rows[r][1]), r, 2);
        }
    }
    // The status label sits beside the Received row (row 5), and the I.O.U. balance sits beside
    // the From row (row 4).
    grid->addWidget(m_status, 5, 3);
    if (m_iou)
        grid->addWidget(m_iou, 4, 3);

    auto *listBox = new QVBoxLayout;
    listBox->addWidget(countLabel());
    listBox->addWidget(documentList());
    if (m_import)
        listBox->addWidget(m_import);

    auto *top = new QHBoxLayout;
    // Stretch factors 3 and 1 give the header fields three quarters of the top width and the
    // document list the rest.
    top->addLayout(grid, 3);
    top->addLayout(listBox, 1);

    auto *totals = new QHBoxLayout;
    for (QLabel *l : m_totals)
        totals->addWidget(l);


    auto *layout = new QVBoxLayout(screen());
    layout->addLayout(top);
    layout->addWidget(m_lines);
    layout->addLayout(totals);
    layout->addLayout(buttonRows());
}

QLineEdit *StockDocumentArea::field(int index) const {
    return m_fields->field(index);
}

QString StockDocumentArea::number() const {
    return field(DocNumber)->text().trimmed();
}

void StockDocumentArea::setText(int index, const QString &text) {
    // m_filling is raised around the write so that, if the number field changes, its textChanged
    // handler does not clear the form.
    m_filling = true;
    m_fields->setQuietly(index, text);
    m_filling = false;
}

void StockDocumentArea::focusField(int index) {
    SelectAllAndFocus(field(index));
}

// A disabled button cannot usefully take focus, so the number field is used instead.
void StockDocumentArea::focusButton(int index) {
    if (button(index)->isEnabled())
        button(index)->setFocus(Qt::OtherFocusReason);
    else
        focusField(DocNumber);
}

// m_shown records that the form holds a stored document; save reads it to choose update over
// insert, and the Save caption follows it.
void StockDocumentArea::setShown(bool shown) {
    m_shown = shown;
    button(Save)->setText(shown ? kUpdateCaption : kSaveCaption);
}

void StockDocumentArea::openArea() {
    // ClearFields leaves the number field alone, so a number still typed there is looked up again
    // when the area opens.
    PutCList();
    ClearFields();
    lookUpNumber();
    focusField(DocNumber);
}

void StockDocumentArea::PutCList() {
    withDatabase([this](Database &db) {
        auto list = StockDocuments(db, m_doc).list(session().settings().listSetting() == 2);
        if (!list)
            return;
        const QString caption = StockDocuments(db, m_doc).countCaption(list->count);
        // Only the part of the count caption after its first space is passed on; if there is no
        // space, indexOf returns -1 and the whole caption is kept.
        showDocumentList(list->entries, list->count, caption.mid(caption.indexOf(' ') + 1));
    });
}

void StockDocumentArea::ClearFields() {
    setText(DocSino, m_doc == StockDoc::STR ? StockDocuments::mainCenter() : QString());
    setText(DocDate, longDate(m_defaults.date));
    // To and From are restored to their last codes. A name is reset to unknown only when the code
    // actually changes, so a name already resolved for the same code stays.
    for (const auto &[code, name, value] : {std::tuple{DocTo, DocToName, m_defaults.to},
                                            std::tuple{DocFrom, DocFromName, m_defaults.from}}) {
        if (field(code)->text() != value)
            setText(name, kUnknown);
        setText(code, value);
    }
    const CurrentUser &user = session().currentUser();
    setText(DocReceived, user.nameCode);
    setText(DocReceivedName, user.memberName);
    m_status->clear();
    // A failed status lookup leaves the status label empty.
    withDatabase([&](Database &db) {
        auto status = StockDocuments(db, m_doc).memberStatus(user.nameCode);
        if (status)
            m_status->setText(*status);
    });
    setText(DocRemarks, QString());
    // The discount keeps its previous value across documents and is reset to 0.00 only when it is
    // empty.
    if (field(DocDiscount)->text().isEmpty())
        setText(DocDiscount, QStringLiteral("0.00"));
    if (m_iou)
        m_iou->setText(QStringLiteral("Total I.O.U. >>> 0.00"));
    setShown(false);
    // A new, blank document can only be saved or left; line buttons wait until a stored document
    // is shown.
    enableOnly({button(Save), button(Exit)});
    m_lineRows.clear();
    m_lines->setRowCount(0);
    showTotalLabels(m_totals, 0, 0, 0, 0);
}

void StockDocumentArea::setReceivingPerson(const QString &nameCode, const QString &memberName) {
    setText(DocReceived, nameCode);
    setText(DocReceivedName, memberName);
}

void StockDocumentArea::lookUpNumber() {
    const QString typed = field(DocNumber)->text();
    // A blank number does nothing; the form keeps whatever it showed.
    if (typed.trimmed().isEmpty())
        return;
    withDatabase([&](Database &db) {
        auto proposal = StockDocuments(db, m_doc).proposeNumber(typed);
        if (!proposal) {
            dialogs().warning(proposal.error());
            return;
        }
        // A normalised number is written under m_filling so that correcting the text does not
        // clear the form.
        if (proposal->number != typed) {
            m_filling = true;
            field(DocNumber)->setText(proposal->number);
            m_filling = false;
        }
        if (!proposal->warning.isEmpty())
            dialogs().warning(proposal->warning);
        // There are three cases. An unknown number leaves a blank new document. An existing number
        // with a proposal is replaced by the proposal, and because that write is not guarded by
        // m_filling, the textChanged handler clears the form. Any other existing number shows the
        // stored document.
        if (!proposal->exists) {
            ClearFields();
        } else if (!proposal->proposal.isEmpty()) {
            // A second document under the derived number: a new one.
            field(DocNumber)->setText(proposal->proposal);
        } else {
            ShowDocument();
        }
    });
}

bool StockDocumentArea::ShowDocument() {
    std::optional<DocumentHeader> header;
    QString status;
    withDatabase([&](Database &db) {
        StockDocuments docs(db, m_doc);
        auto found = docs.find(number());
        // found has two layers: a failed query and an empty result both leave header unset, so the
        // form is cleared and false is returned.
        if (found && *found) {
            header = **found;
            auto s = docs.memberStatus(header->recCode);
            status = s ? *s : QString();
        }
    });
    if (!header) {
        ClearFields();
        return false;
    }
    const DocumentHeader &h = *header;
    setText(DocNumber, h.number);
    setText(DocSino, h.sino);
    setText(DocDate, longDate(h.date));
    setText(DocTo, h.toCode);
    setText(DocToName, h.toDesc);
    setText(DocFrom, h.fromCode);
    setText(DocFromName, h.fromDesc);
    setText(DocReceived, h.recCode);
    setText(DocReceivedName, h.recDesc);
    setText(DocRemarks, h.remarks);
    setText(DocDiscount, formatPlain(h.discount));
    m_status->setText(status);
    setShown(true);
    showLines(h.number);
    // A posted document can only be previewed. An unposted one with lines can be edited but not
    // deleted. An empty one can be deleted but has nothing to preview or remove.
    if (h.posted)
        enableOnly({button(Preview), button(Exit)});
    else if (!m_lineRows.isEmpty())
        enableOnly({button(Save), button(Preview), button(Exit), button(AddItem),
                    button(RemoveItem), button(RemoveAll)});
    else
        enableOnly({button(Save), button(Delete), button(Exit), button(AddItem)});
    // Totals use the stored discount here, while the panel's linesChanged handler uses the typed
    // one.
    showTotals(h.number, h.discount);
    showIou();
    return true;
}

void StockDocumentArea::showLines(const QString &number) {
    // Cleared first, so a failed read shows an empty grid instead of stale rows. Row positions in
    // m_lineRows match grid rows, and removeItem relies on this.
    m_lineRows.clear();
    withDatabase([&](Database &db) {
        auto lines = documentLines(db, m_doc, number);
        if (lines)
            m_lineRows = *lines;
    });
    showLineRows(m_lines, m_lineRows);
}

void StockDocumentArea::showTotals(const QString &number, double discount) {
    withDatabase([&](Database &db) {
        auto t = PutTotals(db, m_doc, number, discount);
        // On failure the labels keep their previous figures.
        if (!t)
            return;
        showTotalLabels(m_totals, t->gross, t->lessDiscount, t->qty, t->entries);
    });
}

void StockDocumentArea::showIou() {
    if (!m_iou)
        return;
    withDatabase([&](Database &db) {
        // The From code is padded to six characters by padCode before the balance query; a missing
        // balance shows as 0.
        auto iou = IOUBalance(db, padCode(field(DocFrom)->text().trimmed(), 6));
        m_iou->setText(QStringLiteral("Total I.O.U. >>> ") + formatAmount(iou ? *iou : 0));
    });
}

void StockDocumentArea::chooseListEntry(int row) {
    QListWidgetItem *item = documentList()->item(row);
    if (!item)
        return;
    m_filling = true;
    // The first six characters of a list entry are taken as the number, written under m_filling so
    // ShowDocument can then load it.
    field(DocNumber)->setText(item->text().left(6));
    m_filling = false;
    if (!ShowDocument())
        ClearFields();
}

void StockDocumentArea::onEntered(int) {}

void StockDocumentArea::onLeft(int index, bool accepted) {
    switch (index) {
    case DocNumber: {
        // This write is not guarded by m_filling, so a number changed by padding also clears the
        // form before lookUpNumber runs.
        const QString padded = padCode(field(DocNumber)->text().trimmed(), 6);
        if (padded != field(DocNumber)->text())
            field(DocNumber)->setText(padded);
        lookUpNumber();
        break;
    }
    case DocDate:
        // Only an accepted date becomes the default for later new documents.
        if (accepted)
            m_defaults.date = parseDate(field(DocDate)->text());
        break;
    case DocTo:
    case DocFrom: {
        // The padded code is kept, and remembered as the default, even when no name is found and
        // the name shows as unknown.
        const QString code = padCode(field(index)->text().trimmed(), 6);
        setText(index, code);
        QString name = kUnknown;
        withDatabase([&](Database &db) {
            // For replacements the From party is a member, so the member name is used; every other
            // code is an area.
            auto found = (index == DocFrom && m_doc == StockDoc::Rep) ? GetMemberName(db, code)
                                                                      : GetAreaName(db, code);
            if (found)
                name = *found;
        });
        setText(index + 1, name);
        (index == DocTo ? m_defaults.to : m_defaults.from) = code;
        if (index == DocFrom)
            showIou();
        break;
    }
    default:
        break;
    }
}

// Editing a code invalidates its name until the field is left and resolved again; editing From
// also zeroes the shown I.O.U. balance.
void StockDocumentArea::onEdited(int index) {
    if (index == DocTo || index == DocFrom) {
        setText(index + 1, kUnknown);
        if (index == DocFrom && m_iou)
            m_iou->setText(QStringLiteral("Total I.O.U. >>> 0.00"));
    }
}

void StockDocumentArea::openLookup(int index) {
    // Without a working database no popup opens and m_lookupField keeps its previous value.
    if (workingDatabase().isEmpty())
        return;
    // Recorded so that takeLookedUp and the cancel handler know which code field the popup serves.
    m_lookupField = index;
    Status opened;
    // Replacement From codes are chosen from the members table ordered by last name; everything
    // else comes from the area table ordered by description.
    if (index == DocFrom && m_doc == StockDoc::Rep)
        opened =
            m_lookup->open(workingDatabase(),
                           RowSource(QStringLiteral("members"), {}, {}, QStringLiteral("lastname")),
                           memberLookupColumns(),
                           QStringLiteral("lastname"));
    else
        opened = m_lookup->open(
            workingDatabase(),
            RowSource(QStringLiteral("area"), {}, {}, QStringLiteral("description")),
            areaLookupColumns(),
            QStringLiteral("Description"));
    if (!opened)
        dialogs().warning(opened.error());
}

void StockDocumentArea::takeLookedUp() {
    DataSource &row = m_lookup->data();
    const int index = m_lookupField;
    // Members are taken by idno and their name is fetched again from the database; areas take
    // codes, and their name is built from both description columns.
    if (index == DocFrom && m_doc == StockDoc::Rep) {
        const QString id = row.value(QStringLiteral("idno")).toString();
        setText(DocFrom, id);
        QString name = kUnknown;
        withDatabase([&](Database &db) {
            auto found = GetMemberName(db, id);
            if (found)
                name = *found;
        });
        setText(DocFromName, name);
        m_defaults.from = id;
        showIou();
        focusField(DocReceived);
        return;
    }
    const QString code = row.value(QStringLiteral("codes")).toString();
    setText(index, code);
    setText(index + 1, areaDisplayName(row.value(QStringLiteral("description")).toString(),
                                       row.value(QStringLiteral("description2")).toString()));
    (index == DocTo ? m_defaults.to : m_defaults.from) = code;
    // Two fields on: the next code field, or Received.
    if (index == DocTo)
        focusField(DocFrom);
    else
        focusField(DocReceived);
}

bool StockDocumentArea::areaKey(int key) {
    // F9 jumps back to the number field from anywhere in the area and reports the key as handled.
    if (key == Qt::Key_F9) {
        focusField(DocNumber);
        return true;
    }
    return false;
}

bool StockDocumentArea::eventFilter(QObject *watched, QEvent *event) {
    // Enter in the document list moves focus to the number field instead of reaching the list.
    if (watched == documentList() && event->type() == QEvent::KeyPress) {
        if (isEnterKey(static_cast<QKeyEvent *>(event))) {
            focusField(DocNumber);
            return true;
        }
    }
    const int index = m_fields->indexOf(watched);
    // Insert or a double-click on a code field opens the lookup; all other events go to EntryArea.
    if ((index == DocTo || index == DocFrom) &&
        ((event->type() == QEvent::KeyPress &&
          static_cast<QKeyEvent *>(event)->key() == Qt::Key_Insert) ||
         event->type() == QEvent::MouseButtonDblClick)) {
        openLookup(index);
        return true;
    }
    return EntryArea::eventFilter(watched, event);
}

// Bundles the current user and the drAccess option that StockDocuments checks for access, save and
// remove.
DocumentUser StockDocumentArea::documentUser() const {
    DocumentUser u;
    u.user = session().currentUser();
    u.drAccess = session().options().drAccess;
    return u;
}

DocumentForm StockDocumentArea::form() const {
    DocumentForm f;
    // Raw field texts are passed untrimmed, and parsing is left to StockDocuments::save.
    f.number = field(DocNumber)->text();
    f.sino = field(DocSino)->text();
    f.date = field(DocDate)->text();
    f.toCode = field(DocTo)->text();
    f.fromCode = field(DocFrom)->text();
    f.remarks = field(DocRemarks)->text();
    f.discount = field(DocDiscount)->text();
    return f;
}

// When access is refused, its message is shown and the caller stops.
bool StockDocumentArea::accessAllows() {
    Outcome allowed = Outcome::done();
    withDatabase([&](Database &db) { allowed = StockDocuments(db, m_doc).access(documentUser()); });
    if (allowed)
        return true;
    ShowMessage(allowed.message());
    return false;
}

void StockDocumentArea::present(const Outcome &outcome) {
    m_presenter.present(outcome);
}

void StockDocumentArea::save() {
    if (!accessAllows())
        return;
    // The field being edited is committed before form() reads the texts.
    m_fields->cleanCurrent();
    // The mode is captured before saving; m_shown is read again afterwards, so a new save that now
    // shows a stored document goes straight to the item panel.
    const bool update = m_shown;
    std::optional<OutcomeOf<SavedDocument>> saved;
    withDatabase([&](Database &db) {
        saved = StockDocuments(db, m_doc).save(form(), documentUser(), update);
    });
    if (!saved)
        return;
    OutcomePresenter::Texts texts;
    if (*saved) {
        texts.done = saved->value().message;
        // The saved number is written under m_filling so that the form is not cleared before the
        // presenter rereads it.
        m_filling = true;
        field(DocNumber)->setText(saved->value().number);
        m_filling = false;
    }
    if (!m_presenter.present(*saved, texts)) {
        if (saved->isRefused() && saved->field() == DocNumber)
            lookUpNumber(); // a number taken meanwhile: the derived number is proposed
        return;
    }
    if (update)
        focusButton(AddItem);
    else if (m_shown)
        openPanel();
}

void StockDocumentArea::deleteDocument() {
    if (!accessAllows())
        return;
    const QString n = number();
    std::optional<Outcome> removed;
    withDatabase([&](Database &db) {
        StockDocuments docs(db, m_doc);
        // The question is asked inside the database callback, and any answer other than Yes leaves
        // removed empty, so nothing changes except focus.
        if (dialogs().question(docs.deleteQuestion(n), Dialogs::Buttons::YesNo,
                               Dialogs::Answer::No) != Dialogs::Answer::Yes)
            return;
        removed = docs.remove(n, documentUser());
    });
    // A refused delete is presented and the document reloaded. A successful one clears the number
    // (guarded), clears the form and refreshes the list.
    if (removed && !*removed) {
        present(*removed);
        if (!ShowDocument())
            ClearFields();
    } else if (removed) {
        m_filling = true;
        field(DocNumber)->clear();
        m_filling = false;
        ClearFields();
        PutCList();
    }
    focusField(DocNumber);
}

void StockDocumentArea::preview() {
    // Focus moves to an editable field first: Date for transfer receipts, whose S.I. field is
    // read-only, and S.I. No. otherwise.
    focusField(m_doc == StockDoc::STR ? DocDate : DocSino);
    ReportEngine &engine = session().reportEngine();
    engine.setFormula(0, StockDocuments::previewFormula());
    const auto destination = destinationFromSetting(session().settings().printSetting());
    ReportRunner(engine, this)
        .RunReport(StockDocuments::reportNumber(m_doc), int(destination), {},
                   StockDocuments::reportSelection(m_doc, number()));
}

void StockDocumentArea::openPanel() {
    ItemLinePanel::Request r;
    r.doc = m_doc;
    r.title = ItemLinePanel::title(m_doc, number());
    r.number = number();
    // The outlet is the From side for transfer receipts and the To side otherwise. The party
    // caption is the From name for replacements and the To name otherwise.
    const bool fromOutlet = m_doc == StockDoc::STR;
    r.outletCode = field(fromOutlet ? DocFrom : DocTo)->text();
    r.outletName = field(fromOutlet ? DocFromName : DocToName)->text();
    r.partyCaption = field(m_doc == StockDoc::Rep ? DocFromName : DocToName)->text();
    r.priceDate = parseDate(field(DocDate)->text());
    // The panel gets the discount as typed, not the stored one.
    r.headerDiscount = parseNumber(field(DocDiscount)->text());
    if (m_doc == StockDoc::Rep)
        r.iouDealer = field(DocFrom)->text();
    m_panel->open(r);
}

void StockDocumentArea::addItem() {
    if (!accessAllows())
        return;
    // The document is reloaded first, so the panel opens only for a number that is still stored.
    if (!ShowDocument()) {
        ClearFields();
        return;
    }
    openPanel();
}

void StockDocumentArea::removeItem() {
    // Removing lines needs the supervisor check as well as document access.
    if (!accessAllows() || !supervisorAllows())
        return;
    const int row = m_lines->currentRow();
    // No current row, or a row past the loaded lines, does nothing.
    if (row < 0 || row >= m_lineRows.size())
        return;
    // Copied, because ShowDocument below replaces m_lineRows.
    const StoredLine line = m_lineRows[row];
    const QString details = removeLineQuestion(line);
    const Dialogs::Answer answer =
        dialogs().question(details, Dialogs::Buttons::YesNoCancel, Dialogs::Answer::Cancel);
    // Cancel keeps the line. Yes removes it. No removes it and then, only if that succeeded,
    // reopens the panel with the same item filled in.
    if (answer == Dialogs::Answer::Cancel) {
        focusButton(AddItem);
        return;
    }
    std::optional<Outcome> removed;
    withDatabase([&](Database &db) { removed = removeLine(db, m_doc, number(), line.id); });
    if (removed && !*removed)
        present(*removed);
    if (!ShowDocument())
        ClearFields();
    if (answer == Dialogs::Answer::No && removed && *removed) {
        openPanel();
        m_panel->putItem(line.itemCode, line.itemDesc);
    }
}

void StockDocumentArea::removeAllItems() {
    if (!accessAllows() || !supervisorAllows())
        return;
    if (dialogs().question(removeAllLinesQuestion(),
                           Dialogs::Buttons::YesNo, Dialogs::Answer::No) == Dialogs::Answer::Yes) {
        std::optional<Outcome> removed;
        withDatabase([&](Database &db) { removed = removeAllLines(db, m_doc, number()); });
        if (removed && !*removed)
            present(*removed);
        if (!ShowDocument())
            ClearFields();
    }
    // Focus returns to Add Item whatever the answer.
    focusButton(AddItem);
}

void StockDocumentArea::importDR() {
    // Add Item is enabled only for a shown, unposted document, so it serves as the test that the
    // receipt is recorded.
    if (!button(AddItem)->isEnabled()) {
        dialogs().information(
            QStringLiteral("Only recorded S.T.R. numbers can use importing function."));
        return;
    }
    const std::optional<QString> dr = dialogs().input(QStringLiteral("Enter D.R. Number:"));
    // A cancelled or empty input does nothing; the text is passed through CleanEntry before the
    // import.
    if (!dr || dr->isEmpty())
        return;
    std::optional<Outcome> imported;
    withDatabase([&](Database &db) {
        imported = StockDocuments(db, m_doc).importDR(number(), CleanEntry(*dr));
    });
    if (imported && !*imported)
        present(*imported);
    // As a click on the list's current entry.
    const int row = documentList()->currentRow();
    // With no current list entry, the document is reloaded directly by its number.
    if (row >= 0)
        chooseListEntry(row);
    else if (!ShowDocument())
        ClearFields();
}

LookupPopup *StockDocumentArea::lookup() const {
    return m_lookup;
}

} // namespace lumo
