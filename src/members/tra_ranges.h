#pragma once

#include "store/connection_source.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QString>

namespace lumo {

// The ranges of pre-printed T.R.A. numbers that tell which outlet issued a T.R.A. form
// (`setuptra`). The rule that keeps them apart: no number belongs to two ranges, so a new range
// may neither start nor end inside a stored one, nor enclose one.

// A range as the range editor holds it: the texts of its four fields.
struct RangeForm {
    QString from;     // "From"
    QString upTo;     // "Up To"
    QString areaCode; // the area of the range
    QString areaName; // the area's name as the editor shows it ("UNKNOWN" when not found)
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
// The outlet of a T.R.A. number as typed: a derived number ("12345A") belongs where its first
// five characters do.
Result<AreaForTRA> PutAreaForTRA(Database &db, const QString &trano);

// "000150" as the range grids show a stored number.
QString rangeNumberText(double number);
QString rangeDeleteQuestion(const QString &from, const QString &upTo);

// The T.R.A. ranges of one yearly database. Each call opens its own connection.
class TraRangeRegister {
public:
    explicit TraRangeRegister(ConnectionSource database = {})
        : m_database(std::move(database)) {}

    // The checks of the range editor's "ADD CODE = F2" in their order, then the new row. The
    // area and the stored ranges are read in the transaction that adds the row, so two
    // workstations cannot both take the same numbers and a range never names a deleted area.
    Outcome add(const RangeForm &form) const;
    // Deletes one stored range; refused when it is no longer there.
    Outcome remove(double low, double high, const QString &areacode) const;
    Result<AreaForTRA> areaFor(double number) const;

private:
    ConnectionSource m_database;
};

} // namespace lumo
