/*
 * Converts the `discount` table to and from CSV text. parseDiscountCsv splits each non-blank line
 * with splitCsv and checks its fields into DiscountTier values. discountCsv reads the stored rows
 * in rowid order and writes them out with csvField quoting and plain formatting.
 * replaceDiscountTiers deletes and reinserts every row inside one UnitOfWork. kHeader is shared,
 * so the header discountCsv writes is one the parser accepts. Parsing stops at the first bad line
 * with a failure naming it, so a caller gets every tier or none.
 */
#include "credit/discount_table.h"

#include "store/formats.h"

#include <QSqlQuery>
#include <QStringList>

namespace lumo {

namespace {

// Column order matches both the SELECT in discountCsv and the field positions parseDiscountCsv
// reads. When parsing, only the first name is compared.
const QStringList kHeader = {QStringLiteral("min"), QStringLiteral("Max"), QStringLiteral("orders"),
                             QStringLiteral("types"), QStringLiteral("discount")};

// One CSV record: fields split at commas outside double quotes; "" inside quotes is a quote.
QStringList splitCsv(const QString &line) {
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote adds one literal quote and skips its partner, so
            // "a""b" gives a"b. A lone quote ends the quoted part, and text after it still joins
            // the same field.
            if (c == QLatin1Char('"') && i + 1 < line.size() && line[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            // Each field is trimmed, which drops spaces around commas, including spaces that stood
            // inside quotes at a field's ends.
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is always pushed, so `1,2,` gives three fields and an empty line gives one.
    fields << field.trimmed();
    return fields;
}

// Quotes only a value holding a comma or a quote, doubling the quotes inside, so a,"b is written
// as "a,""b".
QString csvField(const QString &text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString plain(const QVariant &value) {
    if (value.isNull())
        return {};
    // Doubles print with 15 significant digits in 'g' form, so 12.5 stays 12.5. A NULL column
    // becomes an empty field.
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble(), 'g', 15);
    return value.toString();
}

} // namespace

Result<std::vector<DiscountTier>> parseDiscountCsv(const QString &text) {
    using R = Result<std::vector<DiscountTier>>;
    std::vector<DiscountTier> tiers;
    // Splitting on \n and chopping one trailing \r per line accepts both \n and \r\n line ends.
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool headerSeen = false;
    for (int n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines are skipped before the header test, so the first non-blank line is the one
        // taken as the header.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList f = splitCsv(line);
        if (!headerSeen) {
            headerSeen = true;
            // The header passes with five fields and a first field equal to "min" ignoring case;
            // the other four names are not compared.
            if (f.size() == 5 && f[0].compare(kHeader[0], Qt::CaseInsensitive) == 0)
                continue;
            return R::failure(QStringLiteral("Line 1: the header must read %1.")
                                  .arg(kHeader.join(QLatin1Char(','))));
        }
        const QString where = QStringLiteral("Line %1: ").arg(n + 1);
        if (f.size() != 5)
            return R::failure(where + QStringLiteral("5 fields expected, %1 found.").arg(f.size()));
        bool okMin = false, okMax = false, okGroup = false, okRate = false;
        DiscountTier t;
        t.min = parseNumber(f[0], &okMin);
        t.max = parseNumber(f[1], &okMax);
        // orders goes through toInt, so 2.0 is refused, while min, Max and discount go through
        // parseNumber.
        t.orders = f[2].toInt(&okGroup);
        t.types = CleanEntry(f[3]);
        t.percent = parseNumber(f[4], &okRate);
        if (!okMin || !okMax || !okGroup || !okRate)
            return R::failure(where + QStringLiteral("min, Max, orders and discount must be "
                                                     "numbers."));
        if (t.orders < 1 || t.orders > 5)
            return R::failure(where + QStringLiteral("orders must be a group from 1 to 5."));
        // min equal to Max passes.
        if (t.min > t.max)
            return R::failure(where + QStringLiteral("min lies above Max."));
        // Both bounds are inclusive: 0 and 100 pass.
        if (t.percent < 0 || t.percent > 100)
            return R::failure(where + QStringLiteral("discount must lie from 0 to 100."));
        tiers.push_back(t);
    }
    // This is reached only when every line was blank, because the first non-blank line either sets
    // headerSeen or returns. A header alone gives an empty list.
    if (!headerSeen)
        return R::failure(QStringLiteral("The file is empty."));
    return tiers;
}

Result<QString> discountCsv(Database &db) {
    auto rows = db.query(QStringLiteral(
        "SELECT \"min\", \"Max\", orders, types, discount FROM discount ORDER BY rowid"));
    if (!rows)
        return rows.status();
    QString text = kHeader.join(QLatin1Char(',')) + QLatin1Char('\n');
    QSqlQuery &q = *rows;
    while (q.next()) {
        QStringList fields;
        // Five matches kHeader and the SELECT's column count.
        for (int i = 0; i < 5; ++i)
            fields << csvField(plain(q.value(i)));
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

Outcome replaceDiscountTiers(Database &db, const std::vector<DiscountTier> &tiers) {
    // Every failure below returns before commit, so commit is reached only when the delete and
    // every insert have succeeded.
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    // All rows are deleted first, so the table ends up holding exactly `tiers`, in vector order.
    // An empty vector empties it.
    if (Status s = db.exec(QStringLiteral("DELETE FROM discount")); !s)
        return Outcome::failed(s.error());
    for (const DiscountTier &t : tiers)
        if (Status s = db.exec(QStringLiteral("INSERT INTO discount (\"min\", \"Max\", orders, "
                                              "types, discount) VALUES (?, ?, ?, ?, ?)"),
                               {t.min, t.max, t.orders, t.types, t.percent});
            !s)
            return Outcome::failed(s.error());
    return Outcome::from(work.commit());
}

} // namespace lumo
