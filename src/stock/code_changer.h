#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumo {

// Renames an item code everywhere in one yearly database: the four kinds of document lines, the
// item itself and its prices. Other years keep the old code.
class ItemCodeChanger {
public:
    enum class Outcome { Changed, NewCodeInUse, Refused, Failed };
    struct Report {
        Outcome outcome = Outcome::Failed;
        QString message; // what the user is told, whatever the outcome
    };

    explicit ItemCodeChanger(Database &db)
        : m_db(db) {}

    // The name of the item that holds the code; nullopt when no item does.
    Result<std::optional<QString>> owner(const QString &itemcode);

    // All six tables take the new code or none does: a locked file or a failing statement leaves
    // every table as it was and says why. Refused when an item already holds the new code, and
    // with the item editor's message when the editor would refuse the new code ("00000000",
    // letters, more than 8 digits).
    // `progress` receives 0 to 100 as the tables are done.
    Report change(const QString &oldCode, const QString &newCode,
                  const std::function<void(int)> &progress = {});

    // The tables, in the order they are rewritten.
    static QStringList tables();

    static QString inUseWarning(const QString &newCode, const QString &owner);
    static QString changedMessage(const QString &oldCode, const QString &newCode);
    static QString standbyQuestion();

private:
    Database &m_db;
};

} // namespace lumo
