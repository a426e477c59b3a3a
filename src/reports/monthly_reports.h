#pragma once

#include <QString>

namespace lumo {

// The questions, refusals and formulas of the Reports area's monthly options; what each report
// builds is in work_table_reports.h.
namespace monthly {

// "aaTez='For the Month of MARCH'"
QString forTheMonth(int month);
// "aaTez2='F.D. MONTHLY SALES INDIVIDUAL REPORT PER AREA (WITH REBATES)'" and the others of
// reports 24, 25, 28 (F.D. for status 1, C.B.C. for status 2) and 29, 30 (dummy F.D.s).
QString salesTitle(int report, int status);

// Options 4 and 9: "Select Output..." with Yes = with rebates (28), No = no rebates (25).
QString outputQuestion();
// Option 10: "Select Output..." with Yes = F.D., No = C.B.C.
QString rebatesQuestion();
// Option 3: the input box's prompt.
QString individualCodePrompt();
// Option 0 with every area.
QString allAreasRefusal();
// Option 10 for levels 1 and 2; empty when the level may compute rebates.
QString rebatesLevelRefusal(const QString &userName, int level);
// "Daily &Payment Reports": Yes 33, No 333.
QString dailyPaymentsQuestion();

} // namespace monthly

} // namespace lumo
