#pragma once

#include "store/result.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace lumo {

class DataCatalogue;

// A WHERE condition with its values kept apart from the text.
struct SqlCondition {
    QString sql; // "1" when nothing is selected
    QVariantList params;
};

// Turns a record selection such as
//   {DR.DRNo}='000123'   {rebates.monthz}=4   month({DR.Dates})=3
//   {ITEMPRICES.Date2}>=CurrentDate          ... joined by "and"
// into a condition with bound values. Tables and fields must exist in the catalogue; anything
// outside this small language is refused with the reason. An empty text selects everything.
Result<SqlCondition> parseSelection(const QString &text, const DataCatalogue &catalogue,
                                    const QDate &today);

} // namespace lumo
