#pragma once

#include "store/database.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lumo::test {

// The O.T.C. and cash work tables of March as the builders leave them for two areas: SANTOS
// (Bacolod) carries 1,200.00 of sales, 700.00 of payments and 15.00 of surcharges into the month
// and 50.00 of earlier rebates, buys 306.82, pays 400.00 with 12.50 surcharge and gets a 6.82
// rebate; DIAZ (Silay) buys 1,000.00 over the counter and 250.00 in cash; a C.B.C. cash sale
// waits in cash2.
inline void fillMonthlyFixture(Database &db) {
    auto insert = [&](const char *sql, const QList<QVariantList> &rows) {
        for (const QVariantList &row : rows) {
            Status s = db.exec(QString::fromUtf8(sql), row);
            ASSERT_TRUE(s.ok()) << s.error().toStdString();
        }
    };
    const QString bacolod = QStringLiteral("BACOLOD CITY, NEGROS OCCIDENTAL");
    insert("INSERT INTO otc VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {{"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001", bacolod, "2010-03-01",
             " Balance Forwarded", 1200.0, 700.0, 15.0},
            {"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001", bacolod, "2010-03-01",
             " Balance Forwarded", -50.0, 0.0, 0.0},
            {"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001", bacolod, "2010-03-02",
             "000101", 306.82, 0.0, 0.0},
            {"000001", "SANTOS, MARIA C.", "", "", "000001", bacolod, "2010-03-10", "00000012", 0.0,
             400.0, 12.5},
            {"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001", bacolod, "2010-03-01",
             "REBATES", 6.82, 0.0, 0.0},
            {"000003", "DIAZ, ROSA", "01", "FASHION", "000002", "SILAY", "2010-03-05", "000201",
             1000.0, 0.0, 0.0}});
    insert("INSERT INTO cash VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {{"000003", "DIAZ, ROSA", "01", "FASHION", "000002", "SILAY", "2010-03-06", "000202",
             250.0, 0.0, 1.0, 0.0, 250.0}});
    insert("INSERT INTO cash2 VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {{"000009", "LIM, ANA", "01", "FASHION", "000002", "SILAY", "2010-03-06", "000203", 99.0,
             0.0, 1.0, 0.0, 99.0}});
}

} // namespace lumo::test
