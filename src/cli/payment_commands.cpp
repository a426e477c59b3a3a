// Payments from the command line: the payments window's proposal, checks and receipt.

#include "cli/commands.h"

#include "cashier/payments.h"
#include "shell/session_options.h"
#include "store/field_checks.h"
#include "store/formats.h"
#include "store/scratch_file.h"
#include "store/settings.h"

namespace lumo::cli {

namespace {

// Shown by usage() whenever the positional count or the --user option is wrong.
const QString kPayUsage = QStringLiteral(
    "pay MEMBER AMOUNT [--date D] [--surcharge S] [--check] [--remarks TEXT] --user NAME");

int payCommand(const Invocation &inv) {
    // Exactly two positional arguments are taken, member then amount. A --user made only of spaces
    // counts as missing.
    if (inv.args.size() != 2 || inv.option(QStringLiteral("--user")).trimmed().isEmpty())
        return usage(kPayUsage);
    QString error;
    const auto now = inv.now(&error);
    if (!now)
        return usage(error);
    auto opened = inv.openYear();
    if (!opened)
        return fail(opened.error());
    Database &db = *opened;
    auto user = namedUserRow(inv);
    if (!user)
        return fail(user.error());

    // The member code is cleaned and padded to six characters, and every lookup below uses that
    // form.
    const QString member = padCode(CleanEntry(inv.args[0]), 6);
    auto tras = memberTraNumbers(db, member);
    if (!tras)
        return fail(tras.error());
    // A member with no T.R.A. numbers is refused before any scratch file is made.
    if (tras->isEmpty())
        return fail(noTraMessage(member));
    auto scratch = ScratchFile::create();
    if (!scratch)
        return fail(scratch.error());
    // The dues are worked out into this run's scratch file at the run's moment. Only the first
    // unpaid row is taken; the rest are ignored.
    auto dues = memberDues(db, member, (*scratch)->path(), *now);
    if (!dues)
        return fail(dues.error());
    const std::optional<DueRow> row = firstUnpaid(*dues);
    if (!row)
        return fail(noUnpaidDueMessage(member));

    // The O.R. date is today unless the window would offer this user the override box.
    QDate orDate = now->date();
    // The flag is passed on to proposePayment, so the proposal knows whether its date came from
    // the user.
    const bool overridden = inv.has(QStringLiteral("--date"));
    if (overridden) {
        Settings settings;
        // The user's level and the same session option the window reads decide this. The refusal
        // comes before the date is parsed, so a locked user is refused even with a valid --date.
        if (!asksOrDate(user->level, SessionOptions::read(settings, user->level).popDateCash))
            return fail(orDateLockedMessage());
        orDate = fieldDate(inv.option(QStringLiteral("--date")));
        if (!orDate.isValid())
            return fail(dateOnlyMessage());
    }
    auto proposal = proposePayment(db, member, *row, orDate, overridden);
    if (!proposal)
        return fail(proposal.error());

    // The amount goes on as the text typed, not as a number.
    PaymentEntry entry;
    entry.amount = inv.args[1];
    // Without --surcharge, the proposal's surcharge is posted, written back as plain text.
    entry.surcharge = inv.has(QStringLiteral("--surcharge"))
                          ? inv.option(QStringLiteral("--surcharge"))
                          : formatPlain(proposal->surcharge);
    entry.typeOfPayment =
        inv.has(QStringLiteral("--check")) ? QStringLiteral("CHECK") : QStringLiteral("CASH");
    // Typed remarks are cleaned; without --remarks, the proposal's remarks are kept.
    entry.remarks = inv.has(QStringLiteral("--remarks"))
                        ? CleanEntry(inv.option(QStringLiteral("--remarks")))
                        : proposal->remarks;
    // The receipt's date is already in the proposal; only the run's time of day is added here.
    const OutcomeOf<PostedReceipt> posted = postPayment(db, *proposal, entry, now->time());
    if (!posted)
        return fail(posted.message());

    const PostedReceipt &r = posted.value();
    // The posted receipt is printed as one JSON object, with money through jsonMoney and the due
    // date in its stored form.
    QJsonObject json;
    json.insert(QStringLiteral("or_number"), r.orNumber);
    json.insert(QStringLiteral("due_date"), storedDate(r.dueDate));
    json.insert(QStringLiteral("status"), statusText(r.status));
    json.insert(QStringLiteral("amount"), jsonMoney(r.amount));
    json.insert(QStringLiteral("surcharge"), jsonMoney(r.surcharge));
    json.insert(QStringLiteral("prompt_granted"), jsonMoney(r.promptGranted));
    outJson(json);
    return 0;
}

const Registrar pay{{QStringLiteral("pay"), kPayUsage,
                     QStringLiteral("take a payment on the member's earliest unpaid due date, with "
                                    "the payments window's checks"),
                     payCommand}};

} // namespace

} // namespace lumo::cli
