/*
 * Fills the report work tables (inventory, tracer, O.T.C., I.O.U., cash and their staging tables)
 * from the documents with INSERT ... SELECT statements. Each pass first empties its table and then
 * runs a series of Stages. A Runner runs each Stage in batches keyed on one column. It commits
 * every batchRows source rows, reports progress, checks the cancel flag and beats the lock's
 * heartbeat. setPasses orders the passes of a set, month pass before balance pass, and runSets
 * runs several requests under one Runner. The same pass templates run over a Collector, which only
 * records each statement's text and values for plainStatements.
 */
#include "reports/work_tables.h"

#include "store/formats.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

namespace lumo {

namespace {

// Item codes above this are balance-forwarded lines, never stock.
const char *const kStockLimit = "99999990";

QString firstOfMonth(int year, int month) {
    return storedDate(QDate(year, month, 1));
}

// Months are taken as half-open date ranges. For December of year Y the upper bound is January 1
// of Y+1, which addMonths produces.
QString firstOfNextMonth(int year, int month) {
    return storedDate(QDate(year, month, 1).addMonths(1));
}

// The value of a line with its document's three rates, by the balances' own function (a
// missing divisor counts as 1).
QString lineValueSql(const char *net, const char *d1, const char *d2, const char *d3) {
    return QStringLiteral("linevalue(coalesce(%1, 0.0), coalesce(%2, 0.0), coalesce(%3, 1.0), "
                          "coalesce(%4, 0.0))")
        .arg(QLatin1String(net), QLatin1String(d1), QLatin1String(d2), QLatin1String(d3));
}

// One INSERT ... SELECT, run over batches of its source: the statement is `insert` + " AND " +
// the batch's key range + `suffix`, the key list is "SELECT key, count(*), label " + `keySource`
// grouped by the key. The key must be a column of every group the statement makes, so that a
// group never falls into two batches.
struct Stage {
    QString caption;    // "Analyzing D.R..."
    QString rowCaption; // "Getting D.R. from "
    QString insert;
    QString suffix; // GROUP BY ...
    // These bind the insert's own placeholders, in order. The Runner appends each batch's two
    // range bounds after them.
    QVariantList params;
    QString key;       // e.g. "h.Dates"
    QString label;     // what the caption names per batch, e.g. "min(h.ToCode)"
    QString keySource; // "FROM ... WHERE ..."
    // These bind only the placeholders of keySource, which may differ from those of the insert.
    QVariantList keyParams;
    // One statement over the whole source: the summaries of a staging table, which has no index
    // that a key range could use (every batch would read the whole table again).
    bool whole = false;
};

// One distinct key value of a stage's source, with the number of source rows that have it and the
// text the caption shows for it.
struct Key {
    QVariant value;
    qint64 rows = 0;
    QString label;
};

// Runs stages into one WorkTableRun and holds at most one open UnitOfWork. The database, lock,
// options and run it refers to must outlive it.
class Runner {
public:
    Runner(Database &db, WorkTableLock &lock, const WorkTableOptions &options, WorkTableRun &run)
        : m_db(db)
        , m_lock(lock)
        , m_options(options)
        , m_run(run) {}

    // The lock is tested before the month. A month outside 1..12 gives a refused outcome rather
    // than a failed one, and no statement runs.
    bool check(int month) {
        if (!m_lock.held())
            return fail(QStringLiteral("The report work tables are not reserved for this build."));
        if (month < 1 || month > 12) {
            m_run.outcome = Outcome::refused(QStringLiteral("The month must be 1 to 12."));
            return false;
        }
        return true;
    }

    // Cancellation is checked once, before the first delete. Each emptied table is noted so that
    // count() reports it later.
    bool empty(std::initializer_list<const char *> tables) {
        if (cancelled())
            return false;
        for (const char *table : tables) {
            if (!write(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}, 0))
                return false;
            note(QLatin1String(table));
        }
        return true;
    }

    // A pass failed or was cancelled: the passes after it do not run.
    bool stopped() const { return m_run.cancelled || !m_run.outcome.isDone(); }

    // Commits what the open transaction holds: at the end of a pass, and when it stops.
    bool commit() {
        // With no open transaction there is nothing to commit; this is the case after a failure,
        // because fail() drops the transaction.
        if (!m_work)
            return true;
        Status s = m_work->commit();
        // The transaction is dropped and the row tally reset before the status is read, so the
        // next write opens a fresh transaction and starts counting from zero.
        m_work.reset();
        m_written = 0;
        return s ? true : fail(s.error());
    }

