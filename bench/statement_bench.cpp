/*
 * Times the build of one dealer's O.T.C. statement and of his payment journal against floors that
 * issue comparable SQL directly on SQLite. At registration, statementYear copies the year into a
 * temporary directory, picks a T.R.A. and runs PutStatementTRA once. It records the months, line,
 * group, journal and work-row counts that build produced. statementFloor replays the build's reads
 * inside one transaction, rewrites the T.R.A. row, then empties the scratch tables and inserts as
 * many rows as those counts say. journalReads serves both floors; the only difference is whether
 * payments are limited to the statement date.
 */
#include "statement_bench.h"
#include "raw_sql.h"

#include "credit/journal.h"
#include "credit/statement.h"
#include "credit/volume_discounts.h"
#include "store/database.h"
#include "store/formats.h"
#include "store/scratch_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <memory>
#include <set>

namespace lumo::bench {

namespace {

// The year copied aside (a statement stores the T.R.A.'s net and marks) with a scratch file.
struct StatementYear {
    // Owns the copy, which is removed when the last closure holding the shared StatementYear lets
    // it go.
    QTemporaryDir dir;
    QString path;
    // Scratch database where the statement writes its work tables; the floor writes to the same
    // file.
    std::unique_ptr<ScratchFile> scratch;
    QString trano, member;
    QDate date;
    QTime time;
    // Taken from the T.R.A.'s status code and passed to buildJournal.
    bool noDiscount = false;
    // What one build reads and writes, for the floor to do the same.
    std::vector<int> months; // of the journal
    // Counts from the single build made at registration: statement lines, groups, journal rows,
    // and the sum of the five work lists.
    size_t lines = 0, groups = 0, journalRows = 0, workRows = 0;
};

// For one member's T.R.A.s in a date range, the net amount per item type of each T.R.A. The member
// and two stored dates bind to the three placeholders.
const char *const kMemberSums = "SELECT t.TRANo, t.Dates, t.times, i.typecode, SUM(d.NetAmount) "
                                "FROM (SELECT DISTINCT TRANo, Dates, times FROM tra "
                                "      WHERE NameCode = ? AND Dates >= ? AND Dates <= ?) t "
                                "JOIN tradetails d ON d.TRANo = t.TRANo "
                                "JOIN items i ON i.itemcode = d.ItemCode "
                                "GROUP BY t.TRANo, t.Dates, t.times, i.typecode";

std::shared_ptr<StatementYear> statementYear(const Dataset &data) {
    auto y = std::make_shared<StatementYear>();
    y->path = QDir(y->dir.path()).filePath(QStringLiteral("KESO.mdb"));
    if (!QFile::copy(data.database, y->path))
        return {};
    // The owner is given write access to the copy, because the statement and the floor both write
    // to it.
    QFile::setPermissions(y->path, QFile::permissions(y->path) | QFileDevice::WriteOwner);
    auto scratch = ScratchFile::create();
    if (!scratch)
        return {};
    y->scratch = std::move(*scratch);
    auto db = Database::open(y->path);
    if (!db)
        return {};
    // The last O.T.C. T.R.A. of the dealer with the most T.R.A.s.
    auto row = db->firstRow(QStringLiteral(
        "SELECT TRANo, NameCode, Dates, times, statcode FROM tra WHERE tratype = 'OTC' AND "
        "NameCode = (SELECT NameCode FROM tra GROUP BY NameCode ORDER BY count(*) DESC LIMIT 1) "
        "ORDER BY Dates DESC LIMIT 1"));
    // If there is no such T.R.A., or the row comes back empty, no statement or journal figure is
    // registered.
    if (!row || row->isEmpty())
        return {};
    y->trano = row->value(0).toString();
    y->member = row->value(1).toString();
    y->date = parseDate(row->value(2).toString());
    y->time = parseTime(row->value(3).toString());
    y->noDiscount = isNoDiscountStatus(row->value(4).toString());
    // One real build, with a null timestamp, supplies the sizes the floor has to match.
    int state = 0;
    StatementRequest request{y->member, y->trano, y->date, {}, StatementOptions::traPreview("OTC")};
    auto s = PutStatementTRA(*db, y->scratch->path(), request, QDateTime(), state);
    if (!s)
        return {};
    // A set sorts and deduplicates the journal's months, so the floors read each month once, in
    // ascending order.
    std::set<int> months;
    for (const JournalRow &r : s->journal.rows)
        months.insert(r.month);
    y->months.assign(months.begin(), months.end());
    y->lines = s->lines.size();
    y->groups = s->groups.size();
    y->journalRows = s->journal.rows.size();
    const JournalWork &w = s->journal.work;
    y->workRows = w.journal2.size() + w.journaltemp.size() + w.payment2.size() + w.payment.size() +
                  w.prompt.size();
    return y;
}

// The date in the form the year's text columns store, as UTF-8 ready for runRaw to bind.
QByteArray iso(const QDate &d) {
    return storedDate(d).toUtf8();
}

// The journal's statements: credits by due date, receipts by due date, discounts given, and
// each month's lines with the tiers.
void journalReads(sqlite3 *db, const StatementYear &y, bool countAll) {
    const QByteArray member = y.member.toUtf8();
    runRaw(db,
           "SELECT TOTAL(nets), duedate, Dates, times FROM tra WHERE NameCode = ? AND Dates <= ? "
           "AND tratype = 'OTC' AND IFNULL(outcode, '') <> '000099' GROUP BY duedate, Dates, times",
           {member, iso(y.date)},
           [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 0)); });
    // With countAll, every payment of the member is read, matching the journal figure, which sets
    // countAllPayments. Otherwise only payments up to the statement date are read, as the
    // statement floor does.
    runRaw(db,
           countAll ? "SELECT duedate, Dates, times, TOTAL(amount) FROM ofr WHERE paycode = ? "
                      "GROUP BY duedate, Dates, times"
                    : "SELECT duedate, Dates, times, TOTAL(amount) FROM ofr WHERE paycode = ? "
                      "AND Dates <= ? GROUP BY duedate, Dates, times",
           countAll ? std::vector<QByteArray>{member}
                    : std::vector<QByteArray>{member, iso(y.date)},
           [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 3)); });
    // The member's T.R.A.s from the first of January up to the statement date.
    runRaw(db,
           "SELECT Dates, IFNULL(prompt, 0) FROM tra WHERE NameCode = ? AND Dates >= ? AND "
           "Dates <= ?",
           {member, iso(QDate(y.date.year(), 1, 1)), iso(y.date)},
           [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 1)); });
    // For each journal month, the discount tiers are read again, along with the member's sums for
    // that calendar month. Month 2 binds its first day and the day before the first of month 3, so
    // the range ends on the 28th or 29th.
    for (int m : y.months) {
        const QDate first(y.date.year(), m, 1);
        runRaw(db, "SELECT \"min\", \"Max\", orders, types, discount FROM discount ORDER BY rowid",
               {}, [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 4)); });
        runRaw(db, kMemberSums, {member, iso(first), iso(first.addMonths(1).addDays(-1))},
               [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 4)); });
    }
}

