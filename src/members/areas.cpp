#include "members/areas.h"

#include "store/formats.h"

#include <QRegularExpression>
#include <QSqlRecord>

#include <cmath>

namespace lumo {

namespace {

const QString kUnknown = QStringLiteral("UNKNOWN");

// True when the statement finds a row.
Result<bool> anyRow(Database &db, const QString &sql, const QVariantList &params) {
    auto found = db.scalar(QStringLiteral("SELECT EXISTS (") + sql + QLatin1Char(')'), params);
    if (!found)
        return found.status();
    return found->toInt() != 0;
}

// What the range editor takes as a number: up to six digits.
std::optional<double> rangeNumber(const QString &text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,6}$"));
    const QString t = text.trimmed();
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    return t.toDouble();
}

} // namespace

QString areaDisplayName(const QString &description, const QString &description2) {
    if (description2.isEmpty())
        return description;
    return description + QStringLiteral(", ") + description2;
}

Result<std::optional<AreaRow>> findArea(Database &db, const QString &code) {
    auto row = db.firstRow(QStringLiteral("SELECT codes, Description, description2 FROM area "
                                          "WHERE codes = ? ORDER BY rowid LIMIT 1"),
                           {code});
    if (!row)
        return row.status();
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

Checked addArea(Database &db, const AreaRow &row) {
    if (row.codes.isEmpty() || row.codes == QLatin1String("000000"))
        return refused(QStringLiteral("Area Code should not be empty or 000000. Re-check entries."),
                       AreaCodeField);
    if (row.description.isEmpty())
        return refused(
            QStringLiteral("Barangay/Town/City field should not be empty. Re-check entries."),
            AreaTownField);

    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto existing = anyRow(db, QStringLiteral("SELECT 1 FROM area WHERE codes = ?"), {row.codes});
    if (!existing)
        return existing.status();
    if (*existing)
        return refused(
            QStringLiteral("Area Code %1 already exists. Re-check entries.").arg(row.codes),
            AreaCodeField);
    if (Status s = db.exec(
            QStringLiteral("INSERT INTO area (codes, Description, description2) VALUES (?,?,?)"),
            {row.codes, row.description, row.description2});
        !s)
        return s;
    if (Status s = work.commit(); !s)
        return s;
    return accepted();
}

Result<bool> DeleteOKArea(Database &db, const QString &code) {
    // The documents that name an area as their outlet.
    struct Use {
        const char *sql;
        int codes; // how many times the statement names the code
    };
    static const Use kUses[] = {
        {"SELECT 1 FROM dr WHERE tocode = ? OR fromcode = ?", 2},
        {"SELECT 1 FROM tra WHERE outcode = ?", 1},
        {"SELECT 1 FROM str WHERE tocode = ? OR fromcode = ?", 2},
        {"SELECT 1 FROM rep WHERE tocode = ?", 1},
    };
    for (const Use &use : kUses) {
        QVariantList params;
        for (int i = 0; i < use.codes; ++i)
            params << code;
        auto used = anyRow(db, QString::fromLatin1(use.sql), params);
        if (!used)
            return used.status();
        if (*used)
            return false;
    }
    return true;
}

QString areaInUseMessage(const QString &code) {
    return QStringLiteral("You can not delete Area Code ") + code +
           QStringLiteral(". It is being used by the system already.");
}

QString areaDeleteQuestion(const QString &code) {
    return QStringLiteral("Do you really want to delete Area Code ") + code +
           QStringLiteral(" permanently?");
}

Status removeArea(Database &db, const QString &code) {
    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto free = DeleteOKArea(db, code);
    if (!free)
        return free.status();
    if (!*free)
        return Status::failure(areaInUseMessage(code));
    if (Status s = db.exec(QStringLiteral("DELETE FROM area WHERE codes = ?"), {code}); !s)
        return s;
    return work.commit();
}

Result<bool> CheckExistAreaTRA(Database &db, double number) {
    auto held =
        anyRow(db, QStringLiteral("SELECT 1 FROM setuptra WHERE tralow <= ? AND trahigh >= ?"),
               {number, number});
    if (!held)
        return held.status();
    return !*held;
}

Result<AreaForTRA> PutAreaForTRA(Database &db, double number) {
    auto row = db.firstRow(QStringLiteral("SELECT areacode, areadesc FROM setuptra WHERE tralow "
                                          "<= ? AND trahigh >= ? ORDER BY rowid LIMIT 1"),
                           {number, number});
    if (!row)
        return row.status();
    if (row->isEmpty())
        return AreaForTRA{QString(), kUnknown};
    return AreaForTRA{row->value(0).toString(), row->value(1).toString()};
}

Checked addRange(Database &db, const QString &from, const QString &upTo, const QString &areaCode,
                 const QString &areaName) {
    static const QString kNotNumeric =
        QStringLiteral("Only numeric values up to 999999 are allowed here. Re-check entries.");
    const std::optional<double> low = rangeNumber(from);
    if (!low)
        return refused(kNotNumeric, RangeFromField);
    const std::optional<double> high = rangeNumber(upTo);
    if (!high)
        return refused(kNotNumeric, RangeUpToField);
    if (*high <= *low)
        return refused(
            QStringLiteral("Up To value should be greater than the From Value. Re-check entries."),
            RangeUpToField);
    if (areaName.isEmpty() || areaName == kUnknown)
        return refused(QStringLiteral("Area Code ") + areaCode +
                           QStringLiteral(" not found in database. Re-check entries."),
                       RangeAreaField);

    UnitOfWork work(db);
    if (!work.started())
        return work.started();
    auto lowFree = CheckExistAreaTRA(db, *low);
    if (!lowFree)
        return lowFree.status();
    if (!*lowFree)
        return refused(
            QStringLiteral("From value already being used by the system. Re-check entries."),
            RangeFromField);
    auto highFree = CheckExistAreaTRA(db, *high);
    if (!highFree)
        return highFree.status();
    if (!*highFree)
        return refused(
            QStringLiteral("Up To value already being used by the system. Re-check entries."),
            RangeUpToField);
    if (Status s = db.exec(QStringLiteral("INSERT INTO setuptra (tralow, trahigh, areacode, "
                                          "areadesc) VALUES (?,?,?,?)"),
                           {*low, *high, areaCode, areaName});
        !s)
        return s;
    if (Status s = work.commit(); !s)
        return s;
    return accepted();
}

QString rangeDeleteQuestion(const QString &from, const QString &upTo) {
    return QStringLiteral("Do you really want to delete T.R.A. Range (") + from +
           QStringLiteral(" up to ") + upTo + QStringLiteral(") ") +
           QStringLiteral(" permanently?");
}

QString rangeNumberText(double number) {
    return padNumber(qint64(std::llround(number)), 6);
}

} // namespace lumo
