/*
 * Test fixture giving each test a private, writable copy of a year-database template, seeded with
 * outlets, members, items and types. Helpers write documents into it: stock, T.R.A., receipt and
 * rebate. The stock and T.R.A. helpers write a header only for the first line of a number. Other
 * helpers run SQL under gtest checks, read rows back as sorted text, and build work tables for
 * year 2010.
 */
#pragma once

#include "temp_files.h"

#include "reports/work_tables.h"
#include "store/database.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

namespace lumo::test {

// A year of 2010 with two outlets, three dealers and a few items, into which each test writes
// the documents it needs.
struct WorkYear {
    // Outlet codes match the area rows seeded in the constructor; the dealer codes below match the
    // members rows.
    static constexpr const char *kOutlet = "000101";
    static constexpr const char *kOther = "000102";
    static constexpr const char *kFD = "000201";  // an F.D. (status 1)
    static constexpr const char *kCBC = "000202"; // a C.B.C. (status 2)
    static constexpr const char *kFD2 = "000203"; // another F.D.
    // The year every build() request asks for.
    static constexpr int kYear = 2010;

    // Per-instance temporary folder; path is the database copy inside it and db is the connection
    // opened on that copy.
    TempFiles files;
    QString path;
    Database db;

    WorkYear() {
        // The template is made once per process and shared; each instance copies it, so no test
        // sees another test's writes.
        static TempFiles templateFiles;
        static const QString made = templateFiles.make(FileKind::Year);
        path = files.path(QStringLiteral("KESO.mdb"));
        QFile::copy(made, path);
        // Adds owner write permission so the copy can be written whatever mode the template file
        // carries.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        db = *Database::open(path);
        // Area 000099 is a beginning-inventory area alongside the two outlets.
        exec("INSERT INTO area (codes, Description) VALUES ('000101', 'SAN PABLO'), ('000102', "
             "'CALAMBA'), ('000099', 'BEGINNING INVENTORY')");
        exec("INSERT INTO members (idno, lastname, firstname, middlename, statcode) VALUES "
             "('000201', 'SANTOS', 'MARIA', 'CRUZ', '1'), ('000202', 'REYES', 'ANA', '', '2'), "
             "('000203', 'LIM', 'ROSA', '', '1')");
        exec("INSERT INTO items (itemcode, itemname, desccode, itemdesc, typecode, itemtype) "
             "VALUES ('00000001', 'LIPSTICK RED', '01', 'LIPS', '01', 'FASHION'), "
             "('00000002', 'FACE POWDER', '02', 'FACE', '02', 'COSMETICS'), "
             "('00000003', 'SCENT', '03', 'BODY', '03', 'FRAGRANCE'), "
             "('00000005', 'MUG', '05', 'HOME', '05', 'HOUSEWARE'), "
             "('99999995', 'BALANCE FORWARDED', '99', 'B/F', '99', 'FORWARDED')");
        exec("INSERT INTO typez (typecode, typedesc) VALUES ('01', 'FASHION'), ('02', "
             "'COSMETICS'), ('03', 'FRAGRANCE'), ('04', 'SKIN CARE')");
    }

    // Expected rows as rows() gives them: sorted, one per line.
    static std::string lines(QStringList rows) {
        // rows is taken by value, so sorting leaves the caller's list untouched.
        rows.sort();
        return rows.join(QLatin1Char('\n')).toStdString();
    }

