#pragma once

#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QString>

namespace lumo {

// The supervisor's correction of one receipt: its amount, its O.R. date and its due date.

struct OrDetails {
    QString orNumber;
    double amount = 0;
    QDate orDate;
    QDate dueDate;
};
// The receipt's values; one that is not found reads 0.00 and today for both dates.
Result<OrDetails> readOrDetails(Database &db, const QString &orNumber, const QDate &today);

// The editor's fields as typed.
struct OrDetailsEntry {
    QString amount;
    QString orDate;
    QString dueDate;
};
enum OrDetailsField { OrAmountField = 0, OrDateField = 1, OrDueDateField = 2 };

QString orDetailsCaption(); // "Supervisor O.R. Details Editor  vWin.8"

// The checks of Update in order; a refusal names the field to reset.
Outcome checkOrDetails(const OrDetailsEntry &entry);
// Checks, then writes the three values into every receipt with that number. A number that
// matches no receipt changes nothing.
Outcome updateOrDetails(Database &db, const QString &orNumber, const OrDetailsEntry &entry);

} // namespace lumo
