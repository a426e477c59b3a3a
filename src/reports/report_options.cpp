#include "reports/report_options.h"

namespace lumo {

QString staffListQuestion() {
    return QStringLiteral("Select Report...") + QLatin1Char('\n') +
           QStringLiteral("          Yes = All Areas") + QLatin1Char('\n') +
           QStringLiteral("          No = Per Area");
}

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

} // namespace lumo
