/*
 * Builds a small branch year for the list reports and offers two helpers that compare outputs: a
 * hash of a file's bytes and the text pdftotext reads from a PDF. The fixture covers the odd cases
 * the golden pages check: areas with and without a province, T.R.A. number ranges and a secretary,
 * members with a missing status or amount, prices that are current, expired or absent, and a
 * member whose latest T.R.A. is at another outlet.
 */
#pragma once

#include "store/database.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lumo::test {

// A small branch year for the list reports: three areas (one without a province, one without
// T.R.A. numbers or secretary), members of four statuses and one without any, a member who
// moved outlets, items with current, expired and no prices.
inline void fillListFixture(const QString &yearDatabase) {
    // A failed open stops the fixture, since ASSERT_TRUE returns from this function.
    auto db = Database::open(yearDatabase);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    // An ASSERT_TRUE inside the lambda returns only from the lambda, so a failing row skips the
    // rest of that call while later inserts still run.
    auto insert = [&](const char *sql, const QList<QVariantList> &rows) {
        for (const QVariantList &row : rows) {
            Status s = db->exec(QString::fromUtf8(sql), row);
            ASSERT_TRUE(s.ok()) << s.error().toStdString();
        }
    };
    insert("INSERT INTO area VALUES (?, ?, ?)", {{"000001", "BACOLOD CITY", "NEGROS OCCIDENTAL"},
                                                 {"000002", "SILAY", ""},
                                                 {"000003", "ILOILO CITY", "ILOILO"}});
    // Each row is a low and high T.R.A. number for an area; Bacolod has two ranges stored out of
    // order, Iloilo has none.
    insert("INSERT INTO setuptra VALUES (?, ?, ?, ?)",
           {{500, 599, "000001", "BACOLOD CITY, NEGROS OCCIDENTAL"},
            {100, 199, "000001", "BACOLOD CITY, NEGROS OCCIDENTAL"},
            {200, 299, "000002", "SILAY"}});
    // The last column is an amount; LOPEZ has no status and a null amount, and O`BRIEN's name
    // carries a backquote.
    insert("INSERT INTO members VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {{"000001", "SANTOS", "MARIA", "CRUZ", "12 LACSON ST.", "434-1234", "FEMALE", "1",
             "FRANCHISE DEALER", "2010-01-15", "YES", 5000.0},
            {"000002", "REYES", "ANA", "", "BRGY. 5", "", "FEMALE", "2",
             "CERTIFIED BEAUTY CONSULTANT", "2010-02-01", "YES", 1500.5},
            {"000003", "DELA CRUZ", "JUAN", "BAUTISTA", "JARO", "", "MALE", "1", "FRANCHISE DEALER",
             "2009-12-01", "NO", 0.0},
            {"000004", "GARCIA", "LIZA", "MARQUEZ", "SILAY", "", "FEMALE", "3", "OUTLET STAFF",
             "2010-03-01", "YES", 0.0},
            {"000005", "O`BRIEN", "ROSE", "", "MANDALAGAN", "", "FEMALE", "5", "DISTRIBUTOR",
             "2010-02-14", "YES", 25000.0},
            {"000006", "LOPEZ", "CARMEN", "", "", "", "FEMALE", "", "", "2010-03-02", "YES",
             QVariant()}});
    // Each row ties an area to one member; Iloilo has none.
    insert("INSERT INTO dummy VALUES (?, ?, ?, ?)",
           {{"000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000004", "GARCIA, LIZA M."},
            {"000002", "SILAY", "000002", "REYES, ANA"}});
    insert("INSERT INTO items VALUES (?, ?, ?, ?, ?, ?)",
           {{"00001234", "LIPSTICK RED", "01", "LIPS", "01", "COSMETICS"},
            {"00001235", "FACE POWDER", "02", "FACE", "01", "COSMETICS"},
            {"00002000", "SHAMPOO", "03", "HAIR", "02", "TOILETRIES"}});
    // SHAMPOO has no price, the promo ended in February, and 1234.567 carries three decimals.
    insert("INSERT INTO itemprices VALUES (?, ?, ?, ?, ?, ?)",
           {{"00001234", "001", "REGULAR", "2010-01-01", "2010-12-31", 125.5},
            {"00001234", "002", "VALENTINE PROMO", "2010-02-01", "2010-02-28", 99.0},
            {"00001235", "001", "REGULAR", "2010-01-01", "2010-12-31", 1234.567},
            {"00001235", "003", "DEALER", "2010-03-01", "2010-06-30", 1100.0}});
    // SANTOS bought at Bacolod, then at Silay: Silay is her area now.
    insert("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, tratype) "
           "VALUES (?, ?, ?, ?, ?, ?, ?)",
           {{"000101", "2010-02-01", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000001",
             "SANTOS, MARIA C.", "OTC"},
            {"000201", "2010-03-01", "000002", "SILAY", "000001", "SANTOS, MARIA C.", "OTC"},
            {"000102", "2010-02-05", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000002",
             "REYES, ANA", "OTC"},
            {"000103", "2010-02-06", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000005",
             "O`BRIEN, ROSE", "CSH"}});
}

// A file's content as a hash, to tell whether anything changed it.
inline QByteArray fileHash(const QString &path) {
    // An unreadable file gives an empty array, which differs from the hash of any content.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The text of a PDF file as poppler reads it back; "" when it cannot.
inline QString pdfText(const QString &path) {
    // The -layout option keeps the columns in place and "-" sends the text to standard output.
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A run that takes over 30 seconds or exits with an error yields the empty string.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace lumo::test
