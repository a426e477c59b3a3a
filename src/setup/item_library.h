#pragma once

#include "setup/refusal.h"
#include "store/database.h"
#include "store/result.h"

#include <QString>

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

// The checks of "ADD CODE = F2" in their order, then the new row (a code added meanwhile
// elsewhere is refused).
Checked addItem(Database &db, const ItemRow &row);

// The question for an item that documents use: it offers the code changer instead.
QString itemInUseQuestion(const QString &itemcode);
QString itemDeleteQuestion(const QString &itemcode);
// Deletes the item's prices and then the item, all or nothing; an item that a document line
// names by the time the delete runs is kept and the delete fails with "in use".
Status removeItem(Database &db, const QString &itemcode);

} // namespace lumo
