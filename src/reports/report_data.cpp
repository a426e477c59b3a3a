#include "reports/report_data.h"

#include "reports/data_catalogue.h"
#include "reports/engine/report_template.h"
#include "reports/selection_parser.h"
#include "store/database.h"
#include "store/formats.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace lumo {

namespace {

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
            if (name.compare(QLatin1String("CurrentDate"), Qt::CaseInsensitive) == 0) {
                out.params << storedDate(today);
            } else if (formulas.contains(name.toLower())) {
                out.params << formulas.value(name.toLower());
            } else {
                return Result<BoundSql>::failure(
                    QStringLiteral("The query %1 uses :%2, which is no formula of the template.")
                        .arg(query.name, name));
            }
            out.sql += QLatin1Char('?');
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

Result<ReportRows> runQuery(Database &db, const TemplateQuery &query, const BoundSql &bound) {
    auto q = db.readOnlyQuery(bound.sql, bound.params);
    if (!q)
        return Result<ReportRows>::failure(
            QStringLiteral("The query %1 failed: %2").arg(query.name, q.error()));
    ReportRows rows;
    const QSqlRecord record = q->record();
    for (int i = 0; i < record.count(); ++i)
        rows.columns << record.fieldName(i);
    while (q->next()) {
        QVariantList row;
        row.reserve(rows.columns.size());
        for (int i = 0; i < rows.columns.size(); ++i)
            row << q->value(i);
        rows.rows << row;
    }
    return rows;
}

} // namespace

Result<ReportData> bindReportData(const ReportTemplate &tpl, const QString &dataFile,
                                  const ReportParameters &parameters) {
    ReportData data;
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

    SqlCondition where{QStringLiteral("1"), {}};
    QStringList parts;
    for (const QString &text : {parameters.selection, parameters.groupSelection}) {
        auto condition = parseSelection(text, *catalogue, parameters.today);
        if (!condition)
            return condition.status();
        if (!condition->params.isEmpty()) {
            parts << QLatin1Char('(') + condition->sql + QLatin1Char(')');
            where.params += condition->params;
        }
    }
    if (!parts.isEmpty())
        where.sql = parts.join(QStringLiteral(" AND "));

    const TemplateQuery *main = tpl.mainQuery();
    for (const TemplateQuery &query : tpl.queries) {
        auto bound = bindSql(query, where, data.formulas, parameters.today);
        if (!bound)
            return bound.status();
        if (&query == main && !bound->hasWhere && !where.params.isEmpty())
            return Result<ReportData>::failure(
                QStringLiteral("The report takes no record selection, but %1 was given.")
                    .arg(QStringList{parameters.selection, parameters.groupSelection}
                             .filter(QRegularExpression(QStringLiteral("\\S")))
                             .join(QStringLiteral(" and "))));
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
