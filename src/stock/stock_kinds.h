#pragma once

#include <QString>

namespace lumo {

// The four documents that move stock. Each has a header table and a lines table whose first
// ten columns are the item line's fields.
enum class StockDoc { DR, TRA, STR, Rep };

struct StockDocTables {
    const char *header;        // "dr"
    const char *headerNumber;  // "DRNo"
    const char *lines;         // "drdetails"
    const char *linesNumber;   // "DRNo"
    const char *outletColumn;  // the header column whose outlet the availability is of
    const char *dateColumn;    // the header's document date
    const char *listName;      // "dr" as the command line names it
    const char *numberCaption; // "D.R." as the messages name the number
    bool checksQuantity;       // refuses a quantity above the stock on hand
    double lowestQuantity;     // the lowest QTY the line accepts
};

const StockDocTables &stockDocTables(StockDoc doc);

// "dr", "tra", "str", "rep" (any case); false for anything else.
bool stockDocFromName(const QString &name, StockDoc *doc);

} // namespace lumo
