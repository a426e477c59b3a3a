#pragma once

struct sqlite3;

namespace lumo {

// Small SQL functions that keep the business statements close to their documented form:
// val, rightstr, leftstr (right/left are join keywords), mid, len, ucase, cdbl, month, year, day,
// datevalue, linevalue.
void registerSqlFunctions(sqlite3 *db);

// The value of one O.T.C. line with its document's three rates: v = n - n * d1 / 100, then
// v - v / d2 * d3 / 100; a divisor of 0 gives 0. SQL's linevalue(n, d1, d2, d3) is this very
// function, so that the work tables and the balances agree to the last bit.
double lineValue(double net, double d1, double d2, double d3);

} // namespace lumo
