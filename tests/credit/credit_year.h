/*
 * Copies the empty yearly database into temporary files, opens it, and inserts the few rows credit
 * tests read: members, uplines, areas, items, discount tiers, T.R.A. headers and detail lines.
 * Each insert helper goes through exec, so a failed statement fails the test and reports the SQL
 * that caused it.
 */
#pragma once

#include "../stock/year_copy.h"

#include "store/database.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace lumo::test {

// A yearly database with the few rows a credit case needs.
struct CreditYear {
    TempFiles files;
    QString path = copyOfEmptyYear(files);
    // files, path and db are initialised in declaration order: the copy needs files, and the open
    // needs the copied path.
    Database db = *Database::open(path);

    void exec(const QString &sql, const QVariantList &values = {}) {
        const Status s = db.exec(sql, values);
        // A fatal assertion in this helper ends only the helper; the calling test records the
        // failure and keeps running its next steps.
        ASSERT_TRUE(s) << s.error().toStdString() << " in " << sql.toStdString();
    }
    void member(const QString &id, const QString &last, const QString &first,
                const QString &statCode, double credits = 0, const QString &middle = {},
                const QString &address = QStringLiteral("PUROK 1, SAN ROQUE")) {
        // statdesc is built from the status code as "STATUS <code>"; middlename and address take
        // their defaults when not given.
        exec(QStringLiteral("INSERT INTO members (idno, lastname, firstname, middlename, address, "
                            "statcode, statdesc, credits) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, last, first, middle, address, statCode, QStringLiteral("STATUS %1").arg(statCode),
              credits});
    }
    void upline(const QString &id, const QString &upId, const QString &last, const QString &first) {
        exec(QStringLiteral("INSERT INTO uplines (idno, idno2, lastname, firstname, middlename) "
                            "VALUES (?, ?, ?, ?, '')"),
             {id, upId, last, first});
    }
    void area(const QString &code, const QString &description, const QString &province = {}) {
        exec(QStringLiteral("INSERT INTO area (codes, Description, description2) VALUES (?, ?, ?)"),
             {code, description, province});
    }
    void item(const QString &code, const QString &typeCode) {
        exec(QStringLiteral("INSERT INTO items (itemcode, itemname, typecode) VALUES (?, ?, ?)"),
             {code, QStringLiteral("ITEM ") + code, typeCode});
    }
    void tier(double min, double max, int group, double percent) {
        // "min" and "Max" are quoted so they are read as column names; types holds "GROUP <n>" for
        // the group given.
        exec(QStringLiteral("INSERT INTO discount (\"min\", \"Max\", orders, types, discount) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {min, max, group, QStringLiteral("GROUP %1").arg(group), percent});
    }
    // A T.R.A. header with the columns the credit rules read.
    void tra(const QString &number, const QString &member, const QString &date, const QString &time,
             const QString &statCode = QStringLiteral("1"),
             const QString &type = QStringLiteral("OTC")) {
        // Writes only these six columns; the journal tests insert their own rows when they need
        // nets or duedate.
        exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, NameCode, statcode, tratype, times) "
                            "VALUES (?, ?, ?, ?, ?, ?)"),
             {number, date, member, statCode, type, time});
    }
    void line(const QString &number, const QString &itemCode, double netAmount) {
        // One unit at the full amount with no discount, so price, gross and net all equal
        // netAmount.
        exec(QStringLiteral("INSERT INTO tradetails (ItemCode, QTY, Price, GrossAmount, Discount, "
                            "NetAmount, TRANo) VALUES (?, 1, ?, ?, 0, ?, ?)"),
             {itemCode, netAmount, netAmount, netAmount, number});
    }
    // What a T.R.A. names: an outlet, a dealer (status 1, with an upline), a staff member
    // (status 3, with an upline), a consultant (status 2, without) and the encoder's member row.
    void traLibrary() {
        // Members 000007 and 000008 name 000002 as upline, 000009 has none, and 000007 holds
        // 5,000.00 credits.
        area("000001", "NAGA CITY", "CAMARINES SUR");
        member("000002", "CRUZ", "JUAN", "5");
        member("000007", "SANTOS", "MARIA", "1", 5000, "LOPEZ");
        member("000008", "REYES", "ANA", "3");
        member("000009", "GARCIA", "ROSA", "2");
        upline("000007", "000002", "CRUZ", "JUAN");
        upline("000008", "000002", "CRUZ", "JUAN");
    }
    QVariant value(const QString &sql, const QVariantList &values = {}) {
        auto v = db.scalar(sql, values);
        EXPECT_TRUE(v) << v.error().toStdString();
        // On a failed query the failure is recorded and an empty QVariant returned, so the
        // caller's comparison fails as well.
        return v ? *v : QVariant();
    }
};

} // namespace lumo::test
