// Month posting: the state of the year, posting a month and the developer's unposting.

#include "cli/commands.h"

#include "shell/users.h"
#include "stock/posting.h"
#include "stock/posting_state.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <unistd.h>

namespace lumo::cli {

namespace {

// Progress on standard error when it is a terminal; Ctrl+C sets the cancel flag.
PostingOptions terminalOptions() {
    // Posting checks this flag, so Ctrl+C stops a run between steps rather than killing the
    // process.
    PostingOptions options;
    options.cancel = interruptFlag();
    // When standard error is redirected, no progress is written, so logs get no control codes.
    if (isatty(STDERR_FILENO))
        options.progress = [](const PostingProgress &p) {
            // The carriage return and clear-line sequence make each update overwrite the last one
            // on the same terminal line.
            QTextStream(stderr) << "\r\033[K" << p.caption1 << "  " << p.caption2 << Qt::flush;
        };
    return options;
}

int finishRun(const PostingRun &run, bool unpost) {
    // This clears the last progress line, so the JSON and any message start on a clean line.
    if (isatty(STDERR_FILENO))
        QTextStream(stderr) << "\r\033[K" << Qt::flush;
    // The counts are printed before the outcome is checked, so a failed or cancelled run still
    // shows how much it did.
    outJson({{QStringLiteral("documents"), double(run.counts.documents)},
             {QStringLiteral("lines"), double(run.counts.lines)},
             {QStringLiteral("rebates"), double(run.counts.rebates)}});
    // Failure is checked before cancellation, so a run that both failed and was cancelled reports
    // the failure.
    if (run.outcome.isFailed())
        return fail(postingFailedMessage(run, unpost));
    if (run.cancelled)
        return fail(unpost ? QStringLiteral("Unposting cancelled; running it again completes it.")
                           : QStringLiteral("Posting cancelled; running it again completes the "
                                            "month."));
    return 0;
}

int posting(const Invocation &inv) {
    // The state command takes no positional arguments. An unusable year file gets the usage line,
    // not the error text.
    if (!inv.args.isEmpty())
        return usage(QStringLiteral("--db FILE posting"));
    QString error;
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty())
        return usage(QStringLiteral("--db FILE posting"));
    auto db = Database::open(path);
    if (!db)
        return fail(db.error());
    auto state = SetPosting(*db);
    if (!state)
        return fail(state.error());
    QJsonArray open;
    // The open months are listed in the order SetPosting gives them.
    for (int m : state->openMonths)
        open << m;
    outJson({{QStringLiteral("last_posted_month"), state->lastPostedMonth},
             {QStringLiteral("open_months"), open}});
    return 0;
}

int post(const Invocation &inv, bool unpost) {
    const QString text = unpost
                             ? QStringLiteral("--db FILE [--today DATE] unpost-all --user NAME")
                             : QStringLiteral("--db FILE [--today DATE] post MONTH --user NAME");
    bool numeric = false;
    // unpost-all takes no month, so 0 is used and the text is never parsed.
    const int month = unpost ? 0 : inv.args.value(0).toInt(&numeric);
    // post needs one argument that is a number from 1 to 12; unpost-all needs none. Both only need
    // --user to be present here; the user row is checked below.
    if (inv.args.size() != (unpost ? 0 : 1) || (!unpost && (!numeric || month < 1 || month > 12)) ||
        !inv.has(QStringLiteral("--user")))
        return usage(text);
    QString error;
    // The clock's year: posting dates fall in it.
    const auto now = inv.now(&error);
    if (!now)
        return fail(error);
    // The clock's year is passed to PostMonth, so --today decides which year the month is posted
    // in.
    const int year = now->date().year();
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty())
        return usage(text);

    auto row = namedUserRow(inv);
    if (!row)
        return fail(row.error());
    // The user's right to post or unpost is checked before the year file is opened.
    if (const QString refusal =
            postingRefusal(currentUserOf(*row, inv.option(QStringLiteral("--user")).trimmed()),
                           unpost);
        !refusal.isEmpty())
        return fail(refusal);
    auto db = Database::open(path);
    if (!db)
        return fail(db.error());
    // Only post refuses a month that is not open. unpost-all runs whatever the state.
    if (!unpost) {
        auto state = SetPosting(*db);
        if (!state)
            return fail(state.error());
        if (!state->openMonths.contains(month))
            return fail(QStringLiteral("%1 is already posted.").arg(postingMonthCaption(month)));
    }
    const PostingOptions options = terminalOptions();
    // Both runs end through finishRun, which prints the counts and maps failure or cancellation to
    // a failing exit.
    return finishRun(unpost ? UnPostAll(*db, options) : PostMonth(*db, month, year, options),
                     unpost);
}

const Registrar postingCommand{{QStringLiteral("posting"), QStringLiteral("posting"),
                                QStringLiteral("the last posted month and the open months (JSON)"),
                                posting}};
const Registrar postCommand{{QStringLiteral("post"), QStringLiteral("post MONTH --user NAME"),
                             QStringLiteral("posts every document up to the month (JSON counts)"),
                             [](const Invocation &inv) { return post(inv, false); }}};
const Registrar unpostCommand{
    {QStringLiteral("unpost-all"), QStringLiteral("unpost-all --user NAME"),
     QStringLiteral("the developer's unposting of the whole year (JSON counts)"),
     [](const Invocation &inv) { return post(inv, true); }}};

} // namespace

} // namespace lumo::cli
