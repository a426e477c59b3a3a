#pragma once

#include "store/connection_source.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QString>

#include <optional>

namespace lumo {

// The member under whose I.D. an area's own sales are recorded: its secretary or dummy F.D.
// An area has at most one.
struct Secretary {
    QString fdcode; // member I.D., 6 digits
    QString fdname; // "LAST, FIRST M."
};

inline const QString kNoSecretary = QStringLiteral("NO SECRETARY/DUMMY F.D. RECORDED YET.");

// "LAST, FIRST M.", or "LAST, FIRST" without a middle name.
QString secretaryName(const QString &lastname, const QString &firstname, const QString &middlename);
// The assignment as the panel shows it: "000123: LAST, FIRST M.".
QString secretaryLabel(const QString &fdcode, const QString &fdname);
// Back from a label: the first six characters and the name after ": ".
Secretary secretaryFromLabel(const QString &label);

Result<std::optional<Secretary>> findSecretary(Database &db, const QString &areacode);

// The secretaries of the areas of one yearly database. Each call opens its own connection.
class SecretaryRegister {
public:
    explicit SecretaryRegister(ConnectionSource database = {})
        : m_database(std::move(database)) {}

    Result<std::optional<Secretary>> find(const QString &areacode) const;
    // Makes the member the area's secretary, replacing any earlier one: the old rows go and the
    // new one comes in one transaction, so an area is never left without the secretary it had.
    Outcome save(const QString &areacode, const QString &areadesc,
                 const Secretary &secretary) const;
    // Removes every secretary row of the area.
    Outcome remove(const QString &areacode) const;

private:
    ConnectionSource m_database;
};

QString secretarySelectWarning();
QString secretarySavedMessage(const QString &fdname, const QString &areaName);
QString secretaryDeleteQuestion(const QString &areaName);
QString secretaryDeletedMessage(const QString &areaName);

} // namespace lumo
