#pragma once

#include "reports/engine/report_rows.h"
#include "reports/report_formula.h"
#include "store/result.h"

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace lumo {

struct ReportTemplate;

// What a run hands to the template: formulas, the two selection texts and today's date.
struct ReportParameters {
    QList<NamedFormula> formulas;
    QString selection;
    QString groupSelection; // a second selection, applied as well
    QDate today;
};

// Runs the template's queries over the data file. Formulas and today's date reach the SQL as
// bound values (":name", ":CurrentDate"); the selections become the "{where}" condition of the
// queries that have one, also with bound values.
Result<ReportData> bindReportData(const ReportTemplate &tpl, const QString &dataFile,
                                  const ReportParameters &parameters);

} // namespace lumo
