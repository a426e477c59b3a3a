/*
 * Maps T.R.A. numbers to areas through ranges stored in `setuptra`, where each row holds a low and
 * a high number with the area's code and description. TraRangeRegister::add first checks the
 * form's numbers and area name without opening the file. Then, inside one transaction, it checks
 * the stored area again and refuses a range that shares any number with a stored one before
 * inserting. remove deletes one matching row and reports whether any went. PutAreaForTRA and
 * areaFor look up the range holding a number and answer UNKNOWN when none does.
 */
#include "members/tra_ranges.h"

#include "members/areas.h"
#include "store/formats.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");

// What the range editor takes as a number: up to six digits.
std::optional<double> rangeNumber(const QString &text) {
    // The pattern must match the whole trimmed text, so signs, decimals, inner spaces and seven or
    // more digits are refused. For example, " 42 " gives 42 and "1234567" gives nullopt.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

// True when a stored range shares a number with low to high.
Result<bool> overlaps(Database &db, double low, double high) {
    // Two closed ranges share a number when each starts no later than the other ends. For example,
    // stored 100–199 against a new 150–300 gives 100 <= 300 and 199 >= 150, which is an overlap.
    // The parameters go high first to match the order of the placeholders.
    auto found = db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM setuptra "
                                          "WHERE tralow <= ? AND trahigh >= ?)"),
                           {high, low});
    if (!found)
        return found.status();
    return found->toInt() != 0;
}

Outcome areaNotFound(const QString &code) {
    return Outcome::refused(QStringLiteral("Area Code ") + code +
                                QStringLiteral(" not found in database. Re-check entries."),
                            RangeAreaField);
}

} // namespace

Result<bool> CheckExistAreaTRA(Database &db, double number) {
    auto held = overlaps(db, number, number);
    if (!held)
        return held.status();
    // Asks with a one-number range, so true means no stored range contains the number.
    return !*held;
}

Result<AreaForTRA> PutAreaForTRA(Database &db, double number) {
    // When stored ranges overlap, the first by rowid wins; when none holds the number, the result
    // is an empty code with UNKNOWN as the description.
    auto row = db.firstRow(QStringLiteral("SELECT areacode, areadesc FROM setuptra WHERE tralow "
                                          "<= ? AND trahigh >= ? ORDER BY rowid LIMIT 1"),
                           {number, number});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return AreaForTRA{QString(), kUnknown};
    return AreaForTRA{row->value(0).toString(), row->value(1).toString()};
}

Result<AreaForTRA> PutAreaForTRA(Database &db, const QString &trano) {
    // A six-character number that ends in a non-digit, such as "12345A", is looked up by its first
    // five characters; anything else goes whole to leadingNumber.
    const bool derived = trano.size() == 6 && !trano[5].isDigit();
    return PutAreaForTRA(db, leadingNumber(derived ? trano.left(5) : trano));
}

QString rangeNumberText(double number) {
    // Rounded to the nearest whole number before padding to six places.
    return padNumber(qint64(std::llround(number)), 6);
}

QString rangeDeleteQuestion(const QString &from, const QString &upTo) {
    return QStringLiteral("Do you really want to delete T.R.A. Range (") + from +
           QStringLiteral(" up to ") + upTo + QStringLiteral(") ") +
           QStringLiteral(" permanently?");
}

Outcome TraRangeRegister::add(const RangeForm &form) const {
    static const QString kNotNumeric =
        QStringLiteral("Only numeric values up to 999999 are allowed here. Re-check entries.");
    const std::optional<double> low = rangeNumber(form.from);
    if (!low)
        return Outcome::refused(kNotNumeric, RangeFromField);
    const std::optional<double> high = rangeNumber(form.upTo);
    if (!high)
        return Outcome::refused(kNotNumeric, RangeUpToField);
    // Equal ends are refused too, so a range must span at least two numbers.
    if (*high <= *low)
        return Outcome::refused(
            QStringLiteral("Up To value should be greater than the From Value. Re-check entries."),
            RangeUpToField);
    // This is checked against the name the form shows, before any file is opened; the transaction
    // below checks the stored area again.
    if (form.areaName.isEmpty() || form.areaName == kUnknown)
        return areaNotFound(form.areaCode);

    return m_database.transaction([&](Database &db) -> Outcome {
        // The area as stored now: another workstation may have deleted or renamed it.
        auto area = findArea(db, form.areaCode);
        if (!area)
            return Outcome::failed(area.error());
        if (!*area)
            return areaNotFound(form.areaCode);
        // This runs apart from the overlap test, so a From inside a stored range is refused on the
        // From field, with its own message, before Up To is tested.
        auto lowFree = CheckExistAreaTRA(db, *low);
        if (!lowFree)
            return Outcome::failed(lowFree.error());
        if (!*lowFree)
            return Outcome::refused(
                QStringLiteral("From value already being used by the system. Re-check entries."),
                RangeFromField);
        // Up To inside a stored range, or the new range around one: either way the numbers run
        // into a used one before "Up To".
        auto shared = overlaps(db, *low, *high);
        if (!shared)
            return Outcome::failed(shared.error());
        if (*shared)
            return Outcome::refused(
                QStringLiteral("Up To value already being used by the system. Re-check entries."),
                RangeUpToField);
        if (Status s = db.exec(QStringLiteral("INSERT INTO setuptra (tralow, trahigh, areacode, "
                                              "areadesc) VALUES (?,?,?,?)"),
                               {*low, *high, form.areaCode, areaDisplayName(**area)});
            !s)
            return Outcome::failed(s.error());
        return Outcome::done();
    });
}

Outcome TraRangeRegister::remove(double low, double high, const QString &areacode) const {
    return m_database.transaction([&](Database &db) -> Outcome {
        // One row, should the same range have been stored twice.
        if (Status s = db.exec(QStringLiteral("DELETE FROM setuptra WHERE rowid = (SELECT rowid "
                                              "FROM setuptra WHERE tralow = ? AND trahigh = ? AND "
                                              "areacode = ? ORDER BY rowid LIMIT 1)"),
                               {low, high, areacode});
            !s)
            return Outcome::failed(s.error());
        // changes() counts the rows changed by the connection's latest statement, so it must
        // directly follow the delete; zero means no row matched.
        auto changed = db.scalar(QStringLiteral("SELECT changes()"));
        if (!changed)
            return Outcome::failed(changed.error());
        if (changed->toInt() == 0)
            return Outcome::refused(QStringLiteral("T.R.A. Range (") + rangeNumberText(low) +
                                    QStringLiteral(" up to ") + rangeNumberText(high) +
                                    QStringLiteral(") not found."));
        return Outcome::done();
    });
}

Result<AreaForTRA> TraRangeRegister::areaFor(double number) const {
    auto db = m_database.open();
    if (!db)
        return db.status();
    return PutAreaForTRA(*db, number);
}

} // namespace lumo
