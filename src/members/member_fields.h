#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumo {

// The member's status codes, their descriptions and the tags the member list shows.
struct MemberStatus {
    QString code;        // "1" to "5"
    QString description; // "FRANCHISE DEALER", ...
    QString listTag;     // "FD", ...
    QString filterLetter() const { return listTag.left(1); }
};

const QList<MemberStatus> &memberStatuses();
// The status of a code, or nullptr for a code outside "1" to "5".
const MemberStatus *findMemberStatus(const QString &code);
QString statusDescription(const QString &code);
// A scanned member card reads "$" and the I.D.: the I.D.; any other text as it is.
QString memberIdFromCard(const QString &scanned);

// The value a typed text gives a field, or nullopt when the field refuses it (the field then
// keeps its previous text).
// Sex: a text beginning with M gives "MALE", with F "FEMALE".
std::optional<QString> sexEntry(const QString &typed);
// Status code: exactly one of "1" to "5".
std::optional<QString> statusEntry(const QString &typed);
// Active: a text beginning with Y gives "YES", with N "NO".
std::optional<QString> activeEntry(const QString &typed);

inline constexpr double kMaxCreditLine = 99999999.0;

// The new-member defaults. The last valid sex, status code and active flag typed and the last
// valid registration date entered become the defaults for the next new member; they last as long
// as the program runs.
struct MemberDefaults {
    QString sex = QStringLiteral("FEMALE");
    QString statcode = QStringLiteral("1");
    QDate datereg;
    QString actives = QStringLiteral("YES");
};

} // namespace lumo
