/*
 * Turns what a user types into a stock document line, and adds, removes and totals the lines of a
 * document whose tables stockDocTables picks by kind. resolveLine fills a LineEntry from the item
 * library and the prices valid on a date; addLine then checks that entry again and inserts it.
 * addLine and removeLines run their gates and their write inside one UnitOfWork. The gates are in
 * writableDocument: the header must exist, must not be posted and must pass the posted-month
 * check. Both functions commit only at the end, so a refusal or failure at any step returns before
 * anything is committed.
 */
#include "stock/item_lines.h"

#include "setup/item_library.h"
#include "stock/posting_guard.h"
#include "store/entry_checks.h"
#include "store/formats.h"
#include "store/money.h"

#include <QLocale>

namespace lumo {

namespace {

QString tableName(const char *name) {
    return QLatin1String(name);
}

// SQLite's last_insert_rowid() is per connection, so it must run on the same db right after the
// INSERT, before anything else inserts.
Result<qint64> lastInsertId(Database &db) {
    auto id = db.scalar(QStringLiteral("SELECT last_insert_rowid()"));
    if (!id)
        return id.status();
    return id->toLongLong();
}

// SQLite's changes() counts the rows touched by the most recent INSERT, UPDATE or DELETE on this
// connection, so removeLines reads it straight after its DELETE.
Result<int> changes(Database &db) {
    auto n = db.scalar(QStringLiteral("SELECT changes()"));
    if (!n)
        return n.status();
    return n->toInt();
}


// A field's number: refused when it is none, or outside its range.
Outcome numberField(const QString &text, double low, double high, int field, double *value) {
    // The range is inclusive at both ends, and *value is written only when the number is accepted.
    // The refusal carries field, so the caller can point at the offending entry.
    bool ok = false;
    const double v = parseNumber(text, &ok);
    if (!ok)
        return Outcome::refused(numericOnlyMessage(), field);
    if (v < low || v > high)
        return Outcome::refused(numberRangeMessage(low, high), field);
    *value = v;
    return Outcome::done();
}

} // namespace

QString itemCodeFromEntry(const QString &typed) {
    // A leading '$' is dropped and at most the eight characters after it are kept, so
    // "$12345678XY" gives "12345678". Without '$', the whole trimmed text goes to padCode.
    QString code = typed;
    if (code.startsWith(QLatin1Char('$')))
        code = code.mid(1, 8);
    return padCode(code.trimmed(), 8);
}

QString priceCodeFromEntry(const QString &typed) {
    return padCode(typed.trimmed(), 3);
}

// A price code of "0", "00" or "000", with surrounding spaces ignored, means the price is typed
// instead of looked up.
bool isPriceOverride(const QString &priceCode) {
    const QString c = priceCode.trimmed();
    return c == QLatin1String("0") || c == QLatin1String("00") || c == QLatin1String("000");
}

LineAmounts lineAmounts(double price, double qty, double discount) {
    LineAmounts a;
    // The discount is taken from the unrounded product and only the difference is rounded. Price
    // 12.5, qty 3 and discount 10 give gross 37.5 and net 37.5 - 3.75 = 33.75.
    a.gross = roundAmount(price * qty);
    a.net = roundAmount(a.gross - price * qty * discount / 100);
    return a;
}

Result<QList<ItemPrice>> validPrices(Database &db, const QString &itemcode, const QDate &date) {
    const QString day = storedDate(date);
    // Both ends of the validity range are inclusive and are compared against the stored date text.
    // Rowid order is insertion order, and it decides which of two equal price codes resolveLine
    // takes.
    auto rows = db.query(QStringLiteral("SELECT pricecode, pricedesc, date1, date2, price FROM "
                                        "itemprices WHERE itemcode = ? AND date1 <= ? AND date2 "
                                        ">= ? ORDER BY rowid"),
                         {itemcode, day, day});
    if (!rows)
        return rows.status();
    QList<ItemPrice> prices;
    while (rows->next())
        prices << ItemPrice{rows->value(0).toString(), rows->value(1).toString(),
                            parseDate(rows->value(2).toString()),
                            parseDate(rows->value(3).toString()), rows->value(4).toDouble()};
    return prices;
}

Result<ResolvedLine> resolveLine(Database &db, const QString &itemcode, const QString &priceCode,
                                 const QString &overridePrice, const QDate &priceDate,
                                 const QString &qty, const QString &discount) {
    ResolvedLine r;
    r.entry.itemCode = itemCodeFromEntry(itemcode);
    r.entry.priceCode = priceCodeFromEntry(priceCode);
    r.entry.qty = qty;
    r.entry.discount = discount;
    // These defaults stand for an unknown item or price code: name and description kUnknown, price
    // 0. addLine later refuses such a line through its kUnknown description.
    r.entry.itemName = kUnknown;
    r.entry.price = formatPlain(0);
    r.entry.priceDesc = kUnknown;
    const bool overrides = isPriceOverride(r.entry.priceCode);
    if (overrides) {
        r.entry.priceDesc = kPriceOverride;
        r.entry.price = overridePrice.isEmpty() ? formatPlain(0) : overridePrice;
    }
    auto item = findItem(db, r.entry.itemCode);
    if (!item)
        return item.status();
    // A missing item is not an error: the defaults come back with itemKnown false.
    if (!*item)
        return r;
    r.itemKnown = true;
    r.entry.itemName = (*item)->itemname;
    r.itemType = (*item)->itemtype;
    // An override never consults the price list, so the typed price stands even when the item has
    // prices.
    if (overrides)
        return r;
    auto prices = validPrices(db, r.entry.itemCode, priceDate);
    if (!prices)
        return prices.status();
    // The first price in rowid order whose code matches, ignoring case, wins. With no match, the
    // price stays 0 and the description stays kUnknown.
    for (const ItemPrice &p : *prices)
        if (p.priceCode.compare(r.entry.priceCode, Qt::CaseInsensitive) == 0) {
            r.entry.price = formatPlain(p.price);
            r.entry.priceDesc = p.priceDesc;
            break;
        }
    return r;
}

OutcomeOf<LineTarget> writableDocument(Database &db, StockDoc doc, const QString &number) {
    const StockDocTables &t = stockDocTables(doc);
    auto target = lineTarget(db, doc, number);
    if (!target)
        return Outcome::failed(target.error());
    if (!*target)
        return Outcome::refused(notRecordedMessage(doc, number));
    if ((*target)->posted)
        return Outcome::refused(postedDocumentMessage(QLatin1String(t.numberCaption), number));
    // This check comes last and uses the header's own date, after the document is known to exist
    // and be unposted. The order decides which refusal message the user sees.
    if (Outcome o = postedMonthRefusal(db, (*target)->date, -1); !o)
        return o;
    return **target;
}

Result<std::optional<LineTarget>> lineTarget(Database &db, StockDoc doc, const QString &number) {
    const StockDocTables &t = stockDocTables(doc);
    // If the number is stored more than once, only the first header in rowid order is used. posted
    // is true for any non-zero value.
    auto row = db.firstRow(QStringLiteral("SELECT %1, %2, %3, posted FROM %4 WHERE %1 = ? "
                                          "ORDER BY rowid LIMIT 1")
                               .arg(tableName(t.headerNumber), tableName(t.dateColumn),
                                    tableName(t.outletColumn), tableName(t.header)),
                           {number});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return std::optional<LineTarget>();
    return std::optional<LineTarget>(LineTarget{row->value(0).toString(),
                                                parseDate(row->value(1).toString()),
                                                row->value(2).toString(),
                                                row->value(3).toInt() != 0});
}

Result<QList<StoredLine>> documentLines(Database &db, StockDoc doc, const QString &number) {
    const StockDocTables &t = stockDocTables(doc);
    // Columns are read by position, so the SELECT list and the value(n) indices below must change
    // together.
    auto rows = db.query(QStringLiteral("SELECT rowid, ItemCode, ItemDesc, PriceCode, Price, "
                                        "PriceDesc, QTY, GrossAmount, Discount, NetAmount, %1 "
                                        "FROM %2 WHERE %1 = ? ORDER BY rowid")
                             .arg(tableName(t.linesNumber), tableName(t.lines)),
                         {number});
    if (!rows)
        return rows.status();
    QList<StoredLine> lines;
    while (rows->next()) {
        StoredLine l;
        l.id = rows->value(0).toLongLong();
        l.itemCode = rows->value(1).toString();
        l.itemDesc = rows->value(2).toString();
        l.priceCode = rows->value(3).toString();
        l.price = rows->value(4).toDouble();
        l.priceDesc = rows->value(5).toString();
        l.qty = rows->value(6).toDouble();
        l.gross = rows->value(7).toDouble();
        l.discount = rows->value(8).toDouble();
        l.net = rows->value(9).toDouble();
        l.number = rows->value(10).toString();
        lines << l;
    }
    return lines;
}

OutcomeOf<StoredLine> addLine(Database &db, StockDoc doc, const QString &number,
                              const LineEntry &entry, const LineOptions &options) {
    const StockDocTables &t = stockDocTables(doc);
    // The transaction starts before the gates, so the header, posting and stock checks see the
    // same state as the insert.
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());

