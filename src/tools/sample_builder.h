#pragma once

#include "tools/sample_year.h"

#include <QDate>
#include <QString>

#include <optional>

namespace lumo::sample {

enum class Scale { Small, Branch, Large };

std::optional<Scale> parseScale(const QString &text);

// Sizes of a full year; a year that ends early gets its share of the documents.
struct ScaleSizes {
    int members = 0;
    int items = 0;
    int outlets = 0;
    int tras = 0;
    int strs = 0;
    int reps = 0;
};
ScaleSizes scaleSizes(Scale scale);

// Builds the year in memory: the same arguments always give the same year.
SampleYear buildYear(const ScaleSizes &sizes, quint64 seed, int year, const QDate &until);

} // namespace lumo::sample
