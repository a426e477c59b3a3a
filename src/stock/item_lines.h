#pragma once

#include "stock/stock_kinds.h"
#include "stock/stock_on_hand.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace lumo {

// Fields of the item line panel, by position; field i is column i of the lines table.
enum LineField {
    LineItemCode = 0,
    LineItemName = 1,
    LinePriceCode = 2,
    LinePrice = 3,
    LinePriceDesc = 4,
    LineQty = 5,
    LineGross = 6,
    LineDiscount = 7,
    LineNet = 8,
    LineNumber = 9,
};

inline constexpr double kTopLineValue = 99999999;

// An item code as typed or scanned: a "$" code keeps its characters 2 to 9; then trimmed and
// padded on the left with zeros to 8 (a longer code is kept whole).
QString itemCodeFromEntry(const QString &typed);
// A price code padded to 3; "000" (typed "0", "00" or "000") is a price override.
QString priceCodeFromEntry(const QString &typed);
bool isPriceOverride(const QString &priceCode);

inline const QString kUnknown = QStringLiteral("UNKNOWN");
inline const QString kPriceOverride = QStringLiteral("PRICE OVERRIDE");

// Gross = price x QTY to the centavo; net = gross less price x QTY x discount / 100, to the
// centavo. The stored line carries these values.
struct LineAmounts {
    double gross = 0;
    double net = 0;
};
LineAmounts lineAmounts(double price, double qty, double discount);

// A price of the item valid on a date, in the order of the price table.
struct ItemPrice {
    QString priceCode;
    QString priceDesc;
    QDate date1;
    QDate date2;
    double price = 0;
};
Result<QList<ItemPrice>> validPrices(Database &db, const QString &itemcode, const QDate &date);

// One line as the panel holds it when ADD ITEM is pressed: the texts of fields 0 to 7 but the
// amounts, which the core computes.
struct LineEntry {
    QString itemCode;
    QString itemName;
    QString priceCode;
    QString price;
    QString priceDesc;
    QString qty;
    QString discount;
};

// The entry the panel arrives at for an item code, a price code and (for an override) a typed
// price, on the document's price date: the item's name or "UNKNOWN", the price and its
// description from the item's valid prices, "PRICE OVERRIDE", or "UNKNOWN".
struct ResolvedLine {
    LineEntry entry;
    bool itemKnown = false;
    QString itemType;
};
Result<ResolvedLine> resolveLine(Database &db, const QString &itemcode, const QString &priceCode,
                                 const QString &overridePrice, const QDate &priceDate,
                                 const QString &qty, const QString &discount);

// A stored line, with its row id for removal.
struct StoredLine {
    qint64 id = 0;
    QString itemCode;
    QString itemDesc;
    QString priceCode;
    double price = 0;
    QString priceDesc;
    double qty = 0;
    double gross = 0;
    double discount = 0;
    double net = 0;
    QString number;
};
Result<QList<StoredLine>> documentLines(Database &db, StockDoc doc, const QString &number);

// The header a line is written under.
struct LineTarget {
    QString number;
    QDate date;
    QString outlet; // the outlet whose stock the lines take
    bool posted = false;
};
Result<std::optional<LineTarget>> lineTarget(Database &db, StockDoc doc, const QString &number);

// The gates before a line is written or removed: the document is recorded, not posted, and not
// dated in a posted month. Run inside the writer's transaction.
OutcomeOf<LineTarget> writableDocument(Database &db, StockDoc doc, const QString &number);
// "<D.R.> No. <number> is not recorded. Re-check entries."
QString notRecordedMessage(StockDoc doc, const QString &number);

struct LineOptions {
    bool allowNegativeStock = false; // the setting "AZI"
    int year = 0;                    // T.R.A.s of this year count in the stock on hand
};

// Adds a line, checking in this order: the document is recorded, not posted and not dated in a
// posted month; the item is known; the price code resolved ("Price Code ... not found");
// price, QTY and discount are numbers in their ranges; the quantity is in stock (not for
// D.R.s, nor with "AZI"). All of it inside one transaction, so the stock checked is the stock
// the line is added to.
OutcomeOf<StoredLine> addLine(Database &db, StockDoc doc, const QString &number,
                              const LineEntry &entry, const LineOptions &options);

// Removes one line of the document, or all of them; refused for a posted document or month.
Outcome removeLine(Database &db, StockDoc doc, const QString &number, qint64 lineId);
Outcome removeAllLines(Database &db, StockDoc doc, const QString &number);

// The totals of a document's lines: the sum of the net amounts, the QTY, the number of lines,
// and the sum less the header's discount.
struct DocumentTotals {
    double gross = 0;
    double qty = 0;
    int entries = 0;
    double lessDiscount = 0;
};
Result<DocumentTotals> PutTotals(Database &db, StockDoc doc, const QString &number,
                                 double discount);

// "Sorry, only <n> left for this item. ..."
QString onlyLeftMessage(double wholeAvailable);
QString priceCodeNotFoundMessage(const QString &priceCode);
QString numericOnlyMessage();
// Removing lines when there are none.
QString nothingToRemoveMessage();
// REMOVE ITEM's question about the selected line (Yes removes, No removes and edits).
QString removeLineQuestion(const StoredLine &line);
// REMOVE ALL ITEMS' question.
QString removeAllLinesQuestion();

} // namespace lumo