    auto target = writableDocument(db, doc, number);
    if (!target)
        return Outcome(target);

    const QString itemcode = itemCodeFromEntry(entry.itemCode);
    auto item = findItem(db, itemcode);
    if (!item)
        return Outcome::failed(item.error());
    if (!*item)
        return Outcome::refused(
            QStringLiteral("Item Code %1 not found in library database. Re-check entries.")
                .arg(itemcode),
            LineItemCode);

    // An empty or kUnknown description is what resolveLine leaves when no price matched, so it is
    // reported against the price code field.
    const QString priceDesc = entry.priceDesc.trimmed();
    if (priceDesc.isEmpty() || priceDesc == kUnknown)
        return Outcome::refused(priceCodeNotFoundMessage(entry.priceCode.trimmed()),
                                LinePriceCode);
    double price = 0, qty = 0, discount = 0;
    // Fields are checked in order (price, then quantity, then discount), and the first bad one is
    // the one flagged. The quantity's floor depends on the document kind.
    if (Outcome o = numberField(entry.price, 0, kTopLineValue, LinePrice, &price); !o)
        return o;
    if (Outcome o = numberField(entry.qty, t.lowestQuantity, kTopLineValue, LineQty, &qty); !o)
        return o;
    if (Outcome o = numberField(entry.discount, 0, 100, LineDiscount, &discount); !o)
        return o;