    bool run(const Stage &stage) {
        if (stage.whole)
            return runWhole(stage);
        // The key list arrives sorted by key, which lets each batch be one BETWEEN range over
        // consecutive keys.
        auto keys = keyList(stage);
        if (!keys)
            return fail(keys.error());
        qint64 total = 0;
        for (const Key &k : *keys)
            total += k.rows;
        // With no keys the stage reports 100% at once, the loop below never runs and nothing is
        // written.
        report(stage.caption +
                   (keys->empty() ? QStringLiteral("   100.00%") : QStringLiteral("   0.00%")),
               keys->empty() ? 100 : 0);
        // Zero or a negative batch size still means one key per batch.
        const qint64 batchRows = std::max(1, m_options.batchRows);
        size_t i = 0;
        qint64 done = 0;
        while (i < keys->size()) {
            if (cancelled())
                return false;
            size_t j = i;
            qint64 rows = 0;
            bool hasNull = false;
            // A batch always takes its first key, even when that key alone exceeds batchRows, and
            // then takes further keys while the sum stays within batchRows. With batchRows 1000
            // and keys of 600, 300 and 200 rows, the first batch is 600+300=900 and the second is
            // 200.
            while (j < keys->size() && (j == i || rows + (*keys)[j].rows <= batchRows)) {
                rows += (*keys)[j].rows;
                hasNull = hasNull || (*keys)[j].value.isNull();
                ++j;
            }
            // The percent counts the source rows of batches already written. An empty total shows
            // 0.
            const double percent = total ? double(done) / double(total) * 100.0 : 0.0;
            report(stage.rowCaption + (*keys)[i].label + QStringLiteral("...     ") +
                       formatPlain(percent) + QLatin1Char('%'),
                   percent);
            // The heartbeat runs before every batch, and a failed heartbeat ends the stage as a
            // failure.
            if (Status s = m_lock.heartbeat(); !s)
                return fail(s.error());
            // NULL keys sort first: only the first batch can hold one.
            const QString range = hasNull ? QStringLiteral("(%1 IS NULL OR %1 BETWEEN ? AND ?)")
                                          : QStringLiteral("%1 BETWEEN ? AND ?");
            QVariantList params = stage.params;
            // A batch that starts with the NULL key and holds other keys takes its lower bound
            // from the second key. Keys [NULL, d1, d2] give "(key IS NULL OR key BETWEEN d1 AND
            // d2)". A batch of the NULL key alone binds NULL twice, so only the IS NULL test can
            // match.
            const size_t lo = hasNull && j - i > 1 ? i + 1 : i;
            params << (*keys)[lo].value << (*keys)[j - 1].value;
            // The insert must end inside its WHERE clause, because the range is joined to it with
            // AND before the GROUP BY suffix.
            if (!write(stage.insert + QStringLiteral(" AND ") + range.arg(stage.key) + stage.suffix,
                       params, rows))
                return false;
            // Progress and commits count source rows from the key list, not the rows the statement
            // inserts.
            done += rows;
            i = j;
        }
        return true;
    }

    // The row counts of the tables this run emptied, as they stand now.
    void count() {
        // Every noted table is counted even after a failure. A count query that fails leaves that
        // table's count at 0.
        for (auto &entry : m_run.tables) {
            auto n = m_db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(entry.first));
            if (n)
                entry.second = n->toLongLong();
        }
    }

    bool fail(const QString &message) {
        m_work.reset(); // rolls back what the failed transaction held
        // The failure replaces any earlier outcome of the run.
        m_run.outcome = Outcome::failed(message);
        return false;
    }

private:
    // A whole stage is one statement with no key list and no range.
    bool runWhole(const Stage &stage) {
        report(stage.caption + QStringLiteral("   0.00%"), 0);
        if (cancelled())
            return false;
        if (Status s = m_lock.heartbeat(); !s)
            return fail(s.error());
        // The stage is credited with a full batch of rows, so for a positive batchRows its
        // transaction commits right after it.
        if (!write(stage.insert + stage.suffix, stage.params, m_options.batchRows))
            return false;
        report(stage.caption + QStringLiteral("   100.00%"), 100);
        return true;
    }

    // Runs a statement in the open transaction, opening one if needed. A transaction is
    // committed once its statements have read a batch's worth of source rows: a small build is
    // one transaction, a large one commits every batch. A failure rolls the open one back.
    bool write(const QString &sql, const QVariantList &params, qint64 sourceRows) {
        // A transaction is opened only when a statement needs one.
        if (!m_work) {
            m_work.emplace(m_db);
            if (!m_work->started()) {
                const QString error = m_work->started().error();
                // The unopened transaction is dropped before fail() records its error.
                m_work.reset();
                return fail(error);
            }
        }
        if (Status s = m_db.exec(sql, params); !s) {
            m_work.reset();
            return fail(s.error());
        }
        m_written += sourceRows;
        // For example, with batchRows 5000, a 3000-row batch leaves the transaction open; the next
        // 3000-row batch brings the tally to 6000 and commits.
        return m_written >= std::max(1, m_options.batchRows) ? commit() : true;
    }

    Result<std::vector<Key>> keyList(const Stage &stage) {
        // This builds "SELECT key, count(*), label FROM ... GROUP BY key ORDER BY key" from the
        // stage's parts, bound with keyParams.
        auto rows = m_db.query(QStringLiteral("SELECT %1, count(*), %2 %3 GROUP BY %1 ORDER BY %1")
                                   .arg(stage.key, stage.label, stage.keySource),
                               stage.keyParams);
        if (!rows)
            return rows.status();
        std::vector<Key> keys;
        while (rows->next())
            keys.push_back(
                {rows->value(0), rows->value(1).toLongLong(), rows->value(2).toString()});
        return keys;
    }

    bool cancelled() {
        // Setting run.cancelled here is what makes stopped() end the remaining passes.
        if (m_options.cancel && m_options.cancel->load()) {
            m_run.cancelled = true;
            return true;
        }
        return false;
    }

    void report(const QString &caption, double percent) {
        if (m_options.progress)
            m_options.progress({caption, percent});
    }

    void note(const QString &table) {
        // A table emptied twice in one run is listed and counted only once.
        for (const auto &entry : m_run.tables)
            if (entry.first == table)
                return;
        m_run.tables.append({table, 0});
    }

    Database &m_db;
    WorkTableLock &m_lock;
    const WorkTableOptions &m_options;
    WorkTableRun &m_run;
    // This holds a transaction only while one is open.
    std::optional<UnitOfWork> m_work;
    qint64 m_written = 0; // source rows read in the open transaction
};

// Runs `body` and fills in the row counts, however it ended.
template <class Fn>
WorkTableRun runPass(Database &db, WorkTableLock &lock, const WorkTableOptions &options, int month,
                     Fn &&body) {
    WorkTableRun run;
    Runner runner(db, lock, options, run);
    // When check fails the body is skipped, but the commit and count below still run.
    if (runner.check(month))
        body(runner);
    // What a cancelled pass wrote stays; a failed statement already rolled its transaction back.
    runner.commit();
    runner.count();
    return run;
}

// ---- inventory and item tracing -----------------------------------------------------------

