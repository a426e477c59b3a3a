/*
 * Keeps the item library: looking an item up, adding one after field and code checks, deleting an
 * unreferenced item together with its prices, and adding price rows. findItem is the shared
 * lookup. Each ItemLibrary method opens its connection through its ConnectionSource and repeats
 * its existence checks inside the transaction that writes. The description and type texts stored
 * with a new item are read from the code lists at insert time, not taken from the editor. Price
 * keys are matched against a fixed column list, so only those names are spliced into SQL and every
 * value is bound.
 */
#include "setup/item_library.h"

#include "setup/code_library.h"
#include "store/codes.h"
#include "store/formats.h"
#include "store/references.h"

#include <QSqlRecord>

namespace lumo {

namespace {

// Marks an unresolved code in the editor; add treats an itemdesc or itemtype equal to it as a code
// not found.
const QString kUnknown = QStringLiteral("UNKNOWN");

const QString kDescNotFound =
    QStringLiteral("Desc. Code not found in Library Database. Re-check entries.");
const QString kTypeNotFound =
    QStringLiteral("Type Code not found in Library Database. Re-check entries.");

// The columns of `itemprices` a price may set; nothing else reaches the statement.
const QStringList &priceColumns() {
    // The names are lower case because addPrice lower-cases each key before comparing.
    static const QStringList columns = {QStringLiteral("pricecode"), QStringLiteral("pricedesc"),
                                        QStringLiteral("date1"), QStringLiteral("date2"),
                                        QStringLiteral("price")};
    return columns;
}

// Keeps one order for checkRemove and remove. A missing item is refused first, and references of
// kind ItemCode are then looked up, with any blockers carried by the in-use outcome.
Outcome checkRemoveIn(Database &db, const QString &itemcode) {
    auto item = findItem(db, itemcode);
    if (!item)
        return Outcome::failed(item.error());
    if (!*item)
        return Outcome::refused(itemNotFoundMessage(itemcode));
    auto blockers = references::deleteBlockers(db, CodeKind::ItemCode, itemcode);
    if (!blockers)
        return Outcome::failed(blockers.error());
    if (!blockers->isEmpty())
        return Outcome::inUse(itemInUseMessage(itemcode), *blockers);
    return Outcome::done();
}

} // namespace

Result<std::optional<ItemRow>> findItem(Database &db, const QString &itemcode) {
    // With duplicate item codes, the earliest row by rowid wins. Values are read by position 0 to
    // 5 into ItemRow, so the SELECT list must keep the order of ItemRow's fields.
    auto row = db.firstRow(QStringLiteral("SELECT itemcode, itemname, desccode, itemdesc, "
                                          "typecode, itemtype FROM items WHERE itemcode = ? "
                                          "ORDER BY rowid LIMIT 1"),
                           {itemcode});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return std::optional<ItemRow>();
    return std::optional<ItemRow>(ItemRow{row->value(0).toString(), row->value(1).toString(),
                                          row->value(2).toString(), row->value(3).toString(),
                                          row->value(4).toString(), row->value(5).toString()});
}

QString itemInUseMessage(const QString &itemcode) {
    return QStringLiteral("You can not delete Item Code ") + itemcode +
           QStringLiteral(". It is being used by the system already.");
}

// Extends the in-use message with an offer to change the code instead of deleting it.
QString itemInUseQuestion(const QString &itemcode) {
    return itemInUseMessage(itemcode) + QLatin1Char('\n') +
           QStringLiteral("However, you can still change this Item Code if you wish to. Change "
                          "Item Code?");
}

QString itemDeleteQuestion(const QString &itemcode) {
    return QStringLiteral("Do you really want to delete Item Code ") + itemcode +
           QStringLiteral(" permanently?");
}

QString itemNotFoundMessage(const QString &itemcode) {
    return QStringLiteral("Item Code ") + itemcode + QStringLiteral(" not found.");
}

Result<std::optional<ItemRow>> ItemLibrary::find(const QString &itemcode) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return findItem(*db, itemcode);
}

