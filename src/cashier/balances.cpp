/*
 * Derives a dealer's money figures by querying tra, tradetails, ofr, rebates and rep and summing
 * amounts row by row. All reading goes through readNumber, which leaves its target untouched on
 * failure, so the Rates held across a loop carry the last readable rate forward. sumColumn and
 * sumLessDiscount serve the simple figures, and traLines builds the header-and-line query used for
 * O.T.C., cash and I.O.U. documents. OTCBalance and IOUBalance combine single figures, while
 * dealerBalances runs each figure once and derives both balances from the stored results. Any
 * failed query returns its status at once, and no partial figures are returned.
 */
#include "cashier/balances.h"

#include "store/formats.h"
#include "store/sql_functions.h"

#include <QStringList>

namespace lumo {

namespace {

// A stored amount or rate as a number: NULL or a text that is no number cannot be read.
bool readNumber(const QVariant &value, double *out) {
    // An invalid or NULL value fails, and a string is read through parseNumber rather than
    // QVariant's own conversion. On every failure *out keeps its previous value, which is what
    // lets a rate carry over to the next row.
    if (value.isNull() || !value.isValid())
        return false;
    if (value.typeId() == QMetaType::QString) {
        bool ok = false;
        const double v = parseNumber(value.toString(), &ok);
        if (ok)
            *out = v;
        return ok;
    }
    bool ok = false;
    const double v = value.toDouble(&ok);
    if (ok)
        *out = v;
    return ok;
}

// The rates of the T.R.A. or replacement last read, as the rows bring them.
struct Rates {
    // These defaults apply until a row brings a readable rate: no discount, a divisor of 1 and no
    // second discount. sumLessDiscount uses only d1.
    double d1 = 0;
    double d2 = 1;
    double d3 = 0;
};

// Sums one column over the rows of a statement, skipping what cannot be read.
Result<double> sumColumn(Database &db, const QString &sql, const QVariantList &params) {
    // A statement that returns no rows sums to 0.
    auto rows = db.query(sql, params);
    if (!rows)
        return rows.status();
    double sum = 0;
    while (rows->next()) {
        double v = 0;
        if (readNumber(rows->value(0), &v))
            sum += v;
    }
    return sum;
}

// Each line's net less the discount of its own document (columns: net, discount).
Result<double> sumLessDiscount(Database &db, const QString &sql, const QString &idno) {
    auto rows = db.query(sql, {idno});
    if (!rows)
        return rows.status();
    double sum = 0;
    Rates rates;
    while (rows->next()) {
        // The rate is read before the amount and survives from row to row. A line whose discount
        // is NULL therefore uses the previous row's discount, and the first such row uses 0.
        readNumber(rows->value(1), &rates.d1);
        double n = 0;
        if (readNumber(rows->value(0), &n))
            sum += n - n * rates.d1 / 100;
    }
    return sum;
}

// The dealer's T.R.A.s of one type first, then each one's lines by number.
QString traLines(const char *type) {
    // The type is spliced into a quoted literal, and only the constants "OTC", "CSH" and "IOU" are
    // passed here. Ordering by header rowid and then line rowid fixes the order in which
    // carried-over rates apply. The CROSS JOIN with ON acts as an inner join, so a header with no
    // lines yields no rows.
    return QStringLiteral("SELECT l.NetAmount, h.discount, h.discount2, h.discount3 FROM tra h "
                          "CROSS JOIN tradetails l ON l.TRANo = h.TRANo WHERE h.NameCode = ? "
                          "AND h.tratype = '%1' ORDER BY h.rowid, l.rowid")
        .arg(QLatin1String(type));
}

} // namespace

double otcLineValue(double net, double d1, double d2, double d3) {
    return lineValue(net, d1, d2, d3);
}

Result<double> GetOTCTRA(Database &db, const QString &idno, QString *outlets) {
    auto rows = db.query(traLines("OTC"), {idno});
    if (!rows)
        return rows.status();
    double sum = 0;
    Rates rates;
    while (rows->next()) {
        readNumber(rows->value(1), &rates.d1);
        readNumber(rows->value(2), &rates.d2);
        readNumber(rows->value(3), &rates.d3);
        double n = 0;
        if (readNumber(rows->value(0), &n))
            sum += otcLineValue(n, rates.d1, rates.d2, rates.d3);
    }
    // Outlets are drawn from both cash and O.T.C. headers, are distinct and sorted, and are joined
    // with "; ". They become an empty string when there are none. If this query fails, the sum
    // already computed is discarded.
    if (outlets) {
        auto names = db.query(QStringLiteral("SELECT DISTINCT outdesc FROM tra WHERE NameCode = ? "
                                             "AND (tratype = 'CSH' OR tratype = 'OTC') ORDER BY "
                                             "outdesc"),
                              {idno});
        if (!names)
            return names.status();
        QStringList list;
        while (names->next())
            list << names->value(0).toString();
        *outlets = list.join(QStringLiteral("; "));
    }
    return sum;
}

Result<double> GetChargeSurcharge(Database &db, const QString &idno) {
    return sumColumn(db,
                     QStringLiteral("SELECT surcharge FROM ofr WHERE paycode = ? AND charpay = 'C' "
                                    "ORDER BY rowid"),
                     {idno});
}

Result<double> GetPaidOTC(Database &db, const QString &idno) {
    return sumColumn(db,
                     QStringLiteral("SELECT amount FROM ofr WHERE paycode = ? AND tracode = '1' "
                                    "AND charpay = 'P' ORDER BY rowid"),
                     {idno});
}

Result<double> GetOTCRebates(Database &db, const QString &idno) {
    return sumColumn(db, QStringLiteral("SELECT discamount FROM rebates WHERE fdcode = ?"), {idno});
}

Result<double> GetCASHTRA(Database &db, const QString &idno) {
    auto rows = db.query(traLines("CSH"), {idno});
    if (!rows)
        return rows.status();
    double s = 0;
    Rates rates;
    while (rows->next()) {
        readNumber(rows->value(1), &rates.d1);
        readNumber(rows->value(2), &rates.d2);
        readNumber(rows->value(3), &rates.d3);
        double n = 0;
        if (readNumber(rows->value(0), &n))
            s += n;
    }
    // The rates are applied once to the whole total. For example, lines of 100 and 50 with a
    // last-row d1 of 10 give otcLineValue(150, 10, d2, d3). With no rows this is otcLineValue(0,
    // 0, 1, 0).
    return otcLineValue(s, rates.d1, rates.d2, rates.d3);
}

Result<double> GetIOUTRA(Database &db, const QString &idno) {
    return sumLessDiscount(db, traLines("IOU"), idno);
}

Result<double> GetIOURep(Database &db, const QString &idno) {
    return sumLessDiscount(db,
                           QStringLiteral("SELECT l.NetAmount, h.Discount FROM rep h CROSS JOIN "
                                          "repdetails l ON l.drno = h.drno WHERE h.FromCode = ? "
                                          "ORDER BY h.rowid, l.rowid"),
                           idno);
}

Result<double> OTCBalance(Database &db, const QString &idno) {
    auto purchases = GetOTCTRA(db, idno);
    if (!purchases)
        return purchases;
    auto surcharges = GetChargeSurcharge(db, idno);
    if (!surcharges)
        return surcharges;
    auto paid = GetPaidOTC(db, idno);
    if (!paid)
        return paid;
    auto rebates = GetOTCRebates(db, idno);
    if (!rebates)
        return rebates;
    // Each of the four figures is a separate query run in turn, and the first failure is returned
    // unchanged.
    return *purchases + *surcharges - (*paid + *rebates);
}

Result<double> IOUBalance(Database &db, const QString &idno) {
    auto iou = GetIOUTRA(db, idno);
    if (!iou)
        return iou;
    auto replaced = GetIOURep(db, idno);
    if (!replaced)
        return replaced;
    return *iou - *replaced;
}

Result<DealerBalances> dealerBalances(Database &db, const QString &idno) {
    DealerBalances b;
    // Each entry pairs a field of b with the getter that fills it, and the getters run in table
    // order. GetOTCTRA stays outside the table because it also fills the outlets and its signature
    // differs from the pointer type.
    const struct {
        double *out;
        Result<double> (*get)(Database &, const QString &);
    } figures[] = {
        {&b.surcharges, GetChargeSurcharge}, {&b.otcPaid, GetPaidOTC}, {&b.rebates, GetOTCRebates},
        {&b.cashSales, GetCASHTRA},          {&b.iou, GetIOUTRA},      {&b.iouReplaced, GetIOURep},
    };
    auto purchases = GetOTCTRA(db, idno, &b.outlets);
    if (!purchases)
        return purchases.status();
    b.otcPurchases = *purchases;
    for (const auto &f : figures) {
        auto v = f.get(db, idno);
        if (!v)
            return v.status();
        *f.out = *v;
    }
    // Both balances are recomputed from the stored fields with the same formulas as OTCBalance and
    // IOUBalance, so no query runs twice.
    b.otcBalance = b.otcPurchases + b.surcharges - (b.otcPaid + b.rebates);
    b.iouBalance = b.iou - b.iouReplaced;
    return b;
}

} // namespace lumo
