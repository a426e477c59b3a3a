/*
 * Builds the wording of access-level refusals from the signed-in user's display name and numeric
 * level.
 */
#include "store/current_user.h"

namespace lumo {

QString levelTail(const CurrentUser &user) {
    // The tail starts with a space so that it can follow a full sentence directly.
    return QStringLiteral(" Your level of access ") + user.displayName +
           QStringLiteral(" is only ") + QString::number(user.level) +
           QStringLiteral(". Thank you.");
}

QString levelFourRefusal(const CurrentUser &user) {
    return QStringLiteral("Only users with level access of 4 are allowed to use this option.") +
           levelTail(user);
}

} // namespace lumo