struct StockKind {
    // Table and column names of one stock document kind, spliced as text into the SQL that
    // stockStage builds.
    const char *header;
    const char *lines;
    const char *number; // header column
    const char *key;    // line column
    const char *outlet; // the header column that must be the chosen outlet
    const char *outletDesc;
    const char *other; // the other end of a transfer (for the opening-stock rule)
    const char *quantity;
    const char *word;    // "D.R." as the captions name the kind
    const char *rowWord; // "D.R. " in "Getting D.R. from "
    const char *docPrefix;
    const char *party; // the other party's name in the trace
};

constexpr StockKind kDR = {"dr",       "drdetails", "DRNo", "DRNo",  "ToCode", "ToDesc",
                           "FromCode", "drqty",     "D.R.", "D.R. ", "D.R. #", "FromDesc"};
constexpr StockKind kRep = {"rep",   "repdetails", "drno", "drno",  "ToCode", "ToDesc",
                            nullptr, "repqty",     "REP.", "REP. ", "REP. #", "FromDesc"};
// Inbound and outbound S.T.R. read the same tables from opposite ends. The same transfer counts as
// stock in for ToCode (strdrqty) and as stock out for FromCode (strtraqty).
constexpr StockKind kStrIn = {"str",    "strdetails", "STRNo",    "STRNo",
                              "ToCode", "ToDesc",     "FromCode", "strdrqty",
                              "S.T.R.", "S.T.R. ",    "STR/DR #", "FromDesc"};
constexpr StockKind kStrOut = {"str",      "strdetails", "STRNo",     "STRNo",
                               "FromCode", "FromDesc",   "ToCode",    "strtraqty",
                               "S.T.R.2.", "S.T.R.2. ",  "STR/TRA #", "ToDesc"};
constexpr StockKind kTra = {"tra",   "tradetails", "TRANo",  "TRANo",   "outcode",  "outdesc",
                            nullptr, "traqty",     "T.R.A.", "T.R.A. ", "T.R.A. #", "namedesc"};
// This order is the order in which each pass runs the kinds' stages.
const StockKind *const kStockKinds[] = {&kDR, &kRep, &kStrIn, &kStrOut, &kTra};

// Fourteen columns: outlet, outlet name, six item columns, five quantities and begbal.
// stockStage's select yields the same fourteen values in this order.
const char *const kStockColumns = "areacode, areadesc, itemcode, itemdesc, desccode, descdesc, "
                                  "typecode, typetype, drqty, repqty, strdrqty, strtraqty, "
                                  "traqty, begbal";
const char *const kItemColumns =
    "i.itemcode, i.itemname, i.desccode, i.itemdesc, i.typecode, i.itemtype";

// Month and Trace read the chosen month; Beginning reads what lies before it.
enum class StockPass { Month, Trace, Beginning };

// One kind's statement into `table`: the month's rows (Month, Trace) or the staging rows of the
// beginning balance (Beginning).
Stage stockStage(const StockKind &k, StockPass pass, const char *table, int month,
                 const QString &outlet, int year) {
    QStringList quantities;
    // Only the kind's own quantity column is summed; the others get 0. For kRep the five values
    // are 0, total(l.QTY), 0, 0, 0.
    for (const char *q : {"drqty", "repqty", "strdrqty", "strtraqty", "traqty"})
        quantities << (qstrcmp(q, k.quantity) == 0 ? QStringLiteral("total(l.QTY)")
                                                   : QStringLiteral("0"));
    QString columns = QLatin1String(kStockColumns);
    QString select = QStringLiteral("SELECT h.%1, h.%2, %3, %4, 0")
                         .arg(QLatin1String(k.outlet), QLatin1String(k.outletDesc),
                              QLatin1String(kItemColumns), quantities.join(QStringLiteral(", ")));
    // h.Dates is in every grouping, so a batch range on dates never splits a group.
    QString group =
        QStringLiteral(" GROUP BY h.%1, h.Dates, h.%2, %3")
            .arg(QLatin1String(k.outlet), QLatin1String(k.outletDesc), QLatin1String(kItemColumns));
    // D.R. rows are grouped by source outlet as well, so deliveries from different sources on one
    // date stay separate rows.
    if (&k == &kDR)
        group = QStringLiteral(" GROUP BY h.FromCode, h.ToCode, h.Dates, h.ToDesc, ") +
                QLatin1String(kItemColumns);
    // Trace rows also carry the date, a prefixed document number such as 'D.R. #' || h.DRNo, and
    // the other party's name.
    if (pass == StockPass::Trace) {
        columns += QStringLiteral(", Dates, DocNo, outcode");
        select +=
            QStringLiteral(", h.Dates, '%1' || h.%2, h.%3")
                .arg(QLatin1String(k.docPrefix), QLatin1String(k.number), QLatin1String(k.party));
        group +=
            QStringLiteral(", h.%1, h.%2").arg(QLatin1String(k.number), QLatin1String(k.party));
    }

    // Header conditions (also the key list's) and the line condition.
    QString where =
        QStringLiteral("h.%1 = ? AND h.Dates >= ? AND h.Dates < ?").arg(QLatin1String(k.outlet));
    // Placeholder order is outlet, then the two date bounds, matching `where`.
    QVariantList params{outlet};
    QString itemLimit = QStringLiteral("val(l.ItemCode) <= %1").arg(QLatin1String(kStockLimit));
    if (pass != StockPass::Beginning) {
        params << firstOfMonth(year, month) << firstOfNextMonth(year, month);
        // D.R.s coming from the opening-stock code are left out of the month's rows.
        if (&k == &kDR)
            where +=
                QStringLiteral(" AND h.FromCode <> '%1'").arg(QLatin1String(kOpeningStockCode));
    } else if (month == 1) {
        params << firstOfMonth(year, 1) << firstOfNextMonth(year, 1);
        if (k.other)
            where += QStringLiteral(" AND h.%1 = '%2'")
                         .arg(QLatin1String(k.other), QLatin1String(kOpeningStockCode));
        else // replacements and T.R.A.s of January: only balance-forwarded codes
            itemLimit = QStringLiteral("val(l.ItemCode) > %1").arg(QLatin1String(kStockLimit));
    } else {
        // For later months the range runs from January 1 of the same year up to the month. For
        // April of Y that is [Y-01-01, Y-04-01).
        params << firstOfMonth(year, 1) << firstOfMonth(year, month);
    }

    Stage s;
    const bool beginning = pass == StockPass::Beginning;
    s.caption = QStringLiteral("Analyzing ") + QLatin1String(k.word) +
                (&k == &kStrOut ? QStringLiteral(".") : QStringLiteral(".."));
    s.rowCaption =
        QStringLiteral("Getting %1%2from ")
            .arg(beginning ? QStringLiteral("Beg. ") : QString(), QLatin1String(k.rowWord));
    // The text ends with the WHERE conditions so the Runner can append a batch range. The GROUP BY
    // goes in the suffix.
    s.insert = QStringLiteral("INSERT INTO %1 (%2) %3 FROM %4 h CROSS JOIN %5 l ON l.%6 = h.%7 "
                              "CROSS JOIN items i ON i.itemcode = l.ItemCode WHERE %8 AND %9")
                   .arg(QLatin1String(table), columns, select, QLatin1String(k.header),
                        QLatin1String(k.lines), QLatin1String(k.key), QLatin1String(k.number),
                        where, itemLimit);
    s.suffix = group;
    s.params = params;
    s.key = QStringLiteral("h.Dates");
    s.label = QStringLiteral("min(h.%1)").arg(QLatin1String(k.outlet));
    // The key list reads headers only, so a key's row count is the number of document headers on
    // that date, not the number of lines.
    s.keySource = QStringLiteral("FROM %1 h WHERE %2").arg(QLatin1String(k.header), where);
    s.keyParams = params;
    return s;
}

