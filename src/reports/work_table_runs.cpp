#include "reports/work_table_runs.h"

#include <QSysInfo>

namespace lumo {

QString builderName(const QString &userName) {
    return userName + QStringLiteral(" on ") + QSysInfo::machineHostName();
}

BuildRun buildWorkTables(Database &, const monthly::Build &, const QString &,
                         const BuildProgress &) {
    // The work-table builders join here.
    return {Outcome::refused(
                QStringLiteral("The monthly work tables are not available in this version of "
                               "the system yet.")),
            false};
}

} // namespace lumo
