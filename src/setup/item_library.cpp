#include "setup/item_library.h"

#include "stock/double_numbers.h"

#include <QSqlRecord>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");

} // namespace

Result<std::optional<ItemRow>> findItem(Database &db, const QString &itemcode) {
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

Checked addItem(Database &db, const ItemRow &row) {
    if (row.itemcode.isEmpty() || row.itemcode == QLatin1String("00000000"))
        return refused(QStringLiteral("Item Code should not be empty or 000000. Re-check entries."),
                       ItemCodeField);
    if (row.itemname.isEmpty())
        return refused(QStringLiteral("Item Name field should not be empty. Re-check entries."),
                       ItemNameField);
    if (row.itemdesc.isEmpty() || row.itemdesc == kUnknown)
        return refused(
            QStringLiteral("Desc. Code not found in Library Database. Re-check entries."),
            ItemDescCodeField);
    if (row.itemtype.isEmpty() || row.itemtype == kUnknown)
        return refused(QStringLiteral("Type Code not found in Library Database. Re-check entries."),
                       ItemTypeCodeField);

    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto existing = findItem(db, row.itemcode);
    if (!existing)
        return existing.status();
    if (*existing)
        return refused(
            QStringLiteral("Item Code %1 already exists. Re-check entries.").arg(row.itemcode),
            ItemCodeField);
    if (Status s = db.exec(
            QStringLiteral("INSERT INTO items (itemcode, itemname, desccode, "
                           "itemdesc, typecode, itemtype) VALUES (?,?,?,?,?,?)"),
            {row.itemcode, row.itemname, row.desccode, row.itemdesc, row.typecode, row.itemtype});
        !s)
        return s;
    if (Status s = work.commit(); !s)
        return s;
    return accepted();
}

QString itemInUseQuestion(const QString &itemcode) {
    return QStringLiteral("You can not delete Item Code ") + itemcode +
           QStringLiteral(". It is being used by the system already.") + QLatin1Char('\n') +
           QStringLiteral("However, you can still change this Item Code if you wish to. Change "
                          "Item Code?");
}

QString itemDeleteQuestion(const QString &itemcode) {
    return QStringLiteral("Do you really want to delete Item Code ") + itemcode +
           QStringLiteral(" permanently?");
}

Status removeItem(Database &db, const QString &itemcode) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto free = DeleteOKItem(db, itemcode);
    if (!free)
        return free.status();
    if (!*free)
        return Status::failure(QStringLiteral("You can not delete Item Code ") + itemcode +
                               QStringLiteral(". It is being used by the system already."));
    if (Status s = db.exec(QStringLiteral("DELETE FROM itemprices WHERE itemcode = ?"), {itemcode});
        !s)
        return s;
    if (Status s = db.exec(QStringLiteral("DELETE FROM items WHERE itemcode = ?"), {itemcode}); !s)
        return s;
    return work.commit();
}

} // namespace lumo
