/*
 * Holds the cashier's payment logic. It lists paying members, their T.R.A.s and their receipts,
 * builds a member's due list through PutStatementTRA, and prepares receipt and cash reprints. It
 * then turns a chosen due row into a proposal with status, balance and surcharge, checks the typed
 * entry, and posts the receipt into ofr. datedTras gives the newest-first order shared by
 * memberDues, memberTraNumbers and receiptSource, and its rowid lets receiptSource reread the
 * newest header. postPayment works inside one unit of work, and it re-sums the receipts already
 * made against the due date so that a proposal built on outdated figures is refused before an O.R.
 * number is drawn.
 */
#include "cashier/payments.h"

#include "credit/statement.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/money.h"
#include "store/numbering.h"

#include <QSqlQuery>

#include <algorithm>

namespace lumo {

namespace {

// Amounts compare at the centavo: what the fields show is what is stored.
bool above(double a, double b) {
    // Both sides are rounded first, and only a difference of more than 0.004 counts. Two amounts
    // that round to the same figure are therefore neither above nor below each other.
    return roundAmount(a) - roundAmount(b) > 0.004;
}

// Positive when (a date, a time) is later than (b date, b time); a missing time is the start of
// the day. Times of day compare as times, never as their "hh:mm:ss AM" text.
int compareMoments(const QDate &ad, const QTime &at, const QDate &bd, const QTime &bt) {
    if (ad != bd)
        return ad > bd ? 1 : -1;
    const int ta = secondsOfDay(at);
    const int tb = secondsOfDay(bt);
    // Times are compared as seconds of the day, so "09:00:00 PM" correctly follows "10:00:00 AM",
    // which a text comparison would get wrong.
    return ta == tb ? 0 : (ta > tb ? 1 : -1);
}

struct DatedTra {
    QString trano;
    QDate date;
    QTime time;
    // The rowid breaks ties between equal moments, and receiptSource uses it to reread the chosen
    // header row.
    qint64 order = 0;
};

// The member's T.R.A.s newest first; the time of day read as a time, never as text.
Result<QList<DatedTra>> datedTras(Database &db, const QString &member) {
    auto q = db.query(QStringLiteral("SELECT TRANo, Dates, times, rowid FROM tra WHERE "
                                     "NameCode = ?"),
                      {member});
    if (!q)
        return q.status();
    QList<DatedTra> rows;
    while (q->next())
        rows.append({q->value(0).toString(), parseDate(q->value(1).toString()),
                     parseTime(q->value(2).toString()), q->value(3).toLongLong()});
    // The sort is descending by date and then time. Within the same moment, the larger rowid,
    // meaning the row inserted later, comes first.
    std::stable_sort(rows.begin(), rows.end(), [](const DatedTra &a, const DatedTra &b) {
        if (int c = compareMoments(a.date, a.time, b.date, b.time))
            return c > 0;
        return a.order > b.order;
    });
    return rows;
}

// The receipts counted against one due date, as the window's journal counts them (all dates).
Result<double> paidAgainst(Database &db, const QString &member, const QDate &dueDate) {
    // SQLite's total() yields 0.0 rather than NULL when nothing matches. Every receipt of the
    // member with that due date is counted, whatever its payment kind.
    auto sum = db.scalar(QStringLiteral("SELECT total(amount) FROM ofr WHERE paycode = ? AND "
                                        "duedate = ?"),
                         {member, storedDate(dueDate)});
    if (!sum)
        return sum.status();
    return sum->toDouble();
}

} // namespace

Result<QList<DueRow>> memberDues(Database &year, const QString &member, const QString &scratchPath,
                                 const QDateTime &now) {
    auto tras = datedTras(year, member);
    if (!tras)
        return tras.status();
    // A member with no T.R.A. gets an empty list, and no statement is built.
    if (tras->isEmpty())
        return QList<DueRow>();
    StatementRequest request;
    request.member = member;
    // The statement is built from the newest T.R.A. and its date.
    request.trano = tras->first().trano;
    request.date = tras->first().date;
    request.options = StatementOptions::paymentsDisplay();
    // The credit-check state is filled by PutStatementTRA and ignored here.
    int state = kCreditCheckNone;
    auto statement = PutStatementTRA(year, scratchPath, request, now, state);
    if (!statement)
        return statement.status();
    // The journal's due list is copied into the QList the window uses, keeping its order.
    const std::vector<JournalRow> list = statement->journal.dueList();
    return QList<DueRow>(list.begin(), list.end());
}

Status prepareReceiptReprint(Database &year, const QString &scratchPath, const QString &member,
                             const MemberReceipt &receipt, const QString &cashierName,
                             const QDateTime &now) {
    StatementRequest request;
    request.member = member;
    request.date = receipt.date;
    request.orno = receipt.orNumber;
    request.options = StatementOptions::receiptReprint();
    int state = kCreditCheckNone;
    // The statement is prepared first; if it fails, no O.R. receipt is prepared.
    if (auto statement = PutStatementTRA(year, scratchPath, request, now, state); !statement)
        return statement.status();
    return PutORReceipt(year, scratchPath, member, receipt.orNumber, receipt.date, receipt.dueDate,
                        cashierName);
}

Result<CashReprint> prepareCashReprint(Database &year, const QString &scratchPath,
                                       const QString &member, const CashReceipt &receipt,
                                       bool cashLimit, const QString &cashierName,
                                       const QDateTime &now) {
    // The type is compared without regard to case. Only a cash document also prepares a cash
    // receipt; any other type prepares only the statement.
    const bool cash = receipt.tratype.compare(QLatin1String("CSH"), Qt::CaseInsensitive) == 0;
    StatementRequest request;
    request.member = member;
    request.trano = receipt.trano;
    request.date = receipt.date;
    request.options = StatementOptions::cashReprint(receipt.tratype);
    CashReprint r;
    if (auto statement = PutStatementTRA(year, scratchPath, request, now, r.state); !statement)
        return statement.status();
    if (cash)
        if (Status s = PutCashReceipt(year, scratchPath, receipt.trano, cashierName); !s)
            return s;
    // Printing is disabled exactly when the credit check yields a non-empty warning.
    r.warning = creditCheckWarning(r.state, cash, cashLimit);
    r.printingDisabled = !r.warning.isEmpty();
    return r;
}

std::optional<DueRow> firstUnpaid(const QList<DueRow> &rows) {
    // Only the first row decides. When it is paid, nothing is returned, whatever the rows after it
    // hold.
    if (rows.isEmpty() || rows.first().paid)
        return std::nullopt;
    return rows.first();
}

Result<QList<PayingMember>> payingMembers(Database &db) {
    // Distinct name and code pairs are listed, so a code stored under two names appears twice.
    auto q = db.query(QStringLiteral("SELECT DISTINCT namedesc, NameCode FROM tra ORDER BY "
                                     "namedesc, NameCode"));
    if (!q)
        return q.status();
    QList<PayingMember> members;
    while (q->next())
        members.append({q->value(0).toString(), q->value(1).toString()});
    return members;
}

Result<QStringList> memberTraNumbers(Database &db, const QString &member) {
    auto rows = datedTras(db, member);
    if (!rows)
        return rows.status();
    QStringList numbers;
    for (const DatedTra &r : *rows)
        numbers << r.trano;
    return numbers;
}

Result<QList<MemberReceipt>> memberReceipts(Database &db, const QString &member) {
    // DISTINCT spans all five columns, so only receipt rows identical in every one of them
    // collapse into one.
    auto q = db.query(QStringLiteral("SELECT DISTINCT paycode, Dates, times, ORNo, duedate FROM "
                                     "ofr WHERE paycode = ?"),
                      {member});
    if (!q)
        return q.status();
    QList<MemberReceipt> rows;
    while (q->next())
        rows.append({q->value(3).toString(), parseDate(q->value(1).toString()),
                     parseTime(q->value(2).toString()), parseDate(q->value(4).toString())});
    // Receipts are sorted newest first. Equal moments fall back to the O.R. number compared as
    // text, the greater first.
    std::stable_sort(rows.begin(), rows.end(), [](const MemberReceipt &a, const MemberReceipt &b) {
        if (int c = compareMoments(a.date, a.time, b.date, b.time))
            return c > 0;
        return a.orNumber > b.orNumber;
    });
    return rows;
}

Result<QList<CashReceipt>> cashReceipts(Database &db, const QString &member) {
    // prn is the last 8 characters of nameadd, and the list is ordered by that text in descending
    // order.
    auto q = db.query(QStringLiteral("SELECT rightstr(nameadd, 8) AS prn, TRANo, tratype, Dates "
                                     "FROM tra WHERE NameCode = ? AND tratype = 'CSH' ORDER BY "
                                     "prn DESC"),
                      {member});
    if (!q)
        return q.status();
    QList<CashReceipt> rows;
    while (q->next())
        rows.append({q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                     parseDate(q->value(3).toString())});
    return rows;
}

Result<std::optional<ReceiptSource>> receiptSource(Database &db, const QString &member) {
    auto rows = datedTras(db, member);
    if (!rows)
        return rows.status();
    // A member with no T.R.A. yields an empty optional, which postPayment turns into the no-member
    // refusal.
    if (rows->isEmpty())
        return std::optional<ReceiptSource>();
    auto rec = db.firstRow(QStringLiteral("SELECT statcode, tratype, NameCode, namedesc, "
                                          "reccode, recdesc, outcode, outdesc FROM tra WHERE "
                                          "rowid = ?"),
                           {rows->first().order});
    if (!rec)
        return rec.status();
    ReceiptSource s;
    s.statcode = rec->value(0).toString();
    s.tratype = rec->value(1).toString();
    s.namecode = rec->value(2).toString();
    s.namedesc = rec->value(3).toString();
    s.reccode = rec->value(4).toString();
    s.recdesc = rec->value(5).toString();
    s.outcode = rec->value(6).toString();
    s.outdesc = rec->value(7).toString();
    return std::optional<ReceiptSource>(s);
}

QString statusText(PaymentStatus status) {
    switch (status) {
    case PaymentStatus::OnTime:
        return QStringLiteral("On Time");
    case PaymentStatus::Advance:
        return QStringLiteral("Advance");
    case PaymentStatus::PastDue:
        return QStringLiteral("Past Due");
    }
    // This is reached only by a value outside the three listed statuses, and it gives an empty
    // text.
    return {};
}

QDate effectiveDueDate(const QDate &dueDate) {
    // A due date on a Sunday moves to the Monday after it; for example, a Sunday the 7th becomes
    // Monday the 8th. Every other day is kept as it is.
    return dueDate.dayOfWeek() == Qt::Sunday ? dueDate.addDays(1) : dueDate;
}

PaymentStatus paymentStatus(const QDate &effectiveDue, const QDate &orDate) {
    if (effectiveDue == orDate)
        return PaymentStatus::OnTime;
    // For example, with an effective due date of the 10th, an O.R. dated the 9th is Advance and
    // one dated the 11th is Past Due.
    return effectiveDue > orDate ? PaymentStatus::Advance : PaymentStatus::PastDue;
}

bool asksOrDate(int level, bool popDateCash) {
    // Levels below 3 are never asked. Level 3 is asked unless popDateCash is set, and higher
    // levels are always asked.
    if (level < 3)
        return false;
    return !(level == 3 && popDateCash);
}

QString overrideDateTitle() {
    return QStringLiteral("Override Date");
}

QString overrideDatePrompt(const QDate &today, const QDate &dueDate) {
    return QStringLiteral("Today's Date: ") + shortMonthDate(today) +
           QStringLiteral("\n\nDue Date is ") + shortMonthDate(dueDate) +
           QStringLiteral(".\n\nDo you want to override O.R. Date?\n\n(Press Cancel or ESC to "
                          "use today's date)");
}

QString adjustmentRemarks() {
    return QStringLiteral("* Adjustment O.R. *");
}

QString refreshFirstMessage() {
    return QStringLiteral("You have to click Display Details button first to refresh selection.");
}

QString noMemberMessage() {
    return QStringLiteral("There's no Member to display at this very moment.");
}

QString noTraMessage(const QString &member) {
    return QStringLiteral("Member %1 has no T.R.A.").arg(member);
}

QString noUnpaidDueMessage(const QString &member) {
    return QStringLiteral("Member %1 has no unpaid due date.").arg(member);
}

QString orDateLockedMessage() {
    return QStringLiteral("The O.R. date of this user is always today's date.");
}

Result<PaymentProposal> proposePayment(Database &db, const QString &member, const DueRow &row,
                                       const QDate &orDate, bool dateOverridden) {
    PaymentProposal p;
    p.member = member;
    p.row = row;
    p.orDate = orDate;
    p.effectiveDue = effectiveDueDate(row.dueDate);
    p.status = paymentStatus(p.effectiveDue, orDate);
    const bool pastDue = p.status == PaymentStatus::PastDue;
    // A past-due balance keeps the prompt discount in it. For example, credits 1000, payment 200
    // and prompt discount 50 give 750 when on time and 800 when past due.
    p.totalBalance = roundAmount(pastDue ? row.credits - row.payment
                                         : row.credits - row.payment - row.promptDisc);
    // The rate is looked up from the balance it will apply to.
    auto rate = GetSurchargePercent(db, p.totalBalance);
    if (!rate)
        return rate.status();
    p.rate = *rate;
    p.promptToGrant = pastDue ? 0.0 : roundAmount(row.promptDisc);
    // The rate multiplies the balance directly, with no division by 100; for example, 0.03 on 800
    // gives 24.00. A payment that is not past due carries no surcharge and keeps its prompt
    // discount.
    p.surcharge = pastDue ? roundAmount(p.rate * p.totalBalance) : 0.0;
    // Only a manually overridden O.R. date marks the receipt as an adjustment.
    p.remarks = dateOverridden ? adjustmentRemarks() : QString();
    return p;
}

QString paymentInformation(const PaymentProposal &p, const QTime &now) {
    const bool pastDue = p.status == PaymentStatus::PastDue;
    QStringList lines;
    // The lines are joined with newlines, and empty entries make blank separator lines. A past-due
    // proposal shows its prompt discount as 0.00 even though the row holds one.
    lines << QStringLiteral("Date Due: ") + longDate(p.row.dueDate)
          << QStringLiteral("Date Today: ") + longDate(p.orDate) + QStringLiteral(" (") +
                 displayTime(now) + QStringLiteral(")")
          << QStringLiteral("Status: ") + statusText(p.status) << QString()
          << QStringLiteral("Credit Balance: ") + formatAmount(p.row.credits)
          << QStringLiteral("Less Payment: ") + formatAmount(p.row.payment)
          << QStringLiteral("Less Prompt Disc: ") +
                 (pastDue ? QStringLiteral("0.00") : formatAmount(p.row.promptDisc))
          << QStringLiteral("Total Balance: ") + formatAmount(p.totalBalance) << QString()
          << QStringLiteral("Percent Surcharge: ") + QString::number(p.rate, 'f', 3);
    return lines.join(QLatin1Char('\n'));
}

Outcome checkPayment(const PaymentProposal &proposal, const PaymentEntry &entry) {
    bool ok = false;
    const double amount = parseNumber(entry.amount, &ok);
    if (!ok)
        return Outcome::refused(numericValuesOnlyMessage(), AmountField);
    const double surcharge = parseNumber(entry.surcharge, &ok);
    if (!ok)
        return Outcome::refused(numericValuesOnlyMessage(), SurchargeField);
    // The surcharge is left out of this limit, so only the amount itself is held to the total
    // balance.
    if (above(amount, proposal.totalBalance))
        return Outcome::refused(
            QStringLiteral("Payment should not be greater than the Total Balance amount."),
            AmountField);
    // Amount and surcharge together must exceed zero by more than rounding.
    if (!above(amount + surcharge, 0))
        return Outcome::refused(QStringLiteral("Payment should be greater than zero."),
                                AmountField);
    // The cleaned text must equal "CASH" or "CHECK" exactly.
    const QString type = CleanEntry(entry.typeOfPayment);
    if (type != QLatin1String("CASH") && type != QLatin1String("CHECK"))
        return Outcome::refused(QStringLiteral("Only CASH or CHECK values are allowed here."),
                                TypeOfPaymentField);
    return Outcome::done();
}

OutcomeOf<PostedReceipt> postPayment(Database &db, const PaymentProposal &proposal,
                                     const PaymentEntry &entry, const QTime &now) {
    if (Outcome checked = checkPayment(proposal, entry); !checked)
        return checked;
    // Every step from here until commit runs inside this unit of work, and each early return
    // leaves without calling commit.
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());

