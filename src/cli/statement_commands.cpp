// A dealer's money by due date: the payment journal, and the statement of a T.R.A.

#include "cli/commands.h"

#include "credit/journal.h"
#include "store/formats.h"

#include <QJsonArray>

namespace lumo::cli {

namespace {

QJsonValue jsonDate(const QDate &date) {
    return date.isValid() ? QJsonValue(storedDate(date)) : QJsonValue(QJsonValue::Null);
}

int journalCommand(const Invocation &inv) {
    const QString line = QStringLiteral(
        "--db FILE journal MEMBER --as-of DATE [--time TIME] [--all-payments]");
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
    const QString member = padCode(CleanEntry(inv.args[0]), 6);
    auto noDiscount = memberNoDiscount(*db, member, asOf, time);
    if (!noDiscount)
        return fail(noDiscount.error());
    JournalOptions options;
    options.countAllPayments = inv.has(QStringLiteral("--all-payments"));
    auto journal = buildJournal(*db, member, asOf, time, options, *noDiscount);
    if (!journal)
        return fail(journal.error());
    QJsonArray rows;
    for (const JournalRow &r : journal->dueList())
        rows.append(QJsonObject{{QStringLiteral("month"), r.month},
                                {QStringLiteral("due_date"), jsonDate(r.dueDate)},
                                {QStringLiteral("credits"), jsonMoney(r.credits)},
                                {QStringLiteral("payment"), jsonMoney(r.payment)},
                                {QStringLiteral("prompt"), jsonMoney(r.promptDisc)},
                                {QStringLiteral("paid"), r.paid}});
    QJsonArray dues;
    for (const UnpaidDue &d : journal->dues)
        dues.append(QJsonObject{{QStringLiteral("due_date"), jsonDate(d.dueDate)},
                                {QStringLiteral("balance"), jsonMoney(d.balance)},
                                {QStringLiteral("prompt"), jsonMoney(d.prompt)}});
    outJson({{QStringLiteral("rows"), rows},
             {QStringLiteral("unpaid"), jsonMoney(journal->unpaid)},
             {QStringLiteral("dues"), dues},
             {QStringLiteral("past_due"), journal->pastDue}});
    return 0;
}

const Registrar journal{
    {QStringLiteral("journal"),
     QStringLiteral("journal MEMBER --as-of DATE [--time TIME] [--all-payments]"),
     QStringLiteral("a member's dues by due date as of a moment, after the evaluation"),
     journalCommand}};

} // namespace

} // namespace lumo::cli