void statementFloor(sqlite3 *db, sqlite3 *scratch, const StatementYear &y) {
    const QByteArray trano = y.trano.toUtf8(), member = y.member.toUtf8();
    // BEGIN IMMEDIATE takes the write lock before the reads, so every read and the update below
    // fall in one transaction that is committed at the end.
    runRaw(db, "BEGIN IMMEDIATE", {});
    runRaw(db,
           "SELECT TRANo, Dates, outcode, outdesc, namedesc, recdesc, statcode, tratype, "
           "times FROM tra WHERE TRANo = ? LIMIT 1",
           {trano});
    runRaw(db, "SELECT address, credits FROM members WHERE idno = ? LIMIT 1", {member});
    runRaw(db,
           "SELECT d.ItemCode, d.ItemDesc, (SELECT i.itemtype FROM items i WHERE i.itemcode = "
           "d.ItemCode LIMIT 1), d.QTY, d.Price, d.GrossAmount, d.Discount, d.NetAmount FROM "
           "tradetails d WHERE d.TRANo = ? ORDER BY d.ItemDesc, d.rowid",
           {trano}, [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 7)); });
    runRaw(db, "SELECT \"min\", \"Max\", orders, types, discount FROM discount ORDER BY rowid", {});
    // The member's sums from the first of January to the statement date: the same query
    // journalReads runs per month.
    runRaw(db, kMemberSums, {member, iso(QDate(y.date.year(), 1, 1)), iso(y.date)},
           [](sqlite3_stmt *s) { benchmark::DoNotOptimize(sqlite3_column_double(s, 4)); });
    runRaw(db, "SELECT DISTINCT types, orders FROM discount ORDER BY orders", {});
    // Passing false limits payments to the statement date.
    journalReads(db, y, false);
    // Rewrites the row with its own values, which pays for a write to tra without changing the
    // copy between iterations.
    runRaw(db, "UPDATE tra SET nets = nets, prompt = prompt WHERE TRANo = ?", {trano});
    // The scratch tables emptied and filled with as many rows.
    runRaw(scratch, "BEGIN IMMEDIATE", {});
    for (const char *t : {"TRA1", "TRA2", "TRA3", "TRA4", "TRA5", "journal2", "journaltemp",
                          "journal", "payjournal", "payment2", "payment", "PROMPT"})
        runRaw(scratch, (QByteArray("DELETE FROM ") + t).constData(), {});
    // Prepares the constant INSERT once and steps it `times` times, resetting between steps. With
    // zero it only prepares and finalizes.
    auto insert = [&](const char *sql, size_t times) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(scratch, sql, -1, &stmt, nullptr);
        for (size_t i = 0; i < times; ++i) {
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
    };
    insert("INSERT INTO TRA1 (FID, FDName, Address, FDNumber, Location, TRANo, Dates, Times) "
           "VALUES (1, 'N', 'A', 'I', 'L', 'T', '2010-01-01', 'T')",
           1);
    insert("INSERT INTO TRA2 (FID, Pages, FSCode, Description, Types, QTY, Price, Amount, "
           "Discount, Net) VALUES (1, 1, 'C', 'D', 'T', 1, 1, 1, 0, 1)",
           y.lines);
    insert("INSERT INTO TRA3 (FID, orders, types, ctddps, ytddps, discount, invoice) VALUES "
           "(1, 1, 'T', 1, 1, 1, 1)",
           y.groups);
    insert("INSERT INTO TRA4 (fid, ycl, total, discount, invoiceamt, pab, ati, cab, aclao, sop1, "
           "sop11, pd1) VALUES (1, 1, 1, 1, 1, 1, 1, 1, 1, '2010-01-01', 1, 1)",
           1);
    // journal receives twice the number of journal rows the build produced.
    insert("INSERT INTO journal (months, duedate, credits, payment, promptdisc, paid) VALUES "
           "(1, '2010-01-01', 1, 1, 1, 1)",
           2 * y.journalRows);
    // Every work row counted at registration goes into payment.
    insert("INSERT INTO payment (duedate, payment) VALUES ('2010-01-01', 1)", y.workRows);
    runRaw(scratch, "COMMIT", {});
    // The scratch file commits first and the year last, so both transactions are closed when the
    // iteration ends.
    runRaw(db, "COMMIT", {});
}

} // namespace

