/*
 * Records every column of every user table and view in an SQLite file, keyed by lower-case names,
 * so that table() and column() accept any spelling and return the stored one, or an empty string
 * when the table or column is absent.
 */
#include "reports/data_catalogue.h"

#include "store/database.h"

namespace lumo {

Result<DataCatalogue> DataCatalogue::read(Database &db) {
    DataCatalogue catalogue;
    // The '!' escape makes the underscore literal, so only names beginning with "sqlite_" are
    // skipped. Ordering by cid keeps each table's columns in declared order.
    auto q = db.query(QStringLiteral(
        "SELECT m.name, p.name FROM sqlite_master AS m, pragma_table_info(m.name) AS p "
        "WHERE m.type IN ('table', 'view') AND m.name NOT LIKE 'sqlite!_%' ESCAPE '!' "
        "ORDER BY m.name, p.cid"));
    if (!q)
        return q.status();
    while (q->next())
        catalogue.addColumn(q->value(0).toString(), q->value(1).toString());
    return catalogue;
}

void DataCatalogue::addColumn(const QString &table, const QString &column) {
    // Two tables whose names differ only in case share one entry, and the later name wins.
    Table &t = m_tables[table.toLower()];
    t.name = table;
    t.columns.insert(column.toLower(), column);
}

QString DataCatalogue::table(const QString &name) const {
    // A missing table yields a default Table whose name is empty.
    return m_tables.value(name.toLower()).name;
}

QString DataCatalogue::column(const QString &table, const QString &name) const {
    return m_tables.value(table.toLower()).columns.value(name.toLower());
}

} // namespace lumo
