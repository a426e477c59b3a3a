// Sample data: a complete, deterministic year for demonstrations, tests and benchmarks.

#include "cli/commands.h"

#include "store/formats.h"
#include "tools/generator.h"

namespace lumo::cli {

namespace {

int generate(const Invocation &inv) {
    // The usage text is printed through fail for every wrong-usage case, so these cases exit with
    // fail's code rather than 2.
    const QString usage = QStringLiteral(
        "Usage: lumo-cli generate --scale small|branch|large --seed N --data DIR --year YYYY "
        "[--users FILE] [--until MM/DD/YYYY]");
    GenerateOptions options;
    options.programDir = programDir();
    // --data and --year are required. --scale defaults to "small". --seed and --until are optional
    // and leave GenerateOptions' own defaults when absent.
    if (!inv.has(QStringLiteral("--data")) || !inv.has(QStringLiteral("--year")))
        return fail(usage);
    options.dataPath = inv.option(QStringLiteral("--data"));
    bool ok = false;
    options.year = inv.option(QStringLiteral("--year")).toInt(&ok);
    if (!ok)
        return fail(QStringLiteral("The year %1 is not a number.").arg(inv.option("--year")));
    // parseScale gives nothing for a name it does not know, such as "huge", and that is treated as
    // wrong usage.
    const auto scale = sample::parseScale(
        inv.has(QStringLiteral("--scale")) ? inv.option(QStringLiteral("--scale")) : "small");
    if (!scale)
        return fail(usage);
    options.scale = *scale;
    if (inv.has(QStringLiteral("--seed"))) {
        // toULongLong accepts any value up to 2^64−1; a negative seed such as "-1" is refused.
        options.seed = inv.option(QStringLiteral("--seed")).toULongLong(&ok);
        if (!ok)
            return fail(
                QStringLiteral("The seed %1 is not a whole number.").arg(inv.option("--seed")));
    }
    if (inv.has(QStringLiteral("--until"))) {
        options.until = parseDate(inv.option(QStringLiteral("--until")));
        if (!options.until.isValid())
            return fail(QStringLiteral("%1 is not a date.").arg(inv.option("--until")));
    }
    // An absent --users gives an empty string, which is passed on to generateYear as it is.
    options.usersFile = inv.option(QStringLiteral("--users"));

    auto summary = generateYear(options);
    if (!summary)
        return fail(summary.error());
    // The first line is the new year database's path. Each following line is "TABLE COUNT", one
    // per table in the order of the summary's rows.
    out(summary->yearDatabase);
    for (const auto &[table, count] : summary->rows)
        out(QStringLiteral("%1 %2").arg(table).arg(count));
    return 0;
}

const Registrar generateCommand{
    {QStringLiteral("generate"),
     QStringLiteral(
         "generate --scale S --seed N --data DIR --year YYYY [--users FILE] [--until D]"),
     QStringLiteral("a sample year (small, branch or large), the same for the same seed"),
     generate}};

} // namespace

} // namespace lumo::cli
