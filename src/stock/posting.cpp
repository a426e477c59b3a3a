/*
 * Marks stock documents and rebates posted, or clears the mark, in batched transactions, reporting
 * progress and honouring a cancel flag. PostMonth and UnPostAll each build a Runner, which walks
 * the kinds of kKinds in their order and then kRebates. For each kind it selects the matching
 * header rows by rowid, then opens one UnitOfWork per batch. In that batch it updates each header
 * only while it still has its old mark, and it updates the document's lines only when the header
 * update changed a row. Counts and the last document reached gather in the Runner's PostingRun; a
 * failure or a cancel stops the walk, and the closing 100% report comes only when every kind
 * completed.
 */
#include "stock/posting.h"

#include "store/current_user.h"
#include "stock/posting_state.h"
#include "store/formats.h"

#include <QSqlError>
#include <QSqlQuery>

#include <array>
#include <utility>
#include <vector>

namespace lumo {

namespace {

// Table and column names for one kind, read straight into SQL text through ident, so each must be
// a literal identifier: the header table, its number column, the line table, and the line column
// that holds the document number.
struct DocumentKind {
    const char *header;
    const char *number;
    const char *lines; // nullptr: no lines
    const char *key;
    const char *prefix; // caption 1
    const char *name;   // how the failure message names a document
};

// The order in which a run walks the kinds.
constexpr std::array<DocumentKind, 5> kKinds = {{
    {"dr", "DRNo", "drdetails", "DRNo", "Analyzing D.R. No. ", "D.R. No. "},
    {"tra", "TRANo", "tradetails", "TRANo", "Analyzing T.R.A. No. ", "T.R.A. No. "},
    {"str", "STRNo", "strdetails", "STRNo", "Analyzing S.T.R. No. ", "S.T.R. No. "},
    {"rep", "drno", "repdetails", "drno", "Analyzing D.R. No. ", "REP. No. "},
    {"ofr", "ORNo", nullptr, nullptr, "Analyzing O.R./Doc. No. ", "O.R. No. "},
}};

// Rebates have no lines and are walked after the documents, under their own counter; a rebate row
// is matched by rowid and its number is read from fdcode.
constexpr DocumentKind kRebates = {"rebates", "fdcode", nullptr, nullptr, "Analyzing I.D. No. ",
                                   "rebate of I.D. No. "};

// Wraps a compile-time name without any quoting; only names from kKinds and kRebates are passed
// here.
QString ident(const char *name) {
    return QLatin1String(name);
}

// rowId targets the header update; number matches the lines and fills the captions and the reached
// text.
struct Row {
    qint64 rowId = 0;
    QString number;
};

// One run's worker. It keeps a reference to the options, so they must outlive it, and it
// accumulates its counts, cancel flag and outcome in m_run until result() moves them out.
class Runner {
public:
    Runner(Database &db, const PostingOptions &options, bool unpost)
        : m_db(db)
        , m_options(options)
        , m_unpost(unpost) {}

    // rows of one kind whose mark this run changes; `where` selects them.
    bool walk(const DocumentKind &kind, const QString &where, const QVariantList &params,
              const QVariantList &headerValues, qint64 PostingCounts::*counter) {
        // The rows are selected once, before any update; rows that start to match afterwards are
        // not part of this run.
        auto rows = select(kind, where, params);
        if (!rows)
            return fail(rows.error());
        const bool hasLines = kind.lines != nullptr;
        // The kind's opening report at 0%: the second caption reads "Analyzing..." for kinds with
        // lines and for rebates, and is empty for O.R.s.
        report({QStringLiteral("Analyzing..."),
                hasLines || &kind == &kRebates ? QStringLiteral("Analyzing...") : QString(), 0});

        // Unposting only clears the flag, so posting dates stay. Posting sets dateposted only when
        // a header value is supplied, which PostMonth does for documents but not for rebates.
        const QString mark = m_unpost ? QStringLiteral("posted = 0")
                                      : (headerValues.isEmpty()
                                             ? QStringLiteral("posted = 1")
                                             : QStringLiteral("posted = 1, dateposted = ?"));
        // The row must still need this change when it is updated. A row another workstation
        // changed since the select then affects no row and is not counted.
        const QString still =
            m_unpost ? QStringLiteral("posted = 1") : QStringLiteral("coalesce(posted, 0) = 0");
        // Both statements are prepared once per kind and rebound for every row.
        QSqlQuery header(m_db.handle());
        if (!header.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ? AND %3")
                                .arg(ident(kind.header), mark, still)))
            return fail(header.lastError().text());
        QSqlQuery lines(m_db.handle());
        // Only lines whose flag differs from the target are touched, so lineRows counts lines
        // actually changed. Unposting clears any nonzero Posted value.
        if (hasLines &&
            !lines.prepare(QStringLiteral("UPDATE %1 SET Posted = %2 WHERE %3 = ? AND %4")
                               .arg(ident(kind.lines), m_unpost ? QStringLiteral("0")
                                                                : QStringLiteral("1"),
                                    ident(kind.key),
                                    m_unpost ? QStringLiteral("coalesce(Posted, 0) <> 0")
                                             : QStringLiteral("coalesce(Posted, 0) = 0"))))
            return fail(lines.lastError().text());

