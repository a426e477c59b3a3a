/*
 * Builds the printable statement of a T.R.A. or an O.R. and writes it into the work tables of a
 * scratch file. PutStatementTRA reads the document, its lines, the member, the discount groups and
 * the payment journal from the year database. From these it derives the totals and a credit-check
 * state, and writes nets, prompt and the held mark back to tra. writeStatement then replaces
 * TRA1-TRA4 and the journal tables in one scratch transaction. statementTwice runs the build twice
 * in one year transaction, and previewTra wraps that with the previewed mark, the cash receipt and
 * the warning.
 */
#include "credit/statement.h"

#include "credit/volume_discounts.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/money.h"

#include <QSqlQuery>

#include <algorithm>

namespace lumo {

namespace {

// O.T.C. invoices from this outlet code never count as invoiceAdds, so they add nothing to the
// current balance.
const QString kOpeningStockOutlet = QStringLiteral("000099");

// An empty optional becomes SQL NULL rather than 0, so an unknown rate, credit line or available
// credit prints blank.
QVariant orNull(const std::optional<double> &v) {
    return v ? QVariant(*v) : QVariant();
}

// Invalid dates are stored as NULL rather than as a formatted invalid date.
QVariant dateOrNull(const QDate &d) {
    return d.isValid() ? QVariant(storedDate(d)) : QVariant();
}

// The document a statement is built for, as far as the statement reads it.
struct Document {
    // False when no row was read. A missing O.R. still yields a document, with trano "NONE".
    bool found = false;
    QString fdName;
    QString location;
    QString trano;
    QDate date;
    QString times;
    QString type;
    QString outcode;
    QString recdesc;
    // Taken from statcode. It suppresses group rates and is passed on to the discount and journal
    // builders.
    bool noDiscount = false;
};

// Reads tra for a T.R.A. request and ofr for an O.R. request. A missing row is not an error here:
// the document comes back with found false and the caller decides. Only the T.R.A. branch fills
// outcode, type, recdesc and noDiscount, so an O.R. document keeps noDiscount false and an empty
// type.
Result<Document> readDocument(Database &year, const StatementRequest &request) {
    Document doc;
    if (!request.forReceipt()) {
        auto row = year.firstRow(
            QStringLiteral("SELECT TRANo, Dates, outcode, outdesc, namedesc, recdesc, statcode, "
                           "tratype, times FROM tra WHERE TRANo = ? LIMIT 1"),
            {request.trano});
        if (!row)
            return row.status();
        if (row->isEmpty())
            return doc;
        doc.found = true;
        doc.trano = row->value(0).toString();
        doc.date = parseDate(row->value(1).toString());
        doc.outcode = row->value(2).toString();
        doc.location = row->value(3).toString();
        doc.fdName = row->value(4).toString();
        doc.recdesc = row->value(5).toString();
        doc.noDiscount = isNoDiscountStatus(row->value(6).toString());
        doc.type = row->value(7).toString();
        doc.times = row->value(8).toString();
        return doc;
    }
    auto row = year.firstRow(QStringLiteral("SELECT Dates, times, paydesc, remarks, areadesc FROM "
                                            "ofr WHERE ORNo = ? ORDER BY rowid LIMIT 1"),
                             {request.orno});
    if (!row)
        return row.status();
    // Set before the emptiness check, so the O.R. header shows "NONE" whether or not the receipt
    // exists.
    doc.trano = QStringLiteral("NONE");
    if (row->isEmpty())
        return doc;
    doc.found = true;
    doc.date = parseDate(row->value(0).toString());
    doc.times = row->value(1).toString();
    const QString remarks = row->value(3).toString();
    doc.fdName = row->value(2).toString();
    // Remarks follow a dash: paydesc "P" with remarks "R" gives "P-R". Empty remarks leave paydesc
    // as it is.
    if (!remarks.isEmpty())
        doc.fdName += QLatin1Char('-') + remarks;
    doc.location = row->value(4).toString();
    return doc;
}

// Pages are assigned by position. With linesPerPage 20, rows 1-20 get page 1 and row 21 opens page
// 2 with onPage reset to 1. A linesPerPage of zero or less is treated as 1, which puts each line
// on its own page.
Result<std::vector<StatementLine>> readLines(Database &year, const QString &trano,
                                             int linesPerPage) {
    // The item type comes from a correlated subquery and is NULL when the code is not in items.
    // Ordering by description and then rowid keeps equal descriptions in entry order.
    auto rows = year.query(
        QStringLiteral("SELECT d.ItemCode, d.ItemDesc, (SELECT i.itemtype FROM items i WHERE "
                       "i.itemcode = d.ItemCode LIMIT 1), d.QTY, d.Price, d.GrossAmount, "
                       "d.Discount, d.NetAmount FROM tradetails d WHERE d.TRANo = ? "
                       "ORDER BY d.ItemDesc, d.rowid"),
        {trano});
    if (!rows)
        return rows.status();
    std::vector<StatementLine> lines;
    int page = 1;
    int onPage = 0;
    QSqlQuery &q = *rows;
    while (q.next()) {
        if (++onPage > std::max(1, linesPerPage)) {
            ++page;
            onPage = 1;
        }
        StatementLine l;
        l.page = page;
        l.code = q.value(0).toString();
        l.description = CleanEntry(q.value(1).toString());
        l.type = q.value(2).toString();
        l.qty = q.value(3).toDouble();
        l.price = q.value(4).toDouble();
        l.amount = q.value(5).toDouble();
        l.discount = q.value(6).toDouble();
        l.net = q.value(7).toDouble();
        lines.push_back(l);
    }
    return lines;
}

// Yields one group per distinct (types, orders) pair. Only orders 1 to 5 read index orders-1 of
// the InvoiceDiscount arrays. Any other orders value keeps zero figures and an empty rate. Under
// noDiscount the rate also stays empty and is stored as NULL.
Result<std::vector<StatementGroup>> readGroups(Database &year, const InvoiceDiscount &d,
                                               bool noDiscount) {
    auto rows =
        year.query(QStringLiteral("SELECT DISTINCT types, orders FROM discount ORDER BY orders"));
    if (!rows)
        return rows.status();
    std::vector<StatementGroup> groups;
    QSqlQuery &q = *rows;
    while (q.next()) {
        StatementGroup g;
        g.types = q.value(0).toString();
        g.orders = q.value(1).toInt();
        if (g.orders >= 1 && g.orders <= 5) {
            const size_t i = size_t(g.orders - 1);
            g.monthToDate = d.monthToDate[i];
            g.yearToDate = d.yearToDate[i];
            if (!noDiscount)
                g.rate = d.rates[i];
            g.invoice = d.invoice[i];
        }
        groups.push_back(g);
    }
    return groups;
}

// TRA1-TRA5 emptied, inside the caller's transaction.
Status emptyStatementTables(Database &scratch) {
    for (const char *table : {"TRA1", "TRA2", "TRA3", "TRA4", "TRA5"})
        if (Status s = scratch.exec(QStringLiteral("DELETE FROM ") +
                                    quoteIdentifier(QLatin1String(table)));
            !s)
            return s;
    return {};
}

// Runs in its own UnitOfWork on the scratch database. All work tables are emptied first, so rows
// of an earlier statement never mix with the new one, and every row is written with FID 1.
Status writeStatement(Database &scratch, const Statement &s) {
    UnitOfWork work(scratch);
    if (!work.started())
        return work.started();
    if (Status st = emptyStatementTables(scratch); !st)
        return st;
    const StatementHeader &h = s.header;
    if (Status st = scratch.exec(
            QStringLiteral("INSERT INTO TRA1 (FID, FDName, Address, FDNumber, Location, TRANo, "
                           "Dates, Times) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
            {h.fdName, h.address, h.fdNumber, h.location, h.trano, dateOrNull(h.date), h.times});
        !st)
        return st;
    // IFNULL turns null text values into empty strings in TRA2.
    for (const StatementLine &l : s.lines)
        if (Status st = scratch.exec(
                QStringLiteral(
                    "INSERT INTO TRA2 (FID, Pages, FSCode, Description, Types, QTY, "
                    "Price, Amount, Discount, Net) VALUES (1, ?, IFNULL(?, ''), IFNULL(?, ''), "
                    "IFNULL(?, ''), ?, ?, ?, ?, ?)"),
                {l.page, l.code, l.description, l.type, l.qty, l.price, l.amount, l.discount,
                 l.net});
            !st)
            return st;
    for (const StatementGroup &g : s.groups)
        if (Status st = scratch.exec(
                QStringLiteral("INSERT INTO TRA3 (FID, orders, types, ctddps, ytddps, discount, "
                               "invoice) VALUES (1, ?, ?, ?, ?, ?, ?)"),
                {g.orders, g.types, g.monthToDate, g.yearToDate, orNull(g.rate), g.invoice});
            !st)
            return st;
    const StatementTotals &t = s.totals;
    // TRA4 is a single row whose column list grows with the dues. Due k adds sopk, sop1k and pdk,
    // so the first due fills sop1, sop11 and pd1. With three dues, nine columns and placeholders
    // are appended. Dues past the seventh are not written.
    QString columns = QStringLiteral("fid, ycl, total, discount, invoiceamt, pab, ati, cab, aclao");
    QString marks = QStringLiteral("1, ?, ?, ?, ?, ?, ?, ?, ?");
    QVariantList values{orNull(t.ycl), t.total, t.discount, t.invoiceAmt,
                        t.pab,         t.ati,   t.cab,      orNull(t.aclao)};
    for (size_t k = 0; k < s.dues.size() && k < 7; ++k) {
        const int n = int(k) + 1;
        columns += QStringLiteral(", sop%1, sop1%1, pd%1").arg(n);
        marks += QStringLiteral(", ?, ?, ?");
        values << dateOrNull(s.dues[k].dueDate) << s.dues[k].balance << s.dues[k].prompt;
    }
    if (Status st = scratch.exec(
            QStringLiteral("INSERT INTO TRA4 (%1) VALUES (%2)").arg(columns, marks), values);
        !st)
        return st;
    // The journal goes into the same scratch transaction, so it commits or fails together with
    // TRA1-TRA4.
    if (Status st = storeJournal(scratch, s.journal); !st)
        return st;
    return work.commit();
}

// The trailing run of marks.
struct Marks {
    // Index of the first mark character; equal to the text's length when there are no marks.
    qsizetype at = 0; // where the marks begin
    bool previewed = false;
    bool held = false;
};

// Scans backward over trailing characters that match the first character of either mark, and stops
// at the first other character. Order and repeats do not matter: for name followed by both marks,
// at is the name's length and both flags are set.
Marks marksOf(const QString &recdesc) {
    Marks m;
    m.at = recdesc.size();
    while (m.at > 0) {
        const QChar c = recdesc[m.at - 1];
        if (c == kPreviewedMark.front())
            m.previewed = true;
        else if (c == kFlaggedMark.front())
            m.held = true;
        else
            break;
        --m.at;
    }
    return m;
}

} // namespace

// The type is compared with kTraCash ignoring case. A cash sale gets 10 lines a page and cashTra;
// any other type gets 20 lines. Marks are updated in both cases. Fields follow declaration order:
// lines, countAllPayments, cashTra, leaveMarks.
StatementOptions StatementOptions::traPreview(const QString &traType) {
    const bool cash = traType.compare(kTraCash, Qt::CaseInsensitive) == 0;
    return {cash ? 10 : 20, false, cash, false};
}

// Counts every payment and leaves marks alone.
StatementOptions StatementOptions::paymentsDisplay() {
    return {10, true, false, true};
}

// 10 lines a page with marks left alone.
StatementOptions StatementOptions::receiptReprint() {
    return {10, false, false, true};
}

// Same line and cash choice as traPreview, but marks are left alone.
StatementOptions StatementOptions::cashReprint(const QString &traType) {
    const bool cash = traType.compare(kTraCash, Qt::CaseInsensitive) == 0;
    return {cash ? 10 : 20, false, cash, true};
}

// Like receiptReprint except that marks are updated.
StatementOptions StatementOptions::memberRecordsCheck() {
    return {10, false, false, false};
}

QString recdescMarks(const QString &recdesc) {
    return recdesc.mid(marksOf(recdesc).at);
}

bool isPreviewed(const QString &recdesc) {
    return marksOf(recdesc).previewed;
}

// Rebuilds the trailing run in a fixed order: the text, then the previewed mark, then the held
// mark if one was present. Repeated or reordered marks collapse to at most one of each.
QString withPreviewMark(const QString &recdesc) {
    const Marks marks = marksOf(recdesc);
    QString result = recdesc.left(marks.at) + kPreviewedMark;
    if (marks.held)
        result += kFlaggedMark;
    return result;
}

// Keeps the previewed mark if present and adds the held mark only when asked, so passing false
// removes it.
QString withHeldMark(const QString &recdesc, bool held) {
    const Marks marks = marksOf(recdesc);
    QString result = recdesc.left(marks.at);
    if (marks.previewed)
        result += kPreviewedMark;
    if (held)
        result += kFlaggedMark;
    return result;
}

Result<Statement> PutStatementTRA(Database &year, const QString &scratchPath,
                                  const StatementRequest &request, const QDateTime &now,
                                  int &creditCheckState) {
    // The date is needed for the discount and journal builders, so a missing date fails before any
    // file is opened.
    if (!request.date.isValid())
        return Result<Statement>::failure(
            QStringLiteral("The statement needs the document's date."));
    // The scratch file is opened before the year transaction begins.
    auto scratch = Database::open(scratchPath);
    if (!scratch)
        return scratch.status();
    // Read and store in one transaction: the nets stored are those of the figures read.
    UnitOfWork work(year);
    if (!work.started())
        return work.started();

    auto doc = readDocument(year, request);
    if (!doc)
        return doc.status();
    // A missing T.R.A. is a failure. A missing O.R. is not: the build goes on with an empty header
    // and a "NONE" trano.
    if (!request.forReceipt() && !doc->found)
        return Result<Statement>::failure(
            QStringLiteral("T.R.A. No. %1 not found.").arg(request.trano));
    // Uses the document's recorded time, or the time of day of now when the document was not
    // found.
    QTime asOfTime = parseTime(doc->times);
    if (!doc->found)
        asOfTime = now.time();

    Statement s;
    auto member =
        year.firstRow(QStringLiteral("SELECT address, credits FROM members WHERE idno = ? LIMIT 1"),
                      {request.member});
    if (!member)
        return member.status();
    s.header.fdName = doc->fdName;
    s.header.fdNumber = request.member;
    s.header.location = doc->location;
    s.header.trano = doc->trano;
    s.header.date = doc->date;
    s.header.times = doc->times;
    // An unknown member leaves the address blank and ycl empty. aclao then stays empty, so the
    // over-limit state cannot arise.
    if (!member->isEmpty()) {
        s.header.address = member->value(0).toString();
        s.totals.ycl = member->value(1).toDouble();
    }

    if (request.forReceipt()) {
        s.lines.push_back({}); // an O.R. prints one empty line
    } else {
        auto lines = readLines(year, request.trano, request.options.linesPerPage);
        if (!lines)
            return lines.status();
        s.lines = std::move(*lines);
    }

    DiscountedTra tra;
    // An O.R. statement asks for its discount with an empty trano.
    tra.trano = request.forReceipt() ? QString() : doc->trano;
    tra.member = request.member;
    tra.date = request.date;
    tra.time = asOfTime;
    tra.noDiscount = doc->noDiscount;
    auto discount = invoiceDiscount(year, tra);
    if (!discount)
        return discount.status();
    auto groups = readGroups(year, *discount, doc->noDiscount);
    if (!groups)
        return groups.status();
    s.groups = std::move(*groups);

    // An O.R. never adds; a T.R.A. adds only when it is O.T.C. and not from the opening-stock
    // outlet.
    s.invoiceAdds = !request.forReceipt() && doc->type.compare(kTraOtc, Qt::CaseInsensitive) == 0 &&
                    doc->outcode != kOpeningStockOutlet;

    JournalOptions journalOptions;
    journalOptions.countAllPayments = request.options.countAllPayments;
    journalOptions.cashTra = request.options.cashTra;
    journalOptions.receiptStatement = request.forReceipt();
    auto journal =
        buildJournal(year, request.member, request.date, asOfTime, journalOptions, doc->noDiscount);
    if (!journal)
        return journal.status();
    s.journal = std::move(*journal);

    // The total is rounded, the discount d is used as read, and the net q is the rounded
    // difference. For example, total 1000 with d 25.5 gives q 974.5, which is stored as nets,
    // while d is stored as prompt.
    const double total = roundAmount(discount->total);
    const double d = discount->discount;
    const double q = roundAmount(total - d);
    s.nets = q;
    s.prompt = d;

    // The journal already holds this invoice's stored net: the balance before it leaves it out.
    const bool anyUnpaid = std::any_of(s.journal.rows.begin(), s.journal.rows.end(),
                                       [](const JournalRow &r) { return !r.paid; });
    const double u = s.journal.unpaid;
    // pab stays 0 when every journal row is paid. Otherwise, for an adding invoice with unpaid u
    // 1500 and q 974.5, pab is 525.5 and cab comes back to 1500. A non-adding document keeps pab =
    // cab = u with ati 0.
    double pab = 0;
    if (anyUnpaid)
        pab = roundAmount(s.invoiceAdds ? u - q : u);
    StatementTotals &t = s.totals;
    t.total = total;
    t.discount = d;
    t.invoiceAmt = q;
    t.pab = pab;
    bool overLimit = false;
    if (s.invoiceAdds) {
        t.ati = q;
        t.cab = roundAmount(pab + q);
    } else {
        t.ati = 0;
        t.cab = pab;
    }
    // Available credit is ycl minus cab. With ycl 1200 and cab 1500 it is -300, which puts an
    // adding invoice over the limit. Over limit takes precedence over past due.
    if (t.ycl) {
        t.aclao = roundAmount(*t.ycl - t.cab);
        overLimit = s.invoiceAdds && *t.aclao < 0;
    }
    s.dues = s.journal.dues;
    s.state = overLimit ? kCreditCheckOverLimit
                        : (s.journal.pastDue ? kCreditCheckPastDue : kCreditCheckNone);
    // The caller's state only ever rises, since None < PastDue < OverLimit. Both runs of
    // statementTwice share it.
    creditCheckState = std::max(creditCheckState, s.state);

    s.recdesc = doc->recdesc;
    // Only T.R.A. statements write back to tra. The held mark follows the accumulated
    // creditCheckState, not just this build's result, and recdesc is written only when it changes.
    if (!request.forReceipt()) {
        if (Status st =
                year.exec(QStringLiteral("UPDATE tra SET nets = ?, prompt = ? WHERE TRANo = ?"),
                          {q, d, doc->trano});
            !st)
            return st;
        if (!request.options.leaveMarks) {
            s.recdesc = withHeldMark(doc->recdesc, creditCheckState != kCreditCheckNone);
            if (s.recdesc != doc->recdesc)
                if (Status st =
                        year.exec(QStringLiteral("UPDATE tra SET recdesc = ? WHERE TRANo = ?"),
                                  {s.recdesc, doc->trano});
                    !st)
                    return st;
        }
    }
    // The scratch tables are committed before the year transaction.
    if (Status st = writeStatement(*scratch, s); !st)
        return st;
    if (Status st = work.commit(); !st)
        return st;
    return s;
}

Result<Statement> statementTwice(Database &year, const QString &scratchPath,
                                 const StatementRequest &request, const QDateTime &now,
                                 int &creditCheckState) {
    // One transaction: the first build's stored nets and discounts exist only for the second.
    UnitOfWork work(year);
    if (!work.started())
        return work.started();
    // The second run reads the nets, prompt and recdesc the first run stored and inherits its
    // creditCheckState, so its held mark also reflects what the first run found.
    auto first = PutStatementTRA(year, scratchPath, request, now, creditCheckState);
    if (!first)
        return first;
    auto second = PutStatementTRA(year, scratchPath, request, now, creditCheckState);
    if (!second)
        return second;
    if (Status s = work.commit(); !s)
        return s;
    return second;
}

Status PutORReceipt(Database &year, const QString &scratchPath, const QString &member,
                    const QString &orno, const QDate &orDate, const QDate &orDueDate,
                    const QString &cashierName) {
    auto scratch = Database::open(scratchPath);
    if (!scratch)
        return scratch.status();
    // Sums amount plus surcharge, and promptz, over the O.R.'s rows whose paycode is the member.
    // TOTAL yields 0.0 for rows whose values are all NULL.
    auto row = year.firstRow(
        QStringLiteral("SELECT ORNo, TOTAL(IFNULL(amount, 0) + IFNULL(surcharge, 0)), charpay, "
                       "TOTAL(promptz) FROM ofr WHERE ORNo = ? AND paycode = ? GROUP BY ORNo"),
        {orno, member});
    if (!row)
        return row.status();
    UnitOfWork work(*scratch);
    if (!work.started())
        return work.started();
    // TRA5 is emptied even when no matching O.R. row exists, which leaves a blank receipt block.
    if (Status s = scratch->exec(QStringLiteral("DELETE FROM TRA5")); !s)
        return s;
    if (!row->isEmpty()) {
        const double paid = row->value(1).toDouble();
        // Past due, on time or in advance, by the O.R. date against the due date it pays.
        QVariant late, onTime, early;
        // Either date invalid leaves all three cells NULL. An O.R. dated one day after its due
        // date puts the amount under Past Due; one dated a day early puts it under Adv. Payment.
        if (orDate.isValid() && orDueDate.isValid()) {
            if (orDate == orDueDate)
                onTime = paid;
            else if (orDate < orDueDate)
                early = paid;
            else
                late = paid;
        }
        // Cells by position: amount1 and copamt2 take the paid sum, aopamt1 late, aopamt2 on time,
        // copamt3 the prompt discount, and aopamt3 early.
        if (Status s = scratch->exec(
                QStringLiteral(
                    "INSERT INTO TRA5 (FID, ReceiptNo, AmtPaid, Cashier, form1, amount1, cop1, "
                    "aop1, aopamt1, form2, cop2, copamt2, aop2, aopamt2, form3, cop3, copamt3, "
                    "aop3, aopamt3, form4, cop4, aop4) VALUES (1, ?, ?, ?, ?, ?, 'A/R Balance:', "
                    "'Past Due:', ?, '', 'Less Payment:', ?, 'On-Time:', ?, '', 'Prompt Disc:', "
                    "?, 'Adv. Payment:', ?, '', 'New A/R Bal:', 'Misc. A/R:')"),
                {row->value(0).toString(), paid, cashierName, row->value(2).toString(), paid, late,
                 paid, onTime, row->value(3).toDouble(), early});
            !s)
            return s;
    }
    return work.commit();
}

// Opens the scratch file and empties TRA1-TRA5 in one transaction.
Status clearStatement(const QString &scratchPath) {
    auto scratch = Database::open(scratchPath);
    if (!scratch)
        return scratch.status();
    UnitOfWork work(*scratch);
    if (!work.started())
        return work.started();
    if (Status s = emptyStatementTables(*scratch); !s)
        return s;
    return work.commit();
}

// A cash T.R.A. gets no warning while cashLimit is off, whatever its state. Otherwise past due and
// over limit map to their messages, and None maps to an empty string.
QString creditCheckWarning(int state, bool cashTra, bool cashLimit) {
    if (cashTra && !cashLimit)
        return {};
    if (state == kCreditCheckPastDue)
        return QLatin1String(kArDuesDetected);
    if (state == kCreditCheckOverLimit)
        return QLatin1String(kCreditLimitReached);
    return {};
}

OutcomeOf<TraPreview> previewTra(Database &year, const QString &scratchPath, const QString &trano,
                                 bool cashLimit, const QString &cashierName, const QDateTime &now) {
    TraPreview preview;
    {
        // The mark write and both builds share one year transaction, which ends before the cash
        // receipt is written.
        UnitOfWork work(year);
        if (!work.started())
            return Outcome::from(work.started());
        auto row = year.firstRow(
            QStringLiteral("SELECT NameCode, Dates, tratype, recdesc FROM tra WHERE TRANo = ? "
                           "LIMIT 1"),
            {trano});
        if (!row)
            return Outcome::failed(row.error());
        if (row->isEmpty())
            return Outcome::refused(QStringLiteral("T.R.A. No. %1 not found.").arg(trano));
        StatementRequest request;
        request.member = row->value(0).toString();
        request.trano = trano;
        request.date = parseDate(row->value(1).toString());
        preview.traType = row->value(2).toString();
        request.options = StatementOptions::traPreview(preview.traType);
        const QString recdesc = row->value(3).toString();
        // The previewed mark is added only when missing, and before the builds. Their reads of
        // recdesc then see it, and withHeldMark keeps it.
        if (!marksOf(recdesc).previewed)
            if (Status s = year.exec(QStringLiteral("UPDATE tra SET recdesc = ? WHERE TRANo = ?"),
                                     {withPreviewMark(recdesc), trano});
                !s)
                return Outcome::failed(s.error());
        auto s = statementTwice(year, scratchPath, request, now, preview.state);
        if (!s)
            return Outcome::failed(s.error());
        preview.statement = std::move(*s);
        if (Status s = work.commit(); !s)
            return Outcome::failed(s.error());
    }
    const bool cash = preview.traType.compare(kTraCash, Qt::CaseInsensitive) == 0;
    // The cash receipt is written only for a cash sale, after the year commit, and only then does
    // the report switch to 340.
    if (cash) {
        if (Status s = PutCashReceipt(year, scratchPath, trano, cashierName); !s)
            return Outcome::failed(s.error());
        preview.report = 340;
    }
    preview.warning = creditCheckWarning(preview.state, cash, cashLimit);
    // Printing is disabled exactly when a warning is shown.
    preview.printingDisabled = !preview.warning.isEmpty();
    return preview;
}

} // namespace lumo