Outcome ItemLibrary::add(const ItemRow &typed) const {
    ItemRow row = typed;
    // The code is padded to the item width before it is checked and before any lookup, so "12" and
    // its padded form name the same item.
    row.itemcode = padCode(row.itemcode, codeWidth(CodeKind::ItemCode));
    if (Outcome o = checkCode(CodeKind::ItemCode, row.itemcode, ItemCodeField); !o)
        return o;
    if (row.itemname.isEmpty())
        return Outcome::refused(
            QStringLiteral("Item Name field should not be empty. Re-check entries."),
            ItemNameField);
    if (Outcome o = checkName(QStringLiteral("Item Name"), row.itemname, ItemNameField); !o)
        return o;
    // The editor's itemdesc and itemtype only gate the request here; they are not what gets
    // stored.
    if (row.itemdesc.isEmpty() || row.itemdesc == kUnknown)
        return Outcome::refused(kDescNotFound, ItemDescCodeField);
    if (row.itemtype.isEmpty() || row.itemtype == kUnknown)
        return Outcome::refused(kTypeNotFound, ItemTypeCodeField);

    return m_database.transaction([&](Database &db) -> Outcome {
        auto existing = findItem(db, row.itemcode);
        if (!existing)
            return Outcome::failed(existing.error());
        if (*existing)
            return Outcome::refused(
                QStringLiteral("Item Code %1 already exists. Re-check entries.").arg(row.itemcode),
                ItemCodeField);
        // The codes as stored now, not as the editor looked them up.
        auto desc = findCode(db, CodeTable::Descriptions, row.desccode);
        if (!desc)
            return Outcome::failed(desc.error());
        if (!*desc)
            return Outcome::refused(kDescNotFound, ItemDescCodeField);
        auto type = findCode(db, CodeTable::Types, row.typecode);
        if (!type)
            return Outcome::failed(type.error());
        if (!*type)
            return Outcome::refused(kTypeNotFound, ItemTypeCodeField);
        // Stores **desc and **type, the code lists' current texts, in place of whatever texts the
        // editor sent.
        if (Status s =
                db.exec(QStringLiteral("INSERT INTO items (itemcode, itemname, desccode, "
                                       "itemdesc, typecode, itemtype) VALUES (?,?,?,?,?,?)"),
                        {row.itemcode, row.itemname, row.desccode, **desc, row.typecode, **type});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

Outcome ItemLibrary::checkRemove(const QString &itemcode) const {
    return m_database.run([&](Database &db) { return checkRemoveIn(db, itemcode); });
}

Outcome ItemLibrary::remove(const QString &itemcode) const {
    return m_database.transaction([&](Database &db) -> Outcome {
        if (Outcome o = checkRemoveIn(db, itemcode); !o)
            return o;
        // The item's prices are deleted before the item itself, so no itemprices row is left for a
        // removed item. Any failing step returns Failed, and the later statements do not run.
        if (Status s =
                db.exec(QStringLiteral("DELETE FROM itemprices WHERE itemcode = ?"), {itemcode});
            !s)
            return Outcome::failed(s.error());
        if (Status s = db.exec(QStringLiteral("DELETE FROM items WHERE itemcode = ?"), {itemcode});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

Outcome ItemLibrary::addPrice(const QString &itemcode, const QVariantMap &values) const {
    QStringList columns{QStringLiteral("itemcode")};
    QVariantList params{itemcode};
    // Keys are matched lower-case. An itemcode key is skipped, so the itemcode argument always
    // supplies that column. An unknown key fails before any connection is opened.
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QString column = it.key().toLower();
        if (column == QLatin1String("itemcode"))
            continue;
        if (!priceColumns().contains(column))
            return Outcome::failed(QStringLiteral("No price column %1.").arg(it.key()));
        columns << column;
        params << it.value();
    }
    return m_database.transaction([&](Database &db) -> Outcome {
        // A missing item is refused inside the transaction, so no price row is inserted for an
        // item that does not exist.
        auto item = findItem(db, itemcode);
        if (!item)
            return Outcome::failed(item.error());
        if (!*item)
            return Outcome::refused(itemNotFoundMessage(itemcode));
        // Builds one "?" per column; for example, itemcode plus price gives "?,?", matching the
        // two bound values.
        const QString marks =
            QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(',');
        if (Status s = db.exec(QStringLiteral("INSERT INTO itemprices (%1) VALUES (%2)")
                                   .arg(columns.join(QLatin1Char(',')), marks),
                               params);
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

} // namespace lumo
