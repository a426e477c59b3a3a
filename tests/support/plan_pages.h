#pragma once

#include "reports/engine/report_document.h"
#include "reports/monthly_reports.h"
#include "reports/report_engine.h"
#include "store/clock.h"

#include <QCoreApplication>
#include <QDateTime>

namespace lumo::test {

// A monthly report's plan rendered over a year file with the program folder's templates, as
// printed on March 31, 2010 at 5 PM.
inline Result<ReportDocument> renderPlan(const QString &year, const monthly::Plan &plan) {
    Clock clock([] { return QDateTime(QDate(2010, 3, 31), QTime(17, 0, 0)); });
    ReportEngine engine(QCoreApplication::applicationDirPath(), clock);
    engine.setWorkingDatabase(year);
    engine.setFormula(0, plan.formula0);
    engine.setFormula(1, plan.formula1);
    return engine.render(engine.prepare(plan.report, {}, plan.selection));
}

} // namespace lumo::test