    auto source = receiptSource(db, proposal.member);
    if (!source)
        return Outcome::failed(source.error());
    if (!*source)
        return Outcome::refused(noMemberMessage());
    auto paid = paidAgainst(db, proposal.member, proposal.row.dueDate);
    if (!paid)
        return Outcome::failed(paid.error());
    // The receipts are re-summed against the due date. A difference of more than rounding in
    // either direction means the proposal was built on outdated figures. For example, a proposal
    // showing 200 paid is refused if 250 is now on file.
    if (above(*paid, proposal.row.payment) || above(proposal.row.payment, *paid))
        return Outcome::refused(refreshFirstMessage());
    // The O.R. number is drawn inside the same unit of work as the insert that uses it.
    auto orNumber = NextORNo(db);
    if (!orNumber)
        return Outcome::failed(orNumber.error());

    PostedReceipt r;
    r.orNumber = *orNumber;
    r.dueDate = proposal.row.dueDate;
    r.status = proposal.status;
    r.amount = roundAmount(parseNumber(entry.amount));
    r.surcharge = roundAmount(parseNumber(entry.surcharge));
    r.typeOfPayment = CleanEntry(entry.typeOfPayment);
    // A prompt discount is granted only on a payment of the whole balance.
    r.promptGranted = above(proposal.totalBalance, r.amount) ? 0.0 : proposal.promptToGrant;

    const ReceiptSource &s = **source;
    const QString orDate = storedDate(proposal.orDate);
    // The charpay column receives the payment type, CASH or CHECK. Dates and dateposted both take
    // the O.R. date, times takes the current time, and the descriptive columns are copied from the
    // member's newest T.R.A. header.
    Status inserted = db.exec(
        QStringLiteral("INSERT INTO ofr (ORNo, Dates, tracode, tradesc, paycode, paydesc, amount, "
                       "surcharge, reccode, recdesc, remarks, areacode, areadesc, charpay, "
                       "duedate, times, promptz, dateposted) VALUES "
                       "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.orNumber, orDate, s.statcode, s.tratype, s.namecode, s.namedesc, r.amount, r.surcharge,
         s.reccode, s.recdesc, entry.remarks, s.outcode, s.outdesc, r.typeOfPayment,
         storedDate(proposal.row.dueDate), displayTime(now), r.promptGranted, orDate});
    if (!inserted)
        return Outcome::failed(inserted.error());
    // The receipt is returned only after the commit succeeds.
    if (Status committed = work.commit(); !committed)
        return Outcome::failed(committed.error());
    return r;
}

} // namespace lumo
