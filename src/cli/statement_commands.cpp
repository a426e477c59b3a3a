// A dealer's money by due date: the payment journal, and the statement of a T.R.A.

#include "cli/commands.h"
#include "cli/statement_report.h"

#include "cashier/payments.h"
#include "credit/journal.h"
#include "credit/statement.h"
#include "reports/report_catalogue.h"
#include "shell/session_options.h"
#include "store/formats.h"
#include "store/scratch_file.h"
#include "store/settings.h"

#include <QJsonArray>

#include <cstdio>

namespace lumo::cli {

namespace {

// Turns a member's payment journal and a T.R.A.'s statement preview into JSON on standard output.
// It also builds that statement, or an O.R.'s receipt reprint, into a scratch file for the report
// command. The journal path parses the moment and pads the member code, then asks memberNoDiscount
// before handing its answer to buildJournal. Every statement path starts with startStatementRun,
// which gathers the clock, the year database, the cashier's name and a fresh scratch file, and
// only then calls preview or the receipt reprint that writes into that scratch file. Invalid dates
// and absent optional amounts become JSON null.
QJsonValue jsonDate(const QDate &date) {
    return date.isValid() ? QJsonValue(storedDate(date)) : QJsonValue(QJsonValue::Null);
}

// One object per unpaid due, in the order given; an empty list gives an empty array.
QJsonArray duesJson(const std::vector<UnpaidDue> &dues) {
    QJsonArray array;
    for (const UnpaidDue &d : dues)
        array.append(QJsonObject{{QStringLiteral("due_date"), jsonDate(d.dueDate)},
                                 {QStringLiteral("balance"), jsonMoney(d.balance)},
                                 {QStringLiteral("prompt"), jsonMoney(d.prompt)}});
    return array;
}

// Needs exactly one member argument and a valid --as-of. Without --time the time stays a null
// QTime and is passed on as such to both the discount check and the journal.
int journalCommand(const Invocation &inv) {
    const QString line =
        QStringLiteral("--db FILE journal MEMBER --as-of DATE [--time TIME] [--all-payments]");
    const QDate asOf = parseDate(inv.option(QStringLiteral("--as-of")));
    if (inv.args.size() != 1 || !asOf.isValid())
        return usage(line);
    QTime time;
    if (inv.has(QStringLiteral("--time"))) {
        time = parseTime(inv.option(QStringLiteral("--time")));
        if (!time.isValid())
            return usage(line);
    }
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    // The member code is cleaned and padded to six characters before any lookup.
    const QString member = padCode(CleanEntry(inv.args[0]), 6);
    // The no-discount answer must come first, because buildJournal takes it as its last argument;
    // its failure ends the command before any journal is built.
    auto noDiscount = memberNoDiscount(*db, member, asOf, time);
    if (!noDiscount)
        return fail(noDiscount.error());
    JournalOptions options;
    // --all-payments is a plain switch; without it countAllPayments keeps the JournalOptions
    // default.
    options.countAllPayments = inv.has(QStringLiteral("--all-payments"));
    auto journal = buildJournal(*db, member, asOf, time, options, *noDiscount);
    if (!journal)
        return fail(journal.error());
    // Due-list rows keep their order, and each row's promptDisc is written under the key prompt.
    QJsonArray rows;
    for (const JournalRow &r : journal->dueList())
        rows.append(QJsonObject{{QStringLiteral("month"), r.month},
                                {QStringLiteral("due_date"), jsonDate(r.dueDate)},
                                {QStringLiteral("credits"), jsonMoney(r.credits)},
                                {QStringLiteral("payment"), jsonMoney(r.payment)},
                                {QStringLiteral("prompt"), jsonMoney(r.promptDisc)},
                                {QStringLiteral("paid"), r.paid}});
    // Beside the rows go the unpaid total, the open dues and the past_due value of the same
    // journal.
    outJson({{QStringLiteral("rows"), rows},
             {QStringLiteral("unpaid"), jsonMoney(journal->unpaid)},
             {QStringLiteral("dues"), duesJson(journal->dues)},
             {QStringLiteral("past_due"), journal->pastDue}});
    return 0;
}

// An empty optional is written as JSON null rather than as zero.
QJsonValue jsonOptionalMoney(const std::optional<double> &v) {
    return v ? QJsonValue(jsonMoney(*v)) : QJsonValue(QJsonValue::Null);
}

// Only the count of statement lines goes out here; the lines themselves are added by
// statementCommand under --as-printed. The tra object keeps the header's column-style key names,
// and a group without a rate gets null.
QJsonObject statementJson(const Statement &s) {
    const StatementHeader &h = s.header;
    QJsonArray groups;
    for (const StatementGroup &g : s.groups)
        groups.append(QJsonObject{
            {QStringLiteral("orders"), g.orders},
            {QStringLiteral("types"), g.types},
            {QStringLiteral("month_to_date"), jsonMoney(g.monthToDate)},
            {QStringLiteral("year_to_date"), jsonMoney(g.yearToDate)},
            {QStringLiteral("rate"), g.rate ? QJsonValue(*g.rate) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("invoice"), jsonMoney(g.invoice)}});
    // ycl and aclao may be absent and then appear as null; every other total is always written as
    // an amount.
    const StatementTotals &t = s.totals;
    return {{QStringLiteral("tra"), QJsonObject{{QStringLiteral("FDName"), h.fdName},
                                                {QStringLiteral("Address"), h.address},
                                                {QStringLiteral("FDNumber"), h.fdNumber},
                                                {QStringLiteral("Location"), h.location},
                                                {QStringLiteral("TRANo"), h.trano},
                                                {QStringLiteral("Dates"), jsonDate(h.date)},
                                                {QStringLiteral("Times"), h.times}}},
            {QStringLiteral("lines"), int(s.lines.size())},
            {QStringLiteral("groups"), groups},
            {QStringLiteral("totals"),
             QJsonObject{{QStringLiteral("ycl"), jsonOptionalMoney(t.ycl)},
                         {QStringLiteral("total"), jsonMoney(t.total)},
                         {QStringLiteral("discount"), jsonMoney(t.discount)},
                         {QStringLiteral("invoiceamt"), jsonMoney(t.invoiceAmt)},
                         {QStringLiteral("pab"), jsonMoney(t.pab)},
                         {QStringLiteral("ati"), jsonMoney(t.ati)},
                         {QStringLiteral("cab"), jsonMoney(t.cab)},
                         {QStringLiteral("aclao"), jsonOptionalMoney(t.aclao)}}},
            {QStringLiteral("dues"), duesJson(s.dues)},
            {QStringLiteral("nets"), jsonMoney(s.nets)},
            {QStringLiteral("prompt"), jsonMoney(s.prompt)},
            {QStringLiteral("mark"), recdescMarks(s.recdesc)}};
}

// The signed-in user's real name for the receipt block: --user, or nobody.
Result<QString> cashierOf(const Invocation &inv) {
    // No --user is not an error: the cashier's name is then an empty string.
    if (!inv.has(QStringLiteral("--user")))
        return QString();
    auto row = namedUserRow(inv);
    // A named user whose row cannot be had fails with namedUserRow's status.
    if (!row)
        return row.status();
    return row->realName;
}

// What a statement command works with: the run's moment, the year, the cashier's name and a
// scratch file of this run alone.
struct StatementRun {
    // The moment of the run, passed to previewTra and prepareReceiptReprint.
    QDateTime now;
    Database year;
    QString cashier;
    // Owned by the run until a report build moves it out to its caller; it stays null in a run
    // that startStatementRun has not readied.
    std::unique_ptr<ScratchFile> scratch;
};

// 0 when the run is ready; else the exit code, the reason already told.
int startStatementRun(const Invocation &inv, StatementRun &run) {
    // The steps run in the order clock, year, cashier, scratch file, and the first failure ends
    // with its message. run is assigned only when all four succeeded, so after a nonzero return it
    // keeps what it held before.
    QString error;
    const auto now = inv.now(&error);
    if (!now)
        return fail(error);
    auto db = inv.openYear();
    if (!db)
        return fail(db.error());
    auto cashier = cashierOf(inv);
    if (!cashier)
        return fail(cashier.error());
    auto scratch = ScratchFile::create();
    if (!scratch)
        return fail(scratch.error());
    run = {*now, *db, *cashier, std::move(*scratch)};
    return 0;
}

// The T.R.A. preview with the supervisor's cash-limit switch from the settings.
OutcomeOf<TraPreview> preview(StatementRun &run, const Settings &settings, const QString &trano) {
    // Needs a readied run, since it dereferences run.scratch. The T.R.A. number is padded to six,
    // and the cash-limit switch is read from SessionOptions for level 0, whoever the cashier is.
    return previewTra(run.year, run.scratch->path(), padCode(CleanEntry(trano), 6),
                      SessionOptions::read(settings, 0).cashLimit, run.cashier, run.now);
}

int statementCommand(const Invocation &inv) {
    // One T.R.A. number and nothing else; --as-printed only adds to the answer.
    if (inv.args.size() != 1)
        return usage(QStringLiteral("--db FILE statement TRANO [--as-printed]"));
    StatementRun run;
    if (const int code = startStatementRun(inv, run); code != 0)
        return code;
    // The same Settings object serves the preview's cash-limit switch and, further down, the
    // printed template's name.
    Settings settings;
    const auto previewed = preview(run, settings, inv.args[0]);
    if (!previewed)
        return fail(previewed.message());
    const TraPreview &p = previewed.value();
    QJsonObject answer = statementJson(p.statement);
    // The preview's state is added beside the statement's own fields.
    answer.insert(QStringLiteral("state"), p.state);
    // With --as-printed the answer also carries every statement line in full, the report, its
    // template file, the warning and whether printing is disabled.
    if (inv.has(QStringLiteral("--as-printed"))) {
        QJsonArray lines;
        for (const StatementLine &l : p.statement.lines)
            lines.append(QJsonObject{{QStringLiteral("page"), l.page},
                                     {QStringLiteral("code"), l.code},
                                     {QStringLiteral("description"), l.description},
                                     {QStringLiteral("type"), l.type},
                                     {QStringLiteral("qty"), l.qty},
                                     {QStringLiteral("price"), jsonMoney(l.price)},
                                     {QStringLiteral("amount"), jsonMoney(l.amount)},
                                     {QStringLiteral("discount"), l.discount},
                                     {QStringLiteral("net"), jsonMoney(l.net)}});
        // The template is reportFileName of the preview's report under the settings' preTra value.
        answer.insert(
            QStringLiteral("printed"),
            QJsonObject{{QStringLiteral("report"), p.report},
                        {QStringLiteral("template"), reportFileName(p.report, settings.preTra())},
                        {QStringLiteral("warning"), p.warning},
                        {QStringLiteral("printing_disabled"), p.printingDisabled},
                        {QStringLiteral("lines"), lines}});
    }
    outJson(answer);
    return 0;
}

} // namespace

int buildStatementForReport(const Invocation &inv, int number,
                            std::unique_ptr<ScratchFile> &scratch) {
    // Exactly one of --tra and --or must be given; both or neither make byTra equal byOr. Only
    // report numbers 34, 340 and 344 are built here.
    const bool byTra = inv.has(QStringLiteral("--tra"));
    const bool byOr = inv.has(QStringLiteral("--or"));
    if (byTra == byOr || (number != 34 && number != 340 && number != 344))
        return usage(QStringLiteral("report 34|340|344 --tra N | --or N (--pdf FILE | --text)"));
    StatementRun run;
    if (const int code = startStatementRun(inv, run); code != 0)
        return code;
    if (byTra) {
        Settings settings;
        const auto previewed = preview(run, settings, inv.option(QStringLiteral("--tra")));
        if (!previewed)
            return fail(previewed.message());
        // The screen would hold the print back; a file is only ever a preview.
        if (previewed.value().printingDisabled)
            std::fprintf(stderr, "%s\n", qPrintable(previewed.value().warning));
        // The scratch file reaches the caller only on success; on every failure it stays in run
        // and is released with it.
        scratch = std::move(run.scratch);
        return 0;
    }
    // O.R. numbers are padded to eight characters, unlike the six used for members and T.R.A.s.
    const QString orno = padCode(CleanEntry(inv.option(QStringLiteral("--or"))), 8);
    // The first ofr row of the O.R. in rowid order gives the pay code, the date and the due date.
    // A query error and a missing O.R. fail with different messages.
    auto row =
        run.year.firstRow(QStringLiteral("SELECT paycode, Dates, duedate FROM ofr WHERE ORNo = ? "
                                         "ORDER BY rowid LIMIT 1"),
                          {orno});
    if (!row)
        return fail(row.error());
    if (row->isEmpty())
        return fail(QStringLiteral("O.R. No. %1 not found.").arg(orno));
    MemberReceipt receipt;
    receipt.orNumber = orno;
    // Column 1 is Dates and column 2 is duedate, both parsed as dates; column 0, the paycode, goes
    // to the reprint below.
    receipt.date = parseDate(row->value(1).toString());
    receipt.dueDate = parseDate(row->value(2).toString());
    // Writes the receipt reprint into the run's scratch file with the run's cashier and moment.
    if (Status s = prepareReceiptReprint(run.year, run.scratch->path(), row->value(0).toString(),
                                         receipt, run.cashier, run.now);
        !s)
        return fail(s.error());
    scratch = std::move(run.scratch);
    return 0;
}

namespace {

// Each Registrar pairs a command name, its usage line, a description and its handler; these usage
// lines match the ones the handlers print, less the --db FILE prefix.
const Registrar statement{
    {QStringLiteral("statement"), QStringLiteral("statement TRANO [--as-printed]"),
     QStringLiteral("previews a T.R.A. (its statement, twice) and prints the statement"),
     statementCommand}};

const Registrar journal{
    {QStringLiteral("journal"),
     QStringLiteral("journal MEMBER --as-of DATE [--time TIME] [--all-payments]"),
     QStringLiteral("a member's dues by due date as of a moment, after the evaluation"),
     journalCommand}};

} // namespace

} // namespace lumo::cli
