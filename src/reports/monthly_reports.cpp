#include "reports/monthly_reports.h"

#include "stock/posting_state.h"

namespace lumo::monthly {

QString forTheMonth(int month) {
    return QStringLiteral("aaTez='") + QStringLiteral("For the Month of ") +
           postingMonthCaption(month) + QLatin1Char('\'');
}

QString salesTitle(int report, int status) {
    const bool dummy = report == 29 || report == 30;
    const char *who = dummy ? "DUMMY F.D." : status == 2 ? "C.B.C." : "F.D.";
    const char *what = report == 24 || report == 29 ? "INDIVIDUAL REPORT PER AREA (WITH REBATES)"
                       : report == 25               ? "SUMMARY REPORT PER AREA (NO REBATES YET)"
                                                    : "SUMMARY REPORT PER AREA (WITH REBATES)";
    return QStringLiteral("aaTez2='%1 MONTHLY SALES %2'")
        .arg(QLatin1String(who), QLatin1String(what));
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

QString allAreasRefusal() {
    return QStringLiteral("All areas option has been disabled since Version 3.5 of this system.");
}

QString rebatesLevelRefusal(const QString &userName, int level) {
    if (level >= 3)
        return {};
    return QStringLiteral("Only users with level access of 3 or 4 are allowed to use this "
                          "option. Your level of access %1 is only %2. Thank you.")
        .arg(userName)
        .arg(level);
}

QString dailyPaymentsQuestion() {
    return QStringLiteral("Choose an Option:") + QStringLiteral("\r\n") + QStringLiteral("\r\n") +
           QStringLiteral("    Yes = TRA Payments") + QStringLiteral("\r\n") +
           QStringLiteral("    No = Cash Payment");
}

} // namespace lumo::monthly