// The beginning rows: the staging table summed per outlet and item into the report's table.
Stage beginningStage(const char *staging, const char *table, bool trace, int month, int year) {
    // Sums the staging rows into one row per outlet and item, putting all five quantities at 0.
    // begbal is in minus out: drqty 10, repqty 2 and strdrqty 0 against strtraqty 3 and traqty 4
    // give 5.
    Stage s;
    s.caption = QStringLiteral("Generating I.D. Code...");
    s.rowCaption = QStringLiteral("Generating Area Code ");
    const QString group = QStringLiteral("areacode, areadesc, itemcode, itemdesc, desccode, "
                                         "descdesc, typecode, typetype");
    QString columns = QLatin1String(kStockColumns);
    QString extra;
    if (trace) {
        columns += QStringLiteral(", Dates, DocNo, outcode");
        // Trace beginning rows are dated the first of the month (the bound ? value), with '---->'
        // as the document and 'BEG. BAL.' as the party.
        extra = QStringLiteral(", ?, '---->', 'BEG. BAL.'");
        s.params << firstOfMonth(year, month);
    }
    s.insert = QStringLiteral("INSERT INTO %1 (%2) SELECT %3, 0, 0, 0, 0, 0, (total(drqty) + "
                              "total(repqty) + total(strdrqty)) - (total(strtraqty) + "
                              "total(traqty))%4 FROM %5")
                   .arg(QLatin1String(table), columns, group, extra, QLatin1String(staging));
    s.suffix = QStringLiteral(" GROUP BY ") + group;
    s.whole = true;
    return s;
}

template <class Sink>
void stockMonthPass(Sink &r, int month, const QString &area, int year, bool trace) {
    // The month pass empties its report table and runs the five kinds in order, ending at the
    // first stage that fails or is cancelled.
    const char *table = trace ? "tracer" : "inventory";
    if (!r.empty({table}))
        return;
    for (const StockKind *k : kStockKinds)
        if (!r.run(stockStage(*k, trace ? StockPass::Trace : StockPass::Month, table, month, area,
                              year)))
            return;
}

template <class Sink>
void stockBeginningPass(Sink &r, int month, const QString &area, int year, bool trace) {
    const char *table = trace ? "tracer" : "inventory";
    const char *staging = trace ? "tracer2" : "inventory2";
    // Only the staging table is emptied. The beginning rows are added to what the month pass left
    // in the report table, so the month pass must run first.
    if (!r.empty({staging}))
        return;
    for (const StockKind *k : kStockKinds)
        if (!r.run(stockStage(*k, StockPass::Beginning, staging, month, area, year)))
            return;
    r.run(beginningStage(staging, table, trace, month, year));
}

WorkTableRun stockMonth(Database &db, WorkTableLock &lock, int month, const QString &area, int year,
                        const WorkTableOptions &options, bool trace) {
    return runPass(db, lock, options, month,
                   [&](Runner &r) { stockMonthPass(r, month, area, year, trace); });
}

WorkTableRun stockBeginning(Database &db, WorkTableLock &lock, int month, const QString &area,
                            int year, const WorkTableOptions &options, bool trace) {
    return runPass(db, lock, options, month,
                   [&](Runner &r) { stockBeginningPass(r, month, area, year, trace); });
}

// ---- O.T.C., I.O.U. and cash ----------------------------------------------------------------

bool allAreas(const QString &area) {
    // An empty area and kAllAreas both mean no area filter.
    return area.isEmpty() || area == QLatin1String(kAllAreas);
}

QString statusCode(int status) {
    return QString::number(status);
}

