#pragma once

#include <QString>

namespace lumo {

// The signed-in user; it stays until the next sign-in.
struct CurrentUser {
    QString userName;    // as typed
    QString displayName; // first character upper-cased
    int level = 0;
    QString levelName;
    QString fullName;
    QString nameCode;
    QString memberName = QStringLiteral("UNKNOWN");
    bool superUser = false;

    bool signedIn() const { return !userName.isEmpty(); }
};

// " Your level of access NAME is only N. Thank you.": the tail of every level refusal.
QString levelTail(const CurrentUser &user);
// "Only users with level access of 4 are allowed ..." with the user's name and level.
QString levelFourRefusal(const CurrentUser &user);

} // namespace lumo
