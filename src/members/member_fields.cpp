/*
 * Rules for member entry fields: the fixed list of status codes and their list tags, how a typed
 * sex, status or active text becomes a stored value, and the I.D. read from a scanned card. Each
 * entry function returns nullopt when it refuses the text.
 */
#include "members/member_fields.h"

namespace lumo {

namespace {

QString firstLetter(const QString &typed) {
    // Only the first non-blank character counts, upper-cased: " female" gives "F" and an empty
    // text gives "".
    return typed.trimmed().left(1).toUpper();
}

} // namespace

const QList<MemberStatus> &memberStatuses() {
    // Built once on first use. findMemberStatus returns pointers into this list, which stay valid
    // for the rest of the program.
    static const QList<MemberStatus> statuses{
        {QStringLiteral("1"), QStringLiteral("FRANCHISE DEALER"), QStringLiteral("FD")},
        {QStringLiteral("2"), QStringLiteral("CERTIFIED BEAUTY CONSULTANT"), QStringLiteral("CB")},
        {QStringLiteral("3"), QStringLiteral("OUTLET STAFF"), QStringLiteral("OS")},
        {QStringLiteral("4"), QStringLiteral("MAIN CENTER STAFF"), QStringLiteral("MS")},
        {QStringLiteral("5"), QStringLiteral("DISTRIBUTOR"), QStringLiteral("DT")},
    };
    return statuses;
}

const MemberStatus *findMemberStatus(const QString &code) {
    for (const MemberStatus &s : memberStatuses())
        if (s.code == code)
            return &s;
    return nullptr;
}

QString statusDescription(const QString &code) {
    const MemberStatus *s = findMemberStatus(code.trimmed());
    return s ? s->description : QString();
}

std::optional<QString> sexEntry(const QString &typed) {
    const QString letter = firstLetter(typed);
    // "m", "Male" and "mx" all give "MALE"; an empty text gives nullopt.
    if (letter == QLatin1String("M"))
        return QStringLiteral("MALE");
    if (letter == QLatin1String("F"))
        return QStringLiteral("FEMALE");
    return std::nullopt;
}

std::optional<QString> statusEntry(const QString &typed) {
    // Surrounding blanks are dropped, so " 3 " is accepted as "3". The comparison is exact, so
    // "03" is refused.
    const QString code = typed.trimmed();
    if (!findMemberStatus(code))
        return std::nullopt;
    return code;
}

std::optional<QString> activeEntry(const QString &typed) {
    const QString letter = firstLetter(typed);
    if (letter == QLatin1String("Y"))
        return QStringLiteral("YES");
    if (letter == QLatin1String("N"))
        return QStringLiteral("NO");
    return std::nullopt;
}

QString memberIdFromCard(const QString &scanned) {
    // "$0012345" gives "001234", the six characters after the "$". A shorter text after the "$"
    // gives what there is.
    return scanned.startsWith(QLatin1Char('$')) ? scanned.mid(1, 6) : scanned;
}

} // namespace lumo
