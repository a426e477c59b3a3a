#pragma once

#include "store/connection_source.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace lumo {

struct ItemRow {
    QString itemcode; // 8 digits
    QString itemname;
    QString desccode; // 2 digits
    QString itemdesc; // the description's text
    QString typecode; // 2 digits
    QString itemtype; // the type's text
};

// Fields of the item codes editor; 3 and 5 show the texts of the codes before them.
enum ItemField {
    ItemCodeField = 0,
    ItemNameField = 1,
    ItemDescCodeField = 2,
    ItemDescField = 3,
    ItemTypeCodeField = 4,
    ItemTypeField = 5
};

Result<std::optional<ItemRow>> findItem(Database &db, const QString &itemcode);

// The question for an item that documents use: it offers the code changer instead.
QString itemInUseQuestion(const QString &itemcode);
QString itemInUseMessage(const QString &itemcode);
QString itemDeleteQuestion(const QString &itemcode);
QString itemNotFoundMessage(const QString &itemcode);

// The items of one yearly database, with their prices: every rule that decides whether an item
// or a price may be added or deleted. Each call opens its own connection.
class ItemLibrary {
public:
    explicit ItemLibrary(ConnectionSource database = {})
        : m_database(std::move(database)) {}

    Result<std::optional<ItemRow>> find(const QString &itemcode) const;

    // The checks of "ADD CODE = F2" in their order, then the new row. The item code, the
    // description code and the type code are looked up again in the transaction that adds the
    // row: a code taken, or a description or type deleted, meanwhile elsewhere is refused, and
    // the texts stored are those of the codes as they are then.
    Outcome add(const ItemRow &row) const;
    // Done when no document line names the item; in use (itemInUseMessage) when one does;
    // refused when there is no such item.
    Outcome checkRemove(const QString &itemcode) const;
    // checkRemove, then the item's prices and the item, in one transaction.
    Outcome remove(const QString &itemcode) const;

    // A new price of an item: the columns of `itemprices` given as stored values. Refused when
    // the item is no longer in the library by the time the row is written.
    Outcome addPrice(const QString &itemcode, const QVariantMap &values) const;

private:
    ConnectionSource m_database;
};

} // namespace lumo