        const qint64 total = qint64(rows->size());
        qint64 n = 0;
        // Clamped to 1 so the modulo below never divides by zero when the option is 0 or negative.
        const qint64 progressRows = std::max(1, m_options.progressRows);
        // Each pass is one transaction over up to batchRows rows. Example: 10000 rows with 4096
        // per batch give batches starting at 0, 4096 and 8192, the last holding 1808 rows.
        while (n < total) {
            if (cancelled())
                return false;
            UnitOfWork work(m_db);
            if (!work.started())
                return fail(work.started().error());
            qint64 documents = 0, lineRows = 0;
            // batchRows is clamped the same way, so every batch holds at least one row and the
            // loop always advances.
            const qint64 end = std::min(total, n + qint64(std::max(1, m_options.batchRows)));
            qint64 i = n;
            bool stop = false;
            for (; i < end; ++i) {
                // A report comes at each batch's first row and then every progressRows rows. The
                // percent is i / total, so within a kind it starts at 0 and stays below 100; for
                // example 10000 rows at i = 4352 give 43.52.
                if ((i - n) % progressRows == 0) {
                    const double percent = double(i) / double(total) * 100.0;
                    const QString &number = rows->at(size_t(i)).number;
                    // Caption 1 is the kind's prefix, the number, "..." and the percent; caption 2
                    // costs one extra query per report, for kinds with lines.
                    report({QLatin1String(kind.prefix) + number + QStringLiteral("...     ") +
                                formatPlain(percent) + QLatin1Char('%'),
                            hasLines ? itemCaption(kind, number) : QString(), percent});
                }
                // A cancel does not return here: it breaks out so that the rows already marked in
                // this batch are still committed below.
                if (cancelled()) {
                    stop = true;
                    break;
                }
                const Row &row = rows->at(size_t(i));
                // The bind order follows the placeholders: the posting date in SET comes first,
                // then the rowid in WHERE.
                for (const QVariant &v : headerValues)
                    header.addBindValue(v);
                header.addBindValue(row.rowId);
                if (!header.exec())
                    return fail(header.lastError().text());
                // The lines of a document whose header update changed nothing are left alone and
                // are not counted.
                if (header.numRowsAffected() < 1)
                    continue; // another workstation got there first
                ++documents;
                if (hasLines) {
                    lines.addBindValue(row.number);
                    if (!lines.exec())
                        return fail(lines.lastError().text());
                    lineRows += lines.numRowsAffected();
                }
            }
            // The statements are released before the commit but stay prepared for the next batch.
            header.finish();
            lines.finish();
            if (Status s = work.commit(); !s)
                return fail(s.error());
            // Counts and reached change only after a successful commit, so they describe committed
            // work. Reached is the last row attempted, even one skipped because it no longer
            // matched.
            m_run.counts.*counter += documents;
            m_run.counts.lines += lineRows;
            // Nothing was attempted when a cancel came before the batch's first row; reached then
            // keeps its earlier value.
            if (i > n)
                m_run.reached = QLatin1String(kind.name) + rows->at(size_t(i - 1)).number;
            n = i;
            // A cancelled batch has been committed at this point; only then does the walk stop.
            if (stop)
                return false;
        }
        return true;
    }

    bool walkDocuments(const QString &where, const QVariantList &params,
                       const QVariantList &headerValues) {
        for (const DocumentKind &kind : kKinds)
            if (!walk(kind, where, params, headerValues, &PostingCounts::documents))
                return false;
        return true;
    }

    // The closing report: empty captions and a full bar.
    void finish() { report({QString(), QString(), 100}); }

    // Moves the run out; it is meant to be called once, after the walks.
    PostingRun result() { return std::move(m_run); }

private:
    Result<std::vector<Row>> select(const DocumentKind &kind, const QString &where,
                                    const QVariantList &params) {
        // The where text is inserted into the SQL and its params are bound; ordering by rowid
        // keeps the walk order the same from batch to batch.
        auto query = m_db.query(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 ORDER BY rowid")
                                    .arg(ident(kind.number), ident(kind.header), where),
                                params);
        if (!query)
            return query.status();
        std::vector<Row> rows;
        while (query->next())
            rows.push_back({query->value(0).toLongLong(), query->value(1).toString()});
        return rows;
    }

