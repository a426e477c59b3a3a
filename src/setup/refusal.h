#pragma once

#include "store/result.h"

#include <QString>

#include <optional>
#include <utility>

namespace lumo {

// An entry check that failed: what to tell the user and which field of the editor's group gets
// the cursor back.
struct Refusal {
    QString message;
    int field = 0;
};

// What an add brings back: nothing when the row was written, a refusal when a check stopped it,
// or a failure of the file (locked, damaged) with the engine's message.
using Checked = Result<std::optional<Refusal>>;

inline Checked accepted() {
    return std::optional<Refusal>();
}

inline Checked refused(QString message, int field) {
    return std::optional<Refusal>(Refusal{std::move(message), field});
}

} // namespace lumo
