/*
 * Database side of the rebates panel. It builds the type, area and dealer list lines, each ending
 * in a code that the *OfLine helpers cut back out by fixed width. It reads a dealer's O.T.C.
 * gross, opens a dealer's rebate with the stored or the remembered numbers, and stores an accepted
 * rebate inside one transaction. It also lists the month's orphan rebates and deletes them, and
 * builds the captions, progress texts and report formula and selection. Every query failure comes
 * back as the Result's or Outcome's status instead of data.
 */
#include "rebates/rebates.h"

#include "members/areas.h"
#include "stock/posting_guard.h"
#include "stock/posting_state.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/money.h"

#include <QDate>

namespace lumo {

QString rebateStatusCode(RebateStatus status) {
    // Any status other than CBC maps to "1", so FD stores "1".
    return status == RebateStatus::CBC ? QStringLiteral("2") : QStringLiteral("1");
}

namespace rebates {

namespace {

// Matched exactly against otc.trano, leading space included; such rows are left out of the dealer
// list and the gross.
const QString kBalanceForwarded = QStringLiteral(" Balance Forwarded");
const QString kRebatesRow = QStringLiteral("REBATES");
// dealerLineMarked tests for this prefix and dealerNameOfLine strips it by its length.
const QString kMark = QStringLiteral("* ");

QString percentText(double percent) {
    return QString::number(percent, 'f', 2);
}

// The month's stored rebate of the dealer, type and area.
struct Stored {
    qint64 rowId = 0;
    FormulaNumbers numbers;
    bool posted = false;
};

// Takes the lowest rowid if several rows match. An empty optional means no stored rebate; a failed
// query returns its status.
Result<std::optional<Stored>> findStored(Database &db, const QString &type, const QString &area,
                                         const QString &dealer, int month) {
    auto row = db.firstRow(
        QStringLiteral("SELECT rowid, discount, discount2, discount3, posted FROM rebates "
                       "WHERE typecode = ? AND areacode = ? AND fdcode = ? AND monthz = ? "
                       "ORDER BY rowid LIMIT 1"),
        {type, area, dealer, month});
    if (!row)
        return row.status();
    // No row is not an error: the dealer simply has no rebate for the month yet.
    if (row->isEmpty())
        return std::optional<Stored>();
    Stored s;
    s.rowId = row->value(0).toLongLong();
    s.numbers = {row->value(1).toDouble(), row->value(2).toDouble(), row->value(3).toDouble()};
    s.posted = row->value(4).toBool();
    return std::optional<Stored>(s);
}

} // namespace

QString panelTitle(RebateStatus status, int month) {
    return (status == RebateStatus::CBC ? QStringLiteral("C.B.C. REBATES FOR THE MONTH OF ")
                                        : QStringLiteral("F.D. REBATES FOR THE MONTH OF ")) +
           postingMonthCaption(month);
}

QString typesCaption(int count) {
    return QString::number(count) + QStringLiteral(" &Type(s)");
}

QString areasCaption(int count) {
    return QString::number(count) + QStringLiteral(" &Area(s)");
}

QString dealersCaption(RebateStatus status, int count) {
    return QString::number(count) + (status == RebateStatus::CBC
                                         ? QStringLiteral(" Certified &Beauty Consultant(s)")
                                         : QStringLiteral(" &Franchise Dealer(s)"));
}

Result<QStringList> typeLines(Database &db) {
    // typeCodeOfLine later takes the last two characters, so these lines rely on two-character
    // type codes.
    auto q = db.query(QStringLiteral("SELECT typedesc, typecode FROM typez ORDER BY typedesc"));
    if (!q)
        return q.status();
    QStringList lines;
    while (q->next())
        lines << q->value(0).toString() + QLatin1Char('-') + q->value(1).toString();
    return lines;
}

Result<QStringList> areaLines(Database &db, const QString &area) {
    // "XXXXXX" asks for every area. In that case the parameter list is empty, because that query
    // has no placeholder.
    const bool all = area == QLatin1String("XXXXXX");
    auto q = db.query(all ? QStringLiteral("SELECT Description, description2, codes FROM area "
                                           "ORDER BY description")
                          : QStringLiteral("SELECT Description, description2, codes FROM area "
                                           "WHERE codes = ? ORDER BY description"),
                      all ? QVariantList{} : QVariantList{area});
    if (!q)
        return q.status();
    QStringList lines;
    while (q->next())
        lines << areaDisplayName(q->value(0).toString(), q->value(1).toString()) +
                     QLatin1Char('-') + q->value(2).toString();
    return lines;
}

Result<QStringList> dealerLines(Database &db, const QString &type, const QString &area, int month) {
    // The EXISTS column gives each dealer's "* " mark. DISTINCT folds the dealer's many O.T.C.
    // rows into one line.
    auto q = db.query(
        QStringLiteral(
            "SELECT DISTINCT o.fdcode, o.fdname, EXISTS (SELECT 1 FROM rebates r WHERE "
            "r.typecode = o.typecode AND r.areacode = o.areacode AND r.fdcode = o.fdcode AND "
            "r.monthz = ?) FROM otc o WHERE o.areacode = ? AND o.typecode = ? AND o.trano <> ? "
            "ORDER BY o.fdname"),
        {month, area, type, kBalanceForwarded});
    if (!q)
        return q.status();
    QStringList lines;
    while (q->next())
        lines << (q->value(2).toBool() ? kMark : QString()) + q->value(1).toString() +
                     QLatin1Char('-') + q->value(0).toString();
    return lines;
}

QString typeCodeOfLine(const QString &line) {
    // Codes are cut from the right by fixed width: 2 characters for types, 6 for areas and
    // dealers. Names drop the code plus the dash, e.g. "COSMETICS-01" gives "01" and "COSMETICS".
    return line.right(2);
}

QString typeNameOfLine(const QString &line) {
    // std::max keeps the count at zero for a line shorter than the code and dash.
    return line.left(std::max<qsizetype>(0, line.size() - 3)).trimmed();
}

QString areaCodeOfLine(const QString &line) {
    return line.right(6);
}

QString areaNameOfLine(const QString &line) {
    return line.left(std::max<qsizetype>(0, line.size() - 7)).trimmed();
}

QString dealerCodeOfLine(const QString &line) {
    return line.right(6);
}

bool dealerLineMarked(const QString &line) {
    return line.startsWith(kMark);
}

QString dealerNameOfLine(const QString &line) {
    // Example: "* NAME-A00001" loses its mark to become "NAME-A00001", then its last 7 characters
    // to give "NAME".
    QString name = dealerLineMarked(line) ? line.mid(kMark.size()) : line;
    return name.left(std::max<qsizetype>(0, name.size() - 7)).trimmed();
}

Result<double> otcGross(Database &db, const QString &type, const QString &area,
                        const QString &dealer) {
    // The REBATES rows are left out as well, so a rebate already written to otc is not counted
    // into its own gross.
    auto total = db.scalar(
        QStringLiteral("SELECT sum(discamount) FROM otc WHERE typecode = ? AND areacode = ? AND "
                       "fdcode = ? AND trano <> ? AND trano <> ?"),
        {type, area, dealer, kBalanceForwarded, kRebatesRow});
    if (!total)
        return total.status();
    // SQL sum over no rows is NULL, which becomes 0.
    return total->isNull() ? 0.0 : total->toDouble();
}

Result<Opening> openRebate(Database &db, const QString &type, const QString &area,
                           const QString &dealer, int month, const FormulaNumbers &remembered) {
    auto gross = otcGross(db, type, area, dealer);
    if (!gross)
        return gross.status();
    auto stored = findStored(db, type, area, dealer, month);
    if (!stored)
        return stored.status();
    Opening o;
    o.gross = *gross;
    // A stored rebate wins over the remembered numbers and sets edit and posted. Otherwise edit
    // and posted stay false.
    if (*stored) {
        o.numbers = (*stored)->numbers;
        o.edit = true;
        o.posted = (*stored)->posted;
    } else {
        o.numbers = remembered;
    }
    return o;
}

// Index 1 is the divisor with 0.01 to 100; the others are 0 to 100. The returned index is the
// field to put the cursor on. The negated form also refuses NaN, since every comparison with NaN
// is false.
Outcome checkNumbers(const FormulaNumbers &numbers) {
    const double values[] = {numbers.p1, numbers.p2, numbers.p3};
    for (int i = 0; i < 3; ++i) {
        const double low = i == 1 ? kRebateDivisorLow : kRebatePercentLow;
        const double high = i == 1 ? kRebateDivisorHigh : kRebatePercentHigh;
        const double v = values[i];
        if (!(v >= low && v <= high))
            return Outcome::refused(numberFieldMessage(low, high), i);
    }
    return Outcome::done();
}

QString postedRebateMessage() {
    return QStringLiteral("POSTED ALREADY... Rebates of a posted month can no longer be "
                          "changed. Thank you.");
}

OutcomeOf<Accepted> acceptRebate(Database &db, const RebateForm &form, const TablesCheck &tables) {
    if (Outcome o = checkNumbers(form.numbers); !o)
        return o;
    const QString type = typeCodeOfLine(form.typeLine);
    const QString area = areaCodeOfLine(form.areaLine);
    const QString dealer = dealerCodeOfLine(form.dealerLine);
    // Reads and write share one transaction. Only the path to commit at the end keeps the write;
    // every earlier return skips the commit.
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    // The gross comes from the work table: another month's or area's build would credit the
    // wrong amount.
    if (tables)
        if (Outcome o = tables(db); !o)
            return o;
    // The stored row is looked up again inside the transaction, since another workstation may have
    // added or posted it since the panel opened.
    auto stored = findStored(db, type, area, dealer, form.month);
    if (!stored)
        return Outcome::failed(stored.error());
    if (*stored && (*stored)->posted)
        return Outcome::refused(postedRebateMessage());
    auto last = LastPostedMonth(db);
    if (!last)
        return Outcome::failed(last.error());
    // Example: with month 3 last posted, a form for month 3 is refused and month 4 goes on. This
    // covers new rows as well as unposted edits.
    if (form.month <= *last)
        return Outcome::refused(postedRebateMessage());
    // The gross is read again here rather than taken from the panel's Opening, so the stored
    // amount matches the work table at commit.
    auto gross = otcGross(db, type, area, dealer);
    if (!gross)
        return Outcome::failed(gross.error());

    Accepted a;
    a.formula = applyRebateFormula(*gross, form.numbers.p1, form.numbers.p2, form.numbers.p3);
    // G - F equals D + R; with 1000, 10, 2 and 20 it stores 190.00.
    a.credited = roundAmount(a.formula.gross - a.formula.netTotal);
    a.added = !*stored;
    // The order follows the INSERT's column list and the UPDATE's first 13 placeholders; the
    // UPDATE appends the rowid last for its WHERE.
    const QVariantList values = {type,
                                 typeNameOfLine(form.typeLine),
                                 area,
                                 areaNameOfLine(form.areaLine),
                                 dealer,
                                 dealerNameOfLine(form.dealerLine),
                                 rebateStatusCode(form.status),
                                 *gross,
                                 form.numbers.p1,
                                 form.numbers.p2,
                                 form.numbers.p3,
                                 a.credited,
                                 form.month};
    Status s;
    if (a.added) {
        // New rows start with posted 0; the UPDATE leaves posted as it is.
        s = db.exec(QStringLiteral("INSERT INTO rebates (typecode, TypeName, areacode, areadesc, "
                                   "fdcode, fdname, statcode, netamount, discount, discount2, "
                                   "discount3, discamount, Monthz, posted) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                    values);
    } else {
        QVariantList params = values;
        params << (*stored)->rowId;
        s = db.exec(QStringLiteral("UPDATE rebates SET typecode = ?, TypeName = ?, areacode = ?, "
                                   "areadesc = ?, fdcode = ?, fdname = ?, statcode = ?, "
                                   "netamount = ?, discount = ?, discount2 = ?, discount3 = ?, "
                                   "discamount = ?, Monthz = ? WHERE rowid = ?"),
                    params);
    }
    if (!s)
        return Outcome::failed(s.error());
    if (Status c = work.commit(); !c)
        return Outcome::failed(c.error());
    return a;
}

Result<QList<MonthRebate>> monthRebates(Database &db, RebateStatus status, int month) {
    // A row is an orphan when no tra row has its fdcode as namecode with this status, and it is
    // not posted. The status code is bound twice.
    auto q = db.query(
        QStringLiteral(
            "SELECT r.rowid, r.fdcode, r.fdname, NOT EXISTS (SELECT 1 "
            "FROM tra t WHERE t.namecode = r.fdcode AND t.statcode = ?) "
            "AND NOT coalesce(r.posted, 0) FROM rebates r WHERE r.monthz = ? AND r.statcode = ? "
            "ORDER BY r.rowid"),
        {rebateStatusCode(status), month, rebateStatusCode(status)});
    if (!q)
        return q.status();
    QList<MonthRebate> rows;
    while (q->next())
        rows.append({q->value(0).toLongLong(), q->value(1).toString(), q->value(2).toString(),
                     q->value(3).toBool()});
    return rows;
}

QString orphanQuestion(const QString &fdname) {
    return QStringLiteral("T.R.A. Record of ") + fdname + QStringLiteral(" has been deleted.") +
           QLatin1Char('\n') + QStringLiteral("Do you want to clear his/her recorded rebates too?");
}

QString orphanFirstProgress() {
    return QStringLiteral("Analyzing Rebates...   0.00%");
}

// percentText always shows two decimals, e.g. 12.5 gives "12.50%".
QString orphanProgress(const QString &fdcode, double percent) {
    return QStringLiteral("Clearing I.D. Code ") + fdcode + QStringLiteral("...     ") +
           percentText(percent) + QLatin1Char('%');
}

Status deleteOrphan(Database &db, const MonthRebate &rebate, RebateStatus status) {
    // The orphan conditions are repeated in the DELETE, so a dealer given a T.R.A. or a row posted
    // since monthRebates is left alone. The status does not tell whether a row went.
    return db.exec(
        QStringLiteral("DELETE FROM rebates WHERE rowid = ? AND NOT coalesce(posted, 0) AND NOT "
                       "EXISTS (SELECT 1 FROM tra WHERE namecode = ? AND statcode = ?)"),
        {rebate.rowId, rebate.fdcode, rebateStatusCode(status)});
}

QString printFormula(int month) {
    // Gives e.g. aaTez='REBATES PER AREA FOR THE MONTH OF ' followed by the caption and a closing
    // quote.
    return QStringLiteral("aaTez='") + QStringLiteral("REBATES PER AREA FOR THE MONTH OF ") +
           postingMonthCaption(month) + QLatin1Char('\'');
}

QString printSelection(int month) {
    // Month 4 gives "{rebates.monthz}=4".
    return QStringLiteral("{rebates.monthz}=") + QString::number(month);
}

} // namespace rebates

} // namespace lumo
