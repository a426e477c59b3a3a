#pragma once

#include "store/result.h"
#include "tools/sample_year.h"

#include <QString>

namespace lumo::sample {

// Fills a new yearly database and its companion (both made from the templates) with the year.
// Durability is traded for speed while filling; the files are usable only if it succeeds.
Status writeYear(const SampleYear &year, const QString &yearDatabase, const QString &companion);

// A new users file with the year's users. The password hashes are salted from the seed, so the
// same seed gives the same file.
Status writeUsers(const SampleYear &year, const QString &path, quint64 seed);

} // namespace lumo::sample
