// Rebates of the month: one dealer's rebate added or edited as the rebates panel does it.

#include "cli/commands.h"

#include "rebates/rebates.h"
#include "reports/monthly_reports.h"
#include "reports/work_table_runs.h"
#include "shell/users.h"
#include "store/formats.h"

#include <limits>

namespace lumo::cli {

namespace {

// Shown by usage() for any missing or out-of-range option.
const QString kRebateUsage = QStringLiteral(
    "rebate --status 1|2 --month M --area CODE --type CODE --dealer ID --formula P1 P2 P3 "
    "--user NAME");

int rebate(const Invocation &inv) {
    const QString status = inv.option(QStringLiteral("--status"));
    bool okMonth = false;
    const int month = inv.option(QStringLiteral("--month")).toInt(&okMonth);
    const QString area = padCode(CleanEntry(inv.option(QStringLiteral("--area"))), 6);
    const QString type = padCode(CleanEntry(inv.option(QStringLiteral("--type"))), 2);
    const QString dealer = padCode(CleanEntry(inv.option(QStringLiteral("--dealer"))), 6);
    // The three formula numbers are --formula's value followed by the two positional arguments.
    // For example, --formula 10 5 2 gives 10, 5 and 2, which is why exactly two positionals are
    // required.
    const QStringList numbers = QStringList{inv.option(QStringLiteral("--formula"))} + inv.args;
    // The status must be 1 or 2 and the month 1 to 12. Area, type and dealer must not be blank
    // after padding, and the literal area XXXXXX is refused.
    if ((status != QLatin1String("1") && status != QLatin1String("2")) || !okMonth || month < 1 ||
        month > 12 || inv.args.size() != 2 || !inv.has(QStringLiteral("--user")) ||
        area.trimmed().isEmpty() || type.trimmed().isEmpty() || dealer.trimmed().isEmpty() ||
        area == QLatin1String("XXXXXX"))
        return usage(kRebateUsage);
    QString error;
    const QString path = inv.yearDatabase(&error);
    // With neither --db nor --data, the usage line is shown. When a file was named, its own error
    // is reported instead.
    if (path.isEmpty()) {
        // A year file that was given but cannot be used says why.
        if (!inv.has(QStringLiteral("--db")) && !inv.has(QStringLiteral("--data")))
            return usage(kRebateUsage);
        return fail(error);
    }

    // The rules of the Reports area's option and of the formula fields, in their order.
    auto user = namedUserRow(inv);
    if (!user)
        return fail(user.error());
    const CurrentUser who = currentUserOf(*user, inv.option(QStringLiteral("--user")).trimmed());
    // The Reports area's level rule is checked before the numbers or the file, so a refused user
    // learns nothing more.
    if (const QString refusal = monthly::rebatesLevelRefusal(who.displayName, who.level);
        !refusal.isEmpty())
        return fail(refusal);
    // Not a number reads as NaN, which no range takes.
    const auto numberOf = [](const QString &text) {
        bool ok = false;
        const double v = parseNumber(text, &ok);
        return ok ? v : std::numeric_limits<double>::quiet_NaN();
    };
    // The numbers are checked before the file is opened or any table is built, so a bad formula
    // costs no build.
    const FormulaNumbers formula{numberOf(numbers[0]), numberOf(numbers[1]), numberOf(numbers[2])};
    if (const Outcome checked = rebates::checkNumbers(formula); !checked)
        return fail(checked.message());

    const auto now = inv.now(&error);
    if (!now)
        return fail(error);
    auto db = Database::open(path);
    if (!db)
        return fail(db.error());
    // Status 2 is the C.B.C. rebate; status 1 is F.D.
    const RebateStatus kind = status == QLatin1String("2") ? RebateStatus::CBC : RebateStatus::FD;
    // The O.T.C. tables of the month and area are built, for the year of the run's clock.
    const monthly::Build build{monthly::Tables::Otc, kind, {}, month, area, now->date().year()};
    // Held until the rebate is stored: no other build changes the gross meanwhile.
    std::optional<WorkTableLock> lock;
    // The build fills the lock when it takes one. The lock lives until this function returns,
    // across the lookups and the accept below.
    const BuildRun run =
        buildWorkTables(*db, build, builderName(inv.option(QStringLiteral("--user")).trimmed()),
                        terminalBuildProgress(), &lock);
    if (run.cancelled)
        return fail(QStringLiteral("Generation cancelled; no rebate was recorded."));
    if (!run.outcome.isDone())
        return fail(run.outcome.message());

    // The lines as the panel's lists show them.
    auto types = rebates::typeLines(*db);
    auto areas = rebates::areaLines(*db, area);
    if (!types)
        return fail(types.error());
    if (!areas)
        return fail(areas.error());
    // The area line is the first line areaLines returns for the code, and empty when it returns
    // none.
    QString typeLine, areaLine = areas->value(0);
    // If two lines carry the same type code, the last one is kept.
    for (const QString &line : *types)
        if (rebates::typeCodeOfLine(line) == type)
            typeLine = line;
    if (typeLine.isEmpty())
        return fail(QStringLiteral("Type code %1 not found. Re-check entries.").arg(type));
    if (areaLine.isEmpty())
        return fail(QStringLiteral("Area code %1 not found. Re-check entries.").arg(area));
    // Only dealers listed for this type, area and month can be chosen, as in the panel.
    auto dealers = rebates::dealerLines(*db, type, area, month);
    if (!dealers)
        return fail(dealers.error());
    QString dealerLine;
    for (const QString &line : *dealers)
        if (rebates::dealerCodeOfLine(line) == dealer)
            dealerLine = line;
    if (dealerLine.isEmpty())
        return fail(QStringLiteral("I.D. Code %1 has no O.T.C. sales of type %2 in this area and "
                                   "month. Re-check entries.")
                        .arg(dealer, type));

    // The callback is run against the database acceptRebate uses. Without a lock it refuses with
    // the lost-lock message, so nothing is stored on tables another build may have changed.
    const auto accepted = rebates::acceptRebate(
        *db, {typeLine, areaLine, dealerLine, kind, month, formula}, [&lock](Database &d) {
            return lock ? lock->checkHeldIn(d) : Outcome::refused(WorkTableLock::lostMessage());
        });
    if (!accepted.isDone())
        return fail(accepted.message());
    const RebateFormula &f = accepted.value().formula;
    // The stored formula and the credited amount are printed. The mode says whether a new rebate
    // was added or an existing one edited.
    outJson({{QStringLiteral("gross"), jsonMoney(f.gross)},
             {QStringLiteral("discount"), jsonMoney(f.discount)},
             {QStringLiteral("net"), jsonMoney(f.net)},
             {QStringLiteral("rebate"), jsonMoney(f.rebate)},
             {QStringLiteral("net_total"), jsonMoney(f.netTotal)},
             {QStringLiteral("credited"), jsonMoney(accepted.value().credited)},
             {QStringLiteral("mode"),
              accepted.value().added ? QStringLiteral("add") : QStringLiteral("edit")}});
    return 0;
}

const Registrar rebateCommand{
    {QStringLiteral("rebate"), kRebateUsage,
     QStringLiteral("builds the month's O.T.C. tables and adds or edits one dealer's rebate "
                    "(JSON)"),
     rebate}};

} // namespace

} // namespace lumo::cli
