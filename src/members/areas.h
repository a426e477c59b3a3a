#pragma once

#include "setup/refusal.h"
#include "store/database.h"
#include "store/result.h"

#include <QString>

#include <optional>

namespace lumo {

// An area (outlet) of the branch: a place where stock is kept and sold, named by a 6-digit
// code. The main window's work areas are another thing (shell/work_areas.h).
struct AreaRow {
    QString codes;        // 6 digits
    QString description;  // town or city
    QString description2; // province
};

// The name copied wherever an area is named: "TOWN, PROVINCE", or the town alone.
QString areaDisplayName(const QString &description, const QString &description2);
inline QString areaDisplayName(const AreaRow &row) {
    return areaDisplayName(row.description, row.description2);
}

// The first area with the code; nullopt when there is none.
Result<std::optional<AreaRow>> findArea(Database &db, const QString &code);
// The display name of the code's area, or "UNKNOWN".
Result<QString> GetAreaName(Database &db, const QString &code);

// Fields of the area codes editor.
enum AreaField { AreaCodeField = 0, AreaTownField = 1, AreaProvinceField = 2 };

// The checks of "ADD CODE = F2", then the new row. A code that another workstation added
// since it was looked up is refused too, so that a code never names two areas.
Checked addArea(Database &db, const AreaRow &row);

// True when no D.R., T.R.A., S.T.R. or replacement names the area.
Result<bool> DeleteOKArea(Database &db, const QString &code);
QString areaInUseMessage(const QString &code);
QString areaDeleteQuestion(const QString &code);
// Deletes the area's rows, unless a document names it by the time the delete runs: the check
// and the delete are one transaction, and a used area fails with areaInUseMessage.
Status removeArea(Database &db, const QString &code);

// A range of pre-printed T.R.A. numbers that belongs to one area.
struct TraRange {
    double low = 0;
    double high = 0;
    QString areacode;
    QString areadesc;
};

// Fields of the T.R.A. range editor; the last one shows the area's name.
enum RangeField { RangeFromField = 0, RangeUpToField = 1, RangeAreaField = 2, RangeNameField = 3 };

// True when no stored range holds the number.
Result<bool> CheckExistAreaTRA(Database &db, double number);

// The outlet that a T.R.A. number belongs to: the area of the first stored range holding it,
// or an empty code and "UNKNOWN".
struct AreaForTRA {
    QString code;
    QString description;
};
Result<AreaForTRA> PutAreaForTRA(Database &db, double number);

// The checks of the range editor's "ADD CODE = F2" on the texts of its four fields, in their
// order, then the new row. Checks and insert are one transaction, so two workstations cannot
// both take the same numbers.
Checked addRange(Database &db, const QString &from, const QString &upTo, const QString &areaCode,
                 const QString &areaName);

QString rangeDeleteQuestion(const QString &from, const QString &upTo);

// "000150" as the range grids show a stored number.
QString rangeNumberText(double number);

} // namespace lumo