// Every closure captures the shared StatementYear: the copy, the scratch file and the counts. If
// preparing it fails, nothing is registered.
void registerStatementBenchmarks(const Dataset &data) {
    const std::string scale = data.scale.toStdString();
    auto name = [&](const char *figure) { return scale + "/" + figure; };
    const auto y = statementYear(data);
    if (!y)
        return;

    benchmark::RegisterBenchmark(
        name("statement").c_str(),
        [y](benchmark::State &state) {
            // The connection is opened before the timed loop, so only the builds are measured, and
            // a file that does not open skips the figure.
            Database db = openOrFail(y->path, state);
            const StatementRequest request{
                y->member, y->trano, y->date, {}, StatementOptions::traPreview("OTC")};
            for (auto _ : state) {
                // Passed to PutStatementTRA as a fresh zero on each iteration; its value is not
                // read here.
                int credit = 0;
                auto s = PutStatementTRA(db, y->scratch->path(), request, QDateTime(), credit);
                if (!s) {
                    state.SkipWithError(s.error().toStdString().c_str());
                    break;
                }
                benchmark::DoNotOptimize(s->totals.cab);
            }
        })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("statement/floor").c_str(),
                                 [y](benchmark::State &state) {
                                     // Both raw connections, to the year copy and to the scratch
                                     // file, open outside the timed loop and close when the run
                                     // ends.
                                     RawDb raw(y->path);
                                     RawDb scratch(y->scratch->path());
                                     for (auto _ : state)
                                         statementFloor(raw.get(), scratch.get(), *y);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark(name("journal").c_str(),
                                 [y](benchmark::State &state) {
                                     Database db = openOrFail(y->path, state);
                                     JournalOptions options;
                                     // Counting every payment matches journalReads called with
                                     // countAll set to true in the journal floor.
                                     options.countAllPayments = true;
                                     for (auto _ : state) {
                                         auto j = buildJournal(db, y->member, y->date, y->time,
                                                               options, y->noDiscount);
                                         if (!j) {
                                             state.SkipWithError(j.error().toStdString().c_str());
                                             break;
                                         }
                                         benchmark::DoNotOptimize(j->unpaid);
                                     }
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(name("journal/floor").c_str(),
                                 [y](benchmark::State &state) {
                                     RawDb raw(y->path);
                                     for (auto _ : state)
                                         journalReads(raw.get(), *y, true);
                                 })
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace lumo::bench
