/*
 * Builds the main window's caption and two menu captions from the product name, the version and
 * the signed-in user.
 */
#include "shell/product.h"

namespace lumo {

QString mainWindowCaption(const CurrentUser &user) {
    // Nine spaces separate the product, the user name and the access level in the caption.
    const QString gap(9, QLatin1Char(' '));
    return kProductName + kVersion + gap + QStringLiteral("Username: ") + user.displayName + gap +
           QStringLiteral("Level of Access: ") + QString::number(user.level) +
           QStringLiteral(" (") + user.levelName + QStringLiteral(")");
}

QString aboutCaption() {
    return QStringLiteral("&About ") + kProductName + kVersion + QStringLiteral("...");
}

QString logOffCaption(const CurrentUser &user) {
    return QStringLiteral("&Log Off ") + user.displayName + QStringLiteral("...");
}

} // namespace lumo
