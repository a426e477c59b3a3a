// Credit sales: schedules and due dates, volume discounts and their tiers.

#include "cli/commands.h"

#include "credit/discount_table.h"
#include "credit/schedules.h"
#include "credit/volume_discounts.h"
#include "store/formats.h"
#include "store/settings.h"

#include <QFile>
#include <QJsonArray>

namespace lumo::cli {

namespace {

// The yearly database, opened; nullopt after printing why.
std::optional<Database> openYear(const Invocation &inv, int *exitCode) {
    // The helper has two failures with different exit codes. When no database is named at all,
    // that is wrong usage: the usage line goes out with exit 2, followed by the reason from
    // yearDatabase. When a named file will not open, the database's own reason goes out with
    // fail's code.
    QString error;
    const QString path = inv.yearDatabase(&error);
    if (path.isEmpty()) {
        *exitCode = usage(QStringLiteral("--db FILE | --data DIR --year YYYY ..."));
        // The code that fail returns is dropped on purpose, so the caller still receives the 2
        // from usage.
        fail(error);
        return std::nullopt;
    }
    auto db = Database::open(path);
    if (!db) {
        *exitCode = fail(db.error());
        return std::nullopt;
    }
    return *db;
}

int scheduleSetup(const Invocation &inv) {
    // The command takes exactly one word, the starting date, as its usage line shows.
    if (inv.args.size() != 1)
        return usage(QStringLiteral("--db FILE schedule-setup START"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    // The schedule settings come from the program's stored settings and are read once for this
    // run.
    Settings settings;
    const Outcome outcome =
        setupSchedules(*db, parseDate(inv.args[0]), ScheduleSettings::read(settings));
    if (!outcome)
        return fail(outcome.message());
    // On success, a single confirmation line goes to standard output.
    out(kScheduleUpdated);
    return 0;
}

int dueDate(const Invocation &inv) {
    // The usage line is kept in one variable so that every wrong-usage branch below prints the
    // same text.
    const QString line = QStringLiteral("--db FILE due-date DATE [--schedule 1|2]");
    if (inv.args.size() != 1)
        return usage(line);
    const QDate date = parseDate(inv.args[0]);
    const QString schedule = inv.option(QStringLiteral("--schedule"));
    // The date and the schedule are checked before the database is opened, so a bad word exits 2
    // without touching any file. An absent --schedule is empty and passes this check, and so does
    // "1" or "2"; "3" is refused.
    if (!date.isValid() ||
        !(schedule.isEmpty() || schedule == QLatin1String("1") || schedule == QLatin1String("2")))
        return usage(line);
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    // Only "2" picks the second schedule; the empty string and "1" both pick the first.
    auto due = lookUpDueDate(*db, date,
                             schedule == QLatin1String("2") ? Schedule::Second : Schedule::First);
    if (!due)
        return fail(due.error());
    // Both dates are written in storedDate's form. window_found passes the look-up's windowFound
    // flag through unchanged.
    outJson({{QStringLiteral("date"), storedDate(date)},
             {QStringLiteral("due_date"), storedDate(due->due)},
             {QStringLiteral("window_found"), due->windowFound}});
    return 0;
}

// Each group's sum is rounded to the centavo by jsonMoney and kept in the order GroupSums
// iterates.
QJsonArray moneyArray(const GroupSums &sums) {
    QJsonArray a;
    for (double v : sums)
        a.append(jsonMoney(v));
    return a;
}

int invoiceDiscountCommand(const Invocation &inv) {
    if (inv.args.size() != 1)
        return usage(QStringLiteral("--db FILE invoice-discount TRANO"));
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    // The T.R.A. number is cleaned and then padded to width 6 with padCode, the same way member
    // I.D.s are normalised.
    auto d = invoiceDiscount(*db, padCode(CleanEntry(inv.args[0]), 6));
    if (!d)
        return fail(d.error());
    QJsonArray rates;
    // A group with no rate becomes JSON null, so the array keeps one slot per group. For example,
    // rates {5, none} come out as [5, null].
    for (const auto &r : d->rates)
        rates.append(r ? QJsonValue(*r) : QJsonValue(QJsonValue::Null));
    outJson({{QStringLiteral("month_to_date"), moneyArray(d->monthToDate)},
             {QStringLiteral("year_to_date"), moneyArray(d->yearToDate)},
             {QStringLiteral("rates"), rates},
             {QStringLiteral("invoice"), moneyArray(d->invoice)},
             {QStringLiteral("total"), jsonMoney(d->total)},
             {QStringLiteral("discount"), jsonMoney(d->discount)},
             {QStringLiteral("net"), jsonMoney(d->net)}});
    return 0;
}

int monthDiscount(const Invocation &inv) {
    const QString line =
        QStringLiteral("--db FILE month-discount MEMBER MONTH YEAR [--no-discount]");
    bool okMonth = false, okYear = false;
    // args.value returns an empty string for a missing word, so toInt fails cleanly instead of
    // indexing past the end. For example, "month-discount 12 13 2024" passes the size check but
    // fails the range check on month 13.
    const int month = inv.args.value(1).toInt(&okMonth);
    const int year = inv.args.value(2).toInt(&okYear);
    if (inv.args.size() != 3 || !okMonth || !okYear || month < 1 || month > 12)
        return usage(line);
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    // The member code is padded like an I.D. The --no-discount flag reaches GetMonthDiscount only
    // as a bool.
    auto amount = GetMonthDiscount(*db, padCode(CleanEntry(inv.args[0]), 6), month, year,
                                   inv.has(QStringLiteral("--no-discount")));
    if (!amount)
        return fail(amount.error());
    outJson({{QStringLiteral("amount"), jsonMoney(*amount)}});
    return 0;
}

int discountTiers(const Invocation &inv) {
    const QString line = QStringLiteral("--db FILE discount-tiers import|export FILE");
    // args.value(0) is empty when no word is given, so a bare "discount-tiers" fails the verb
    // check as wrong usage.
    const QString verb = inv.args.value(0);
    if (inv.args.size() != 2 ||
        (verb != QLatin1String("import") && verb != QLatin1String("export")))
        return usage(line);
    int code = 0;
    auto db = openYear(inv, &code);
    if (!db)
        return code;
    // The file object is shared by both branches; each branch opens it in its own mode.
    QFile file(inv.args[1]);
    if (verb == QLatin1String("export")) {
        auto text = discountCsv(*db);
        if (!text)
            return fail(text.error());
        // Truncate stops a shorter export from leaving the tail of an older file behind. A failure
        // to open, a negative write() and a failed flush all report Qt's error string for that
        // file.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(text->toUtf8()) < 0 || !file.flush())
            return fail(
                QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
        return 0;
    }
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read %1: %2").arg(file.fileName(), file.errorString()));
    // The whole file is read as UTF-8 and parsed before anything is replaced, so a malformed CSV
    // fails here with its file name and leaves the tiers as they were.
    auto tiers = parseDiscountCsv(QString::fromUtf8(file.readAll()));
    if (!tiers)
        return fail(QStringLiteral("%1: %2").arg(file.fileName(), tiers.error()));
    const Outcome outcome = replaceDiscountTiers(*db, *tiers);
    if (!outcome)
        return fail(outcome.message());
    // After an import, the number of tiers read is printed; an export prints nothing.
    out(QString::number(tiers->size()));
    return 0;
}

// Each Registrar is a static object built at program start, and its constructor registers the
// command. The usage text given here is also the grammar that run checks options and words
// against.
const Registrar setup{{QStringLiteral("schedule-setup"), QStringLiteral("schedule-setup START"),
                       QStringLiteral("replace both due-date schedules from a starting date"),
                       scheduleSetup}};
const Registrar due{{QStringLiteral("due-date"), QStringLiteral("due-date DATE [--schedule 1|2]"),
                     QStringLiteral("the due date of a T.R.A. dated DATE"), dueDate}};
const Registrar invoice{
    {QStringLiteral("invoice-discount"), QStringLiteral("invoice-discount TRANO"),
     QStringLiteral("the volume discount of one T.R.A."), invoiceDiscountCommand}};
const Registrar month{{QStringLiteral("month-discount"),
                       QStringLiteral("month-discount MEMBER MONTH YEAR [--no-discount]"),
                       QStringLiteral("the volume discount a member's month earns"),
                       monthDiscount}};
const Registrar tiers{
    {QStringLiteral("discount-tiers"), QStringLiteral("discount-tiers import|export FILE"),
     QStringLiteral("replace the discount tiers from a CSV file, or write them"), discountTiers}};

} // namespace

} // namespace lumo::cli
