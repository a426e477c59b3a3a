// Member register commands.

#include "cli/commands.h"

#include "members/member_register.h"

namespace lumo::cli {

namespace {

int nextMemberId(const Invocation &inv) {
    QString error;
    const QString db = inv.yearDatabase(&error);
    if (db.isEmpty())
        return fail(error);
    if (!inv.args.isEmpty())
        return fail(QStringLiteral("Usage: lumo-cli --db FILE next-member-id"));
    auto id = GetMemberID(db);
    if (!id)
        return fail(id.error());
    out(*id); // an empty line when every I.D. is taken
    return 0;
}

const Registrar nextId{{QStringLiteral("next-member-id"), QStringLiteral("next-member-id"),
                        QStringLiteral("the lowest I.D. no. that no member has"), nextMemberId}};

} // namespace

} // namespace lumo::cli
