/*
 * Keeps the `tra` table of T.R.A. headers: lookups of members, uplines and stored headers, the
 * save, update and delete paths, and helpers for the screen's totals, day counter and list. Save
 * and update share one path inside a UnitOfWork. The number is normalised first. refreshNames then
 * reloads the outlet, member and personnel names, and checkNames refuses bad entries. Next,
 * prepare applies the type rule, the receiver and the cash receipt number, and the row is written.
 * Last, finish writes the due date, commits and reads the row back. kColumns and values() fix one
 * column order, and findTra's indices and the SQL placeholders follow the same order.
 */
#include "credit/tra_register.h"

#include "credit/statement.h"

#include "members/areas.h"
#include "stock/double_numbers.h"
#include "stock/posting_guard.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/numbering.h"

#include <QSqlQuery>

namespace lumo {

namespace {

// A name lookup counts as failed when it gives this text or nothing. TraMember's default name is
// the same text, so checkNames also catches a member with no row.
const QString kUnknown = QStringLiteral("UNKNOWN");

bool unknown(const QString &name) {
    return name.isEmpty() || name == kUnknown;
}

// Seventeen columns. values() supplies them in this order and the INSERT has one placeholder for
// each. findTra reads them back as indices 0 to 16, with posted and duedate at 17 and 18.
const QString kColumns = QStringLiteral(
    "TRANo, Dates, outcode, outdesc, NameCode, namedesc, nameadd, reccode, recdesc, statcode, "
    "tratype, UpCode, UpDesc, discount, discount2, discount3, times");

// Text fields go in trimmed and the date goes through storedDate, so stored rows and later lookups
// compare in the same form.
QVariantList values(const TraHeader &h) {
    return {h.trano.trimmed(),    storedDate(h.date),   h.outcode.trimmed(), h.outdesc.trimmed(),
            h.namecode.trimmed(), h.namedesc.trimmed(), h.nameadd.trimmed(), h.reccode.trimmed(),
            h.recdesc.trimmed(),  h.statcode.trimmed(), h.tratype.trimmed(), h.upcode.trimmed(),
            h.updesc.trimmed(),   h.discount,           h.discount2,         h.discount3,
            h.times.trimmed()};
}

// The names of the header looked up afresh: another workstation may have changed the library.
Status refreshNames(Database &db, TraHeader &h) {
    // Any lookup error stops the refresh at once and leaves the remaining names as they came in;
    // the caller turns the status into a failed outcome.
    auto outlet = GetAreaName(db, h.outcode);
    if (!outlet)
        return outlet.status();
    h.outdesc = *outlet;
    auto member = lookUpTraMember(db, h.namecode);
    if (!member)
        return member.status();
    h.namedesc = member->name;
    // The status code is refreshed too, because prepare chooses the type rule from it.
    h.statcode = member->statcode;
    auto personnel = GetMemberName(db, h.reccode);
    if (!personnel)
        return personnel.status();
    h.recdesc = *personnel;
    return {};
}

Outcome checkNames(Database &db, const TraHeader &h) {
    // The posted-month refusal comes first, so a date in a closed month is refused on the date
    // field before any other entry is judged. Each later check returns on the first problem it
    // finds.
    if (Outcome open = postedMonthRefusal(db, h.date, TraDateField); !open)
        return open;
    if (!h.date.isValid())
        return Outcome::refused(dateOnlyMessage(), TraDateField);
    const QString number = h.trano.trimmed();
    // The number is checked after trimming, so blanks alone count as empty, and "000000" is
    // refused like an empty number.
    if (number.isEmpty() || number == QLatin1String("000000"))
        return Outcome::refused(
            QStringLiteral("T.R.A. No. field should not be empty or 000000. Re-check entries."),
            TraNoField);
    if (unknown(h.outdesc))
        return Outcome::refused(
            QStringLiteral("Outlet Code not found in library database. Re-check entries."),
            TraOutletField);
    if (unknown(h.namedesc))
        return Outcome::refused(
            QStringLiteral("Trustee Name not found in library database. Re-check entries."),
            TraMemberField);
    if (unknown(h.recdesc))
        return Outcome::refused(
            QStringLiteral("Personnel Code not found in library database. Re-check entries."),
            TraPersonnelField);
    // Only presence is checked here. For status codes other than "1" and "2", prepare clears the
    // upline afterwards, but this check still runs first.
    if (h.upcode.trimmed().isEmpty())
        return Outcome::refused(QStringLiteral("Upline Code for %1 not found in library database. "
                                               "Please input at least one upline in the Library "
                                               "Database.")
                                    .arg(h.namedesc),
                                TraMemberField);
    return Outcome::done();
}

// Only the last eight characters are examined, not the " - " before them; text shorter than eight
// never qualifies.
bool endsInEightDigits(const QString &text) {
    if (text.size() < 8)
        return false;
    for (const QChar c : text.right(8))
        if (!c.isDigit())
            return false;
    return true;
}

// The type rule, the receiver and the cash number of a header about to be written.
Outcome prepare(Database &db, TraHeader &h, const TraReceiver &receiver) {
    // Status "1" or "2" must already carry OTC or CSH from the choice window. Every other status
    // is forced to XXX with no upline.
    if (statusTakesChoice(h.statcode)) {
        if (h.tratype != kTraOtc && h.tratype != kTraCash)
            return Outcome::refused(QStringLiteral("Choose O.T.C. or CASH for %1.").arg(h.namedesc),
                                    TraTypeField);
    } else {
        h.tratype = kTraOther;
        h.upcode.clear();
        h.updesc.clear();
    }
    // The signed-in receiver replaces the personnel code and name that checkNames validated, so
    // any marks on the stored personnel name are dropped by this write.
    h.reccode = receiver.nameCode;
    h.recdesc = receiver.name;
    h.nameadd = h.nameadd.trimmed();
    if (h.tratype == kTraCash) {
        // Once only: an address that already carries a number keeps it.
        if (!endsInEightDigits(h.nameadd)) {
            // An empty receipt number means none is left, and the save is then refused on the type
            // field rather than failed.
            auto cash = NextCashNo(db);
            if (!cash)
                return Outcome::failed(cash.error());
            if (cash->isEmpty())
                return Outcome::refused(QStringLiteral("No cash receipt number is left."),
                                        TraTypeField);
            // For example, address "MAIN ST" with receipt 00001234 becomes "MAIN ST - 00001234",
            // which endsInEightDigits recognises on a later update so no second number is taken.
            h.nameadd += QStringLiteral(" - ") + *cash;
        }
    } else if (endsInEightDigits(h.nameadd)) {
        // " - " plus eight digits is eleven characters, so chopping eleven strips the receipt
        // suffix when a former cash T.R.A. changes type; the trim removes any spaces left before
        // it.
        h.nameadd.chop(11);
        h.nameadd = h.nameadd.trimmed();
    }
    return Outcome::done();
}

OutcomeOf<SavedTra> finish(Database &db, UnitOfWork &work, const TraHeader &h) {
    // The due date is written before the commit, so it lands in the same transaction as the
    // header. The schedule is picked from the status code.
    auto due = PutDueDate(db, h.trano, h.date, scheduleForStatus(h.statcode));
    if (!due)
        return Outcome::failed(due.error());
    if (Status s = work.commit(); !s)
        return Outcome::failed(s.error());
    // The row is read back after the commit, so the caller gets the header as stored, including
    // posted and duedate, not the header it sent.
    auto stored = findTra(db, h.trano);
    if (!stored)
        return Outcome::failed(stored.error());
    if (!*stored)
        return Outcome::failed(QStringLiteral("T.R.A. No. %1 was not stored.").arg(h.trano));
    SavedTra saved;
    saved.header = **stored;
    // A date outside every schedule still saves; this flag only lets the caller warn.
    saved.dueWindowFound = due->windowFound;
    return saved;
}

} // namespace

bool statusTakesChoice(const QString &statcode) {
    // Trimmed first, so " 1 " counts as "1".
    const QString s = statcode.trimmed();
    return s == QLatin1String("1") || s == QLatin1String("2");
}

bool endsInCashNumber(const QString &address) {
    return endsInEightDigits(address.trimmed());
}

Result<TraMember> lookUpTraMember(Database &db, const QString &idno) {
    auto row = db.firstRow(QStringLiteral("SELECT lastname, firstname, middlename, address, "
                                          "statcode, statdesc, credits FROM members WHERE idno = ? "
                                          "LIMIT 1"),
                           {idno});
    if (!row)
        return row.status();
    TraMember m;
    // A missing member is not an error. The result comes back with found false and the default
    // name "UNKNOWN", which checkNames later refuses.
    if (row->isEmpty())
        return m;
    m.found = true;
    m.name = memberDisplayName(row->value(0).toString(), row->value(1).toString(),
                               row->value(2).toString());
    m.address = row->value(3).toString();
    m.statcode = row->value(4).toString();
    m.statdesc = row->value(5).toString();
    m.credits = row->value(6).toDouble();
    return m;
}

Result<QList<TraUpline>> traUplines(Database &db, const QString &member) {
    // Sorting by rowid after last name keeps uplines with the same last name in insertion order,
    // so the first entry is the same on every call.
    auto rows = db.query(QStringLiteral("SELECT idno2, lastname, firstname, middlename FROM "
                                        "uplines WHERE idno = ? ORDER BY lastname, rowid"),
                         {member});
    if (!rows)
        return rows.status();
    QList<TraUpline> list;
    QSqlQuery &q = *rows;
    while (q.next()) {
        TraUpline u;
        u.idno = q.value(0).toString();
        u.lastname = q.value(1).toString();
        u.firstname = q.value(2).toString();
        u.middlename = q.value(3).toString();
        u.name = memberDisplayName(u.lastname, u.firstname, u.middlename);
        list << u;
    }
    return list;
}

Result<std::optional<TraHeader>> findTra(Database &db, const QString &trano) {
    // If several rows share a number, the one with the lowest rowid is returned.
    auto row = db.firstRow(QStringLiteral("SELECT %1, posted, duedate FROM tra WHERE TRANo = ? "
                                          "ORDER BY rowid LIMIT 1")
                               .arg(kColumns),
                           {trano});
    if (!row)
        return row.status();
    // An empty optional means the number is not stored; a query error comes back as the status
    // instead.
    if (row->isEmpty())
        return std::optional<TraHeader>();
    const QSqlRecord &r = *row;
    TraHeader h;
    h.trano = r.value(0).toString();
    h.date = parseDate(r.value(1).toString());
    h.outcode = r.value(2).toString();
    h.outdesc = r.value(3).toString();
    h.namecode = r.value(4).toString();
    h.namedesc = r.value(5).toString();
    h.nameadd = r.value(6).toString();
    h.reccode = r.value(7).toString();
    h.recdesc = r.value(8).toString();
    h.statcode = r.value(9).toString();
    h.tratype = r.value(10).toString();
    h.upcode = r.value(11).toString();
    h.updesc = r.value(12).toString();
    h.discount = r.value(13).toDouble();
    h.discount2 = r.value(14).toDouble();
    h.discount3 = r.value(15).toDouble();
    h.times = r.value(16).toString();
    h.posted = r.value(17).toBool();
    h.duedate = parseDate(r.value(18).toString());
    return std::optional<TraHeader>(h);
}

QString traPostedMessage(const QDate &date) {
    return postedMonthMessage(date);
}

Outcome checkTra(Database &db, const TraHeader &header) {
    // A copy is refreshed, so the caller's header keeps the names it showed while the checks judge
    // the names looked up now.
    TraHeader h = header;
    if (Status s = refreshNames(db, h); !s)
        return Outcome::failed(s.error());
    return checkNames(db, h);
}

OutcomeOf<SavedTra> saveTra(Database &db, TraHeader h, const TraReceiver &receiver) {
    // The number is normalised before any lookup, so the duplicate count, the INSERT and finish's
    // read-back all use the same text.
    h.trano = padCode(CleanEntry(h.trano), 6);
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    // Names are refreshed and checked again inside the transaction, because the library may have
    // changed since checkTra ran.
    if (Status s = refreshNames(db, h); !s)
        return Outcome::failed(s.error());
    if (Outcome o = checkNames(db, h); !o)
        return o;
    // The duplicate check runs only after the entry checks pass. A taken number gives InUse naming
    // the `tra` table rather than a plain refusal.
    auto taken = db.scalar(QStringLiteral("SELECT count(*) FROM tra WHERE TRANo = ?"), {h.trano});
    if (!taken)
        return Outcome::failed(taken.error());
    if (taken->toInt() > 0)
        return Outcome::inUse(QStringLiteral("T.R.A. No. %1 is already saved.").arg(h.trano),
                              {QStringLiteral("tra")});
    if (Outcome o = prepare(db, h, receiver); !o)
        return o;
    if (Status s = db.exec(QStringLiteral("INSERT INTO tra (%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                                          "?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(kColumns),
                           values(h));
        !s)
        return Outcome::failed(s.error());
    return finish(db, work, h);
}

OutcomeOf<SavedTra> updateTra(Database &db, TraHeader h, const TraReceiver &receiver) {
    h.trano = padCode(CleanEntry(h.trano), 6);
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    // The stored row is looked up by the normalised number. A row that is gone or posted is
    // refused before any names are refreshed.
    auto stored = findTra(db, h.trano);
    if (!stored)
        return Outcome::failed(stored.error());
    if (!*stored)
        return Outcome::refused(
            QStringLiteral("There's no current data in the recordset, thank you."), TraNoField);
    if ((*stored)->posted)
        return Outcome::refused(postedMonthMessage((*stored)->date), TraDateField);
    if (Status s = refreshNames(db, h); !s)
        return Outcome::failed(s.error());
    if (Outcome o = checkNames(db, h); !o)
        return o;
    if (Outcome o = prepare(db, h, receiver); !o)
        return o;
    QVariantList params = values(h);
    // The normalised number is appended as the WHERE parameter after the seventeen SET values,
    // which also rewrite TRANo with the same text.
    params << h.trano;
    if (Status s = db.exec(QStringLiteral("UPDATE tra SET TRANo = ?, Dates = ?, outcode = ?, "
                                          "outdesc = ?, NameCode = ?, namedesc = ?, nameadd = ?, "
                                          "reccode = ?, recdesc = ?, statcode = ?, tratype = ?, "
                                          "UpCode = ?, UpDesc = ?, discount = ?, discount2 = ?, "
                                          "discount3 = ?, times = ? WHERE TRANo = ?"),
                           params);
        !s)
        return Outcome::failed(s.error());
    return finish(db, work, h);
}

Result<QString> proposeTraNumber(Database &db, const QString &trano) {
    // Only the number field of the proposal is returned.
    auto proposal = GetDoubleNo(db, DoubleKind::TRA, trano);
    if (!proposal)
        return proposal.status();
    return proposal->number;
}

QString traDeleteQuestion(const QString &trano) {
    return QStringLiteral("Do you really want to delete T.R.A. No. %1 permanently?").arg(trano);
}

Outcome deleteTra(Database &db, const QString &trano) {
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    auto stored = findTra(db, trano);
    if (!stored)
        return Outcome::failed(stored.error());
    if (!*stored)
        return Outcome::refused(
            QStringLiteral("There's no more data left to delete or remove, thank you."),
            TraNoField);
    // A failure of the month check is passed on as it is. A refused month, or a row whose posted
    // flag is set, both give the posted-month message on the date field.
    if (Outcome open = postedMonthRefusal(db, (*stored)->date, TraDateField); open.isFailed())
        return open;
    else if ((*stored)->posted || open.isRefused())
        return Outcome::refused(postedMonthMessage((*stored)->date), TraDateField);
    // Item lines block the delete; they are never removed along with the header.
    auto lines =
        db.scalar(QStringLiteral("SELECT count(*) FROM tradetails WHERE TRANo = ?"), {trano});
    if (!lines)
        return Outcome::failed(lines.error());
    if (lines->toInt() > 0)
        return Outcome::inUse(
            QStringLiteral("T.R.A. No. %1 still has item lines. Remove them first.").arg(trano),
            {QStringLiteral("tradetails")});
    if (Status s = db.exec(QStringLiteral("DELETE FROM tra WHERE TRANo = ?"), {trano}); !s)
        return Outcome::failed(s.error());
    // The deletion takes effect only through the commit, whose status becomes the outcome.
    return Outcome::from(work.commit());
}

// Runs without its own transaction: one read, then at most one UPDATE.
Status clearPreviewedMark(Database &db, const QString &trano) {
    auto stored = findTra(db, trano);
    if (!stored)
        return stored.status();
    // There is nothing to do when the T.R.A. is gone or its personnel name carries no preview
    // mark.
    if (!*stored || !isPreviewed((*stored)->recdesc))
        return {};
    // The "*" of the last statement stays.
    const QString &recdesc = (*stored)->recdesc;
    // The trailing marks are cut off the name, and withHeldMark puts the flagged mark back only
    // when it was among them.
    const QString marks = recdescMarks(recdesc);
    const QString name = withHeldMark(recdesc.left(recdesc.size() - marks.size()),
                                      marks.contains(kFlaggedMark));
    return db.exec(QStringLiteral("UPDATE tra SET recdesc = ? WHERE TRANo = ?"), {name, trano});
}

Result<TraTotals> PutTotalsTRA(Database &db, const QString &trano, double d1, double d2,
                               double d3) {
    // SQLite's total() gives 0 rather than NULL over no rows, so a T.R.A. without lines yields
    // zero totals and zero entries.
    auto row = db.firstRow(QStringLiteral("SELECT total(NetAmount), total(QTY), count(*) FROM "
                                          "tradetails WHERE TRANo = ?"),
                           {trano});
    if (!row)
        return row.status();
    TraTotals t;
    t.gross = row->value(0).toDouble();
    t.qty = row->value(1).toDouble();
    t.entries = row->value(2).toInt();
    // The first discount is d1 percent of the gross. For example, with gross 1000, d1 10, d2 1 and
    // d3 5: a = 900, and less discount = 900 − 900 / 1 × 5 / 100 = 855.
    const double a = t.gross - t.gross * d1 / 100.0;
    // A zero d2 skips the second discount instead of dividing by zero.
    t.lessDiscount = d2 == 0 ? a : a - a / d2 * d3 / 100.0;
    return t;
}

DayCounter traDayCounter(const QDate &traDate, const QDate &today) {
    if (!traDate.isValid() || !today.isValid())
        return {QStringLiteral("Days To Due"), QStringLiteral("None")};
    // daysTo is positive when the T.R.A. date lies after today. A date three days ahead gives 3
    // and "Days To Effect"; today gives 0 and "Days Lapsed To Date". The count is shown without
    // its sign.
    const qint64 days = today.daysTo(traDate);
    // The English locale groups thousands, so 1500 days reads "1,500 day(s)".
    const QString count =
        QLocale(QLocale::English).toString(qAbs(days)) + QStringLiteral(" day(s)");
    return {days > 0 ? QStringLiteral("Days To Effect") : QStringLiteral("Days Lapsed To Date"),
            count};
}

Result<QStringList> traList(Database &db, const QString &type, bool descending) {
    // Only these two literals reach the ORDER BY text; the type itself goes in as a bound
    // parameter.
    const QString order = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    auto rows = type.isEmpty()
                    ? db.query(QStringLiteral("SELECT TRANo, tratype, posted FROM tra ORDER BY "
                                              "TRANo %1")
                                   .arg(order))
                    : db.query(QStringLiteral("SELECT TRANo, tratype, posted FROM tra WHERE "
                                              "tratype = ? ORDER BY TRANo %1")
                                   .arg(order),
                               {type});
    if (!rows)
        return rows.status();
    QStringList list;
    QSqlQuery &q = *rows;
    while (q.next()) {
        // Each entry is the number, a hyphen and the type, plus "-P" when posted, for example
        // "012345-CSH-P".
        QString entry = q.value(0).toString() + QLatin1Char('-') + q.value(1).toString();
        if (q.value(2).toBool())
            entry += QStringLiteral("-P");
        list << entry;
    }
    return list;
}

QString traCountLabel(int count) {
    // English formatting adds thousands separators, so 1200 gives "1,200 T.&R.A. Nos.".
    return QLocale(QLocale::English).toString(count) + QStringLiteral(" T.&R.A. Nos.");
}

} // namespace lumo
