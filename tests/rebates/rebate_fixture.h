#pragma once

#include "store/database.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

namespace lumo::test {

// A March of O.T.C. sales in the work table as the builders leave it: SANTOS (F.D.) bought
// 300 + 200 of cosmetics at Bacolod and carries a balance and a prior rebate; DIAZ (F.D.) bought
// fashion; a stored rebate of March for DIAZ; REYES (F.D.) has a March rebate but no T.R.A.
inline void fillRebateFixture(Database &db) {
    auto insert = [&](const char *sql, const QList<QVariantList> &rows) {
        for (const QVariantList &row : rows) {
            Status s = db.exec(QString::fromUtf8(sql), row);
            ASSERT_TRUE(s.ok()) << s.error().toStdString();
        }
    };
    insert("INSERT INTO typez VALUES (?, ?)", {{"01", "FASHION"}, {"02", "COSMETICS"}});
    insert("INSERT INTO area VALUES (?, ?, ?)",
           {{"000001", "BACOLOD CITY", "NEGROS OCCIDENTAL"}, {"000002", "SILAY", ""}});
    insert("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, statcode, "
           "tratype) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
           {{"000101", "2010-03-02", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000001",
             "SANTOS, MARIA C.", "1", "OTC"},
            {"000102", "2010-03-05", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000003",
             "DIAZ, ROSA", "1", "OTC"}});
    insert(
        "INSERT INTO otc VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {{"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001",
          "BACOLOD CITY, NEGROS OCCIDENTAL", "2010-03-02", "000101", 300.0, 0.0, 0.0},
         {"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001",
          "BACOLOD CITY, NEGROS OCCIDENTAL", "2010-03-09", "000105", 200.0, 0.0, 0.0},
         {"000001", "SANTOS, MARIA C.", "02", "COSMETICS", "000001",
          "BACOLOD CITY, NEGROS OCCIDENTAL", "2010-03-01", " Balance Forwarded", 999.0, 0.0, 0.0},
         {"000003", "DIAZ, ROSA", "01", "FASHION", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL",
          "2010-03-05", "000102", 1000.0, 0.0, 0.0},
         {"000003", "DIAZ, ROSA", "01", "FASHION", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL",
          "2010-03-01", "REBATES", 55.0, 0.0, 0.0},
         {"", "", "", "", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "2010-03-10", "00000001",
          0.0, 100.0, 0.0}});
    insert("INSERT INTO rebates VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
           {{"01", "FASHION", "000001", "BACOLOD CITY, NEGROS OCCIDENTAL", "000003", "DIAZ, ROSA",
             "1", 1000.0, 5.0, 1.0, 0.5, 55.0, 3, 0},
            {"02", "COSMETICS", "000002", "SILAY", "000007", "REYES, ANA", "1", 400.0, 10.0, 1.0,
             0.0, 40.0, 3, 0}});
}

} // namespace lumo::test
