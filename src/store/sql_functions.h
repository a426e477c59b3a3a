#pragma once

struct sqlite3;

namespace lumo {

// Small SQL functions that keep the business statements close to their documented form:
// val, rightstr, leftstr (right/left are join keywords), mid, len, ucase, cdbl, month, year, day,
// datevalue.
void registerSqlFunctions(sqlite3 *db);

} // namespace lumo