// The T.R.A. line statement shared by the O.T.C., I.O.U. and cash tables: `columns` of `table`
// from `select`, for the T.R.A.s that `where` takes (area condition first when an area is given).
Stage traLineStage(const QString &table, const QString &columns, const QString &select,
                   const WorkTableRequest &request, QString where, QVariantList params,
                   const QString &lineWhere) {
    // The area condition goes first, so its value is prepended to keep placeholders and values in
    // the same order.
    if (!allAreas(request.area)) {
        where = QStringLiteral("h.outcode = ? AND ") + where;
        params.prepend(request.area);
    }
    // The dealer condition goes last, so its value is appended.
    if (!request.dealer.isEmpty()) {
        where += QStringLiteral(" AND h.NameCode = ?");
        params << request.dealer;
    }
    Stage s;
    s.insert = QStringLiteral("INSERT INTO %1 (%2) %3 FROM tra h CROSS JOIN tradetails l ON "
                              "l.TRANo = h.TRANo CROSS JOIN items i ON i.itemcode = l.ItemCode "
                              "WHERE %4")
                   .arg(table, columns, select, where);
    if (!lineWhere.isEmpty())
        s.insert += QStringLiteral(" AND ") + lineWhere;
    s.params = params;
    s.key = QStringLiteral("h.Dates");
    s.label = QStringLiteral("min(h.NameCode)");
    // lineWhere joins only the insert. A placeholder in lineWhere needs its value appended to
    // s.params after this returns, as otcBalancePass does, and must never go into keyParams.
    s.keySource = QStringLiteral("FROM tra h WHERE ") + where;
    s.keyParams = params;
    return s;
}

// The balance-forwarded rows: a staging table summed per group, dated the first of the month.
Stage summaryStage(const QString &insert, const QString &group, const QString &firstDay) {
    Stage s;
    s.caption = QStringLiteral("Generating I.D. Code...");
    s.rowCaption = QStringLiteral("Generating I.D. Code ");
    s.insert = insert;
    s.suffix = QStringLiteral(" GROUP BY ") + group;
    s.params = {firstDay};
    s.whole = true;
    return s;
}

// Eleven columns; O.T.C. line rows fill the value into discamount, and payment rows fill payment
// and surcharge.
const char *const kOtcColumns =
    "fdcode, fdname, typecode, TypeName, areacode, areadesc, Dates, TRANo, discamount, payment, "
    "surcharge";

// A line row puts its line value in discamount and 0 in payment and surcharge.
QString otcLineSelect() {
    return QStringLiteral("SELECT h.NameCode, h.namedesc, i.typecode, i.itemtype, h.outcode, "
                          "h.outdesc, h.Dates, h.TRANo, %1, 0, 0")
        .arg(lineValueSql("l.NetAmount", "h.discount", "h.discount2", "h.discount3"));
}

Stage otcPayments(const char *table, const WorkTableRequest &request, const QString &from,
                  const QString &until) {
    const QString s = statusCode(request.status);
    // The key list reads ofr alone, without the members join, so its conditions leave out
    // m.statcode. The status is bound twice: once for members and once for ofr's tracode.
    QString where = QStringLiteral("m.statcode = ? AND o.tracode = ? AND o.Dates < ?");
    QVariantList params{s, s, until};
    QString keyWhere = QStringLiteral("o.tracode = ? AND o.Dates < ?");
    QVariantList keyParams{s, until};
    // An empty `from` drops the lower bound, so all payments before `until` are taken, as the
    // balance pass needs.
    if (!from.isEmpty()) {
        where += QStringLiteral(" AND o.Dates >= ?");
        params << from;
        keyWhere += QStringLiteral(" AND o.Dates >= ?");
        keyParams << from;
    }
    if (!allAreas(request.area)) {
        where = QStringLiteral("o.areacode = ? AND ") + where;
        params.prepend(request.area);
        keyWhere = QStringLiteral("o.areacode = ? AND ") + keyWhere;
        keyParams.prepend(request.area);
    }
    if (!request.dealer.isEmpty()) {
        where += QStringLiteral(" AND o.paycode = ?");
        params << request.dealer;
        keyWhere += QStringLiteral(" AND o.paycode = ?");
        keyParams << request.dealer;
    }
    Stage st;
    // A payment row stores the receipt number in the TRANo column, leaves the type columns blank
    // and puts 0 in discamount.
    st.insert = QStringLiteral("INSERT INTO %1 (%2) SELECT o.paycode, o.paydesc, '', '', "
                               "o.areacode, o.areadesc, o.Dates, o.ORNo, 0, coalesce(o.amount, "
                               "0), coalesce(o.surcharge, 0) FROM ofr o CROSS JOIN members m ON "
                               "m.idno = o.paycode WHERE %3")
                    .arg(QLatin1String(table), QLatin1String(kOtcColumns), where);
    st.params = params;
    st.key = QStringLiteral("o.Dates");
    st.label = QStringLiteral("min(o.ORNo)");
    st.keySource = QStringLiteral("FROM ofr o WHERE ") + keyWhere;
    st.keyParams = keyParams;
    return st;
}

// Seventeen columns. Line rows fill the first fourteen, and replacement rows fill netamount2,
// discount22 and discamount2.
const char *const kIouColumns =
    "fdcode, fdname, typecode, TypeName, areacode, areadesc, Dates, TRASiNo, sino, netamount, "
    "discount, discount2, discount3, discamount, netamount2, discount22, discamount2";

Stage iouLines(const char *table, const WorkTableRequest &request, const QString &where,
               const QVariantList &params, const QString &lineWhere) {
    // The dealer is cleared so that I.O.U. lines of every dealer are taken, even when the request
    // names one.
    WorkTableRequest everyDealer = request;
    everyDealer.dealer.clear();
    return traLineStage(
        QLatin1String(table), QLatin1String(kIouColumns),
        QStringLiteral("SELECT h.NameCode, h.namedesc, i.typecode, i.itemtype, h.outcode, "
                       "h.outdesc, h.Dates, h.TRANo, NULL, coalesce(l.NetAmount, 0), "
                       "coalesce(h.discount, 0), coalesce(h.discount2, 1), coalesce(h.discount3, "
                       "0), %1, 0, 0, 0")
            .arg(lineValueSql("l.NetAmount", "h.discount", "h.discount2", "h.discount3")),
        everyDealer, where, params, lineWhere);
}

