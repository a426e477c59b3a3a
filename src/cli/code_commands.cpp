// Double numbers, item code changes and the synchronisation of copied names.

#include "cli/commands.h"

#include "exchange/description_sync.h"
#include "stock/code_changer.h"
#include "stock/double_numbers.h"
#include "store/formats.h"

#include <QTextStream>

namespace lumo::cli {

namespace {

// Three commands that each open the year's database, run one core operation and print its message.
// doubleNumber asks GetDoubleNo for a lettered number: it pads the typed number to eight for OR
// and to six for the other kinds, and prints any warning on standard error. changeItemCode pads
// both codes to eight and succeeds only on the Changed outcome. sync rewrites the copied names of
// one tab. Failures print the core's reason and exit 1; wrong words also go through fail rather
// than usage, so they exit 1 too.
int doubleNumber(const Invocation &inv) {
    DoubleKind kind;
    if (inv.args.size() != 2 || !doubleKindFromName(inv.args[0], &kind))
        return fail(
            QStringLiteral("Usage: lumo-cli --db FILE double-number dr|tra|str|or|rep NUMBER"));
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    // Padded as the number fields pad what is typed.
    const int width = kind == DoubleKind::OR ? 8 : 6;
    auto proposal = GetDoubleNo(*db, kind, padCode(CleanEntry(inv.args[1]), width));
    if (!proposal)
        return fail(proposal.error());
    if (!proposal->warning.isEmpty())
        QTextStream(stderr) << proposal->warning << "\n";
    out(proposal->number); // an empty line when there is nothing to propose
    return 0;
}

int changeItemCode(const Invocation &inv) {
    if (inv.args.size() != 2)
        return fail(QStringLiteral("Usage: lumo-cli --db FILE change-item-code OLD NEW"));
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    const QString oldCode = padCode(CleanEntry(inv.args[0]), 8);
    const QString newCode = padCode(CleanEntry(inv.args[1]), 8);
    // Every outcome other than Changed exits 1 with the report's message.
    const auto report = ItemCodeChanger(*db).change(oldCode, newCode);
    if (report.outcome != ItemCodeChanger::Outcome::Changed)
        return fail(report.message);
    out(report.message);
    return 0;
}

int sync(const Invocation &inv) {
    SyncTab tab;
    if (inv.args.size() != 1 || !DescriptionSync::tabFromName(inv.args[0], &tab))
        return fail(
            QStringLiteral("Usage: lumo-cli --db FILE sync areas|items|descriptions|types"));
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    // A failed sync is worded by failedMessage, which uses both the tab and the outcome.
    const SyncOutcome outcome = DescriptionSync(*db).run(tab);
    if (outcome.failed)
        return fail(DescriptionSync::failedMessage(tab, outcome));
    out(DescriptionSync::doneMessage(tab));
    return 0;
}

// None of these usage lines names an option, so any option beyond the global ones is refused
// before the command runs.
const Registrar doubleNo{
    {QStringLiteral("double-number"), QStringLiteral("double-number dr|tra|str|or|rep NUMBER"),
     QStringLiteral("the lettered number proposed for a number in use"), doubleNumber}};
const Registrar change{
    {QStringLiteral("change-item-code"), QStringLiteral("change-item-code OLD NEW"),
     QStringLiteral("renames an item code in every table of the year"), changeItemCode}};
const Registrar syncNames{{QStringLiteral("sync"),
                           QStringLiteral("sync areas|items|descriptions|types"),
                           QStringLiteral("rewrites the names copied into documents"), sync}};

} // namespace

} // namespace lumo::cli
