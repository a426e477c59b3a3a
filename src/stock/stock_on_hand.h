#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>
#include <QVariantList>

namespace lumo {

// Stock on hand of one item at one outlet. Each sum is of that item at that outlet only, over
// every document of the working year, posted or not.

// Received: D.R. lines sent to the outlet, plus S.T.R. lines transferred to it.
Result<double> GetDRItem(Database &db, const QString &outlet, const QString &itemcode);
// Received back from dealers as replacements.
Result<double> GetRepItem(Database &db, const QString &outlet, const QString &itemcode);
// Transferred out of the outlet.
Result<double> GetSTRItem(Database &db, const QString &outlet, const QString &itemcode);
// Taken on T.R.A.s of the outlet dated in `year`.
Result<double> GetTRAItem(Database &db, const QString &outlet, const QString &itemcode, int year);

struct StockOnHand {
    double delivered = 0;   // GetDRItem
    double replaced = 0;    // GetRepItem
    double transferred = 0; // GetSTRItem
    double sold = 0;        // GetTRAItem
    double available = 0;   // (delivered + replaced) - (transferred + sold), to the centavo
};

// The four sums in one statement and the available quantity (AvailableQty).
Result<StockOnHand> AvailableQty(Database &db, const QString &outlet, const QString &itemcode,
                                 int year);

// The one statement of AvailableQty and its values. Its plan is part of its contract (tests
// read it).
QString availableQtyStatement();
QVariantList availableQtyParameters(const QString &outlet, const QString &itemcode, int year);

// The available quantity as the quantity check reads it: rounded to a whole number.
double wholeAvailable(const StockOnHand &stock);

// The availability panel's text. D.R. Entry puts one line break after the outlet, the other
// areas two.
QString availabilityText(const QString &itemName, const QString &outletName,
                         const StockOnHand &stock, bool drEntry);

} // namespace lumo