// Replacements go into the second set of amount columns with the value net less discount, and the
// first set is 0. The area is matched on ToCode.
Stage iouReplacements(const char *table, const WorkTableRequest &request, const QString &where,
                      const QVariantList &params) {
    QString w = where;
    QVariantList p = params;
    if (!allAreas(request.area)) {
        w = QStringLiteral("h.ToCode = ? AND ") + w;
        p.prepend(request.area);
    }
    Stage s;
    s.insert = QStringLiteral("INSERT INTO %1 (%2) SELECT h.FromCode, h.FromDesc, i.typecode, "
                              "i.itemtype, '', '', h.Dates, h.drno, h.sino, 0, 0, 0, 0, 0, "
                              "coalesce(l.NetAmount, 0), coalesce(h.Discount, 0), %3 FROM rep h "
                              "CROSS JOIN repdetails l ON l.drno = h.drno CROSS JOIN items i ON "
                              "i.itemcode = l.ItemCode WHERE %4")
                   .arg(QLatin1String(table), QLatin1String(kIouColumns),
                        lessDiscountSql("l.NetAmount", "h.Discount"), w);
    s.params = p;
    s.key = QStringLiteral("h.Dates");
    s.label = QStringLiteral("min(h.FromCode)");
    s.keySource = QStringLiteral("FROM rep h WHERE ") + w;
    s.keyParams = p;
    return s;
}

// The table a cash build fills: "cash" for F.D.s (status 1), "cash2" for C.B.C.s (status 2).
QString cashTable(int status) {
    // Any status other than 2 goes to "cash".
    return status == 2 ? QStringLiteral("cash2") : QStringLiteral("cash");
}

} // namespace

// Net less a percent discount; a missing net or discount counts as 0. For net 200 and discount 10
// the value is 200 - 200*10/100 = 180.
QString lessDiscountSql(const char *net, const char *d) {
    const QString n = QStringLiteral("coalesce(%1, 0.0)").arg(QLatin1String(net));
    return QStringLiteral("(%1 - %1 * coalesce(%2, 0.0) / 100.0)").arg(n, QLatin1String(d));
}

WorkTableRun PutInventoryRep(Database &db, WorkTableLock &lock, int month, const QString &area,
                             int year, const WorkTableOptions &options) {
    // Each of these four runs one pass alone under its own runPass, not the full
    // month-then-balance pair.
    return stockMonth(db, lock, month, area, year, options, false);
}

WorkTableRun PutInventoryRepBal(Database &db, WorkTableLock &lock, int month, const QString &area,
                                int year, const WorkTableOptions &options) {
    return stockBeginning(db, lock, month, area, year, options, false);
}

WorkTableRun PutInventoryTrace(Database &db, WorkTableLock &lock, int month, const QString &area,
                               int year, const WorkTableOptions &options) {
    return stockMonth(db, lock, month, area, year, options, true);
}

WorkTableRun PutInventoryTraceBal(Database &db, WorkTableLock &lock, int month, const QString &area,
                                  int year, const WorkTableOptions &options) {
    return stockBeginning(db, lock, month, area, year, options, true);
}

// The month's O.T.C. lines and then its payments go into the same table; a failed lines stage
// skips the payments.
template <class Sink> void otcMonthPass(Sink &r, const WorkTableRequest &request) {
    if (!r.empty({"otc"}))
        return;
    const int m = request.month, y = request.year;
    Stage lines = traLineStage(
        QStringLiteral("otc"), QLatin1String(kOtcColumns), otcLineSelect(), request,
        QStringLiteral("h.statcode = ? AND h.Dates >= ? AND h.Dates < ? AND h.tratype = 'OTC'"),
        {statusCode(request.status), firstOfMonth(y, m), firstOfNextMonth(y, m)},
        QStringLiteral("val(l.ItemCode) <= %1").arg(QLatin1String(kStockLimit)));
    lines.caption = QStringLiteral("Analyzing I.D. Code...");
    lines.rowCaption = QStringLiteral("Analyzing I.D.Code ");
    if (!r.run(lines))
        return;
    Stage payments = otcPayments("otc", request, firstOfMonth(y, m), firstOfNextMonth(y, m));
    payments.caption = QStringLiteral("Payment of I.D. Code...");
    payments.rowCaption = QStringLiteral("Payment of I.D. Code ");
    r.run(payments);
}

