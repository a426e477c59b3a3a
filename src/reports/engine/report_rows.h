#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumo {

// The rows of one query, columns found by name whatever their case.
struct ReportRows {
    QStringList columns;
    QList<QVariantList> rows;
    int column(const QString &name) const {
        for (int i = 0; i < columns.size(); ++i)
            if (columns[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

// What a template is laid out from: its queries' rows and its formulas' values.
struct ReportData {
    ReportRows main;
    QMap<QString, ReportRows> lookups; // other queries by lower-case name
    QMap<QString, QString> formulas;   // every formula of the template, lower-case name -> value
};

} // namespace lumo
