#pragma once

#include "store/result.h"

#include <QMap>
#include <QString>

namespace lumo {

class Database;

// The tables and columns that a data file really has, found by any spelling and given back
// in the file's own spelling. Record selections may name only these.
class DataCatalogue {
public:
    static Result<DataCatalogue> read(Database &db);

    // The stored names, or empty when the file has no such table or column.
    QString table(const QString &name) const;
    QString column(const QString &table, const QString &name) const;

    void addColumn(const QString &table, const QString &column);

private:
    struct Table {
        QString name;
        QMap<QString, QString> columns; // lower-case -> stored
    };
    QMap<QString, Table> m_tables; // lower-case -> table
};

} // namespace lumo
