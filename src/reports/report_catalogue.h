#pragma once

#include <QString>

namespace lumo {

// Which file a report reads its rows from.
enum class ReportDataFile { Year, Scratch, Scratch2, Barcodes };

// What a run does with the named formulas 0 and 1 the caller set.
enum class FormulaRule {
    KeepBoth,       // 24, 25, 28, 29, 30
    KeepFirst,      // 14 to 21, 27, 32: formula 1 emptied
    FirstFromTextA, // 45, 47, 48, 49: formula 0 = textA, formula 1 emptied
    EmptyBoth,      // every other report
};

// The template file of a report number ("members.rpt"); "" for a number the catalogue lacks.
// Report 34 prints on the pre-printed form ("traprint.rpt") when that option is on.
QString reportFileName(int number, bool preprintedTra = false);
ReportDataFile reportDataFile(int number);
FormulaRule reportFormulaRule(int number);
// 45, 47, 48, 49 take textA as their formula and no selection at all.
bool reportIgnoresSelection(int number);

} // namespace lumo