    // Stock is checked only for document kinds that set checksQuantity, only when the options do
    // not allow negative stock, and always against the outlet of the stored header.
    if (t.checksQuantity && !options.allowNegativeStock) {
        auto stock = AvailableQty(db, target.value().outlet, itemcode, options.year);
        if (!stock)
            return Outcome::failed(stock.error());
        const double whole = wholeAvailable(*stock);
        if (qty > whole)
            return Outcome::refused(onlyLeftMessage(whole), LineQty);
    }

    const LineAmounts amounts = lineAmounts(price, qty, discount);
    StoredLine line;
    line.itemCode = itemcode;
    // Name, price code and description are stored as the entry carries them, trimmed. Only the
    // item code is normalised, through itemCodeFromEntry.
    line.itemDesc = entry.itemName.trimmed();
    line.priceCode = entry.priceCode.trimmed();
    line.price = price;
    line.priceDesc = priceDesc;
    line.qty = qty;
    line.gross = amounts.gross;
    line.discount = discount;
    line.net = amounts.net;
    // The number comes from the stored header, not from the typed text.
    line.number = target.value().number;
    if (Status s = db.exec(QStringLiteral("INSERT INTO %1 (ItemCode, ItemDesc, PriceCode, Price, "
                                          "PriceDesc, QTY, GrossAmount, Discount, NetAmount, %2) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(tableName(t.lines), tableName(t.linesNumber)),
                           {line.itemCode, line.itemDesc, line.priceCode, line.price,
                            line.priceDesc, line.qty, line.gross, line.discount, line.net,
                            line.number});
        !s)
        return Outcome::failed(s.error());
    // The id is read before commit, while the INSERT is still the connection's last statement.
    auto id = lastInsertId(db);
    if (!id)
        return Outcome::failed(id.error());
    line.id = *id;
    if (Status s = work.commit(); !s)
        return Outcome::failed(s.error());
    return line;
}

namespace {

// Deletes the document's lines that `extra` (a condition from code) selects, after the gates;
// removing nothing is refused as the delete routine refuses it.
Outcome removeLines(Database &db, StockDoc doc, const QString &number, const QString &extra,
                    const QVariantList &extraValues) {
    const StockDocTables &t = stockDocTables(doc);
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    auto target = writableDocument(db, doc, number);
    if (!target)
        return Outcome(target);
    // extra is appended to the SQL text as it stands, and its values are bound after the document
    // number. It must therefore begin with " AND" and carry one ? per value, as removeLine's
    // condition does.
    if (Status s = db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?%3")
                               .arg(tableName(t.lines), tableName(t.linesNumber), extra),
                           QVariantList{number} + extraValues);
        !s)
        return Outcome::failed(s.error());
    auto removed = changes(db);
    if (!removed)
        return Outcome::failed(removed.error());
    // Zero rows removed is refused before commit, with the message for an empty table.
    if (*removed == 0)
        return Outcome::refused(nothingToRemoveMessage());
    return Outcome::from(work.commit());
}

} // namespace

