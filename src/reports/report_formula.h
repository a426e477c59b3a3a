#pragma once

#include "store/result.h"

#include <QString>

#include <optional>

namespace lumo {

// A named formula as callers set it: name='value' (or name=value).
struct NamedFormula {
    QString name;
    QString value;
};

// nullopt for an empty text; a failure for a text that is not of the form name='value'.
Result<std::optional<NamedFormula>> parseFormula(const QString &text);

} // namespace lumo
