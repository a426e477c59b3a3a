#pragma once

#include "credit/journal.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace lumo {

// Payments at the cashier: the dues of a member as the payment journal leaves them, the
// proposal for the earliest unpaid due date and the receipt that a payment writes. The
// payments window and `lumo-cli pay` run the same calls.

// One row of the due list: one due date of the member's journal.
using DueRow = JournalRow;

// The earliest unpaid due date: the first row of the list when it is unpaid.
std::optional<DueRow> firstUnpaid(const QList<DueRow> &rows);

// The due list of the member as the payments window shows it: the statement of his newest T.R.A.
// built into the scratch file with every payment counted (which also stores that T.R.A.'s net),
// and its journal listed unpaid first.
Result<QList<DueRow>> memberDues(Database &year, const QString &member, const QString &scratchPath,
                                 const QDateTime &now);

// Every member who has a T.R.A., by name.
struct PayingMember {
    QString name;
    QString code;
};
Result<QList<PayingMember>> payingMembers(Database &db);
// The member's T.R.A.s, newest first (date, then time of day).
Result<QStringList> memberTraNumbers(Database &db, const QString &member);

// The member's provisional receipts, newest first (date, time of day, number).
struct MemberReceipt {
    QString orNumber;
    QDate date;
    QTime time;
    QDate dueDate;
};
Result<QList<MemberReceipt>> memberReceipts(Database &db, const QString &member);
// The member's cash sales by receipt number (the last 8 characters of the address), highest
// first.
struct CashReceipt {
    QString receiptNumber;
    QString trano;
    QString tratype;
    QDate date;
};
Result<QList<CashReceipt>> cashReceipts(Database &db, const QString &member);

// Reprints. The scratch file gets the statement and receipt block of a provisional receipt (O.R.
// mode, payments up to its date), or of a cash T.R.A. (built once; a cash sale also fills its
// receipt). `cashierName` is the signed-in user's real name.
Status prepareReceiptReprint(Database &year, const QString &scratchPath, const QString &member,
                             const MemberReceipt &receipt, const QString &cashierName,
                             const QDateTime &now);
struct CashReprint {
    int state = 0;   // the credit check of the statement
    QString warning; // "A/R Dues detected. ..." or "You reached ..."; "" when none
    bool printingDisabled = false;
};
// A cash sale's credit check counts only while `cashLimit` (the supervisor option) is on.
Result<CashReprint> prepareCashReprint(Database &year, const QString &scratchPath,
                                       const QString &member, const CashReceipt &receipt,
                                       bool cashLimit, const QString &cashierName,
                                       const QDateTime &now);

// The member's T.R.A. record whose status, type, payer, personnel and outlet a receipt
// carries: the newest of them.
struct ReceiptSource {
    QString statcode;
    QString tratype;
    QString namecode;
    QString namedesc;
    QString reccode;
    QString recdesc;
    QString outcode;
    QString outdesc;
};
Result<std::optional<ReceiptSource>> receiptSource(Database &db, const QString &member);

enum class PaymentStatus { OnTime, Advance, PastDue };
QString statusText(PaymentStatus status); // "On Time", "Advance", "Past Due"
// A due date that falls on a Sunday is paid on time the next day.
QDate effectiveDueDate(const QDate &dueDate);
PaymentStatus paymentStatus(const QDate &effectiveDue, const QDate &orDate);

// The O.R. date: users below level 3, and level 3 while `PopDateCash` is on, take today;
// everybody else is asked whether to override it.
bool asksOrDate(int level, bool popDateCash);
QString overrideDateTitle();
QString overrideDatePrompt(const QDate &today, const QDate &dueDate);
QString adjustmentRemarks(); // the remarks of an overridden O.R. date

// The payment proposed for one due row.
struct PaymentProposal {
    QString member;
    DueRow row;
    QDate orDate;
    QDate effectiveDue;
    PaymentStatus status = PaymentStatus::OnTime;
    double totalBalance = 0;  // credits - payment (- prompt discount unless past due)
    double rate = 0;          // the surcharge bracket's rate, a fraction
    double surcharge = 0;     // rate x total balance when past due
    double promptToGrant = 0; // the row's prompt discount unless past due
    QString remarks;
};
Result<PaymentProposal> proposePayment(Database &db, const QString &member, const DueRow &row,
                                       const QDate &orDate, bool dateOverridden);
// The information box of the payment panel.
QString paymentInformation(const PaymentProposal &proposal, const QTime &now);

// The payment panel as typed.
struct PaymentEntry {
    QString amount;
    QString surcharge;
    QString typeOfPayment;
    QString remarks;
};
enum PaymentField { AmountField = 0, SurchargeField = 1, TypeOfPaymentField = 2, RemarksField = 3 };

QString refreshFirstMessage(); // "You have to click Display Details button first ..."
QString noMemberMessage();     // "There's no Member to display at this very moment."
// What the command line says where the window offers no payment at all.
QString noTraMessage(const QString &member);
QString noUnpaidDueMessage(const QString &member);
// A user whom the window gives today's date without asking.
QString orDateLockedMessage();

// The checks of Post, in order; a refusal names the field to reset.
Outcome checkPayment(const PaymentProposal &proposal, const PaymentEntry &entry);

struct PostedReceipt {
    QString orNumber;
    QDate dueDate;
    PaymentStatus status = PaymentStatus::OnTime;
    double amount = 0;
    double surcharge = 0;
    double promptGranted = 0;
    QString typeOfPayment;
};
// Checks again and writes the receipt with the next O.R. number, all in one transaction. The
// payments counted against the due date are read again inside it: when another workstation
// paid meanwhile the proposal is stale and the payment is refused.
OutcomeOf<PostedReceipt> postPayment(Database &db, const PaymentProposal &proposal,
                                     const PaymentEntry &entry, const QTime &now);

} // namespace lumo
