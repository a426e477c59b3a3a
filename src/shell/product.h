#pragma once

#include "shell/users.h"

#include <QString>

namespace lumo {

inline const QString kProductName = QStringLiteral("Online LUMO Credit/Sales and Inventory System");
inline const QString kVersion = QStringLiteral(" vWin.8");

// The main window's caption for the signed-in user.
QString mainWindowCaption(const CurrentUser &user);
// "&About ..." menu caption.
QString aboutCaption();
// "&Log Off <name>..." menu caption.
QString logOffCaption(const CurrentUser &user);

} // namespace lumo
