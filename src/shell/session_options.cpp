/*
 * Reads the supervisor switches from the settings for one access level.
 */
#include "shell/session_options.h"

#include "store/settings.h"

namespace lumo {

SessionOptions SessionOptions::read(const Settings &settings, int level) {
    SessionOptions options;
    // Above level 4, "Delete" and "DRAccess" are forced off, so level 5 with "Delete" on still
    // gets askSupervisor false; the other two switches apply at every level.
    const bool developer = level > 4;
    options.askSupervisor =
        !developer && settings.supervisorOption(QStringLiteral("Delete"), false);
    options.drAccess = !developer && settings.supervisorOption(QStringLiteral("DRAccess"), false);
    options.cashLimit = settings.supervisorOption(QStringLiteral("CashLimit"), false);
    options.popDateCash = settings.supervisorOption(QStringLiteral("PopDateCash"), false);
    return options;
}

} // namespace lumo
