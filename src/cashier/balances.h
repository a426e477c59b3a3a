#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>

namespace lumo {

// A dealer's money position, computed from the documents of the open year whenever it is asked
// for. Each figure is one statement over the dealer's rows. A row whose amount cannot be read
// as a number adds nothing; a rate that cannot be read keeps the previous row's rate.

// O.T.C. purchases: each O.T.C. line's net less its T.R.A.'s discount, less the second
// discount taken from that amount divided by the divisor. `outlets` (optional) receives the
// outlets where the dealer buys, "; " between them.
Result<double> GetOTCTRA(Database &db, const QString &idno, QString *outlets = nullptr);
// Surcharges charged on receipts of kind "C".
Result<double> GetChargeSurcharge(Database &db, const QString &idno);
// O.T.C. payments: receipts of kind "P" by an F.D. payer.
Result<double> GetPaidOTC(Database &db, const QString &idno);
// Rebates credited to the dealer.
Result<double> GetOTCRebates(Database &db, const QString &idno);
// Cash sales: the sum of the lines reduced with the rates of the row read last.
Result<double> GetCASHTRA(Database &db, const QString &idno);
// I.O.U. T.R.A.s: each line's net less its T.R.A.'s discount.
Result<double> GetIOUTRA(Database &db, const QString &idno);
// Replacements received from the dealer: each line's net less its header's discount.
Result<double> GetIOURep(Database &db, const QString &idno);

// OTCBalance = purchases + surcharges - (payments + rebates).
Result<double> OTCBalance(Database &db, const QString &idno);
// IOUBalance = I.O.U. T.R.A.s - replacements.
Result<double> IOUBalance(Database &db, const QString &idno);

// Every figure of one dealer at once, as the cashier shows them.
struct DealerBalances {
    double otcPurchases = 0;
    double surcharges = 0;
    double otcPaid = 0;
    double rebates = 0;
    double otcBalance = 0;
    double cashSales = 0;
    double iou = 0;
    double iouReplaced = 0;
    double iouBalance = 0;
    QString outlets;
};
Result<DealerBalances> dealerBalances(Database &db, const QString &idno);

// The value of one O.T.C. line: v = n - n * d1 / 100, then v - v / d2 * d3 / 100. A divisor of
// 0 gives 0.
double otcLineValue(double net, double d1, double d2, double d3);

} // namespace lumo
