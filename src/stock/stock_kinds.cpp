#include "stock/stock_kinds.h"

namespace lumo {

namespace {

constexpr double kTopQuantity = 99999999;

// Replacements carry the D.R. number's caption: the area is a D.R. area for the goods returned.
const StockDocTables kTables[] = {
    {"dr", "DRNo", "drdetails", "DRNo", "ToCode", "Dates", "dr", "D.R.", false, 0},
    {"tra", "TRANo", "tradetails", "TRANo", "outcode", "Dates", "tra", "T.R.A.", true,
     -kTopQuantity},
    {"str", "STRNo", "strdetails", "STRNo", "FromCode", "Dates", "str", "S.T.R.", true, 0},
    {"rep", "drno", "repdetails", "drno", "ToCode", "Dates", "rep", "D.R.", true, 0},
};

} // namespace

const StockDocTables &stockDocTables(StockDoc doc) {
    return kTables[int(doc)];
}

bool stockDocFromName(const QString &name, StockDoc *doc) {
    for (int i = 0; i < 4; ++i)
        if (name.compare(QLatin1String(kTables[i].listName), Qt::CaseInsensitive) == 0) {
            *doc = StockDoc(i);
            return true;
        }
    return false;
}

} // namespace lumo
