/*
 * Builds a small yearly database for the stock tests. It copies an empty year file and seeds it
 * with two outlets, a staff member, a dealer and two priced items. Helpers then insert document
 * headers, T.R.A. headers and lines. A line belongs to a header only through the number written in
 * numberColumn, so a line must name the same number column and value as its header.
 */
#pragma once

#include "store/database.h"
#include "year_copy.h"

#include <gtest/gtest.h>

namespace lumo::test {

// A year with two outlets, a staff member who receives, a dealer, and two items with prices:
// the smallest world in which a stock document can be saved and its lines added.
struct StockYear {
    // Members initialize in declaration order: the temporary folder, then the file copied into it,
    // then the connection to that file. Moving a declaration would use one of them before it
    // exists.
    TempFiles files;
    QString path = copyOfEmptyYear(files);
    Database db = *Database::open(path);

    // These codes repeat the rows the constructor inserts, so tests can name the seeded outlets,
    // people and items.
    static constexpr const char *kOutletA = "000001";
    static constexpr const char *kOutletB = "000002";
    static constexpr const char *kStaff = "000100";
    static constexpr const char *kDealer = "000200";
    static constexpr const char *kLipstick = "00000123";
    static constexpr const char *kPowder = "00000124";

    StockYear() {
        exec("INSERT INTO area (codes, Description, description2) VALUES ('000001', 'TOWN A', "
             "'PROVINCE'), ('000002', 'TOWN B', '')");
        exec("INSERT INTO members (idno, lastname, firstname, middlename, statcode, statdesc) "
             "VALUES ('000100', 'CRUZ', 'ANA', 'BAUTISTA', '5', 'STAFF'), ('000200', 'REYES', "
             "'JOSE', '', '1', 'F.D.')");
        exec("INSERT INTO items (itemcode, itemname, typecode, itemtype) VALUES ('00000123', "
             "'LIPSTICK RED', '01', 'COSMETICS'), ('00000124', 'FACE POWDER', '02', 'SKIN')");
        exec("INSERT INTO itemprices (itemcode, pricecode, pricedesc, date1, date2, price) VALUES "
             "('00000123', '001', 'RETAIL', '2010-01-01', '2010-12-31', 150), "
             "('00000123', '002', 'DEALER', '2010-01-01', '2010-06-30', 120), "
             "('00000124', '001', 'RETAIL', '2010-01-01', '2010-12-31', 80)");
    }

    // A failing ASSERT returns from this helper only; gtest marks the test failed, but the caller
    // keeps running.
    void exec(const char *sql, const QVariantList &params = {}) {
        Status s = db.exec(QString::fromUtf8(sql), params);
        ASSERT_TRUE(s) << s.error().toStdString();
    }

    // A header row as a document area would have written it.
    void header(const char *table, const char *numberColumn, const QString &number,
                const QString &date, const QString &to, const QString &from, bool posted = false,
                double discount = 0) {
        // Table and column names are spliced in with arg because placeholders bind only values.
        // reccode is always kStaff's code, and posted is stored as 1 or 0.
        Status s = db.exec(QStringLiteral("INSERT INTO %1 (%2, sino, Dates, ToCode, FromCode, "
                                          "reccode, Discount, posted) VALUES (?, 'SI', ?, ?, ?, "
                                          "'000100', ?, ?)")
                               .arg(QLatin1String(table), QLatin1String(numberColumn)),
                           {number, date, to, from, discount, posted ? 1 : 0});
        ASSERT_TRUE(s) << s.error().toStdString();
    }
    // A T.R.A. header has its own shape: the outlet goes in outcode and the customer in NameCode,
    // which defaults to kDealer's code.
    void tra(const QString &number, const QString &date, const QString &outlet,
             const QString &dealer = QStringLiteral("000200"),
             const QString &type = QStringLiteral("OTC")) {
        Status s = db.exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, NameCode, "
                                          "tratype) VALUES (?, ?, ?, ?, ?)"),
                           {number, date, outlet, dealer, type});
        ASSERT_TRUE(s) << s.error().toStdString();
    }
    void line(const char *table, const char *numberColumn, const QString &number,
              const QString &item, double qty, double net = 0) {
        // net defaults to 0; the stock tests pass only quantities.
        Status s = db.exec(QStringLiteral("INSERT INTO %1 (ItemCode, QTY, NetAmount, %2) VALUES "
                                          "(?, ?, ?, ?)")
                               .arg(QLatin1String(table), QLatin1String(numberColumn)),
                           {item, qty, net, number});
        ASSERT_TRUE(s) << s.error().toStdString();
    }
};

} // namespace lumo::test
