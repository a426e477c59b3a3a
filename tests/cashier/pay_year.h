/*
 * Seeds a CreditYear database for the cashier tests with one item, two members, one 3% surcharge
 * bracket and three O.T.C. T.R.A.s, each stored with a single line at its net amount. Constructing
 * the struct is all a test needs before it opens a form or calls the payment functions. kCruz and
 * kSantos are the member codes the tests look up, and receipts() counts ofr rows so that a test
 * can show a refusal wrote nothing.
 */
#pragma once

#include "../credit/credit_year.h"

#include <QString>

namespace lumo::test {

// Two dealers with O.T.C. T.R.A.s as a statement left them (stored net, one line each, no
// discount earned): CRUZ owes 1,500.00 on Sunday, March 1, 2026, SANTOS 800.00 on March 10.
// Surcharges: 3% up to 10,000.00.
struct PayYear : CreditYear {
    static constexpr const char *kCruz = "000200";
    static constexpr const char *kSantos = "000300";

    // CRUZ's two T.R.A.s share the March 1 due date, so they add up to one due of 1,500.00.
    PayYear() {
        item(QStringLiteral("00000001"), QStringLiteral("02"));
        member(QLatin1String(kCruz), QStringLiteral("CRUZ"), QStringLiteral("ANA"),
               QStringLiteral("1"), 20000);
        member(QLatin1String(kSantos), QStringLiteral("SANTOS"), QStringLiteral("BEA"),
               QStringLiteral("1"), 20000);
        exec(QStringLiteral("INSERT INTO surcharge (minn, maxx, surpercent) VALUES (0, 10000, "
                            "0.03)"));
        otc(QStringLiteral("000001"), kCruz, QStringLiteral("CRUZ, ANA"),
            QStringLiteral("2026-01-05"), QStringLiteral("10:00:00 AM"),
            QStringLiteral("2026-03-01"), 1000);
        otc(QStringLiteral("000002"), kCruz, QStringLiteral("CRUZ, ANA"),
            QStringLiteral("2026-01-06"), QStringLiteral("09:00:00 AM"),
            QStringLiteral("2026-03-01"), 500);
        otc(QStringLiteral("000003"), kSantos, QStringLiteral("SANTOS, BEA"),
            QStringLiteral("2026-01-12"), QStringLiteral("02:00:00 PM"),
            QStringLiteral("2026-03-10"), 800);
    }
    // Inserts an O.T.C. T.R.A. with a fixed outlet, clerk and statcode and a prompt of 0, then one
    // line of item 00000001 for the same net amount.
    void otc(const QString &number, const char *member, const QString &name, const QString &date,
             const QString &time, const QString &due, double net) {
        exec(QStringLiteral("INSERT INTO tra (TRANo, Dates, outcode, outdesc, NameCode, namedesc, "
                            "reccode, recdesc, statcode, tratype, times, duedate, nets, prompt) "
                            "VALUES (?, ?, '000001', 'NAGA CITY', ?, ?, '000009', 'CLERK, ROSE', "
                            "'1', 'OTC', ?, ?, ?, 0)"),
             {number, date, QLatin1String(member), name, time, due, net});
        line(number, QStringLiteral("00000001"), net);
    }
    // Counts every ofr row, whatever its member.
    int receipts() { return db.scalar(QStringLiteral("SELECT count(*) FROM ofr"))->toInt(); }
};

} // namespace lumo::test