Outcome removeLine(Database &db, StockDoc doc, const QString &number, qint64 lineId) {
    return removeLines(db, doc, number, QStringLiteral(" AND rowid = ?"), {lineId});
}

Outcome removeAllLines(Database &db, StockDoc doc, const QString &number) {
    return removeLines(db, doc, number, {}, {});
}

Result<DocumentTotals> PutTotals(Database &db, StockDoc doc, const QString &number,
                                 double discount) {
    const StockDocTables &t = stockDocTables(doc);
    // coalesce turns the sums for a document without lines into 0, and count then gives 0 entries.
    auto row = db.firstRow(QStringLiteral("SELECT coalesce(sum(NetAmount), 0), "
                                          "coalesce(sum(QTY), 0), count(*) FROM %1 WHERE %2 = ?")
                               .arg(tableName(t.lines), tableName(t.linesNumber)),
                           {number});
    if (!row)
        return row.status();
    DocumentTotals totals;
    // gross is the sum of the lines' net amounts. lessDiscount applies the document discount
    // without rounding: gross 200 with discount 5 gives 190.
    totals.gross = row->value(0).toDouble();
    totals.qty = row->value(1).toDouble();
    totals.entries = row->value(2).toInt();
    totals.lessDiscount = totals.gross - totals.gross * discount / 100;
    return totals;
}

QString notRecordedMessage(StockDoc doc, const QString &number) {
    return QStringLiteral("%1 No. %2 is not recorded. Re-check entries.")
        .arg(QLatin1String(stockDocTables(doc).numberCaption), number);
}

QString onlyLeftMessage(double wholeAvailable) {
    return QStringLiteral("Sorry, only %1 left for this item. Add Delivery Receipt items to "
                          "increase inventory for this item.")
        .arg(QLocale(QLocale::English).toString(wholeAvailable + 0.0, 'f', 0));
}

QString priceCodeNotFoundMessage(const QString &priceCode) {
    return QStringLiteral("Price Code %1 not found in library database. Re-check entries.")
        .arg(priceCode);
}

QString numericOnlyMessage() {
    return QStringLiteral("Only numeric values are allowed here. Re-check entries.");
}

QString nothingToRemoveMessage() {
    return QStringLiteral("There's no more data left to delete or remove, thank you.");
}

QString removeLineQuestion(const StoredLine &line) {
    // Amounts are shown through formatAmount, and the last two lines state what the dialog's Yes
    // and No answers do.
    return QStringLiteral("Selected Row Details...\n\n") +
           QStringLiteral("       Item Code: %1\n").arg(line.itemCode) +
           QStringLiteral("       Item Description: %1\n").arg(line.itemDesc) +
           QStringLiteral("       Quantity: %1\n").arg(formatAmount(line.qty)) +
           QStringLiteral("       Price: %1\n").arg(formatAmount(line.price)) +
           QStringLiteral("       Gross Amount: %1\n").arg(formatAmount(line.gross)) +
           QStringLiteral("       % Discount: %1\n").arg(formatAmount(line.discount)) +
           QStringLiteral("       Net Amount: %1\n").arg(formatAmount(line.net)) +
           QStringLiteral("       Price Description: %1\n\n").arg(line.priceDesc) +
           QStringLiteral("Yes = Remove selected table row...\n") +
           QStringLiteral("No = Remove and Edit selected table row...");
}

QString removeAllLinesQuestion() {
    return QStringLiteral("Do you really want to remove all entries?");
}

} // namespace lumo
