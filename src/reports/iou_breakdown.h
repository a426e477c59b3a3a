#pragma once

#include "store/database.h"
#include "store/outcome.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumo {

// One dealer's I.O.U. balance per item type: the I.O.U. T.R.A. lines less the replacements the
// dealer sent, each line less its own document's discount.
struct IouBreakdownType {
    QString code;  // "01" .. "04"
    QString label; // "FASHION", "COSMETICS", then the names of types 03 and 04
    double amount = 0;
};

struct IouBreakdown {
    QString code;
    QString name; // the panel's title
    QList<IouBreakdownType> types;
    double total = 0; // of the four types only
};

// `name` is the dealer's name as the document shows it; an empty name or "UNKNOWN" is refused
// with "I.D. Code <code> not found. Re-check entries.".
OutcomeOf<IouBreakdown> iouBreakdown(Database &db, const QString &code, const QString &name);

// The panel's list: "FASHION - 1,200.00" per type (negative amounts in parentheses), a rule,
// and "TOTAL I.O.U. >>> " with the total.
QStringList iouBreakdownLines(const IouBreakdown &breakdown);
// "#,###,##0.00;(#,###,##0.00)"
QString formatIouAmount(double amount);

} // namespace lumo