// Everything before the month goes into otc2. It is summed into otc as Balance Forwarded rows
// dated the first of the month, and the rebate rows follow.
template <class Sink> void otcBalancePass(Sink &r, const WorkTableRequest &request) {
    if (!r.empty({"otc2"}))
        return;
    const int m = request.month, y = request.year;
    const QString first = firstOfMonth(y, m);
    const QString status = statusCode(request.status);
    // Before the month of this year, or any earlier year: one range over the stored dates.
    // January carries only its balance-forwarded lines (of any year's January) besides.
    Stage lines =
        m == 1 ? traLineStage(QStringLiteral("otc2"), QLatin1String(kOtcColumns), otcLineSelect(),
                              request,
                              QStringLiteral("h.statcode = ? AND h.tratype = 'OTC' AND "
                                             "(month(h.Dates) = 1 OR h.Dates < ?)"),
                              {status, first},
                              QStringLiteral("((month(h.Dates) = 1 AND val(l.ItemCode) > "
                                             "%1) OR h.Dates < ?)")
                                  .arg(QLatin1String(kStockLimit)))
               : traLineStage(QStringLiteral("otc2"), QLatin1String(kOtcColumns), otcLineSelect(),
                              request,
                              QStringLiteral("h.statcode = ? AND h.Dates < ? AND h.tratype = "
                                             "'OTC'"),
                              {status, first}, QString());
    // This binds lineWhere's placeholder. It comes after traLineStage has placed every value of
    // `where`, including the area and dealer.
    if (m == 1)
        lines.params << first;
    lines.caption = QStringLiteral("Analyzing Beg. Bal. of...");
    lines.rowCaption = QStringLiteral("Analyzing Beg. Bal. of ");
    if (!r.run(lines))
        return;
    // Payments from any date before the first of the month make up the balance.
    Stage payments = otcPayments("otc2", request, QString(), first);
    payments.caption = QStringLiteral("Beg. Bal. Payment of...");
    payments.rowCaption = QStringLiteral("Beg. Bal. Payment of ");
    if (!r.run(payments))
        return;

    const QString group = QStringLiteral("fdcode, fdname, typecode, TypeName, areacode, areadesc");
    // One row per dealer, type and area, dated the first of the month and labelled ' Balance
    // Forwarded', totalling value, payments and surcharge.
    const Stage summary = summaryStage(
        QStringLiteral(
            "INSERT INTO otc (%1) SELECT %2, ?, ' Balance Forwarded', total(discamount), "
            "total(payment), total(surcharge) FROM otc2")
            .arg(QLatin1String(kOtcColumns), group),
        group, first);
    if (!r.run(summary))
        return;

    // Prior rebates: the status's rebates of the months before, of the area when one is
    // chosen (of every area otherwise).
    QString where = QStringLiteral("statcode = ? AND Monthz < ?");
    QVariantList params{status, m};
    if (!request.dealer.isEmpty()) {
        where = QStringLiteral("fdcode = ? AND ") + where;
        params.prepend(request.dealer);
    }
    if (!allAreas(request.area)) {
        where += QStringLiteral(" AND areacode = ?");
        params << request.area;
    }
    Stage prior;
    prior.caption = QStringLiteral("Generating Rebates...");
    prior.rowCaption = QStringLiteral("Rebates for I.D. Code ");
    // A positive rebate total is entered as a negative value, so 150 gives -150 and a total of 0
    // or less gives 0. The insert stops inside the subquery's WHERE, so the batch range falls
    // within that subquery and the suffix closes it.
    prior.insert =
        QStringLiteral("INSERT INTO otc (%1) SELECT fdcode, fdname, typecode, TypeName, "
                       "areacode, areadesc, ?, ' Balance Forwarded', CASE WHEN tot1 > 0 THEN "
                       "-tot1 ELSE 0 END, 0, 0 FROM (SELECT sum(discamount) AS tot1, %2, "
                       "statcode FROM rebates WHERE %3")
            .arg(QLatin1String(kOtcColumns), group, where);
    prior.suffix = QStringLiteral(" GROUP BY %1, statcode)").arg(group);
    // The first of the month binds the outer select's placeholder, which comes before every
    // placeholder of `where`.
    prior.params = QVariantList{first} + params;
    // fdcode is part of the grouping, so a batch range on it never splits a group.
    prior.key = QStringLiteral("fdcode");
    prior.label = QStringLiteral("min(fdcode)");
    prior.keySource = QStringLiteral("FROM rebates WHERE ") + where;
    prior.keyParams = params;
    if (!r.run(prior))
        return;

    // Each rebate finds its dealer's rows: the work table has no statistics, and by its outlet
    // the planner would read a thousand rows per rebate.
    Stage month;
    month.caption = QStringLiteral("Querying Rebates...");
    month.rowCaption = QStringLiteral("Querying for I.D. Code ");
    month.insert = QStringLiteral("INSERT INTO otc (%1) SELECT fdcode, fdname, typecode, "
                                  "TypeName, areacode, areadesc, ?, 'REBATES', discamount, 0, "
                                  "0 FROM (SELECT DISTINCT rebates.* FROM rebates CROSS JOIN "
                                  "otc ON otc.fdcode = rebates.fdcode WHERE +otc.areacode = "
                                  "rebates.areacode AND month(otc.Dates) = rebates.Monthz")
                       .arg(QLatin1String(kOtcColumns));
    month.suffix = QStringLiteral(")");
    month.params = {first};
    month.key = QStringLiteral("rebates.fdcode");
    month.label = QStringLiteral("min(rebates.fdcode)");
    // The key list counts every rebate, matched or not, so batches follow all dealers in the
    // rebates table.
    month.keySource = QStringLiteral("FROM rebates");
    r.run(month);
}

template <class Sink> void iouMonthPass(Sink &r, const WorkTableRequest &request) {
    if (!r.empty({"iou"}))
        return;
    // No status and no year: a month of the open yearly database.
    Stage lines = iouLines(
        "iou", request, QStringLiteral("month(h.Dates) = ? AND h.tratype = 'IOU'"), {request.month},
        QStringLiteral("val(l.ItemCode) <= %1").arg(QLatin1String(kStockLimit)));
    lines.caption = QStringLiteral("Analyzing I.D. Code...");
    lines.rowCaption = QStringLiteral("Analyzing I.D.Code ");
    if (!r.run(lines))
        return;
    // The replacements of the same month are added after the lines; a failed lines stage skips
    // them.
    Stage reps =
        iouReplacements("iou", request, QStringLiteral("month(h.Dates) = ?"), {request.month});
    reps.caption = QStringLiteral("Analyzing Rep. Code...");
    reps.rowCaption = QStringLiteral("Replacement of I.D. Code ");
    r.run(reps);
}

template <class Sink> void iouBalancePass(Sink &r, const WorkTableRequest &request) {
    if (!r.empty({"iou2"}))
        return;
    const int m = request.month;
    // January's balance holds only its own balance-forwarded lines. Later months take every line
    // of the months before. Replacements use month < m, so January has none.
    Stage lines =
        m == 1
            ? iouLines("iou2", request, QStringLiteral("month(h.Dates) = 1 AND h.tratype = 'IOU'"),
                       {}, QStringLiteral("val(l.ItemCode) > %1").arg(QLatin1String(kStockLimit)))
            : iouLines("iou2", request, QStringLiteral("month(h.Dates) < ? AND h.tratype = 'IOU'"),
                       {m}, QString());
    lines.caption = QStringLiteral("Analyzing Beg. Bal. of...");
    lines.rowCaption = QStringLiteral("Analyzing Beg. Bal. of ");
    if (!r.run(lines))
        return;
    Stage reps = iouReplacements("iou2", request, QStringLiteral("month(h.Dates) < ?"), {m});
    reps.caption = QStringLiteral("Beg. Bal. Replacement of...");
    reps.rowCaption = QStringLiteral("Beg. Bal. Replacement of ");
    if (!r.run(reps))
        return;
    const QString group = QStringLiteral("fdcode, fdname, typecode, TypeName");
    // One Balance Forwarded row per dealer and type, dated the first of the month, carrying the
    // totals of both value columns.
    r.run(summaryStage(QStringLiteral("INSERT INTO iou (%1) SELECT %2, '', 'Balance Forwarded', ?, "
                                      "'', '', 0, 0, 0, 0, total(discamount), 0, 0, "
                                      "total(discamount2) FROM iou2")
                           .arg(QLatin1String(kIouColumns), group),
                       group, firstOfMonth(request.year, m)));
}

