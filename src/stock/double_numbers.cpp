/*
 * Proposes a lettered document number when a typed one already exists, and answers whether an item
 * code can be deleted. GetDoubleNo maps the kind to a table, a number column and a count of kept
 * characters. It then finds stored numbers exactly one character longer than those kept characters
 * and suggests the letter after the highest letter suffix. The path overloads open the working
 * database for that one call and pass its error through.
 */
#include "stock/double_numbers.h"

#include "store/references.h"

namespace lumo {

namespace {

// kept is how many trailing characters of the typed number form the stem of a suffixed number.
struct NumberColumn {
    const char *table;
    const char *column;
    int kept;
};

NumberColumn columnOf(DoubleKind kind) {
    switch (kind) {
    case DoubleKind::DR:
        return {"dr", "drno", 5};
    case DoubleKind::TRA:
        return {"tra", "trano", 5};
    case DoubleKind::STR:
        return {"str", "strno", 5};
    case DoubleKind::OR:
        return {"ofr", "orno", 7};
    case DoubleKind::Rep:
        return {"rep", "drno", 5};
    }
    // Reached only for a value outside the enumerators; it falls back to the D.R. columns.
    return {"dr", "drno", 5};
}

// The kept characters are data: a '%' or '_' in them must not act as a wildcard.
QString likeLiteral(const QString &text) {
    QString escaped;
    for (const QChar c : text) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

} // namespace

QString doubleNoExhausted(const QString &number) {
    return QStringLiteral("Doc. No. ") + number +
           QStringLiteral(" already exhausted all automatic") + QLatin1Char('\n') +
           QStringLiteral("suffix entry, from A to Z. Please input suffix manually.");
}

bool doubleKindFromName(const QString &name, DoubleKind *kind) {
    static const struct {
        const char *name;
        DoubleKind kind;
    } names[] = {{"dr", DoubleKind::DR},
                 {"tra", DoubleKind::TRA},
                 {"str", DoubleKind::STR},
                 {"or", DoubleKind::OR},
                 {"rep", DoubleKind::Rep}};
    // On no match, *kind is left untouched.
    for (const auto &n : names) {
        if (name.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            *kind = n.kind;
            return true;
        }
    }
    return false;
}

Result<DoubleNo> GetDoubleNo(Database &db, DoubleKind kind, const QString &number) {
    const NumberColumn c = columnOf(kind);
    // right() returns the whole text when it is shorter than kept. Example: "DR-00123" with five
    // kept gives "00123" and the pattern "00123_".
    const QString kept = number.right(c.kept);
    // Numbers of exactly one more character than the kept ones, whatever that character is.
    auto rows = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '\\'")
                             .arg(QLatin1String(c.column), QLatin1String(c.table)),
                         {likeLiteral(kept) + QLatin1Char('_')});
    if (!rows)
        return rows.status();

    bool any = false;
    QChar highest;
    while (rows->next()) {
        any = true;
        const QString stored = rows->value(0).toString();
        // The one extra character is the suffix, and a lower-case letter counts as its capital.
        // Digits and other characters are skipped, but they still set any.
        const QChar last = stored.isEmpty() ? QChar() : stored.back().toUpper();
        if (last >= QLatin1Char('A') && last <= QLatin1Char('Z') &&
            (highest.isNull() || last > highest))
            highest = last;
    }

    if (!any)
        return DoubleNo{kept + QLatin1Char('A'), {}};
    if (highest.isNull())
        return DoubleNo{};
    if (highest == QLatin1Char('Z'))
        return DoubleNo{{}, doubleNoExhausted(number)};
    // The result is the letter after the highest, not the first gap. With "00123A" and "00123C"
    // stored, the proposal is "00123D".
    return DoubleNo{kept + QChar(highest.unicode() + 1), {}};
}

Result<DoubleNo> GetDoubleNo(const QString &workingDatabase, DoubleKind kind,
                             const QString &number) {
    auto db = Database::open(workingDatabase);
    if (!db)
        return db.status();
    return GetDoubleNo(*db, kind, number);
}

Result<bool> DeleteOKItem(Database &db, const QString &itemcode) {
    auto blockers = references::deleteBlockers(db, CodeKind::ItemCode, itemcode);
    if (!blockers)
        return blockers.status();
    // An empty blocker list is the only case that allows deletion.
    return blockers->isEmpty();
}

Result<bool> DeleteOKItem(const QString &workingDatabase, const QString &itemcode) {
    auto db = Database::open(workingDatabase);
    if (!db)
        return db.status();
    return DeleteOKItem(*db, itemcode);
}

} // namespace lumo
