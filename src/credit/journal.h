#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace lumo {

// A member's accounts receivable by due date, rebuilt from the documents for one member as of
// one moment: credits are the stored nets of his O.T.C. T.R.A.s, payments the receipts that name
// the due date. Built by PutJournal, then evaluated (discounts, settled flags, balances).

// What the caller of a statement or of the payments window decides.
struct JournalOptions {
    // Every receipt of the due date counts, whatever its date (payments window).
    bool countAllPayments = false;
    // The document under evaluation is a cash T.R.A.
    bool cashTra = false;
    // The statement is built for an O.R.
    bool receiptStatement = false;

    // T.R.A.s printed while past due or over the limit ("*") are left out in these three cases.
    bool leavesOutMarked() const { return countAllPayments || cashTra || receiptStatement; }
};

// One row of `journal` (or `payjournal`): one due date.
struct JournalRow {
    int month = 0; // month of the (first) T.R.A. date that falls due then
    QDate dueDate; // invalid for T.R.A.s saved without one
    double credits = 0;
    double payment = 0;
    double promptDisc = 0;
    bool paid = false;
};

// One of the first seven unpaid due dates, as the statement prints them.
struct UnpaidDue {
    QDate dueDate;
    double balance = 0; // credits - payment, 0 when under 0.50
    double prompt = 0;  // the prompt discount still to earn
};

// The rows of the other work tables, kept so that they can be stored as they were built.
struct JournalWork {
    struct Credit {
        QDate date;
        QDate dueDate;
        int month = 0; // 0 in journal2, which has no month
        double credits = 0;
    };
    struct Payment {
        QDate dueDate;
        double payment = 0;
    };
    struct Given {
        int month = 0;
        double prompts = 0;
    };
    std::vector<Credit> journal2;
    std::vector<Credit> journaltemp;
    std::vector<Payment> payment2;
    std::vector<Payment> payment;
    std::vector<Given> prompt; // `PROMPT`: discounts already given, one per T.R.A.
};

struct PaymentJournal {
    QString member;
    QDate asOf;

    std::vector<JournalRow> rows;    // `journal`, in the order its rows were made
    std::vector<JournalRow> payRows; // `payjournal`: same credits and payments, own discounts
    JournalWork work;

    // Filled by the evaluation.
    double unpaid = 0;           // U: credits - payment of the unpaid rows, to the centavo
    std::vector<UnpaidDue> dues; // the first seven unpaid due dates, earliest first
    bool pastDue = false;        // the earliest unpaid due date lies before the as-of date

    // The rows as the payments window lists them: unpaid first, then by due date and month.
    std::vector<JournalRow> dueList() const;
};

// Builds `journal2`, `journaltemp`, `journal`, `payjournal`, `payment2` and `payment` for the
// member as of the date and time (in memory; storeJournal writes them out).
Result<PaymentJournal> PutJournal(Database &year, const QString &member, const QDate &asOf,
                                  const QTime &asOfTime, const JournalOptions &options);

// The counted receipts of one due date: one sum per (due date, receipt date, time) group that
// the time rule keeps.
Result<std::vector<double>> PutDuePayments(Database &year, const QString &member,
                                           const QDate &dueDate, const QDate &asOf,
                                           const QTime &asOfTime, bool countAllPayments);

// The evaluation: discounts already given, the month prompt discounts, settled flags, the
// unpaid balance, the first seven unpaid due dates and the past-due state. `noDiscount` is the
// status of the document under evaluation.
Status evaluateJournal(Database &year, PaymentJournal &journal, bool noDiscount);

// PutJournal and the evaluation in one.
Result<PaymentJournal> buildJournal(Database &year, const QString &member, const QDate &asOf,
                                    const QTime &asOfTime, const JournalOptions &options,
                                    bool noDiscount);

// Whether the evaluated row is settled (payment with the remaining discount covers the credits).
bool rowSettled(const JournalRow &row, int asOfMonth);

// Empties the scratch file's journal tables and `PROMPT` and writes the journal into them, in
// one transaction on the scratch connection.
Status storeJournal(Database &scratch, const PaymentJournal &journal);

// The no-discount status of the newest T.R.A. of the member on or before the moment (the one a
// statement would be built for); false when he has none.
Result<bool> memberNoDiscount(Database &year, const QString &member, const QDate &asOf,
                              const QTime &asOfTime);

} // namespace lumo
