#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

// An answer to a report option's Yes/No/Cancel question.
enum class ReportAnswer { Yes, No, Cancel };

// "List of Staffs, FDs and CBCs": the question that picks the list, and the report each answer
// runs (Yes all areas, No per area, Cancel none).
QString staffListQuestion();
std::optional<int> staffListReport(ReportAnswer answer);

// The report options of the Reports area, 0 to 18.
namespace reportoptions {

inline constexpr int kCount = 19;
inline constexpr int kStaffList = 11;
inline constexpr int kItemList = 12;
inline constexpr int kAreaList = 13;
inline constexpr int kFirstMonthSummary = 14; // to 18

QString caption(int option);
// The options that ask for a month before they run (0, 3 to 10, 14 to 18).
bool needsMonth(int option);
// The options whose work tables (or rebates) are not built by this version: they are listed
// and refuse with unavailableMessage().
bool isAvailable(int option);
QString unavailableMessage(int option);
// "* Means exclusive reporting on the network (One at a time)"
QString notice();

// "JANUARY" .. "DECEMBER" of the month panel.
QStringList monthNames();

// "List of Item Names and Prices": Yes complete, No complete filtered by date, Cancel summarized.
QString itemListQuestion();
struct ReportChoice {
    int report = 0;
    QString selection; // the record selection (textB)
};
ReportChoice itemListReport(ReportAnswer answer);

// Options 14 to 18: the report of the month with its formula and selection.
struct MonthSummary {
    int report = 0;
    QString formula0;
    QString selection;
};
std::optional<MonthSummary> monthSummary(int option, int month);
// The same by report number, 14 to 18.
std::optional<MonthSummary> monthSummaryReport(int report, int month);

// The area panel's lines: "ALL AREAS / OUTLETS-XXXXXX", then Description + "-" + codes by
// description. The area of a line is its last six characters.
Result<QStringList> areaLines(Database &db);
QString areaOfLine(const QString &line);

} // namespace reportoptions

} // namespace lumo
