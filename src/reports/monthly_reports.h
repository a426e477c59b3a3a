#pragma once

#include "rebates/rebates.h"

#include <QString>

#include <optional>

namespace lumo {

// The monthly reports over the work tables: which tables a report needs built, for whom, and
// the formulas it runs with. The Reports area and `lumo-cli report` both run from these plans.
namespace monthly {

// The work tables a report reads.
enum class Tables {
    Inventory,  // inventory of one area
    Tracing,    // item tracing of one area
    Otc,        // otc, otc2 (the rebates panel)
    OtcAndCash, // otc, otc2, then cash (F.D.) or cash2 (C.B.C., one C.B.C. dealer)
    Iou,        // iou, iou2
};

// Who the sales reports are for.
enum class Audience { FD, CBC, DummyFD };

struct Build {
    Tables tables = Tables::Otc;
    RebateStatus status = RebateStatus::FD;
    QString dealer; // one C.B.C. dealer; empty for all
    int month = 1;
    QString area; // "XXXXXX": every area
    int year = 0; // the clock's year: the O.T.C. builders select by it
    bool operator==(const Build &) const = default;
};

struct Plan {
    int report = 0;
    QString formula0;
    QString formula1;
    QString selection;
    std::optional<Build> build; // none: the report reads the year directly
};

// "aaTez='For the Month of MARCH'"
QString forTheMonth(int month);

// The plan of a report number over the work tables (19 to 21, 24 to 26, 28 to 30, 32) or of the
// rebates report 27. `audience` decides 24, 25 and 28; a dealer code makes 24 the one-C.B.C.-
// dealer report. nullopt for any other number.
std::optional<Plan> planFor(int report, int month, const QString &area, Audience audience,
                            const QString &dealer = {}, int year = 0);

// Options 4 and 9: "Select Output..." with Yes = with rebates (28), No = no rebates (25).
QString outputQuestion();
// Option 10: "Select Output..." with Yes = F.D., No = C.B.C.
QString rebatesQuestion();
// Option 3: the input box's prompt.
QString individualCodePrompt();
// Why `report` may not run for `area` (report 26, option 0, refuses every area); empty when it
// may.
QString refusalFor(int report, const QString &area);
// Option 10 for levels 1 and 2; empty when the level may compute rebates.
QString rebatesLevelRefusal(const QString &userName, int level);
// "Daily &Payment Reports": Yes 33, No 333.
QString dailyPaymentsQuestion();

} // namespace monthly

} // namespace lumo