template <class Sink> void cashPass(Sink &r, const WorkTableRequest &request) {
    // Each status empties only its own cash table.
    if (!r.empty({request.status == 2 ? "cash2" : "cash"}))
        return;
    QString where = QStringLiteral("month(h.Dates) = ? AND h.tratype = 'CSH'");
    // The F.D. table takes the cash sales of every status.
    if (request.status == 2)
        where = QStringLiteral("h.statcode = '2' AND ") + where;
    Stage lines = traLineStage(
        cashTable(request.status),
        QStringLiteral("fdcode, fdname, typecode, TypeName, areacode, areadesc, Dates, TRANo, "
                       "netamount, discount, discount2, discount3, discamount"),
        QStringLiteral("SELECT h.NameCode, h.namedesc, i.typecode, i.itemtype, h.outcode, "
                       "h.outdesc, h.Dates, h.TRANo, coalesce(l.NetAmount, 0), "
                       "coalesce(h.discount, 0), coalesce(h.discount2, 1), "
                       "coalesce(h.discount3, 0), %1")
            .arg(lineValueSql("l.NetAmount", "h.discount", "h.discount2", "h.discount3")),
        request, where, {request.month},
        QStringLiteral("val(l.ItemCode) <= %1").arg(QLatin1String(kStockLimit)));
    lines.caption = QStringLiteral("Analyzing I.D. Code...");
    lines.rowCaption = QStringLiteral("Getting Cash Sales of ");
    // The cash set has one pass, so there is no balance stage after it.
    r.run(lines);
}

namespace {

// What the floor runs: each pass's statements whole, as plain text and values.
class Collector {
public:
    bool empty(std::initializer_list<const char *> tables) {
        for (const char *table : tables)
            m_out.append({QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)), {}});
        return true;
    }
    bool run(const Stage &stage) {
        m_out.append({stage.insert + stage.suffix, stage.params});
        return true;
    }
    bool stopped() const { return false; }
    // The list is moved out, so a second take returns it empty.
    QList<PlainStatement> take() { return std::move(m_out); }

private:
    QList<PlainStatement> m_out;
};

// Both passes of a set in their order (the one cash pass), stopping where one stops.
template <class Sink> void setPasses(Sink &r, const WorkTableRequest &q) {
    const int m = q.month, y = q.year;
    switch (q.set) {
    case WorkTableSet::Inventory:
    case WorkTableSet::Tracing: {
        const bool trace = q.set == WorkTableSet::Tracing;
        stockMonthPass(r, m, q.area, y, trace);
        // The balance pass runs only when the month pass neither failed nor was cancelled.
        if (!r.stopped())
            stockBeginningPass(r, m, q.area, y, trace);
        break;
    }
    case WorkTableSet::Otc:
        otcMonthPass(r, q);
        if (!r.stopped())
            otcBalancePass(r, q);
        break;
    case WorkTableSet::Iou:
        iouMonthPass(r, q);
        if (!r.stopped())
            iouBalancePass(r, q);
        break;
    case WorkTableSet::Cash:
        cashPass(r, q);
        break;
    }
}

// The sets in order under one runner, so that a small build is one transaction; with
// `releaseLock` the lock is given back in the build's last transaction.
WorkTableRun runSets(Database &db, WorkTableLock &lock, const QList<WorkTableRequest> &requests,
                     const WorkTableOptions &options, bool releaseLock) {
    WorkTableRun run;
    Runner r(db, lock, options, run);
    for (const WorkTableRequest &q : requests) {
        // A request with a bad month, or run without the lock, sets the outcome and ends the
        // remaining requests.
        if (!r.check(q.month))
            break;
        setPasses(r, q);
        if (r.stopped())
            break;
    }
    if (releaseLock)
        if (Status s = lock.release(); !s && run.outcome.isDone())
            r.fail(s.error());
    r.commit();
    r.count();
    return run;
}

} // namespace

// No database, lock or month check is involved: the statements are only assembled.
QList<PlainStatement> plainStatements(const WorkTableRequest &request) {
    Collector c;
    setPasses(c, request);
    return c.take();
}

WorkTableRun buildWorkTables(Database &db, WorkTableLock &lock, const WorkTableRequest &request,
                             const WorkTableOptions &options) {
    // These two overloads use the caller's lock and leave it held when they return.
    return runSets(db, lock, {request}, options, false);
}

WorkTableRun buildWorkTables(Database &db, WorkTableLock &lock,
                             const QList<WorkTableRequest> &requests,
                             const WorkTableOptions &options) {
    return runSets(db, lock, requests, options, false);
}

WorkTableRun buildWorkTables(Database &db, const QString &user,
                             const QList<WorkTableRequest> &requests,
                             const WorkTableOptions &options) {
    // This overload takes the lock itself. A refusal returns at once with the lock's status as the
    // outcome, and no tables are listed.
    auto lock = WorkTableLock::take(db, user);
    if (!lock.isDone()) {
        WorkTableRun refused;
        refused.outcome = lock;
        return refused;
    }
    return runSets(db, lock.value(), requests, options, true);
}

WorkTableRun buildWorkTables(Database &db, const QString &user, const WorkTableRequest &request,
                             const WorkTableOptions &options) {
    // A single request is wrapped in a list so it takes the same lock-taking path as several.
    return buildWorkTables(db, user, QList<WorkTableRequest>{request}, options);
}

} // namespace lumo
