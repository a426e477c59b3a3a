/*
 * A modal dialog that loads one receipt's amount, O.R. date and due date into three line edits and
 * writes them back on Update. The dialog's own event filter drives the fields: focus-in turns a
 * field's text into its editing form, focus-out checks it and puts back the display form, and the
 * ring keys move on only when the text passes. Update runs `checkOrDetails` on the typed text
 * before `updateOrDetails` writes it through a freshly opened working database, then closes.
 */
#include "cashier/ui/or_details_form.h"

#include "cashier/or_details.h"
#include "cashier/payments.h"
#include "cashier/ui/field_ring.h"
#include "shell/session.h"
#include "store/clock.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/ui/dialogs.h"
#include "store/ui/field_routines.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace lumo {

OrDetailsForm::OrDetailsForm(Session &session, const QString &orNumber, QWidget *parent)
    : QDialog(parent)
    , m_session(session)
    , m_orNumber(orNumber) {
    setObjectName(QStringLiteral("ORDetailsForm"));
    setWindowTitle(orDetailsCaption());
    setModal(true);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("O.R. Computer Number:"), this), 0, 0);
    m_number = new QLabel(orNumber, this);
    m_number->setObjectName(QStringLiteral("ORNumberLabel"));
    grid->addWidget(m_number, 0, 1);
    // `m_fields` is filled in loop order and later indexed by `OrAmountField`, `OrDateField` and
    // `OrDueDateField`, so these arrays must stay in that order.
    const char *labels[] = {"&Amount", "&O.R. Date", "&Due Date"};
    const int lengths[] = {15, 20, 20};
    for (int i = 0; i < 3; ++i) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("Field%1").arg(i));
        field->setMaxLength(lengths[i]);
        if (i == OrAmountField)
            field->setAlignment(Qt::AlignRight);
        auto *label = new QLabel(QLatin1String(labels[i]), this);
        label->setBuddy(field);
        grid->addWidget(label, i + 1, 0);
        grid->addWidget(field, i + 1, 1);
        // Every field's focus and key events pass through `eventFilter` below.
        field->installEventFilter(this);
        m_fields << field;
    }
    m_update = new QPushButton(QStringLiteral("&Update"), this);
    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_update->setAutoDefault(false);
    m_cancel->setAutoDefault(false);
    connect(m_update, &QPushButton::clicked, this, &OrDetailsForm::update);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_update);
    buttons->addWidget(m_cancel);
    auto *box = new QVBoxLayout(this);
    box->addLayout(grid);
    box->addLayout(buttons);

    // Both dates start at today; when the database can't be opened or the receipt can't be read,
    // those dates and the default amount of `OrDetails` are shown without a message.
    const QDate today = session.clock().today();
    OrDetails details;
    details.orDate = today;
    details.dueDate = today;
    if (auto db = session.openWorkingDatabase()) {
        if (auto read = readOrDetails(*db, orNumber, today))
            details = *read;
    }
    m_fields[OrAmountField]->setText(formatAmount(details.amount));
    m_fields[OrDateField]->setText(longDate(details.orDate));
    m_fields[OrDueDateField]->setText(longDate(details.dueDate));
    // Deferred to the event loop so the focus lands once the dialog is shown.
    QTimer::singleShot(0, this, [this] { SelectAllAndFocus(m_fields[OrAmountField]); });
}

// Turns display text into editing text: a readable amount through `formatPlain`, a readable date
// through `editDate`. Text that doesn't parse stays as typed.
void OrDetailsForm::entered(int index) {
    QLineEdit *f = m_fields[index];
    if (index == OrAmountField) {
        bool ok = false;
        const double v = parseNumber(f->text(), &ok);
        if (ok)
            f->setText(formatPlain(v));
    } else if (const QDate d = fieldDate(f->text()); d.isValid()) {
        f->setText(editDate(d));
    }
    SetFocusColor(f, true);
}

// On a bad value it warns and resets the field (amount to "0", a date to today in edit form); on a
// good one it writes the display form back.
bool OrDetailsForm::left(int index) {
    QLineEdit *f = m_fields[index];
    SetFocusColor(f, false);
    if (index == OrAmountField) {
        bool ok = false;
        const double v = parseNumber(f->text(), &ok);
        if (!ok) {
            refuse(index, numericValuesOnlyMessage(), QStringLiteral("0"));
            return false;
        }
        f->setText(formatAmount(v));
        return true;
    }
    const QDate d = fieldDate(f->text());
    if (!d.isValid()) {
        refuse(index, dateOnlyMessage(), editDate(m_session.clock().today()));
        return false;
    }
    f->setText(longDate(d));
    return true;
}

void OrDetailsForm::refuse(int index, const QString &message, const QString &reset) {
    dialogs().warning(message);
    m_fields[index]->setText(reset);
}

// Reads the raw field texts, so a value whose field never lost the focus is still checked here.
void OrDetailsForm::update() {
    const OrDetailsEntry entry{m_fields[OrAmountField]->text(), m_fields[OrDateField]->text(),
                               m_fields[OrDueDateField]->text()};
    if (Outcome checked = checkOrDetails(entry); checked.isRefused()) {
        dialogs().information(checked.message());
        QLineEdit *f = m_fields[checked.field()];
        // A refused amount resets to 0.00 and a refused date to today, and the dialog stays open
        // on that field.
        f->setText(checked.field() == OrAmountField ? QStringLiteral("0.00")
                                                    : longDate(m_session.clock().today()));
        SelectAllAndFocus(f);
        return;
    }
    // A failed open becomes a failed outcome, so it takes the same warning as a failed write.
    auto db = m_session.openWorkingDatabase();
    const Outcome written =
        db ? updateOrDetails(*db, m_orNumber, entry) : Outcome::failed(db.error());
    // The receipt keeps its old values; say so rather than close as if it were written.
    if (written.isFailed())
        dialogs().warning(written.message());
    // Runs after a failed write too; only the warning tells the two apart.
    accept();
}

bool OrDetailsForm::eventFilter(QObject *watched, QEvent *event) {
    // Only the three fields are handled here; any other watched object goes straight to the base
    // filter.
    const int index = m_fields.indexOf(qobject_cast<QLineEdit *>(watched));
    if (index < 0)
        return QDialog::eventFilter(watched, event);
    QLineEdit *f = m_fields[index];
    // `focusEntersField` and `focusLeavesField` decide which focus changes count, so only those
    // reformat the field.
    if (event->type() == QEvent::FocusIn &&
        focusEntersField(f, static_cast<QFocusEvent *>(event))) {
        entered(index);
    } else if (event->type() == QEvent::FocusOut &&
               focusLeavesField(f, static_cast<QFocusEvent *>(event))) {
        // The focus is already on its way elsewhere: bring it back once it has arrived.
        if (!left(index))
            QTimer::singleShot(0, f, [f] { SelectAllAndFocus(f); });
    } else if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // A refused text stays where it was typed.
        if (isRingKey(key) && !left(index)) {
            // `left` has already written the reset text and dropped the focus colour, so the field
            // is selected and entered again to show its editing form.
            SelectAllAndFocus(f);
            entered(index);
            return true;
        }
        // A ring key whose text passed moves the focus; Enter on the due date goes to Update.
        if (moveInRing(m_fields, index, key, m_update))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lumo
