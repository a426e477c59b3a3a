#pragma once

class QTableView;

namespace lumo {

// Sizes a grid's columns to what they hold (their heading at least). When they do not all fit
// the grid's width, the widest of them (the names) are narrowed to a common width, so that every
// column stays in sight and a short column (a code, a date, an amount) is never cut while a
// longer one shows whole; a narrowed text ends in "..." and shows whole in its tooltip.
void fitColumns(QTableView *grid);
// fitColumns now and again whenever the grid changes width or its rows start again.
void keepColumnsFitted(QTableView *grid);

} // namespace lumo
