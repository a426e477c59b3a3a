// Stock documents: stock on hand, dealer balances, D.R./S.T.R./replacement headers and lines.

#include "cli/commands.h"

#include "cashier/balances.h"
#include "shell/session_options.h"
#include "shell/users.h"
#include "stock/item_lines.h"
#include "stock/stock_documents.h"
#include "stock/stock_on_hand.h"
#include "store/formats.h"
#include "store/schema.h"
#include "store/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QTextStream>

namespace lumo::cli {

namespace {

// Refused and failed alike end with the message on standard error; neither is a success.
int fail(const Outcome &outcome) {
    // Command-line handlers for stock on hand, dealer balances, and the D.R., S.T.R. and
    // replacement documents from their headers to their item lines and totals. Each handler checks
    // its arguments first, opens the year database, and cleans and pads codes before any lookup.
    // Writes that name a user go through documentUser, which turns --user into a user carrying the
    // drAccess switch read for that user's level. Line changes also pass lineAccess before
    // touching a document. Results are printed as JSON or as the document number.
    return cli::fail(outcome.message());
}

// An option whose value is no value of its kind: wrong usage.
int wrongOption(const QString &reason) {
    // Prints the reason itself and returns exit code 2; stock and add-line use it when the
    // application clock cannot be read.
    QTextStream(stderr) << reason << "\n";
    return 2;
}

// The application clock's today: --today, or the system's date.
Result<QDate> today(const Invocation &inv) {
    QString error;
    // A failing clock becomes a failure carrying inv.now's own error text.
    const std::optional<QDateTime> now = inv.now(&error);
    if (!now)
        return Result<QDate>::failure(error);
    // Only the date part of the moment is kept.
    return now->date();
}

// The user named by --user, when there is one.
Result<std::optional<CurrentUser>> namedUser(const Invocation &inv) {
    // No --user is a success with no user, not an error.
    if (!inv.has(QStringLiteral("--user")))
        return std::optional<CurrentUser>();
    auto row = namedUserRow(inv);
    if (!row)
        return row.status();
    // currentUserOf gets the stored row and the name exactly as typed after --user.
    return std::optional<CurrentUser>(currentUserOf(*row, inv.option(QStringLiteral("--user"))));
}

// The signed-in user of a write, with the supervisor switches as the main window reads them.
Result<std::optional<DocumentUser>> documentUser(const Invocation &inv) {
    auto user = namedUser(inv);
    if (!user)
        return user.status();
    // Without a named user there is no document user either, and no settings are read.
    if (!*user)
        return std::optional<DocumentUser>();
    Settings settings;
    DocumentUser u;
    u.user = **user;
    // drAccess is read for the named user's own level.
    u.drAccess = SessionOptions::read(settings, u.user.level).drAccess;
    return std::optional<DocumentUser>(u);
}

bool documentKind(const QString &name, StockDoc *doc) {
    // Accepts any name stockDocFromName accepts except the T.R.A. The doc value is written even
    // when it is a T.R.A. that is then rejected.
    return stockDocFromName(name, doc) && *doc != StockDoc::TRA;
}

QString documentNumber(const QString &typed) {
    // Document numbers are cleaned and padded to six characters.
    return padCode(CleanEntry(typed), 6);
}

int stock(const Invocation &inv) {
    if (inv.args.size() != 2)
        return usage(QStringLiteral("--db FILE stock ITEMCODE OUTLET"));
    // The database is opened before the clock is read, so a database failure is reported before a
    // bad clock.
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    auto day = today(inv);
    if (!day)
        return wrongOption(day.error());
    // The item code comes from itemCodeFromEntry and the outlet is padded to six; stock is counted
    // for the year of the clock's date.
    const QString item = itemCodeFromEntry(CleanEntry(inv.args[0]));
    const QString outlet = padCode(CleanEntry(inv.args[1]), 6);
    auto s = AvailableQty(*db, outlet, item, day->year());
    if (!s)
        return cli::fail(s.error());
    // Quantities go through jsonMoney just like amounts.
    outJson({{QStringLiteral("item"), item},
             {QStringLiteral("outlet"), outlet},
             {QStringLiteral("delivered"), jsonMoney(s->delivered)},
             {QStringLiteral("replaced"), jsonMoney(s->replaced)},
             {QStringLiteral("transferred"), jsonMoney(s->transferred)},
             {QStringLiteral("sold"), jsonMoney(s->sold)},
             {QStringLiteral("available"), jsonMoney(s->available)}});
    return 0;
}

int balances(const Invocation &inv) {
    if (inv.args.size() != 1)
        return usage(QStringLiteral("--db FILE balances MEMBER"));
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    // The member code is padded to six and echoed back under member.
    const QString id = padCode(CleanEntry(inv.args[0]), 6);
    auto b = dealerBalances(*db, id);
    if (!b)
        return cli::fail(b.error());
    outJson({{QStringLiteral("member"), id},
             {QStringLiteral("otc_purchases"), jsonMoney(b->otcPurchases)},
             {QStringLiteral("surcharges"), jsonMoney(b->surcharges)},
             {QStringLiteral("otc_paid"), jsonMoney(b->otcPaid)},
             {QStringLiteral("rebates"), jsonMoney(b->rebates)},
             {QStringLiteral("otc_balance"), jsonMoney(b->otcBalance)},
             {QStringLiteral("cash_sales"), jsonMoney(b->cashSales)},
             {QStringLiteral("iou"), jsonMoney(b->iou)},
             {QStringLiteral("iou_replaced"), jsonMoney(b->iouReplaced)},
             {QStringLiteral("iou_balance"), jsonMoney(b->iouBalance)},
             {QStringLiteral("outlets"), b->outlets}});
    return 0;
}

int saveDoc(const Invocation &inv) {
    const QString text =
        QStringLiteral("--db FILE save-doc dr|str|rep --number N --si S --date D --to CODE "
                       "--from CODE [--remarks R] [--discount PCT] --user NAME");
    StockDoc doc;
    // Exactly one document kind is required. --number, --date, --to, --from and --user must then
    // be present, and --si too except on an S.T.R.
    if (inv.args.size() != 1 || !documentKind(inv.args[0], &doc))
        return usage(text);
    for (const char *required : {"--number", "--date", "--to", "--from", "--user"})
        if (!inv.has(QLatin1String(required)))
            return usage(text);
    if (doc != StockDoc::STR && !inv.has(QStringLiteral("--si")))
        return usage(text);
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    // --user is required above, so documentUser yields a user here and the double dereference at
    // save always has one.
    auto user = documentUser(inv);
    if (!user)
        return cli::fail(user.error());

    StockDocuments docs(*db, doc);
    DocumentForm form;
    // sino and remarks are cleaned, while the date and codes pass as typed. The discount is set
    // only when --discount is given; otherwise the form keeps its own default.
    form.sino = CleanEntry(inv.option(QStringLiteral("--si")));
    form.date = inv.option(QStringLiteral("--date"));
    form.toCode = inv.option(QStringLiteral("--to"));
    form.fromCode = inv.option(QStringLiteral("--from"));
    form.remarks = CleanEntry(inv.option(QStringLiteral("--remarks")));
    if (inv.has(QStringLiteral("--discount")))
        form.discount = inv.option(QStringLiteral("--discount"));

    // As leaving the number field: a number in use takes the derived number proposed for it,
    // or, when none can be proposed, the stored document is the one updated.
    auto proposal = docs.proposeNumber(inv.option(QStringLiteral("--number")));
    if (!proposal)
        return cli::fail(proposal.error());
    // A proposal warning is printed but does not stop the save.
    if (!proposal->warning.isEmpty())
        QTextStream(stderr) << proposal->warning << "\n";
    // A free number is saved under proposal->number. A number in use with a proposal is saved
    // under the proposal, and a number in use with no proposal updates the stored document.
    bool update = false;
    form.number = proposal->number;
    if (proposal->exists) {
        if (proposal->proposal.isEmpty())
            update = true;
        else
            form.number = proposal->proposal;
    }
    auto saved = docs.save(form, **user, update);
    if (!saved)
        return fail(saved);
    // Prints the number the document was saved under, which may differ from --number.
    out(saved.value().number);
    return 0;
}

int deleteDoc(const Invocation &inv) {
    StockDoc doc;
    if (inv.args.size() != 2 || !documentKind(inv.args[0], &doc))
        return usage(QStringLiteral("--db FILE delete-doc dr|str|rep NUMBER"));
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    auto user = documentUser(inv);
    if (!user)
        return cli::fail(user.error());
    const QString number = documentNumber(inv.args[1]);
    // Without --user the removal gets a default-constructed DocumentUser.
    Outcome removed = StockDocuments(*db, doc).remove(number, user->value_or(DocumentUser()));
    if (!removed)
        return fail(removed);
    out(number);
    return 0;
}

// The D.R. area's level rule for line changes, when a user is named.
Outcome lineAccess(Database &db, StockDoc doc, const std::optional<DocumentUser> &user) {
    // With no user named, no level rule applies and the change goes ahead.
    if (!user)
        return Outcome::done();
    return StockDocuments(db, doc).access(*user);
}

int addLineCommand(const Invocation &inv) {
    StockDoc doc;
    // Five arguments are required: kind, number, item code, price code and quantity.
    if (inv.args.size() != 5 || !documentKind(inv.args[0], &doc))
        return usage(QStringLiteral("--db FILE add-line dr|str|rep NUMBER "
                                    "ITEMCODE PRICECODE QTY [--discount PCT] [--price AMOUNT]"));
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    auto day = today(inv);
    if (!day)
        return wrongOption(day.error());
    auto user = documentUser(inv);
    if (!user)
        return cli::fail(user.error());
    // The level rule is checked before the document is looked up, so a refused user is turned away
    // before any lookup.
    if (Outcome o = lineAccess(*db, doc, *user); !o)
        return fail(o);

    const QString number = documentNumber(inv.args[1]);
    // lineTarget may succeed without a document; the price date is then an invalid QDate, and
    // addLine still receives the number.
    auto target = lineTarget(*db, doc, number);
    if (!target)
        return cli::fail(target.error());
    const QDate priceDate = *target ? (*target)->date : QDate();
    // The discount text defaults to 0.00 when --discount is absent.
    const QString discount = inv.has(QStringLiteral("--discount"))
                                 ? inv.option(QStringLiteral("--discount"))
                                 : QStringLiteral("0.00");
    // resolveLine turns the cleaned item and price codes, the --price text, the price date, the
    // raw quantity and the discount into the line entry.
    auto resolved =
        resolveLine(*db, CleanEntry(inv.args[2]), CleanEntry(inv.args[3]),
                    inv.option(QStringLiteral("--price")), priceDate, inv.args[4], discount);
    if (!resolved)
        return cli::fail(resolved.error());
    LineOptions options;
    // The AZI setting flag decides whether stock may go below zero; the year is that of the
    // clock's date.
    options.allowNegativeStock = Settings().flag(QStringLiteral("AZI"));
    options.year = day->year();
    auto added = addLine(*db, doc, number, resolved->entry, options);
    if (!added)
        return fail(added);
    // The line as addLine stored it is echoed back, with its gross, discount and net.
    const StoredLine &l = added.value();
    outJson({{QStringLiteral("item"), l.itemCode},
             {QStringLiteral("price"), jsonMoney(l.price)},
             {QStringLiteral("qty"), jsonMoney(l.qty)},
             {QStringLiteral("gross"), jsonMoney(l.gross)},
             {QStringLiteral("discount"), jsonMoney(l.discount)},
             {QStringLiteral("net"), jsonMoney(l.net)}});
    return 0;
}

int removeLines(const Invocation &inv) {
    StockDoc doc;
    // Two arguments remove every line; a third names the item whose line is removed.
    if (inv.args.size() < 2 || inv.args.size() > 3 || !documentKind(inv.args[0], &doc))
        return usage(QStringLiteral("--db FILE remove-lines dr|str|rep NUMBER [ITEMCODE]"));
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    auto user = documentUser(inv);
    if (!user)
        return cli::fail(user.error());
    if (Outcome o = lineAccess(*db, doc, *user); !o)
        return fail(o);
    const QString number = documentNumber(inv.args[1]);
    // Without an item every line goes, and the command exits 0 when removeAllLines succeeds.
    if (inv.args.size() == 2) {
        Outcome removed = removeAllLines(*db, doc, number);
        return removed ? 0 : fail(removed);
    }
    // One line: the last one entered of the item.
    const QString item = itemCodeFromEntry(CleanEntry(inv.args[2]));
    auto lines = documentLines(*db, doc, number);
    if (!lines)
        return cli::fail(lines.error());
    // Item codes compare without case, and the loop keeps overwriting id, so the last matching
    // line in documentLines' order wins. An id of 0 means the document has no line of that item.
    qint64 id = 0;
    for (const StoredLine &l : *lines)
        if (l.itemCode.compare(item, Qt::CaseInsensitive) == 0)
            id = l.id;
    if (id == 0) {
        // Still refused as a posted or unrecorded document is, before "nothing to remove".
        Outcome gate = removeLine(*db, doc, number, 0);
        return fail(gate);
    }
    // Removes just the one line found, by its stored id.
    Outcome removed = removeLine(*db, doc, number, id);
    return removed ? 0 : fail(removed);
}

int totals(const Invocation &inv) {
    StockDoc doc;
    if (inv.args.size() != 2 || !documentKind(inv.args[0], &doc))
        return usage(QStringLiteral("--db FILE totals dr|str|rep NUMBER"));
    auto db = inv.openYear();
    if (!db)
        return cli::fail(db.error());
    const QString number = documentNumber(inv.args[1]);
    // A missing header is its own failure with notRecordedMessage, separate from a lookup error.
    auto header = StockDocuments(*db, doc).find(number);
    if (!header)
        return cli::fail(header.error());
    if (!*header)
        return cli::fail(notRecordedMessage(doc, number));
    // Totals use the discount stored on the header, so less_discount follows the saved document
    // rather than any typed option.
    auto t = PutTotals(*db, doc, number, (*header)->discount);
    if (!t)
        return cli::fail(t.error());
    outJson({{QStringLiteral("gross"), jsonMoney(t->gross)},
             {QStringLiteral("qty"), jsonMoney(t->qty)},
             {QStringLiteral("entries"), t->entries},
             {QStringLiteral("less_discount"), jsonMoney(t->lessDiscount)}});
    return 0;
}

// Each Registrar pairs a command name, its usage line, a description and its handler.
const Registrar stockCommand{{QStringLiteral("stock"), QStringLiteral("stock ITEMCODE OUTLET"),
                              QStringLiteral("stock on hand of an item at an outlet (JSON)"),
                              stock}};
const Registrar balancesCommand{{QStringLiteral("balances"), QStringLiteral("balances MEMBER"),
                                 QStringLiteral("a dealer's O.T.C. and I.O.U. balances (JSON)"),
                                 balances}};
const Registrar saveDocCommand{
    {QStringLiteral("save-doc"),
     QStringLiteral("save-doc dr|str|rep --number N --si S --date D --to CODE --from CODE "
                    "[--remarks R] [--discount PCT] --user NAME"),
     QStringLiteral("saves a D.R., S.T.R. or replacement header; prints its number"), saveDoc}};
const Registrar deleteDocCommand{
    {QStringLiteral("delete-doc"), QStringLiteral("delete-doc dr|str|rep NUMBER"),
     QStringLiteral("deletes a document that has no lines"), deleteDoc}};
const Registrar addLineCmd{
    {QStringLiteral("add-line"),
     QStringLiteral("add-line dr|str|rep NUMBER ITEMCODE PRICECODE QTY [--discount PCT] "
                    "[--price AMOUNT]"),
     QStringLiteral("adds an item line with the panel's checks (JSON)"), addLineCommand}};
const Registrar removeLinesCommand{
    {QStringLiteral("remove-lines"), QStringLiteral("remove-lines dr|str|rep NUMBER [ITEMCODE]"),
     QStringLiteral("removes every line, or the item's last line"), removeLines}};
const Registrar totalsCommand{{QStringLiteral("totals"), QStringLiteral("totals dr|str|rep NUMBER"),
                               QStringLiteral("a document's totals with its discount (JSON)"),
                               totals}};

} // namespace

} // namespace lumo::cli
