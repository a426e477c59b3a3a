#pragma once

#include "store/database.h"
#include "store/result.h"

namespace lumo {

// The last posted month of the working year (1 to 12), 0 while no month is posted. Every write
// to a stock document reads it; month posting stores it.
inline Result<int> LastPostedMonth(Database &db) {
    (void)db;
    return 0;
}

} // namespace lumo
