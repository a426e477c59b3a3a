// T.R.A. entry from the command line: the same checks, messages and writes as the T.R.A. area.

#include "cli/commands.h"

#include "credit/tra_register.h"
#include "members/areas.h"
#include "members/tra_ranges.h"
#include "stock/double_numbers.h"
#include "store/formats.h"
#include "store/lookups.h"
#include "store/numbering.h"

namespace lumo::cli {

namespace {

// Saves and deletes T.R.A.s from the command line. saveTraCommand validates options, opens the
// year database and builds a TraHeader from the member, its uplines, the receiver named by --user
// and the run's clock. It then tries up to three times to save, each time replacing a number in
// use with GetDoubleNo's proposal and, without --outlet, re-deriving the outlet from that number.
// checkTra runs before each saveTra, and a save that finds the number in use starts the next
// attempt.
const QString kSaveUsage = QStringLiteral(
    "--db FILE save-tra --number N --date D --outlet CODE --member ID [--type OTC|CSH] "
    "[--upline ID] [--time \"hh:mm:ss AM\"] [--discount P --divisor Q --discount3 R] --user NAME");

// The receiver of the T.R.A.: the signed-in user of the run and that member's name.
std::optional<TraReceiver> receiverOf(const Invocation &inv, Database &db, QString *error) {
    // The receiver is the user's stored row, whose nameCode is then looked up as a member name;
    // either failure leaves its text in error.
    auto row = namedUserRow(inv);
    if (!row) {
        *error = row.error();
        return std::nullopt;
    }
    auto memberName = GetMemberName(db, row->nameCode);
    if (!memberName) {
        *error = memberName.error();
        return std::nullopt;
    }
    return TraReceiver{row->nameCode, *memberName};
}

// A rate option: a number within [low, 100]; nullopt when the text is anything else.
std::optional<double> rate(const Invocation &inv, const char *option, double fallback, double low) {
    // An absent option gives the fallback unchecked; a present one must parse and lie within [low,
    // 100]. For example, --divisor 0 gives nullopt since 0 is below 0.01, while --divisor 0.5
    // passes.
    const QString name = QLatin1String(option);
    if (!inv.has(name))
        return fallback;
    bool ok = false;
    const double v = parseNumber(inv.option(name), &ok);
    if (!ok || v < low || v > 100)
        return std::nullopt;
    return v;
}

int saveTraCommand(const Invocation &inv) {
    // Required options must be non-blank after trimming, not merely present.
    for (const char *required : {"--number", "--date", "--member", "--user"})
        if (inv.option(QLatin1String(required)).trimmed().isEmpty())
            return usage(kSaveUsage);
    const QDate date = parseDate(inv.option(QStringLiteral("--date")));
    // The type is matched in upper case; empty is allowed and becomes OTC further down.
    const QString type = inv.option(QStringLiteral("--type")).trimmed().toUpper();
    // The defaults are 0 for discount and discount3 and 1 for the divisor; a given divisor must be
    // at least 0.01.
    const auto d1 = rate(inv, "--discount", 0, 0);
    const auto d2 = rate(inv, "--divisor", 1, 0.01);
    const auto d3 = rate(inv, "--discount3", 0, 0);
    if (!date.isValid() || !d1 || !d2 || !d3 ||
        !(type.isEmpty() || type == kTraOtc || type == kTraCash))
        return usage(kSaveUsage);
    QString error;
    // A clock failure is reported through usage with the clock's own error text.
    const auto now = inv.now(&error);
    if (!now)
        return usage(error);
    // An empty path ends with the usage text, and the error yearDatabase filled in is not printed.
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty())
        return usage(kSaveUsage);
    auto opened = Database::open(path);
    if (!opened)
        return fail(opened.error());
    Database &db = *opened;
    const auto receiver = receiverOf(inv, db, &error);
    if (!receiver)
        return fail(error);

