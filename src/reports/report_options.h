#pragma once

#include <QString>

#include <optional>

namespace lumo {

// An answer to a report option's Yes/No/Cancel question.
enum class ReportAnswer { Yes, No, Cancel };

// "List of Staffs, FDs and CBCs": the question that picks the list, and the report each answer
// runs (Yes all areas, No per area, Cancel none).
QString staffListQuestion();
std::optional<int> staffListReport(ReportAnswer answer);

} // namespace lumo
