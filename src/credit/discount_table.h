#pragma once

#include "credit/volume_discounts.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QString>

#include <vector>

namespace lumo {

// The `discount` table kept as a CSV file with the header "min,Max,orders,types,discount".

// Reads the file's text. Refuses, naming the line, a row whose numbers are not numbers, whose
// group is not 1 to 5, whose min lies above its max or whose rate lies outside 0 to 100.
Result<std::vector<DiscountTier>> parseDiscountCsv(const QString &text);

// The stored rows as CSV, in stored order, with the header line.
Result<QString> discountCsv(Database &db);

// Replaces every row of `discount` in one transaction.
Outcome replaceDiscountTiers(Database &db, const std::vector<DiscountTier> &tiers);

} // namespace lumo