    void exec(const QString &sql, const QVariantList &params = {}) {
        Status s = db.exec(sql, params);
        // A fatal failure here returns only from this helper, so the calling test goes on after
        // the failure is recorded with the SQL and its error.
        ASSERT_TRUE(s) << sql.toStdString() << ": " << s.error().toStdString();
    }
    QString text(const QString &sql, const QVariantList &params = {}) {
        auto v = db.scalar(sql, params);
        // On failure, returns "<failed: error>" so a text comparison fails and shows the error.
        return v ? v->toString() : QStringLiteral("<failed: %1>").arg(v.error());
    }
    qint64 count(const QString &table) {
        auto v = db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table));
        // Returns -1 on failure, a value no real count can take.
        return v ? v->toLongLong() : -1;
    }
    // The rows of a query, one line each with " | " between the columns, sorted.
    std::string rows(const QString &sql) { return lines(rowList(sql)); }
    QStringList rowList(const QString &sql) {
        QStringList out;
        auto q = db.query(sql);
        // A failed query is recorded but yields an empty list rather than aborting.
        EXPECT_TRUE(q) << q.error().toStdString();
        if (!q)
            return out;
        while (q->next()) {
            QStringList cells;
            for (int i = 0; i < q->record().count(); ++i) {
                const QVariant v = q->value(i);
                // NULL cells print as the word NULL, doubles with two decimals (900 becomes
                // "900.00"), and everything else through toString.
                cells << (v.isNull()                        ? QStringLiteral("NULL")
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 2)
                                                            : v.toString());
            }
            out << cells.join(QStringLiteral(" | "));
        }
        // Sorting makes the result independent of the order the query returns rows in.
        out.sort();
        return out;
    }

    // A stock document of one line: kind "dr", "str", "rep".
    void stock(const char *kind, const QString &number, const QString &date, const QString &from,
               const QString &to, const QString &item, double qty, double net = 0,
               double discount = 0, const QString &sino = QString()) {
        const QString table = QLatin1String(kind);
        // The number column differs per table: STRNo for str, DRNo for dr, and drno for any other
        // kind, such as rep.
        const QString key = table == QLatin1String("str")  ? QStringLiteral("STRNo")
                            : table == QLatin1String("dr") ? QStringLiteral("DRNo")
                                                           : QStringLiteral("drno");
        // Only the first call for a number writes the header; later calls with the same number add
        // detail lines and ignore their header arguments (date, outlets, sino, discount).
        if (db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 = ?").arg(table, key),
                      {number})
                ->toInt() == 0)
            exec(QStringLiteral("INSERT INTO %1 (%2, sino, Dates, ToCode, ToDesc, FromCode, "
                                "FromDesc, Discount) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(table, key),
                 {number, sino, date, to, QStringLiteral("OUTLET ") + to, from,
                  // a replacement comes from a dealer, named as the T.R.A.s name him
                  (table == QLatin1String("rep") ? QStringLiteral("DEALER ")
                                                 : QStringLiteral("OUTLET ")) +
                      from,
                  discount});
        // Each detail goes to the kind's "details" table, linked to the header by the same number
        // column.
        exec(QStringLiteral("INSERT INTO %1details (ItemCode, QTY, NetAmount, %2) VALUES (?, ?, "
                            "?, ?)")
                 .arg(table, key),
             {item, qty, net, number});
    }
    // A T.R.A. line; the header is written with the first line of its number.
    void tra(const QString &number, const QString &date, const QString &outlet,
             const QString &dealer, const QString &type, const QString &status, const QString &item,
             double qty, double net = 0, double d1 = 0, double d2 = 1, double d3 = 0) {
        // As in stock(), a second call with the same TRANo adds a detail line; its date, dealer,
        // status, type and discounts are ignored.
        if (db.scalar(QStringLiteral("SELECT count(*) FROM tra WHERE TRANo = ?"), {number})
                ->toInt() == 0)
            exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, "
                                "namedesc, statcode, tratype, discount, discount2, discount3) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {number, date, outlet, QStringLiteral("OUTLET ") + outlet, dealer,
                  QStringLiteral("DEALER ") + dealer, status, type, d1, d2, d3});
        // The net amount is stored per line; the discounts are stored only in the header.
        exec(QStringLiteral("INSERT INTO tradetails (ItemCode, QTY, NetAmount, TRANo) VALUES (?, "
                            "?, ?, ?)"),
             {item, qty, net, number});
    }
    void receipt(const QString &number, const QString &date, const QString &payer,
                 const QString &area, const QString &tracode, double amount, double surcharge) {
        // Each call writes a new receipt row with charpay fixed to 'P'; there is no header check
        // here.
        exec(QStringLiteral("INSERT INTO ofr (ORNo, Dates, paycode, paydesc, areacode, areadesc, "
                            "tracode, amount, surcharge, charpay) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                            "?, 'P')"),
             {number, date, payer, QStringLiteral("DEALER ") + payer, area,
              QStringLiteral("OUTLET ") + area, tracode, amount, surcharge});
    }
    void rebate(const QString &dealer, const QString &status, int month, const QString &area,
                const QString &type, double amount) {
        // The month is stored in Monthz, and type, outlet and dealer names are derived from their
        // codes.
        exec(QStringLiteral("INSERT INTO rebates (typecode, TypeName, areacode, areadesc, fdcode, "
                            "fdname, statcode, discamount, Monthz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                            "?)"),
             {type, QStringLiteral("TYPE ") + type, area, QStringLiteral("OUTLET ") + area, dealer,
              QStringLiteral("DEALER ") + dealer, status, amount, month});
    }

    // Builds one set under a lock of its own; the run must end well.
    WorkTableRun build(WorkTableSet set, int month, const QString &area, int status = 1,
                   const QString &dealer = QString(), const WorkTableOptions &options = {}) {
        // The request always uses kYear, whatever year the test has in mind.
        WorkTableRequest r;
        r.set = set;
        r.month = month;
        r.area = area;
        r.status = status;
        r.dealer = dealer;
        r.year = kYear;
        // Runs under the user name TESTER.
        WorkTableRun run = buildWorkTables(db, QStringLiteral("TESTER"), r, options);
        // The check is non-fatal, so the run is returned for inspection even when it did not
        // finish.
        EXPECT_TRUE(run.outcome.isDone()) << run.outcome.message().toStdString();
        return run;
    }
};

} // namespace lumo::test
