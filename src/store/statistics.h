#pragma once

#include "store/result.h"

#include <QString>

namespace lumo {

class Database;

// Table statistics for the query planner. Without them SQLite guesses, and a stock-on-hand sum
// starts from the outlet's documents instead of the item's lines: ten times slower on a busy
// year. Every table whose statistics are missing or no longer match its size (by more than
// half) is analysed again, on a sample, so that the call costs little when nothing changed.
// Called when a year is opened; a file that cannot be written keeps its old statistics.
Status refreshStatistics(Database &db);
Status refreshStatistics(const QString &path);

} // namespace lumo
