// Member register commands: the same register calls, checks and messages as Member Entry.

#include "cli/commands.h"

#include "members/member_fields.h"
#include "members/member_register.h"
#include "store/field_checks.h"
#include "store/formats.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <optional>

namespace lumo::cli {

namespace {

// The grammar the command accepts, as help lists it and as its usage line repeats it.
const QString kSaveGrammar = QStringLiteral(
    "save-member --id ID --last NAME --first NAME [--middle NAME] [--address TEXT] [--tel TEXT] "
    "[--sex MALE|FEMALE] [--status CODE] [--registered DATE] [--active YES|NO] "
    "[--credit AMOUNT] [--upline ID] --user NAME");
const QString kDeleteGrammar = QStringLiteral("delete-member ID --user NAME");
const QString kUsagePrefix = QStringLiteral("Usage: lumo-cli --db FILE [--users FILE] ");
// Usage lines put the global options in front of the grammar that help shows.
const QString kSaveUsage = kUsagePrefix + kSaveGrammar;
const QString kDeleteUsage = kUsagePrefix + kDeleteGrammar;

// This file's own usage prints only the given text through fail, without any usage-line prefix,
// and returns the wrong-usage code 2.
int usage(const QString &text) {
    fail(text);
    return 2;
}

// The user of the run, as the register's level rules read it.
std::optional<MemberEditor> editorOf(const Invocation &inv, int *exitCode) {
    // A blank or all-space --user is wrong usage and is caught before the users file is read.
    if (inv.option(QStringLiteral("--user")).trimmed().isEmpty()) {
        *exitCode = usage(QStringLiteral("Give the user with --user NAME."));
        return std::nullopt;
    }
    // namedUserRow reads --user and --users itself, so a missing file or unknown name fails with
    // its reason.
    auto row = namedUserRow(inv);
    if (!row) {
        *exitCode = fail(row.error());
        return std::nullopt;
    }
    // Shown as sign-in shows the name typed.
    const QString name = inv.option(QStringLiteral("--user")).trimmed();
    // The first letter is capitalised and the rest kept as typed, so "alice" becomes "Alice". The
    // level and super-user flag come from the users row.
    return MemberEditor{name.left(1).toUpper() + name.mid(1), row->level, row->isSuperUser()};
}

// The database is resolved first, and a missing one is wrong usage; only then is the editor looked
// up.
std::optional<MemberRegister> registerOf(const Invocation &inv, int *exitCode) {
    QString error;
    const QString db = inv.yearDatabase(&error);
    if (db.isEmpty()) {
        *exitCode = usage(error);
        return std::nullopt;
    }
    auto editor = editorOf(inv, exitCode);
    if (!editor)
        return std::nullopt;
    return MemberRegister(db, *editor);
}

int report(const Outcome &outcome) {
    return fail(outcome.message());
}

int saveMember(const Invocation &inv) {
    // The command takes no words. --id, --last and --first are required even for an update, so
    // every save names the member in full.
    if (!inv.args.isEmpty() || !inv.has(QStringLiteral("--id")) ||
        !inv.has(QStringLiteral("--last")) || !inv.has(QStringLiteral("--first")))
        return usage(kSaveUsage);
    int code = 0;
    auto reg = registerOf(inv, &code);
    if (!reg)
        return code;

    const QString id = padCode(CleanEntry(inv.option(QStringLiteral("--id"))), 6);
    // What is not given keeps its stored value, or a new member's default.
    auto stored = reg->find(id);
    // find has three outcomes: a failure, no stored member (an empty optional), or the stored
    // field texts.
    if (stored.isFailed())
        return fail(stored.message());
    const bool exists = stored.value().has_value();
    QStringList texts;
    if (exists) {
        texts = *stored.value();
    } else {
        QString error;
        // The current moment is needed only for a new member's registration date; a bad --today or
        // --time is wrong usage.
        const std::optional<QDateTime> now = inv.now(&error);
        if (!now)
            return usage(error);
        const MemberDefaults defaults;
        // A new member starts with MemberField::Count empty texts, then has the defaults written
        // into them.
        texts = QStringList(MemberField::Count, QString());
        texts[MemberField::Sex] = defaults.sex;
        texts[MemberField::StatCode] = defaults.statcode;
        texts[MemberField::DateReg] = longDate(now->date());
        texts[MemberField::Actives] = defaults.actives;
        texts[MemberField::Credits] = formatAmount(0);
    }
    // The I.D. is written in both cases, so the saved row always carries the padded form.
    texts[MemberField::IdNo] = id;

    const struct {
        const char *option;
        int field;
    } plain[] = {{"--last", MemberField::LastName},
                 {"--first", MemberField::FirstName},
                 {"--middle", MemberField::MiddleName},
                 {"--address", MemberField::Address},
                 {"--tel", MemberField::TelNo}};
    // Only the options that are given overwrite a field, so an empty --middle "" clears the middle
    // name, while leaving the option out keeps the stored one.
    for (const auto &p : plain)
        if (inv.has(QLatin1String(p.option)))
            texts[p.field] = CleanEntry(inv.option(QLatin1String(p.option)));

    // The fields that take only their own values refuse anything else as wrong usage.
    const struct {
        const char *option;
        int field;
        std::optional<QString> (*entry)(const QString &);
    } chosen[] = {{"--sex", MemberField::Sex, sexEntry},
                  {"--status", MemberField::StatCode, statusEntry},
                  {"--active", MemberField::Actives, activeEntry}};
    for (const auto &c : chosen) {
        if (!inv.has(QLatin1String(c.option)))
            continue;
        // Each entry function turns a typed value into its stored form or returns nothing; for
        // example, --sex OTHER is refused with the save usage and exit 2.
        const std::optional<QString> value = c.entry(inv.option(QLatin1String(c.option)));
        if (!value)
            return usage(kSaveUsage);
        texts[c.field] = *value;
    }
    // The status description is recomputed from whichever code is now in place (the stored,
    // default or given one), so it never lags behind --status.
    texts[MemberField::StatDesc] = statusDescription(texts[MemberField::StatCode]);

    if (inv.has(QStringLiteral("--registered"))) {
        // A bad date is a field failure with the form's message rather than wrong usage, as with
        // the credit amount below.
        const QDate date = fieldDate(inv.option(QStringLiteral("--registered")));
        if (!date.isValid())
            return fail(dateFieldMessage());
        texts[MemberField::DateReg] = longDate(date);
    }
    if (inv.has(QStringLiteral("--credit"))) {
        // The credit amount must lie within 0 and kMaxCreditLine as fieldNumber bounds it;
        // anything else fails with the same message the field shows.
        const std::optional<double> credit =
            fieldNumber(inv.option(QStringLiteral("--credit")), 0, kMaxCreditLine);
        if (!credit)
            return fail(numberFieldMessage(0, kMaxCreditLine));
        texts[MemberField::Credits] = formatAmount(*credit);
    }
    // Without --upline, the upline is empty and passed to save as empty.
    QString upline;
    if (inv.has(QStringLiteral("--upline")))
        upline = padCode(CleanEntry(inv.option(QStringLiteral("--upline"))), 6);

    MemberFields fields;
    // Every field is handed over as a present optional, so the register sees all fields as set.
    for (const QString &t : texts)
        fields << std::optional<QString>(t);
    // SaveAs::Either lets the register add the member or update it, whichever the I.D. calls for.
    const auto saved = reg->save(fields, MemberRegister::SaveAs::Either, upline);
    if (!saved)
        return report(saved);
    QJsonObject answer;
    answer.insert(QStringLiteral("id"), saved.value().idno);
    answer.insert(QStringLiteral("name"), saved.value().name);
    answer.insert(QStringLiteral("updated"), saved.value().updated);
    answer.insert(QStringLiteral("documents_renamed"), saved.value().documentsRenamed);
    // Compact JSON keeps the whole answer on one line.
    out(QString::fromUtf8(QJsonDocument(answer).toJson(QJsonDocument::Compact)));
    return 0;
}

int deleteMember(const Invocation &inv) {
    if (inv.args.size() != 1)
        return usage(kDeleteUsage);
    int code = 0;
    auto reg = registerOf(inv, &code);
    if (!reg)
        return code;
    // The I.D. is cleaned and padded the same way as in save-member, so "7" finds the member saved
    // as "7".
    const QString id = padCode(CleanEntry(inv.args[0]), 6);
    const Outcome removed = reg->remove(id);
    if (!removed)
        return report(removed);
    return 0;
}

int nextMemberId(const Invocation &inv) {
    QString error;
    const QString db = inv.yearDatabase(&error);
    if (db.isEmpty())
        return fail(error);
    // This check runs after the database is resolved, so a missing --db is reported even when
    // extra words are given.
    if (!inv.args.isEmpty())
        return fail(QStringLiteral("Usage: lumo-cli --db FILE next-member-id"));
    auto id = GetMemberID(db);
    if (!id)
        return fail(id.error());
    out(*id); // an empty line when every I.D. is taken
    return 0;
}

// The save and delete commands reuse the grammar strings, so help and the usage messages always
// match.
const Registrar nextId{{QStringLiteral("next-member-id"), QStringLiteral("next-member-id"),
                        QStringLiteral("the lowest I.D. no. that no member has"), nextMemberId}};
const Registrar save{{QStringLiteral("save-member"), kSaveGrammar,
                      QStringLiteral("adds a member, or updates the I.D. given (JSON)"),
                      saveMember}};
const Registrar remove{{QStringLiteral("delete-member"), kDeleteGrammar,
                        QStringLiteral("deletes a member that nothing names"), deleteMember}};

} // namespace

} // namespace lumo::cli