    TraHeader h;
    h.trano = padCode(CleanEntry(inv.option(QStringLiteral("--number"))), 6);
    h.date = date;
    // Without --outlet the number's T.R.A. range names it, as leaving the number field does.
    if (inv.has(QStringLiteral("--outlet"))) {
        // With --outlet the code is padded and its area name must be found.
        h.outcode = padCode(CleanEntry(inv.option(QStringLiteral("--outlet"))), 6);
        auto outlet = GetAreaName(db, h.outcode);
        if (!outlet)
            return fail(outlet.error());
        h.outdesc = *outlet;
    }
    h.namecode = padCode(CleanEntry(inv.option(QStringLiteral("--member"))), 6);
    // The member's name, address and statcode come from lookUpTraMember.
    auto member = lookUpTraMember(db, h.namecode);
    if (!member)
        return fail(member.error());
    h.namedesc = member->name;
    h.nameadd = member->address;
    h.statcode = member->statcode;
    auto uplines = traUplines(db, h.namecode);
    if (!uplines)
        return fail(uplines.error());
    // Without --upline the first listed upline is taken; with it, only the upline whose idno
    // matches.
    const QString wanted = inv.has(QStringLiteral("--upline"))
                               ? padCode(CleanEntry(inv.option(QStringLiteral("--upline"))), 6)
                               : QString();
    for (const TraUpline &u : *uplines)
        if (wanted.isEmpty() || u.idno == wanted) {
            h.upcode = u.idno;
            h.updesc = u.name;
            break;
        }
    // A wanted upline that is not among the member's uplines fails. When the member has no uplines
    // at all, the header keeps an empty upline and the save goes on.
    if (!wanted.isEmpty() && h.upcode.isEmpty() && !uplines->isEmpty())
        return fail(QStringLiteral("%1 is not an upline of %2.").arg(wanted, member->name));
    h.reccode = receiver->nameCode;
    h.recdesc = receiver->name;
    // An empty type becomes kTraOtc, and the time of day comes from the run's clock through
    // displayTime.
    h.tratype = type.isEmpty() ? kTraOtc : type;
    h.times = displayTime(now->time());
    h.discount = *d1;
    h.discount2 = *d2;
    h.discount3 = *d3;

    // A taken number is replaced by the double-number proposal, as leaving the field does; a
    // number another workstation takes in between is proposed again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Each attempt checks the current number afresh, so after an in-use save the next attempt
        // finds the number taken and asks for a new proposal.
        auto exists = findTra(db, h.trano);
        if (!exists)
            return fail(exists.error());
        if (*exists) {
            auto proposal = GetDoubleNo(db, DoubleKind::TRA, h.trano);
            if (!proposal)
                return fail(proposal.error());
            // An empty proposal ends the save, with the proposal's warning or else the exhausted
            // message.
            if (proposal->number.isEmpty())
                return fail(proposal->warning.isEmpty() ? doubleNoExhausted(h.trano)
                                                        : proposal->warning);
            h.trano = proposal->number;
        }
        if (!inv.has(QStringLiteral("--outlet"))) {
            // The outlet follows the number, so it is read again after every change of number.
            auto area = PutAreaForTRA(db, h.trano);
            if (!area)
                return fail(area.error());
            h.outcode = area->code;
            h.outdesc = area->description;
        }
        if (Outcome checked = checkTra(db, h); !checked)
            return fail(checked.message());
        auto saved = saveTra(db, h, *receiver);
        // isInUse is tested before the general failure so that only this case retries.
        if (saved.isInUse())
            continue;
        if (!saved)
            return fail(saved.message());
        const TraHeader &s = saved.value().header;
        // A missing due window prints the warning through fail, but its return code is dropped and
        // the save still answers with exit 0.
        if (!saved.value().dueWindowFound)
            fail(dueDateWarning());
        outJson({{QStringLiteral("number"), s.trano},
                 {QStringLiteral("type"), s.tratype},
                 {QStringLiteral("due_date"), storedDate(s.duedate)},
                 {QStringLiteral("address"), s.nameadd}});
        return 0;
    }
    // Three in-use attempts end here, naming the last number tried.
    return fail(
        QStringLiteral("T.R.A. No. %1 was taken again meanwhile; try once more.").arg(h.trano));
}

int deleteTraCommand(const Invocation &inv) {
    // Exactly one number is required, and a missing year database path is reported with the usage
    // line.
    if (inv.args.size() != 1)
        return usage(QStringLiteral("--db FILE delete-tra N"));
    QString error;
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty())
        return usage(QStringLiteral("--db FILE delete-tra N"));
    auto db = Database::open(path);
    if (!db)
        return fail(db.error());
    // The number is cleaned and padded to six before deleteTra.
    const Outcome outcome = deleteTra(*db, padCode(CleanEntry(inv.args[0]), 6));
    if (!outcome)
        return fail(outcome.message());
    return 0;
}

// Each Registrar pairs a command name, its usage line, a description and its handler.
const Registrar save{{QStringLiteral("save-tra"),
                      QStringLiteral("save-tra --number N --date D --outlet CODE --member ID "
                                     "[--type OTC|CSH] [--upline ID] [--discount P --divisor Q "
                                     "--discount3 R] --user NAME"),
                      QStringLiteral("save a new T.R.A. with the T.R.A. area's checks"),
                      saveTraCommand}};
const Registrar remove{{QStringLiteral("delete-tra"), QStringLiteral("delete-tra N"),
                        QStringLiteral("delete a T.R.A. that has no lines"), deleteTraCommand}};

} // namespace

} // namespace lumo::cli
