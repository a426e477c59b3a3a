// The monthly work-table builders, and the I.O.U. breakdown of one dealer.

#include "cli/commands.h"

#include "reports/iou_breakdown.h"
#include "reports/work_table_runs.h"
#include "reports/work_tables.h"
#include "store/formats.h"
#include "store/lookups.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <unistd.h>

namespace lumo::cli {

namespace {

// Turns command-line words into a work-table build request or an I.O.U. breakdown lookup, and
// prints the result as one compact JSON line. build checks the set name, then the month and area.
// It checks status and dealer only for the otc and cash sets. It then takes the year from the
// clock (or --today), opens the year's database and hands the request to buildWorkTables with
// terminal progress. finishBuild turns the run into output and an exit code. Both usage lines are
// also read by the shared parser as the grammar it enforces.
const QString kBuildUsage =
    QStringLiteral("build inventory|tracing|otc|iou|cash --month M --area CODE [--status 1|2] "
                   "[--dealer ID]");

// --month M and --area CODE (padded; "XXXXXX" kept); false when either is missing or wrong.
bool monthAndArea(const Invocation &inv, int *month, QString *area) {
    // A month that is not a number leaves ok false, so "--month x" is refused the same way as 0 or
    // 13.
    bool ok = false;
    *month = inv.option(QStringLiteral("--month")).toInt(&ok);
    if (!ok || *month < 1 || *month > 12 || !inv.has(QStringLiteral("--area")))
        return false;
    // The all-areas code is kept as typed; any other code is padded to six before it goes into the
    // request.
    const QString code = CleanEntry(inv.option(QStringLiteral("--area")));
    *area = code == QLatin1String(kAllAreas) ? code : padCode(code, 6);
    return !code.isEmpty();
}

// {"tables":{...}}; exit 1 with the reason when the build was refused, failed or cancelled.
int finishBuild(const WorkTableRun &run) {
    // Erases the progress line left on the terminal (carriage return, then clear to end of line),
    // so the JSON or the reason starts on a clean line.
    if (isatty(STDERR_FILENO))
        QTextStream(stderr) << "\r\033[K" << Qt::flush;
    // A refused build prints no JSON. A failed or cancelled one still prints the row counts it
    // reached before its exit-1 reason, so a caller sees how far it got.
    if (run.outcome.isRefused())
        return fail(run.outcome.message());
    QJsonObject tables;
    for (const auto &entry : run.tables)
        tables.insert(entry.first, double(entry.second));
    outJson({{QStringLiteral("tables"), tables}});
    if (run.outcome.isFailed())
        return fail(run.outcome.message());
    if (run.cancelled)
        return fail(QStringLiteral("Cancelled: the work tables are partly filled; the next build "
                                   "starts them again."));
    return 0;
}

int build(const Invocation &inv) {
    static const QMap<QString, WorkTableSet> kSets = {
        {QStringLiteral("inventory"), WorkTableSet::Inventory},
        {QStringLiteral("tracing"), WorkTableSet::Tracing},
        {QStringLiteral("otc"), WorkTableSet::Otc},
        {QStringLiteral("iou"), WorkTableSet::Iou},
        {QStringLiteral("cash"), WorkTableSet::Cash},
    };
    if (inv.args.size() != 1 || !kSets.contains(inv.args[0]))
        return usage(kBuildUsage);
    WorkTableRequest request;
    request.set = kSets.value(inv.args[0]);
    if (!monthAndArea(inv, &request.month, &request.area))
        return usage(kBuildUsage);
    // Only the otc and cash sets take a status, and for them --dealer stays optional. For the
    // other three sets, giving --status or --dealer is a usage error rather than being ignored.
    const bool takesStatus = request.set == WorkTableSet::Otc || request.set == WorkTableSet::Cash;
    if (takesStatus) {
        const QString status = inv.option(QStringLiteral("--status"));
        if (status != QLatin1String("1") && status != QLatin1String("2"))
            return usage(kBuildUsage);
        request.status = status.toInt();
        if (inv.has(QStringLiteral("--dealer")))
            request.dealer = padCode(CleanEntry(inv.option(QStringLiteral("--dealer"))), 6);
    } else if (inv.has(QStringLiteral("--status")) || inv.has(QStringLiteral("--dealer"))) {
        return usage(kBuildUsage);
    }
    QString error;
    const auto now = inv.now(&error);
    if (!now)
        return fail(error);
    // The year comes from now(), so --today can build into a different year than the clock's.
    request.year = now->date().year();
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    // The builder is named by --user, else by the USER environment variable; the name goes through
    // builderName and is then upper-cased.
    const QString user =
        builderName(inv.has(QStringLiteral("--user")) ? inv.option(QStringLiteral("--user"))
                                                      : QString::fromLocal8Bit(qgetenv("USER")))
            .toUpper();
    // The terminal's progress line and Ctrl+C, as every long command has them.
    return finishBuild(
        buildWorkTables(*db, user, request, workTableOptions(terminalBuildProgress())));
}

int iouBreakdownCommand(const Invocation &inv) {
    // args.value(0) yields an empty string instead of failing when no word is given, so the
    // padding can run before the word count is checked.
    const QString code = padCode(CleanEntry(inv.args.value(0)), 6);
    if (inv.args.size() != 1 || code.isEmpty())
        return usage(QStringLiteral("iou-breakdown MEMBER"));
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    // An unknown member code ends here with its reason, before any breakdown is computed.
    auto name = GetMemberName(*db, code);
    if (!name)
        return fail(name.error());
    const auto breakdown = iouBreakdown(*db, code, *name);
    if (!breakdown.isDone())
        return fail(breakdown.message());
    QJsonArray types;
    for (const IouBreakdownType &t : breakdown.value().types)
        types << QJsonObject{{QStringLiteral("code"), t.code},
                             {QStringLiteral("label"), t.label},
                             {QStringLiteral("amount"), jsonMoney(t.amount)}};
    outJson({{QStringLiteral("types"), types},
             {QStringLiteral("total"), jsonMoney(breakdown.value().total)}});
    return 0;
}

// The usage string is also the grammar that checkUsage enforces: one word, plus --month, --area,
// --status and --dealer as value options.
const Registrar buildCommand{{QStringLiteral("build"), kBuildUsage,
                              QStringLiteral("fills a month's work tables (JSON row counts)"),
                              build}};
const Registrar iouBreakdownRegistrar{
    {QStringLiteral("iou-breakdown"), QStringLiteral("iou-breakdown MEMBER"),
     QStringLiteral("a dealer's I.O.U. balance per item type (JSON)"), iouBreakdownCommand}};

} // namespace

} // namespace lumo::cli
