/*
 * Rebuilds one member's receivables journal as of a date and time, then evaluates it. PutJournal
 * reads the member's O.T.C. T.R.A. nets grouped by due date, date and time. It sums them by date
 * and due date, then into one JournalRow per due date, and attaches the counted receipts from
 * `ofr`. evaluateJournal places given and earned prompt discounts, sets settled flags and computes
 * the unpaid balance, the first seven unpaid due dates and the past-due flag. buildJournal runs
 * the two in that order, and storeJournal writes every work table to the scratch database.
 */
#include "credit/journal.h"

#include "credit/volume_discounts.h"
#include "store/formats.h"
#include "store/money.h"

#include <QSqlQuery>

#include <algorithm>
#include <map>
#include <set>

namespace lumo {

namespace {

// Within a cent; the settled test's own tolerance.
constexpr double kSettledTolerance = 0.0001;
// A remaining prompt discount or a due balance under this is nothing.
constexpr double kSmallest = 0.5;

// The time rule: a document of the as-of date counts only when it was saved by the as-of time.
// Times compare as times of day, not as their "hh:mm:ss AM" texts.
bool countsAt(const QString &storedDay, const QString &storedTime, const QString &asOfDay,
              const QTime &asOfTime) {
    // Other days count, and so does every document when the as-of time is invalid; the SQL callers
    // already bound the day. With an as-of time of 14:30, a document saved at 2:45 PM that day is
    // dropped and one saved at 9:00 AM is kept.
    if (storedDay != asOfDay || !asOfTime.isValid())
        return true;
    return secondsOfDay(parseTime(storedTime)) <= secondsOfDay(asOfTime);
}

// One sum per (due date, receipt date, time) of the member's receipts, the time rule applied
// unless every payment counts. An empty `dueDate` text reads them for every due date.
struct ReceiptGroup {
    QString dueDate;
    double amount = 0;
};

Result<std::vector<ReceiptGroup>> countedReceipts(Database &year, const QString &member,
                                                  const QString &dueDate, const QDate &asOf,
                                                  const QTime &asOfTime, bool countAll) {
    // TOTAL returns 0.0 rather than NULL for a group whose amounts are all NULL.
    QString sql = QStringLiteral("SELECT duedate, Dates, times, TOTAL(amount) FROM ofr "
                                 "WHERE paycode = ?");
    QVariantList values{member};
    if (!dueDate.isEmpty()) {
        sql += QStringLiteral(" AND duedate = ?");
        values << dueDate;
    }
    const QString day = storedDate(asOf);
    // The day bound goes into the SQL and the time bound is applied by countsAt below. With
    // countAll, neither applies.
    if (!countAll) {
        sql += QStringLiteral(" AND Dates <= ?");
        values << day;
    }
    sql += QStringLiteral(" GROUP BY duedate, Dates, times");
    auto rows = year.query(sql, values);
    if (!rows)
        return rows.status();
    std::vector<ReceiptGroup> groups;
    QSqlQuery &q = *rows;
    while (q.next()) {
        if (q.value(0).isNull())
            continue; // a receipt that names no due date pays none
        if (!countAll && !countsAt(q.value(1).toString(), q.value(2).toString(), day, asOfTime))
            continue;
        groups.push_back({q.value(0).toString(), q.value(3).toDouble()});
    }
    return groups;
}

// Returns pointers into `rows`; they stay valid only while that vector is not resized.
std::vector<JournalRow *> rowsOfMonth(std::vector<JournalRow> &rows, int month) {
    std::vector<JournalRow *> of;
    for (JournalRow &r : rows)
        if (r.month == month)
            of.push_back(&r);
    return of;
}

// The row of the month with the largest credits; of equal ones the first made, which is the one
// with the earliest due date.
JournalRow *largestOfMonth(std::vector<JournalRow> &rows, int month) {
    // Strict > keeps the first of equal rows. With credits 500, 800 and 800 in one month, the
    // second row is picked.
    JournalRow *best = nullptr;
    for (JournalRow *r : rowsOfMonth(rows, month))
        if (!best || r->credits > best->credits)
            best = r;
    return best;
}

} // namespace

std::vector<JournalRow> PaymentJournal::dueList() const {
    std::vector<JournalRow> list = rows;
    std::stable_sort(list.begin(), list.end(), [](const JournalRow &a, const JournalRow &b) {
        if (a.paid != b.paid)
            return !a.paid;
        if (a.dueDate != b.dueDate)
            return a.dueDate < b.dueDate;
        return a.month < b.month;
    });
    return list;
}

// Passes the one due date's stored text, so the SQL filters on it. The sums come back in the
// query's group order, without their dates.
Result<std::vector<double>> PutDuePayments(Database &year, const QString &member,
                                           const QDate &dueDate, const QDate &asOf,
                                           const QTime &asOfTime, bool countAllPayments) {
    auto groups =
        countedReceipts(year, member, storedDate(dueDate), asOf, asOfTime, countAllPayments);
    if (!groups)
        return groups.status();
    std::vector<double> sums;
    for (const ReceiptGroup &g : *groups)
        sums.push_back(g.amount);
    return sums;
}

Result<PaymentJournal> PutJournal(Database &year, const QString &member, const QDate &asOf,
                                  const QTime &asOfTime, const JournalOptions &options) {
    if (!asOf.isValid())
        return Result<PaymentJournal>::failure(QStringLiteral("The journal needs a date."));
    PaymentJournal journal;
    journal.member = member;
    journal.asOf = asOf;
    // `day` is the stored text form; it serves both as the SQL bound and in countsAt, so dates
    // compare as stored text.
    const QString day = storedDate(asOf);

    // journal2: the member's O.T.C. credits by (due date, date, time). A T.R.A. whose net was
    // never stored (not yet previewed) adds nothing until it is.
    QString sql = QStringLiteral("SELECT TOTAL(nets), duedate, Dates, times FROM tra WHERE ");
    // With any of the three options, rows whose recdesc ends in * are left out. IFNULL makes a
    // NULL recdesc count as unmarked.
    if (options.leavesOutMarked())
        sql += QStringLiteral("substr(IFNULL(recdesc, ''), -1) <> '*' AND ");
    // Rows with outcode '000099' are left out; IFNULL keeps rows with a NULL outcode.
    sql += QStringLiteral("NameCode = ? AND Dates <= ? AND tratype = 'OTC' "
                          "AND IFNULL(outcode, '') <> '000099' GROUP BY duedate, Dates, times");
    auto rows = year.query(sql, {member, day});
    if (!rows)
        return rows.status();
    QSqlQuery &q = *rows;
    while (q.next()) {
        const QString date = q.value(2).toString();
        if (!countsAt(date, q.value(3).toString(), day, asOfTime))
            continue;
        // A due date that fails to parse gives an invalid QDate, which then keys its own journal
        // row.
        journal.work.journal2.push_back(
            {parseDate(date), parseDate(q.value(1).toString()), 0, q.value(0).toDouble()});
    }

    // journaltemp: summed by (date, due date), with the month of the date.
    std::map<std::pair<QDate, QDate>, double> byDate;
    // Several saving times of one day fold into one entry. Saves at 9:00 and 15:00 for one due
    // date give one credit. std::map orders the entries by date, then by due date.
    for (const auto &c : journal.work.journal2)
        byDate[{c.date, c.dueDate}] += c.credits;
    for (const auto &[key, credits] : byDate)
        journal.work.journaltemp.push_back({key.first, key.second, key.first.month(), credits});

    // journal: one row per due date; a due date of two months keeps the month met first.
    std::map<std::pair<int, QDate>, double> byMonth;
    // The map is keyed by month first, so the lowest month of a due date creates its row. Mar 15
    // credits of 100 from January and 50 from February give one row with month 1 and credits 150.
    for (const auto &c : journal.work.journaltemp)
        byMonth[{c.month, c.dueDate}] += c.credits;
    for (const auto &[key, credits] : byMonth) {
        auto same = std::find_if(journal.rows.begin(), journal.rows.end(),
                                 [&](const JournalRow &r) { return r.dueDate == key.second; });
        if (same == journal.rows.end())
            journal.rows.push_back({key.first, key.second, credits});
        else
            same->credits += credits;
    }

    // payment2 and payment: the counted receipts of the journal's due dates. One read serves
    // every due date; its groups are those each due date's own read would give.
    std::set<QString> dueDates;
    // Invalid due dates are skipped, so a row without a due date never receives payments.
    for (const JournalRow &r : journal.rows)
        if (r.dueDate.isValid())
            dueDates.insert(storedDate(r.dueDate));
    if (!dueDates.empty()) {
        // An empty due-date text reads all due dates in one query. Groups for due dates outside
        // the journal are dropped below by comparing stored texts.
        auto groups =
            countedReceipts(year, member, QString(), asOf, asOfTime, options.countAllPayments);
        if (!groups)
            return groups.status();
        std::map<QString, double> paid;
        for (const ReceiptGroup &g : *groups) {
            if (!dueDates.count(g.dueDate))
                continue;
            journal.work.payment2.push_back({parseDate(g.dueDate), g.amount});
            // payment2 keeps each (due date, date, time) group; payment holds their sum per due
            // date.
            paid[g.dueDate] += g.amount;
        }
        for (const auto &[due, amount] : paid)
            journal.work.payment.push_back({parseDate(due), amount});
        for (JournalRow &r : journal.rows)
            if (auto it = paid.find(storedDate(r.dueDate)); it != paid.end())
                r.payment = it->second;
    }
    // payRows is copied before evaluation. It starts with the same credits and payments and gets
    // its own discounts in evaluateJournal.
    journal.payRows = journal.rows;
    return journal;
}

// The discount counts only when the row's month is not after the as-of month. Credits 1000,
// payment 970 and promptDisc 30 in month 3 are settled as of month 3; as of month 2 the row covers
// 970 and stays open. A shortfall under 0.0001 also counts as settled.
bool rowSettled(const JournalRow &row, int asOfMonth) {
    const double covered = row.month <= asOfMonth ? row.payment + row.promptDisc : row.payment;
    return covered >= row.credits || row.credits - covered < kSettledTolerance;
}

Status evaluateJournal(Database &year, PaymentJournal &journal, bool noDiscount) {
    const QDate &asOf = journal.asOf;
    // Discounts already given on the member's T.R.A.s of any kind this year up to the date.
    journal.work.prompt.clear();
    // The range runs from 1 January of the as-of year to the as-of date, compared on stored text.
    // It uses no time rule and no tratype filter.
    auto given =
        year.query(QStringLiteral("SELECT Dates, IFNULL(prompt, 0) FROM tra "
                                  "WHERE NameCode = ? AND Dates >= ? AND Dates <= ?"),
                   {journal.member, storedDate(QDate(asOf.year(), 1, 1)), storedDate(asOf)});
    if (!given)
        return given.status();
    std::map<int, double> givenByMonth;
    QSqlQuery &q = *given;
    while (q.next()) {
        const QDate date = parseDate(q.value(0).toString());
        // A row whose date text does not parse is neither listed in PROMPT nor summed.
        if (!date.isValid())
            continue;
        journal.work.prompt.push_back({date.month(), q.value(1).toDouble()});
        givenByMonth[date.month()] += q.value(1).toDouble();
    }

    // The month's given discounts sit on its largest row; that row then holds what the whole
    // month earns less what was given.
    for (const auto &[month, sum] : givenByMonth) {
        // Each table gets the month's given sum on its own largest row, while the month's other
        // rows keep 0. The loop below relies on that 0 to change only that row.
        if (JournalRow *r = largestOfMonth(journal.rows, month))
            r->promptDisc = roundAmount(sum);
        if (JournalRow *r = largestOfMonth(journal.payRows, month))
            r->promptDisc = roundAmount(sum);
    }
    std::set<int> months;
    for (const JournalRow &r : journal.rows)
        months.insert(r.month);
    for (int month : months) {
        // Called once per month present in the journal, with noDiscount passed through unchanged.
        auto earned = GetMonthDiscount(year, journal.member, month, asOf.year(), noDiscount);
        if (!earned)
            return earned.status();
        const double pd = roundAmount(*earned);
        // Only rows holding a given sum change; they become earned minus given. Earned 120.00 and
        // given 45.50 gives 74.50. A month with no given discounts keeps 0 on every row.
        for (std::vector<JournalRow> *table : {&journal.rows, &journal.payRows})
            for (JournalRow *r : rowsOfMonth(*table, month))
                if (r->promptDisc != 0)
                    r->promptDisc = roundAmount(pd - roundAmount(r->promptDisc));
        // Only the journal drops what is too small to grant; payjournal keeps it.
        for (JournalRow *r : rowsOfMonth(journal.rows, month))
            if (r->promptDisc < kSmallest)
                r->promptDisc = 0;
    }

    // Settled flags.
    for (JournalRow &r : journal.rows) {
        // A settled row shows no discount and a payment equal to its credits, so it adds nothing
        // below. payRows never get settled flags.
        r.paid = rowSettled(r, asOf.month());
        if (r.paid) {
            r.promptDisc = 0;
            r.payment = r.credits;
        }
    }

    // Unpaid balance and the unpaid due dates, earliest first.
    double unpaid = 0;
    // The map is keyed by due date, so the dues come out earliest first.
    std::map<QDate, UnpaidDue> byDue;
    for (const JournalRow &r : journal.rows) {
        if (r.paid)
            continue;
        // unpaid adds unrounded balances and is rounded once after the loop. Unlike each due's
        // balance, it is not cut to 0 under 0.50.
        unpaid += r.credits - r.payment;
        UnpaidDue &d = byDue[r.dueDate];
        d.dueDate = r.dueDate;
        d.balance += r.credits - r.payment;
        d.prompt += r.promptDisc;
    }
    journal.unpaid = roundAmount(unpaid);
    journal.dues.clear();
    for (auto &[due, d] : byDue) {
        // Only seven due dates are kept, while unpaid still covers every unpaid row.
        if (journal.dues.size() == 7)
            break;
        d.balance = roundAmount(d.balance);
        if (d.balance < kSmallest)
            d.balance = 0;
        d.prompt = roundAmount(d.prompt);
        journal.dues.push_back(d);
    }
    // Only the earliest unpaid due date is tested; when it is invalid, pastDue is false.
    journal.pastDue =
        !byDue.empty() && byDue.begin()->first.isValid() && byDue.begin()->first < asOf;
    return {};
}

Result<PaymentJournal> buildJournal(Database &year, const QString &member, const QDate &asOf,
                                    const QTime &asOfTime, const JournalOptions &options,
                                    bool noDiscount) {
    auto journal = PutJournal(year, member, asOf, asOfTime, options);
    if (!journal)
        return journal;
    if (Status s = evaluateJournal(year, *journal, noDiscount); !s)
        return s;
    return journal;
}

Status storeJournal(Database &scratch, const PaymentJournal &journal) {
    // Any failing statement returns before commit, so the clearing and the refill are committed
    // together or not at all.
    UnitOfWork work(scratch);
    if (!work.started())
        return work.started();
    // Every table is emptied even when the journal has no rows for it, so no rows from an earlier
    // run remain after commit.
    for (const char *table :
         {"journal2", "journaltemp", "journal", "payjournal", "payment2", "payment", "PROMPT"})
        if (Status s = scratch.exec(QStringLiteral("DELETE FROM ") +
                                    quoteIdentifier(QLatin1String(table)));
            !s)
            return s;
    // An invalid date is written as NULL, not as empty text.
    auto dateValue = [](const QDate &d) {
        return d.isValid() ? QVariant(storedDate(d)) : QVariant();
    };
    for (const auto &c : journal.work.journal2)
        if (Status s = scratch.exec(
                QStringLiteral("INSERT INTO journal2 (dates, duedate, credits) VALUES (?, ?, ?)"),
                {dateValue(c.date), dateValue(c.dueDate), c.credits});
            !s)
            return s;
    for (const auto &c : journal.work.journaltemp)
        if (Status s = scratch.exec(QStringLiteral("INSERT INTO journaltemp (months, duedate, "
                                                   "credits) VALUES (?, ?, ?)"),
                                    {c.month, dateValue(c.dueDate), c.credits});
            !s)
            return s;
    // journal and payjournal share one column list. paid is written as 1 or 0, and payRows always
    // write 0 because evaluation flags only rows.
    for (const auto &[table, rows] : {std::pair{QStringLiteral("journal"), &journal.rows},
                                      std::pair{QStringLiteral("payjournal"), &journal.payRows}})
        for (const JournalRow &r : *rows)
            if (Status s = scratch.exec(
                    QStringLiteral("INSERT INTO ") + quoteIdentifier(table) +
                        QStringLiteral(" (months, duedate, credits, payment, promptdisc, paid) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                    {r.month, dateValue(r.dueDate), r.credits, r.payment, r.promptDisc,
                     r.paid ? 1 : 0});
                !s)
                return s;
    for (const auto &[table, rows] : {std::pair{QStringLiteral("payment2"), &journal.work.payment2},
                                      std::pair{QStringLiteral("payment"), &journal.work.payment}})
        for (const auto &p : *rows)
            if (Status s = scratch.exec(QStringLiteral("INSERT INTO ") + quoteIdentifier(table) +
                                            QStringLiteral(" (duedate, payment) VALUES (?, ?)"),
                                        {dateValue(p.dueDate), p.payment});
                !s)
                return s;
    for (const auto &g : journal.work.prompt)
        if (Status s =
                scratch.exec(QStringLiteral("INSERT INTO PROMPT (months, prompts) VALUES (?, ?)"),
                             {g.month, g.prompts});
            !s)
            return s;
    return work.commit();
}

Result<bool> memberNoDiscount(Database &year, const QString &member, const QDate &asOf,
                              const QTime &asOfTime) {
    const QString day = storedDate(asOf);
    // The rows come newest day first. Only the newest day with a counted row is examined, and
    // among its rows the latest saving time decides.
    auto rows = year.query(QStringLiteral("SELECT Dates, times, statcode FROM tra "
                                          "WHERE NameCode = ? AND Dates <= ? ORDER BY Dates DESC"),
                           {member, day});
    if (!rows)
        return rows.status();
    QSqlQuery &q = *rows;
    QString newestDay;
    int newestTime = -1;
    bool noDiscount = false;
    while (q.next()) {
        const QString date = q.value(0).toString();
        // Once a day has been counted, the first row of an older day ends the scan. Rows of the
        // as-of day dropped by the time rule leave newestDay empty, so the scan moves on.
        if (!newestDay.isEmpty() && date != newestDay)
            break;
        if (!countsAt(date, q.value(1).toString(), day, asOfTime))
            continue;
        newestDay = date;
        const int time = secondsOfDay(parseTime(q.value(1).toString()));
        // Strict > keeps the first row read among equal times. When no row is counted, the result
        // stays false.
        if (time > newestTime) {
            newestTime = time;
            noDiscount = isNoDiscountStatus(q.value(2).toString());
        }
    }
    return noDiscount;
}

} // namespace lumo
