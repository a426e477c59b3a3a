/*
 * Reads, checks and rewrites the amount, O.R. date and due date of a receipt in ofr. readOrDetails
 * takes the first matching row and falls back to zero and today when there is none. checkOrDetails
 * tests the typed fields in screen order and names the first bad field. updateOrDetails runs the
 * same checks before a single UPDATE on every row with that O.R. number.
 */
#include "cashier/or_details.h"

#include "cashier/payments.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/money.h"

namespace lumo {

Result<OrDetails> readOrDetails(Database &db, const QString &orNumber, const QDate &today) {
    auto row =
        db.firstRow(QStringLiteral("SELECT amount, Dates, duedate FROM ofr WHERE ORNo = ? LIMIT 1"),
                    {orNumber});
    if (!row)
        return row.status();
    OrDetails d;
    d.orNumber = orNumber;
    // A missing receipt is not an error: it returns amount 0 with both dates set to today.
    if (row->isEmpty()) {
        d.orDate = today;
        d.dueDate = today;
        return d;
    }
    d.amount = row->value(0).toDouble();
    d.orDate = parseDate(row->value(1).toString());
    d.dueDate = parseDate(row->value(2).toString());
    return d;
}

QString orDetailsCaption() {
    return QStringLiteral("Supervisor O.R. Details Editor  vWin.8");
}

Outcome checkOrDetails(const OrDetailsEntry &entry) {
    bool ok = false;
    // The parsed value is discarded here, because this step only tests that the text reads as a
    // number.
    parseNumber(entry.amount, &ok);
    if (!ok)
        return Outcome::refused(numericValuesOnlyMessage(), OrAmountField);
    if (!fieldDate(entry.orDate).isValid())
        return Outcome::refused(dateOnlyMessage(), OrDateField);
    if (!fieldDate(entry.dueDate).isValid())
        return Outcome::refused(dateOnlyMessage(), OrDueDateField);
    return Outcome::done();
}

Outcome updateOrDetails(Database &db, const QString &orNumber, const OrDetailsEntry &entry) {
    if (Outcome checked = checkOrDetails(entry); !checked)
        return checked;
    // The amount is rounded by roundAmount before it is stored.
    const double amount = roundAmount(parseNumber(entry.amount));
    // Each date goes through the same fieldDate conversion that passed the check, and then through
    // storedDate into the column's text form.
    return Outcome::from(
        db.exec(QStringLiteral("UPDATE ofr SET amount = ?, Dates = ?, duedate = ? WHERE ORNo = ?"),
                {amount, storedDate(fieldDate(entry.orDate)), storedDate(fieldDate(entry.dueDate)),
                 orNumber}));
}

} // namespace lumo
