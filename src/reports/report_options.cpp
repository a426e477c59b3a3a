/*
 * Maps the Reports area's option numbers and Yes/No/Cancel answers to report numbers, selections
 * and formulas, and builds the texts the option panels show. Options are numbered 0 to 18 in
 * caption order. The month summaries 14 to 18 share their numbers with the reports they run, and
 * each picks its table from a fixed list by that offset. areaLines() reads the area table for the
 * area panel, and areaOfLine() gets the code back from a chosen line.
 */
#include "reports/report_options.h"

#include "stock/posting_state.h"

#include <array>

namespace lumo {

QString staffListQuestion() {
    return QStringLiteral("Select Report...") + QLatin1Char('\n') +
           QStringLiteral("          Yes = All Areas") + QLatin1Char('\n') +
           QStringLiteral("          No = Per Area");
}

// Cancel gives no report, so nothing runs.
std::optional<int> staffListReport(ReportAnswer answer) {
    switch (answer) {
    case ReportAnswer::Yes:
        return 11;
    case ReportAnswer::No:
        return 111;
    case ReportAnswer::Cancel:
        break;
    }
    return std::nullopt;
}

namespace reportoptions {

namespace {

// The order here is the option numbering: index 11 is the staff list, 12 the item list, 13 the
// area list and 14 to 18 the month summaries, as the header's constants name them.
constexpr std::array<const char *, kCount> kCaptions = {
    "Monthly Inventory Reports *",
    "Top Sales for the Given Period",
    "Top Sales for the Given Period (Per Type)",
    "C.B.C. Monthly Sales Per Area (Individual) *",
    "C.B.C. Monthly Sales Per Area (Summarized) *",
    "I.O.U. Monthly Sales (Individual) *",
    "I.O.U. Monthly Sales (Summarized) *",
    "I.O.U. Monthly Sales (Individual/Summarized) *",
    "F.D. Monthly Sales Per Area (Individual) *",
    "F.D. Monthly Sales Per Area (Summarized) *",
    "Compute Rebates for the Month",
    "List of Staffs, FDs and CBCs",
    "List of Item Names and Prices",
    "List of Areas/Outlets",
    "D.R. Summary for the Month",
    "T.R.A. Summary for the Month",
    "S.T.R. Summary for the Month",
    "Replacement Summary for the Month",
    "O.R. Summary for the Month",
};

// The table each month summary selects on, as the selection names it.
constexpr std::array<const char *, 5> kSummaryTables = {"DR", "TRA", "STR", "Rep", "OFR"};

} // namespace

// An option outside 0 to 18 gives an empty caption.
QString caption(int option) {
    return option >= 0 && option < kCount ? QString::fromLatin1(kCaptions[size_t(option)])
                                           : QString();
}

bool needsMonth(int option) {
    return option == 0 || (option >= 3 && option <= 10) || (option >= 14 && option <= 18);
}

bool isAvailable(int option) {
    return option == 1 || option == 2 || (option >= 11 && option <= 18);
}

// The trailing " *" that marks exclusive options is dropped from the name in the message.
QString unavailableMessage(int option) {
    QString name = caption(option);
    if (name.endsWith(QLatin1String(" *")))
        name.chop(2);
    return QStringLiteral("\"%1\" is not available in this version of the system yet.")
        .arg(name);
}

QString notice() {
    return QStringLiteral("* Means exclusive reporting on the network (One at a time)");
}

QStringList monthNames() {
    QStringList names;
    for (int m = 1; m <= 12; ++m)
        names << postingMonthCaption(m);
    return names;
}

QString itemListQuestion() {
    return QStringLiteral("Select Report...") + QLatin1Char('\n') +
           QStringLiteral("          Yes = Complete Pricing") + QLatin1Char('\n') +
           QStringLiteral("          No = Complete Pricing (Filtered Date)") + QLatin1Char('\n') +
           QStringLiteral("          Cancel = Summarized Pricing");
}

// Cancel runs the summarized report 122. No runs the same report 12 as Yes, but with a selection
// that keeps only prices whose Date2 is on or after the run's date.
ReportChoice itemListReport(ReportAnswer answer) {
    switch (answer) {
    case ReportAnswer::Yes:
        return {12, {}};
    case ReportAnswer::No:
        return {12, QStringLiteral("{ITEMPRICES.Date2}>=CurrentDate")};
    case ReportAnswer::Cancel:
        break;
    }
    return {122, {}};
}

// The table is picked by report - 14. For example, report 16 with month 3 gives the selection
// month({STR.Dates})=3 together with formula aaa='2'. A report or month out of range gives
// nullopt.
std::optional<MonthSummary> monthSummaryReport(int report, int month) {
    if (report < 14 || report > 18 || month < 1 || month > 12)
        return std::nullopt;
    return MonthSummary{report, QStringLiteral("aaa='2'"),
                        QStringLiteral("month({%1.Dates})=%2")
                            .arg(QLatin1String(kSummaryTables[size_t(report - 14)]))
                            .arg(month)};
}

std::optional<MonthSummary> monthSummary(int option, int month) {
    // Options 14 to 18 run the reports of the same numbers.
    return monthSummaryReport(option, month);
}

Result<QStringList> areaLines(Database &db) {
    auto query = db.query(QStringLiteral("SELECT codes, Description FROM area ORDER BY "
                                         "Description"));
    // A failed query passes on the database's own status.
    if (!query)
        return query.status();
    // "XXXXXX" is six characters, so areaOfLine() on this first line gives "XXXXXX".
    QStringList lines{QStringLiteral("ALL AREAS / OUTLETS-XXXXXX")};
    while (query->next())
        // The name first: a line's area is its last six characters, as on the first line.
        lines << query->value(1).toString() + QLatin1Char('-') + query->value(0).toString();
    return lines;
}

// A line shorter than six characters comes back whole.
QString areaOfLine(const QString &line) {
    return line.right(6);
}

} // namespace reportoptions

} // namespace lumo
