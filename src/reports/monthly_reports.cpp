/*
 * Turns a monthly report number and the user's choices into a Plan. A Plan holds the formula texts
 * the template runs with and, for reports over the work tables, a Build. The Build says which
 * tables to make and for which month, area, year, rebate status and dealer. planFor maps the
 * report numbers. The remaining functions return the fixed question, prompt and refusal texts
 * shown before a number is chosen.
 */
#include "reports/monthly_reports.h"

#include "reports/work_tables.h"
#include "stock/posting_state.h"

namespace lumo::monthly {

namespace {

// Builds formula 1 of the sales reports from the audience and the report's wording. For example,
// CBC with report 25 gives aaTez2='C.B.C. MONTHLY SALES SUMMARY REPORT PER AREA (NO REBATES YET)'.
// Any audience other than FD and CBC is named DUMMY F.D.
QString salesTitle(Audience audience, const char *what) {
    const char *who = audience == Audience::FD    ? "F.D."
                      : audience == Audience::CBC ? "C.B.C."
                                                  : "DUMMY F.D.";
    return QStringLiteral("aaTez2='%1 MONTHLY SALES %2'")
        .arg(QLatin1String(who), QLatin1String(what));
}

} // namespace

QString forTheMonth(int month) {
    // The caption comes from postingMonthCaption and is wrapped in a quoted aaTez assignment; the
    // month is not range-checked here.
    return QStringLiteral("aaTez='") + QStringLiteral("For the Month of ") +
           postingMonthCaption(month) + QLatin1Char('\'');
}

std::optional<Plan> planFor(int report, int month, const QString &area, Audience audience,
                            const QString &dealer, int year) {
    // A month outside 1 to 12 yields no plan before the report number is looked at, for every
    // report including 27.
    if (month < 1 || month > 12)
        return std::nullopt;
    // Only FD maps to the F.D. status; both CBC and DummyFD build with the C.B.C. status.
    const RebateStatus status = audience == Audience::FD ? RebateStatus::FD : RebateStatus::CBC;
    Plan p;
    p.report = report;
    Build b;
    b.month = month;
    b.area = area;
    b.year = year;
    b.status = status;
    switch (report) {
    case 19:
    case 20:
    case 21:
        p.formula0 = forTheMonth(month);
        b.tables = Tables::Iou;
        break;
    case 24:
    case 25:
    case 28:
    case 29:
    case 30: {
        // Reports 24, 25 and 28 run only for FD or CBC, and 29 and 30 only for DummyFD. For
        // example, DummyFD with 24 fails the first test and CBC with 29 fails the second.
        if (audience == Audience::DummyFD && report != 29 && report != 30)
            return std::nullopt;
        if ((report == 29 || report == 30) && audience != Audience::DummyFD)
            return std::nullopt;
        p.formula0 = forTheMonth(month);
        // Reports 24 and 29 get the individual title, 25 the summary without rebates, and 28 and
        // 30 the summary with rebates.
        const char *what = report == 24 || report == 29
                               ? "INDIVIDUAL REPORT PER AREA (WITH REBATES)"
                           : report == 25 ? "SUMMARY REPORT PER AREA (NO REBATES YET)"
                                          : "SUMMARY REPORT PER AREA (WITH REBATES)";
        p.formula1 = salesTitle(audience, what);
        b.tables = Tables::OtcAndCash;
        // Only option 3 names one dealer, and only C.B.C. builders take one.
        if (report == 24 && audience == Audience::CBC)
            b.dealer = dealer;
        break;
    }
    case 26:
        // Report 26 sets no formulas; its plan carries only the build.
        b.tables = Tables::Inventory;
        break;
    case 32:
        // Unlike forTheMonth, this uses the lowercase name aatez and appends " (PER AREA)".
        p.formula0 = QStringLiteral("aatez='") + QStringLiteral("ITEM TRACING For the Month of ") +
                     postingMonthCaption(month) + QStringLiteral(" (PER AREA)'");
        b.tables = Tables::Tracing;
        break;
    case 27:
        // Report 27 returns before a build is attached, so its plan has no build; its formula and
        // selection come from the rebates module.
        p.formula0 = rebates::printFormula(month);
        p.selection = rebates::printSelection(month);
        return p;
    default:
        return std::nullopt;
    }
    // Every other accepted report reaches here with the month, area, year, status and tables
    // filled in.
    p.build = b;
    return p;
}

QString outputQuestion() {
    return QStringLiteral("Select Output...") + QLatin1Char('\n') +
           QStringLiteral("          YES = With Rebates") + QLatin1Char('\n') +
           QStringLiteral("          NO = No Rebates");
}

QString rebatesQuestion() {
    return QStringLiteral("Select Output...") + QLatin1Char('\n') +
           QStringLiteral("          YES = F.D.") + QLatin1Char('\n') +
           QStringLiteral("          NO = C.B.C.");
}

QString individualCodePrompt() {
    return QStringLiteral("Enter Code for Individual Report:");
}

QString refusalFor(int report, const QString &area) {
    // Only report 26 with the all-areas code is refused; every other pairing returns an empty text
    // and may run.
    if (report == 26 && area == QLatin1String(kAllAreas))
        return QStringLiteral("All areas option has been disabled since Version 3.5 of this "
                              "system.");
    return {};
}

QString rebatesLevelRefusal(const QString &userName, int level) {
    // Levels 3 and above pass with an empty text; lower levels get a text naming the user and the
    // level.
    if (level >= 3)
        return {};
    return QStringLiteral("Only users with level access of 3 or 4 are allowed to use this "
                          "option. Your level of access %1 is only %2. Thank you.")
        .arg(userName)
        .arg(level);
}

QString dailyPaymentsQuestion() {
    // Unlike the other questions, this one breaks lines with CR LF and leaves a blank line after
    // the heading.
    return QStringLiteral("Choose an Option:") + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("    Yes = TRA Payments") + QStringLiteral("\r\n") +
           QStringLiteral("    No = Cash Payment");
}

} // namespace lumo::monthly
