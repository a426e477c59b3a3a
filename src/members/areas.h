#pragma once

#include "store/connection_source.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

// An area (outlet) of the branch.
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

// The tables whose rows name the area: documents that name it as an outlet, its T.R.A. ranges
// and its secretary. Empty when nothing does.
Result<QStringList> areaUsers(Database &db, const QString &code);
// True when nothing names the area.
Result<bool> DeleteOKArea(Database &db, const QString &code);

// Fields of the area codes editor.
enum AreaField { AreaCodeField = 0, AreaTownField = 1, AreaProvinceField = 2 };

QString areaInUseMessage(const QString &code);
QString areaDeleteQuestion(const QString &code);
QString areaNotFoundMessage(const QString &code);

// The areas (outlets) of one yearly database: every rule that decides whether an area may be
// added or deleted. Each call opens its own connection.
class AreaRegister {
public:
    explicit AreaRegister(ConnectionSource database = {})
        : m_database(std::move(database)) {}
    const QString &database() const { return m_database.path(); }

    Result<std::optional<AreaRow>> find(const QString &code) const;
    // The display name, or "UNKNOWN".
    Result<QString> name(const QString &code) const;

    // The checks of "ADD CODE = F2" in their order, then the new row. A code that another
    // workstation added since it was looked up is refused too, so that a code never names two
    // areas.
    Outcome add(const AreaRow &row) const;
    // Done when the area may be deleted; in use (areaInUseMessage and what names it) when
    // something names it; refused when there is no such area.
    Outcome checkRemove(const QString &code) const;
    // checkRemove and the delete in one transaction.
    Outcome remove(const QString &code) const;

private:
    ConnectionSource m_database;
};

} // namespace lumo
