// Next document numbers and the shared one-value look-ups of the yearly database.

#include "cli/commands.h"

#include "store/formats.h"
#include "store/lookups.h"
#include "store/numbering.h"

namespace lumo::cli {

namespace {

int nextNumber(const Invocation &inv) {
    // The database is resolved before the kind is checked, so a missing --db is reported before a
    // bad kind.
    QString error;
    const QString db = inv.yearDatabase(&error);
    if (db.isEmpty())
        return fail(error);
    // The kind is lowercased, so "TRA", "Or" and "cash" are all accepted.
    const QString kind = inv.args.value(0).toLower();
    // The empty string is only a placeholder; each accepted kind assigns its own look-up result
    // over it.
    Result<QString> next = QString();
    if (kind == QLatin1String("tra"))
        next = NextTRANo(db);
    else if (kind == QLatin1String("or"))
        next = NextORNo(db);
    else if (kind == QLatin1String("cash"))
        next = NextCashNo(db);
    else
        return fail(QStringLiteral("Usage: lumo-cli --db FILE next-number tra|or|cash"));
    if (!next)
        return fail(next.error());
    out(*next); // an empty line when every number is taken
    return 0;
}

int memberName(const Invocation &inv) {
    QString error;
    const QString db = inv.yearDatabase(&error);
    if (db.isEmpty())
        return fail(error);
    // This check runs after the database is resolved, so a missing --db is reported first even
    // when the words are also wrong.
    if (inv.args.size() != 1)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE member-name ID"));
    // Padded as the I.D. fields pad what is typed.
    auto name = GetMemberName(db, padCode(CleanEntry(inv.args[0]), 6));
    if (!name)
        return fail(name.error());
    out(*name);
    return 0;
}

int surchargeRate(const Invocation &inv) {
    QString error;
    const QString db = inv.yearDatabase(&error);
    if (db.isEmpty())
        return fail(error);
    bool ok = false;
    // With zero or several words, parseNumber is never called and ok stays false, so the usage
    // text is printed.
    const double amount = inv.args.size() == 1 ? parseNumber(inv.args[0], &ok) : 0;
    if (!ok)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE surcharge-rate AMOUNT"));
    auto rate = GetSurchargePercent(db, amount);
    if (!rate)
        return fail(rate.error());
    // QString::number uses its default formatting, so a rate of 2.5 prints as "2.5" and a rate of
    // 3 prints as "3".
    out(QString::number(*rate));
    return 0;
}

const Registrar next{{QStringLiteral("next-number"), QStringLiteral("next-number tra|or|cash"),
                      QStringLiteral("the next T.R.A., O.R. or cash-sale number"), nextNumber}};
const Registrar member{{QStringLiteral("member-name"), QStringLiteral("member-name ID"),
                        QStringLiteral("a member's display name, or UNKNOWN"), memberName}};
const Registrar surcharge{
    {QStringLiteral("surcharge-rate"), QStringLiteral("surcharge-rate AMOUNT"),
     QStringLiteral("the surcharge rate of the amount's bracket"), surchargeRate}};

} // namespace

} // namespace lumo::cli
