/*
 * Fills a report template with rows from a data file. bindReportData first settles the template's
 * named formulas from the caller's values. It then parses the record and group selections into one
 * SQL condition. For each template query, bindSql splices that condition and the formula values in
 * as placeholders, and runQuery executes the result on a read-only database. runQuery steps the
 * statement through SQLite's own API and converts each value itself, sharing repeated texts per
 * column through SharedTexts.
 */
#include "reports/report_data.h"

#include "reports/data_catalogue.h"
#include "reports/engine/report_template.h"
#include "reports/selection_parser.h"
#include "store/database.h"
#include "store/formats.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlRecord>

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo {

namespace {

// The query text after substitution, with its values in the order their '?' marks appear. hasWhere
// records whether {where} occurred, which bindReportData checks for the main query.
struct BoundSql {
    QString sql;
    QVariantList params;
    bool hasWhere = false;
};

bool identifierStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool identifierPart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Replaces "{where}" and ":name" outside quotes and comments with placeholders.
Result<BoundSql> bindSql(const TemplateQuery &query, const SqlCondition &where,
                         const QMap<QString, QString> &formulas, const QDate &today) {
    BoundSql out;
    const QString &s = query.sql;
    static const QString whereToken = QStringLiteral("{where}");
    for (int i = 0; i < s.size();) {
        const QChar c = s.at(i);
        // A quoted text or bracketed name is copied whole, so a ':' or {where} inside it is left
        // alone. A doubled quote such as 'it''s' is simply two adjacent quoted runs. An unclosed
        // quote runs to the end, because mid clamps and i passes the size.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < s.size() && s.at(j) != close)
                ++j;
            out.sql += s.mid(i, j + 1 - i);
            i = j + 1;
        } else if (s.mid(i, 2) == QLatin1String("--")) {
            int j = s.indexOf(QLatin1Char('\n'), i);
            j = j < 0 ? s.size() : j;
            out.sql += s.mid(i, j - i);
            i = j;
        } else if (s.mid(i, 2) == QLatin1String("/*")) {
            int j = s.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? s.size() : j + 2;
            out.sql += s.mid(i, j - i);
            i = j;
        } else if (s.mid(i, whereToken.size()).compare(whereToken, Qt::CaseInsensitive) == 0) {
            out.sql += QLatin1Char('(') + where.sql + QLatin1Char(')');
            out.params += where.params;
            out.hasWhere = true;
            i += whereToken.size();
        } else if (c == QLatin1Char(':') && i + 1 < s.size() && identifierStart(s.at(i + 1))) {
            int j = i + 1;
            while (j < s.size() && identifierPart(s.at(j)))
                ++j;
            const QString name = s.mid(i + 1, j - i - 1);
            // :CurrentDate in any case binds today's stored date. Any other name must be a
            // template formula, matched lowercased as bindReportData stored them; an unknown name
            // fails the whole bind.
            if (name.compare(QLatin1String("CurrentDate"), Qt::CaseInsensitive) == 0) {
                out.params << storedDate(today);
            } else if (formulas.contains(name.toLower())) {
                out.params << formulas.value(name.toLower());
            } else {
                return Result<BoundSql>::failure(
                    QStringLiteral("The query %1 uses :%2, which is no formula of the template.")
                        .arg(query.name, name));
            }
            // Each name becomes one '?', so the nth '?' pairs with the nth value pushed.
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

Result<ReportRows> queryFailed(const TemplateQuery &query, const QString &why) {
    return Result<ReportRows>::failure(
        QStringLiteral("The query %1 failed: %2").arg(query.name, why));
}

bool bind(sqlite3_stmt *stmt, int index, const QVariant &v) {
    // Binds one value by its Qt type. A null becomes SQL NULL, the integer types and bool become
    // 64-bit integers, doubles become reals, and byte arrays become blobs; anything else is bound
    // as UTF-8 text. SQLITE_TRANSIENT makes SQLite copy the buffer before the local QByteArray
    // goes away. Any failed bind returns false.
    if (v.isNull())
        return sqlite3_bind_null(stmt, index) == SQLITE_OK;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return sqlite3_bind_int64(stmt, index, v.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
        return sqlite3_bind_double(stmt, index, v.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        const QByteArray bytes = v.toByteArray();
        return sqlite3_bind_blob(stmt, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        const QByteArray text = v.toString().toUtf8();
        return sqlite3_bind_text(stmt, index, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

// The texts of one column. Most columns of a long list repeat a few values (codes, dates, the
// item of the previous row): each distinct text is made once and shared by the rows that show
// it, which later lets a format or a group key be worked out once per text as well.
class SharedTexts {
public:
    // Compares the raw bytes with the previous call's first. For example, a column "A", "A", "B",
    // "A" converts "A" once, returns it again for row 2, converts "B", and finds "A" in the map
    // for row 4.
    QString text(const char *utf8, int size) {
        const std::string_view bytes(utf8 ? utf8 : "", size_t(size));
        if (m_hasLast && bytes == m_lastBytes)
            return m_last;
        m_lastBytes.assign(bytes);
        m_hasLast = true;
        if (m_shared) {
            if (auto it = m_known.find(m_lastBytes); it != m_known.end())
                return m_last = it->second;
        }
        m_last = QString::fromUtf8(utf8, size);
        // Once 1024 distinct texts are stored, the map is dropped and this column never shares
        // again; only the same-as-last shortcut remains.
        if (m_shared && m_known.size() >= kMostShared) {
            // A column of names or numbers rarely repeats: it is no longer looked up.
            m_shared = false;
            m_known.clear();
        } else if (m_shared) {
            m_known.emplace(m_lastBytes, m_last);
        }
        return m_last;
    }

private:
    static constexpr size_t kMostShared = 1024;
    // Keyed by the raw UTF-8 bytes, so a lookup needs no conversion first.
    std::unordered_map<std::string, QString> m_known;
    std::string m_lastBytes;
    QString m_last;
    bool m_hasLast = false;
    bool m_shared = true;
};

// The rows are read straight from the engine, each value as the Qt driver gives it (a whole
// number, a real, a text, bytes; a missing value as a null text): a long list reads tens of
// thousands of rows, and the driver's per-value round trip costs more than the query.
Result<ReportRows> runQuery(Database &db, const TemplateQuery &query, const BoundSql &bound) {
    // Whatever keeps the statement from running is told as the driver tells it.
    auto refused = [&] {
        // On any refusal, the statement is handed to the database's read-only query just to get
        // its error text. If that query accepts it, a fixed message is used instead.
        auto q = db.readOnlyQuery(bound.sql, bound.params);
        return queryFailed(query, q ? QStringLiteral("the statement could not be read.") : q.error());
    };
    // The raw handle is used only when the driver reports it as a sqlite3*; a closed database or
    // any other driver goes to refused().
    const QVariant handle = db.isOpen() ? db.handle().driver()->handle() : QVariant();
    sqlite3 *raw = handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0
                       ? *static_cast<sqlite3 *const *>(handle.constData())
                       : nullptr;
    if (!raw)
        return refused();
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = bound.sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(raw, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK) {
        // sqlite3_finalize does nothing on a null statement, so this line is correct whether or
        // not prepare produced one.
        sqlite3_finalize(stmt);
        return refused();
    }
    // From here on, the statement is finalized on every return.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> owned(stmt, sqlite3_finalize);
    // One statement only: whatever follows it would never be checked.
    const QByteArray rest =
        tail ? QByteArray(tail, sql.constData() + sql.size() - tail).trimmed() : QByteArray();
    // A null statement means the text held only whitespace or comments. That case, a statement
    // that writes, and any text after the first statement are all refused.
    if (!stmt || !sqlite3_stmt_readonly(stmt) || !rest.isEmpty())
        return refused();
    ReportRows rows;
    // Named as the driver names them.
    for (int c = 0; c < sqlite3_column_count(stmt); ++c)
        rows.columns << QString::fromUtf8(sqlite3_column_name(stmt, c)).remove(QLatin1Char('"'));
    // The placeholder count must match the values exactly. For example, a literal '?' outside
    // quotes in the template adds a placeholder with no value, and the query is refused.
    if (sqlite3_bind_parameter_count(stmt) != bound.params.size())
        return refused();
    for (int i = 0; i < bound.params.size(); ++i)
        if (!bind(stmt, i + 1, bound.params[i]))
            return refused();
    const int columns = int(rows.columns.size());
    // One null-text variant is reused for every NULL cell.
    const QVariant nullText{QMetaType::fromType<QString>()};
    // One SharedTexts per column, so whether to share is decided column by column.
    std::vector<SharedTexts> texts(static_cast<size_t>(columns));
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(stmt, c)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_NULL:
                row << nullText;
                break;
            case SQLITE_BLOB:
                // The blob is copied because SQLite's buffer is valid only until the next step.
                row << QVariant(QByteArray(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                           sqlite3_column_bytes(stmt, c)));
                break;
            default: {
                // sqlite3_column_bytes is called after sqlite3_column_text, so it gives the UTF-8
                // length of that text.
                const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, c));
                row << QVariant(texts[c].text(text, sqlite3_column_bytes(stmt, c)));
                break;
            }
            }
        }
        rows.rows << row;
    }
    // Success ends with SQLITE_DONE. Any other code is reported with the connection's message, and
    // the rows read so far are dropped.
    if (rc != SQLITE_DONE)
        return queryFailed(query, QString::fromUtf8(sqlite3_errmsg(raw)));
    return rows;
}

} // namespace

Result<ReportData> bindReportData(const ReportTemplate &tpl, const QString &dataFile,
                                  const ReportParameters &parameters) {
    ReportData data;
    // Every formula the template declares starts empty under its lowercased name. A caller's value
    // is kept only for a declared name, matched in any case, so extra values are silently dropped.
    for (const QString &name : tpl.formulas)
        data.formulas.insert(name.toLower(), QString());
    for (const NamedFormula &f : parameters.formulas)
        if (data.formulas.contains(f.name.toLower()))
            data.formulas.insert(f.name.toLower(), f.value);

    // A template is data, not code: whatever its queries say, the file stays as it was.
    auto db = Database::openReadOnly(dataFile);
    if (!db)
        return db.status();
    auto catalogue = DataCatalogue::read(*db);
    if (!catalogue)
        return catalogue.status();

    // With no selection, the condition is the constant 1, so {where} still yields the valid SQL
    // "(1)".
    SqlCondition where{QStringLiteral("1"), {}};
    QStringList parts;
    for (const QString &text : {parameters.selection, parameters.groupSelection}) {
        auto condition = parseSelection(text, *catalogue, parameters.today);
        if (!condition)
            return condition.status();
        // A parsed condition with no values is left out entirely, whatever SQL text it has.
        if (!condition->params.isEmpty()) {
            parts << QLatin1Char('(') + condition->sql + QLatin1Char(')');
            where.params += condition->params;
        }
    }
    if (!parts.isEmpty())
        where.sql = parts.join(QStringLiteral(" AND "));

    // The main query is told from the lookups by address, so this pointer must point into
    // tpl.queries.
    const TemplateQuery *main = tpl.mainQuery();
    for (const TemplateQuery &query : tpl.queries) {
        auto bound = bindSql(query, where, data.formulas, parameters.today);
        if (!bound)
            return bound.status();
        // A main query without {where} would ignore the selection, so the run fails instead and
        // names each selection text that is not blank.
        if (&query == main && !bound->hasWhere && !where.params.isEmpty())
            return Result<ReportData>::failure(
                QStringLiteral("The report takes no record selection, but %1 was given.")
                    .arg(QStringList{parameters.selection, parameters.groupSelection}
                             .filter(QRegularExpression(QStringLiteral("\\S")))
                             .join(QStringLiteral(" and "))));
        // Queries run in template order, and the first failure ends the whole bind.
        auto rows = runQuery(*db, query, *bound);
        if (!rows)
            return rows.status();
        if (&query == main)
            data.main = *rows;
        else
            data.lookups.insert(query.name.toLower(), *rows);
    }
    return data;
}

} // namespace lumo