    // The item code of the document's first line, for caption 2.
    QString itemCaption(const DocumentKind &kind, const QString &number) {
        // A query failure or a document without lines yields an empty caption, and the error is
        // not reported.
        auto code = m_db.scalar(QStringLiteral("SELECT ItemCode FROM %1 WHERE %2 = ? LIMIT 1")
                                    .arg(ident(kind.lines), ident(kind.key)),
                                {number});
        if (!code || code->isNull())
            return {};
        return (m_unpost ? QStringLiteral("Unposting Item Code ")
                         : QStringLiteral("Posting Item Code ")) +
               code->toString() + QStringLiteral("...");
    }

    // A null cancel pointer never cancels. Once the flag is seen set, the run is marked cancelled,
    // with its outcome left unchanged.
    bool cancelled() {
        if (m_options.cancel && m_options.cancel->load()) {
            m_run.cancelled = true;
            return true;
        }
        return false;
    }

    // Records the failure and returns false, so every caller up the chain stops walking.
    bool fail(const QString &message) {
        m_run.outcome = Outcome::failed(message);
        return false;
    }

    void report(const PostingProgress &progress) {
        if (m_options.progress)
            m_options.progress(progress);
    }

    Database &m_db;
    const PostingOptions &m_options;
    bool m_unpost = false;
    PostingRun m_run;
};

// The unpost wording names levels 4 and 5; the post wording names only level 4.
QString levelRefusal(const CurrentUser &user, bool unpost) {
    return QStringLiteral("Only users with level access of %1 are allowed to use this option. "
                          "Your level of access %2 is only %3. Thank you.")
        .arg(unpost ? QStringLiteral("4 (Supervisor) or 5 (Developer)") : QStringLiteral("4"),
             user.displayName, QString::number(user.level));
}

} // namespace

// The month and the year parts of Dates are each compared with their bound. Rebates are walked
// only when every document kind completed, and they are matched on Monthz alone.
PostingRun PostMonth(Database &db, int month, int year, const PostingOptions &options) {
    Runner runner(db, options, false);
    // Rebates carry their month, not a date, and get no posting date.
    if (runner.walkDocuments(
            // Dates are stored as YYYY-MM-DD: the month and year read straight from the text,
            // without a helper function call for every row of the year.
            QStringLiteral("CAST(substr(Dates, 6, 2) AS INTEGER) <= ? AND "
                           "CAST(substr(Dates, 1, 4) AS INTEGER) <= ? AND coalesce(posted, 0) = 0"),
            {month, year}, {storedDate(QDate(year, month, 1))}) &&
        runner.walk(kRebates, QStringLiteral("Monthz <= ? AND coalesce(posted, 0) = 0"), {month},
                    {}, &PostingCounts::rebates))
        runner.finish();
    return runner.result();
}

// Selects every row marked posted in each kind, then every posted rebate, with no other filter.
PostingRun UnPostAll(Database &db, const PostingOptions &options) {
    Runner runner(db, options, true);
    if (runner.walkDocuments(QStringLiteral("posted = 1"), {}, {}) &&
        runner.walk(kRebates, QStringLiteral("posted = 1"), {}, {}, &PostingCounts::rebates))
        runner.finish();
    return runner.result();
}

// Posting and unposting share one gate, and only the text differs: below level 4 is refused, level
// 4 needs superUser, and any higher level is allowed.
QString postingRefusal(const CurrentUser &user, bool unpost) {
    if (user.level < 4)
        return levelRefusal(user, unpost);
    if (user.level == 4 && !user.superUser)
        return QStringLiteral("Only SUPERVISORS are allowed to use this option. Thank you.");
    return {};
}

QString postQuestion(int month) {
    return QStringLiteral("Do you really want to post reports for the month of %1?")
        .arg(postingMonthCaption(month));
}

QString postedMessage(int month) {
    return QStringLiteral("%1 reports successfully posted. Thank you very much.")
        .arg(postingMonthCaption(month));
}

QString unpostQuestion(int year) {
    return QStringLiteral("Do you really want to unpost all reports for the year %1?").arg(year);
}

QString unpostedMessage(int year) {
    return QStringLiteral("All reports for the year %1 successfully unposted. Thank you very much.")
        .arg(year);
}

// Reached is set in the same step that adds counts, so an empty reached means all the counts are
// zero.
QString postingFailedMessage(const PostingRun &run, bool unpost) {
    const QString done = unpost ? QStringLiteral("unposted") : QStringLiteral("posted");
    QString where = run.reached.isEmpty()
                        ? QStringLiteral("Nothing was %1 by this run.").arg(done)
                        : QStringLiteral("This run %1 %2 documents, %3 lines and %4 rebates, up "
                                         "to %5.")
                              .arg(done)
                              .arg(run.counts.documents)
                              .arg(run.counts.lines)
                              .arg(run.counts.rebates)
                              .arg(run.reached);
    return run.outcome.message() + QLatin1Char('\n') + where;
}

} // namespace lumo
