/*
 * Copies the current names from the area, item, description and type catalogues into every table
 * that keeps a copy of a name beside its code. run reads all name/code pairs of the chosen tab.
 * Then, for each pass that references::nameCopies lists for that code kind, it prepares one UPDATE
 * per referencing table and runs all of them for each pair. It commits every batchRows pairs in a
 * unit of work. The page and name mappers and the message builders serve the caller's screen,
 * while progress and cancellation come in through SyncOptions.
 */
#include "exchange/description_sync.h"

#include "store/references.h"

#include <QSqlError>
#include <QSqlQuery>

#include <optional>
#include <vector>

namespace lumo {

namespace {

// run depends on column positions: rowsSql yields the name then the code. The area plan instead
// yields name, province and code, and the province is joined onto the name.
struct TabPlan {
    const char *title;
    const char *rowsSql; // name, code (areas: Description, description2, codes)
    CodeKind kind;
};

const TabPlan &planOf(SyncTab tab) {
    static const TabPlan areas{
        "Area Codes",
        "SELECT Description, description2, codes FROM area ORDER BY description, rowid",
        CodeKind::AreaCode};
    static const TabPlan items{"Item Names",
                               "SELECT itemname, itemcode FROM items ORDER BY itemname, rowid",
                               CodeKind::ItemCode};
    static const TabPlan descriptions{
        "Item Descriptions", "SELECT descdesc, desccode FROM descz ORDER BY descdesc, rowid",
        CodeKind::DescriptionCode};
    static const TabPlan types{"Item Types",
                               "SELECT typedesc, typecode FROM typez ORDER BY typedesc, rowid",
                               CodeKind::TypeCode};
    switch (tab) {
    case SyncTab::Areas:
        return areas;
    case SyncTab::Items:
        return items;
    case SyncTab::Descriptions:
        return descriptions;
    case SyncTab::Types:
        return types;
    }
    // Reached only for a value outside the enumeration, and falls back to the area plan.
    return areas;
}

// The rewrites of each pass, in catalogue order: the names kept beside the kind's codes.
std::vector<std::vector<CodeReference>> passesOf(CodeKind kind) {
    std::vector<std::vector<CodeReference>> passes;
    for (const CodeReference &r : references::nameCopies(kind)) {
        if (r.pass < 1)
            continue;
        if (passes.size() < size_t(r.pass))
            passes.resize(size_t(r.pass));
        passes[size_t(r.pass) - 1].push_back(r);
    }
    return passes;
}

struct NamedCode {
    QString name;
    QString code;
};

// Prefers the database's own message and falls back to Qt's combined error text when that is
// blank.
QString errorText(const QSqlError &error) {
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

} // namespace

// Pages 1 and 3 have no synchronizing. For them, and any other page not listed, the result is
// false and *tab is left untouched.
bool DescriptionSync::tabOfPage(int page, SyncTab *tab) {
    switch (page) {
    case 0:
        *tab = SyncTab::Areas;
        return true;
    case 2:
        *tab = SyncTab::Items;
        return true;
    case 4:
        *tab = SyncTab::Descriptions;
        return true;
    case 5:
        *tab = SyncTab::Types;
        return true;
    default:
        return false;
    }
}

bool DescriptionSync::tabFromName(const QString &name, SyncTab *tab) {
    static const struct {
        const char *name;
        SyncTab tab;
    } names[] = {{"areas", SyncTab::Areas},
                 {"items", SyncTab::Items},
                 {"descriptions", SyncTab::Descriptions},
                 {"types", SyncTab::Types}};
    for (const auto &n : names) {
        // The match ignores case, so "Items" and "ITEMS" both select SyncTab::Items.
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *tab = n.tab;
            return true;
        }
    }
    return false;
}

QString DescriptionSync::buttonCaption(int page) {
    switch (page) {
    case 0:
        return QStringLiteral("* SYNCHRONIZE AREA CODES");
    case 2:
        return QStringLiteral("* SYNCHRONIZE ITEM NAMES");
    case 4:
        return QStringLiteral("* SYNCHRONIZE ITEM DESCRIPTIONS");
    case 5:
        return QStringLiteral("* SYNCHRONIZE ITEM TYPES");
    default:
        return {};
    }
}

QString DescriptionSync::question() {
    return QStringLiteral("Synchronizing may take a few minutes depending on the") +
           QLatin1Char('\n') +
           QStringLiteral("size of the database. Make sure that add/update/delete") +
           QLatin1Char('\n') +
           QStringLiteral("transaction in the network is put on hold before doing") +
           QLatin1Char('\n') +
           QStringLiteral("the synchronization. Are you ready to synchronize now?");
}

QString DescriptionSync::doneMessage(SyncTab tab) {
    QString first;
    switch (tab) {
    case SyncTab::Areas:
        first = QStringLiteral("Area Codes successfully synchronized. Be sure");
        break;
    case SyncTab::Items:
        first = QStringLiteral("Item Names successfully synchronized. Be sure");
        break;
    case SyncTab::Descriptions:
        first = QStringLiteral("Item Description successfully synchronized. Be sure");
        break;
    case SyncTab::Types:
        first = QStringLiteral("Item Types successfully synchronized. Be sure");
        break;
    }
    return first + QLatin1Char('\n') +
           QStringLiteral("to synchronize everytime there's an update made.");
}

QString DescriptionSync::cancelledMessage(SyncTab tab, const SyncOutcome &outcome) {
    Q_UNUSED(outcome);
    return QStringLiteral("Synchronizing %1 was stopped before the end.")
               .arg(QLatin1String(planOf(tab).title)) +
           QLatin1Char('\n') +
           QStringLiteral("The names already rewritten stay. Synchronize again to finish.");
}

QString DescriptionSync::failedMessage(SyncTab tab, const SyncOutcome &outcome) {
    return QStringLiteral("%1 could not be synchronized.").arg(QLatin1String(planOf(tab).title)) +
           QLatin1Char('\n') + outcome.error + QLatin1Char('\n') +
           QStringLiteral("The names rewritten before this stay. Synchronize again to finish.");
}

SyncOutcome DescriptionSync::run(SyncTab tab, const SyncOptions &options) {
    const TabPlan &plan = planOf(tab);
    SyncOutcome outcome;
    // Returns a copy of outcome with pass and rowsDone as they stand, so the caller sees where the
    // run stopped.
    auto fail = [&](const QString &error) {
        outcome.failed = true;
        outcome.error = error;
        return outcome;
    };

    // Every pair is read into memory before any update runs. The read query is released at the end
    // of this block.
    std::vector<NamedCode> rows;
    {
        auto q = m_db.query(QString::fromLatin1(plan.rowsSql));
        if (!q)
            return fail(q.error());
        const bool areas = tab == SyncTab::Areas;
        while (q->next()) {
            if (areas) {
                const QString province = q->value(1).toString();
                QString name = q->value(0).toString();
                // A non-blank province follows a comma: name "Alpha" with province "North" becomes
                // "Alpha, North". A blank province leaves the name alone.
                if (!province.trimmed().isEmpty())
                    name += QStringLiteral(", ") + province;
                rows.push_back({name, q->value(2).toString()});
            } else {
                rows.push_back({q->value(0).toString(), q->value(1).toString()});
            }
        }
    }
    outcome.rows = int(rows.size());
    // A batch size of 0 or less becomes 1, which commits after every row.
    const int batchRows = qMax(1, options.batchRows);

    const auto passes = passesOf(plan.kind);
    for (size_t p = 0; p < passes.size(); ++p) {
        outcome.pass = int(p) + 1;
        outcome.rowsDone = 0;
        // An empty catalogue leaves on the first pass, with pass 1 and rowsDone 0.
        if (rows.empty())
            break;

        std::vector<QSqlQuery> statements;
        for (const CodeReference &r : passes[p]) {
            QSqlQuery q(m_db.handle());
            // Table and column names are spliced in as text from the reference list; only the name
            // and code values are bound.
            const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                                    .arg(QLatin1String(r.table), QLatin1String(r.nameColumn),
                                         QLatin1String(r.codeColumn));
            if (!q.prepare(sql))
                return fail(errorText(q.lastError()));
            statements.push_back(std::move(q));
        }

        std::optional<UnitOfWork> work;
        int processed = 0;
        // rowsDone advances only after a successful commit. With batchRows 100, a failure at the
        // 250th row reports 200.
        auto commit = [&]() -> Status {
            if (!work)
                return {};
            Status s = work->commit();
            work.reset();
            if (s)
                outcome.rowsDone = processed;
            return s;
        };

        for (size_t i = 0; i < rows.size(); ++i) {
            if (options.progress)
                options.progress(outcome.pass, int(i * 100 / rows.size()));
            // Cancellation is checked before each row. Rows already updated in the open unit are
            // still committed by the commit after the loop.
            if (options.cancel && options.cancel->load()) {
                outcome.cancelled = true;
                break;
            }
            // A unit of work starts lazily, at the first row and again after each commit.
            if (!work) {
                work.emplace(m_db);
                if (!work->started())
                    return fail(work->started().error());
            }
            for (QSqlQuery &q : statements) {
                q.bindValue(0, rows[i].name);
                q.bindValue(1, rows[i].code);
                if (!q.exec())
                    return fail(errorText(q.lastError()));
                // Releases the statement's result so it can be bound and run again for the next
                // row.
                q.finish();
            }
            ++processed;
            if (processed % batchRows == 0) {
                if (Status s = commit(); !s)
                    return fail(s.error());
            }
        }
        // Commits the last partial batch, also after a cancel, so rows already rewritten stay as
        // the cancel message says.
        if (Status s = commit(); !s)
            return fail(s.error());
        // A cancel ends the whole run, and later passes are not started.
        if (outcome.cancelled)
            return outcome;
    }
    return outcome;
}

} // namespace lumo
