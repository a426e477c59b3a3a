/*
 * Area (outlet) codes of a yearly database: look-ups, the display name copied into documents, and
 * the checks for adding and deleting an area. The free functions work on an open Database.
 * AreaRegister opens a connection per call through its ConnectionSource and runs add and remove in
 * a transaction, so the existence and use checks see the same state as the write that follows.
 * checkRemoveIn is shared by checkRemove and remove, so both give the same refusals in the same
 * order.
 */
#include "members/areas.h"

#include "store/codes.h"
#include "store/formats.h"
#include "store/references.h"

#include <QSqlRecord>

namespace lumo {

namespace {

// Returned by GetAreaName when no area has the code.
const QString kUnknown = QStringLiteral("UNKNOWN");

// The checks run in a fixed order. A look-up failure comes first, then a refusal for a missing
// area, then in use with the list of tables that name the code.
Outcome checkRemoveIn(Database &db, const QString &code) {
    auto area = findArea(db, code);
    if (!area)
        return Outcome::failed(area.error());
    if (!*area)
        return Outcome::refused(areaNotFoundMessage(code));
    auto users = areaUsers(db, code);
    if (!users)
        return Outcome::failed(users.error());
    if (!users->isEmpty())
        return Outcome::inUse(areaInUseMessage(code), *users);
    return Outcome::done();
}

} // namespace

QString areaDisplayName(const QString &description, const QString &description2) {
    // For "ILOILO CITY" and "ILOILO" the name is "ILOILO CITY, ILOILO"; with an empty province it
    // is "ILOILO CITY". An empty town with a province gives ", ILOILO".
    if (description2.isEmpty())
        return description;
    return description + QStringLiteral(", ") + description2;
}

Result<std::optional<AreaRow>> findArea(Database &db, const QString &code) {
    // If a code is stored more than once, the row with the lowest rowid is the one returned.
    auto row = db.firstRow(QStringLiteral("SELECT codes, Description, description2 FROM area "
                                          "WHERE codes = ? ORDER BY rowid LIMIT 1"),
                           {code});
    if (!row)
        return row.status();
    // No row is an empty optional, not an error, so callers can tell a missing area from a failed
    // query.
    if (row->isEmpty())
        return std::optional<AreaRow>();
    return std::optional<AreaRow>(
        AreaRow{row->value(0).toString(), row->value(1).toString(), row->value(2).toString()});
}

Result<QString> GetAreaName(Database &db, const QString &code) {
    auto area = findArea(db, code);
    if (!area)
        return area.status();
    return *area ? areaDisplayName(**area) : kUnknown;
}

Result<QStringList> areaUsers(Database &db, const QString &code) {
    return references::deleteBlockers(db, CodeKind::AreaCode, code);
}

Result<bool> DeleteOKArea(Database &db, const QString &code) {
    auto users = areaUsers(db, code);
    if (!users)
        return users.status();
    return users->isEmpty();
}

QString areaInUseMessage(const QString &code) {
    return QStringLiteral("You can not delete Area Code ") + code +
           QStringLiteral(". It is being used by the system already.");
}

QString areaDeleteQuestion(const QString &code) {
    return QStringLiteral("Do you really want to delete Area Code ") + code +
           QStringLiteral(" permanently?");
}

QString areaNotFoundMessage(const QString &code) {
    return QStringLiteral("Area Code ") + code + QStringLiteral(" not found.");
}

Result<std::optional<AreaRow>> AreaRegister::find(const QString &code) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return findArea(*db, code);
}

Result<QString> AreaRegister::name(const QString &code) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return GetAreaName(*db, code);
}

Outcome AreaRegister::add(const AreaRow &typed) const {
    AreaRow row = typed;
    // The code is padded to the area code width before it is checked and looked up, so the
    // duplicate test compares the same form that is stored.
    row.codes = padCode(row.codes, codeWidth(CodeKind::AreaCode));
    if (Outcome o = checkCode(CodeKind::AreaCode, row.codes, AreaCodeField); !o)
        return o;
    // The town is required; the province may be empty but still goes through checkName.
    if (row.description.isEmpty())
        return Outcome::refused(
            QStringLiteral("Barangay/Town/City field should not be empty. Re-check entries."),
            AreaTownField);
    if (Outcome o = checkName(QStringLiteral("Barangay/Town/City"), row.description, AreaTownField);
        !o)
        return o;
    if (Outcome o = checkName(QStringLiteral("Province"), row.description2, AreaProvinceField); !o)
        return o;

    // The look-up and the insert share one transaction, so a code another workstation committed
    // first is found and refused rather than inserted twice.
    return m_database.transaction([&](Database &db) -> Outcome {
        auto existing = findArea(db, row.codes);
        if (!existing)
            return Outcome::failed(existing.error());
        if (*existing)
            return Outcome::refused(
                QStringLiteral("Area Code %1 already exists. Re-check entries.").arg(row.codes),
                AreaCodeField);
        if (Status s =
                db.exec(QStringLiteral(
                            "INSERT INTO area (codes, Description, description2) VALUES (?,?,?)"),
                        {row.codes, row.description, row.description2});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

Outcome AreaRegister::checkRemove(const QString &code) const {
    return m_database.run([&](Database &db) { return checkRemoveIn(db, code); });
}

Outcome AreaRegister::remove(const QString &code) const {
    // The checks are repeated inside the delete's transaction, so an area that gained a user since
    // checkRemove was called is still refused.
    return m_database.transaction([&](Database &db) -> Outcome {
        if (Outcome o = checkRemoveIn(db, code); !o)
            return o;
        if (Status s = db.exec(QStringLiteral("DELETE FROM area WHERE codes = ?"), {code}); !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

} // namespace lumo
