#pragma once

#include "credit/journal.h"
#include "credit/tra_register.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace lumo {

// The statement of a T.R.A. (or of an O.R.): header, lines by page, the member's discount
// standing per product group, totals and balances, and his first seven unpaid due dates. Built
// into the work tables TRA1-TRA4 of a scratch file, from which the T.R.A. reports print.

// `CreditCheckState`: what keeps a statement from being printed.
enum CreditCheck : int { kCreditCheckNone = 0, kCreditCheckPastDue = 1, kCreditCheckOverLimit = 2 };

inline constexpr const char *kArDuesDetected = "A/R Dues detected. Printing disabled.";
inline constexpr const char *kCreditLimitReached =
    "You reached your Credit Limits. Printing disabled.";
inline constexpr const char *kStatementTitle = "Brightloom 2010. DuvevIvir Inc.";

// The warning a credit check state puts up (kArDuesDetected, kCreditLimitReached), "" when none.
// A cash T.R.A.'s check counts only while `cashLimit` (the supervisor option) is on.
QString creditCheckWarning(int state, bool cashTra, bool cashLimit);

// The caller's options; the named constructors are the callers the system has.
struct StatementOptions {
    int linesPerPage = 20;
    bool countAllPayments = false;
    bool cashTra = false;
    bool leaveMarks = false; // neither set nor clear the "*" mark

    // T.R.A. preview: cash sales 10 lines a page and counted as cash, others 20.
    static StatementOptions traPreview(const QString &traType);
    // The payments window's due list: every payment counts, marks left alone.
    static StatementOptions paymentsDisplay();
    // Reprint of a provisional receipt.
    static StatementOptions receiptReprint();
    // Reprint of a cash receipt (by the T.R.A.'s type).
    static StatementOptions cashReprint(const QString &traType);
    // The member T.R.A. records check.
    static StatementOptions memberRecordsCheck();
};

struct StatementRequest {
    QString member;
    QString trano; // T.R.A. statement; empty for an O.R. statement
    QDate date;    // the document's date: the moment the journal is built for
    QString orno;  // O.R. statement
    StatementOptions options;

    bool forReceipt() const { return trano.isEmpty(); }
};

struct StatementHeader { // TRA1
    QString fdName;
    QString address;
    QString fdNumber;
    QString location;
    QString trano;
    QDate date;
    QString times;
};

struct StatementLine { // TRA2
    int page = 1;
    QString code;
    QString description;
    QString type;
    double qty = 0;
    double price = 0;
    double amount = 0;
    double discount = 0;
    double net = 0;
};

struct StatementGroup { // TRA3
    int orders = 0;
    QString types;
    double monthToDate = 0;
    double yearToDate = 0;
    std::optional<double> rate; // percent; empty when no tier applies or under no discount
    double invoice = 0;
};

struct StatementTotals {       // TRA4
    std::optional<double> ycl; // empty when the member is not found
    double total = 0;
    double discount = 0;
    double invoiceAmt = 0;
    double pab = 0;
    double ati = 0;
    double cab = 0;
    std::optional<double> aclao;
};

struct Statement {
    StatementHeader header;
    std::vector<StatementLine> lines;
    std::vector<StatementGroup> groups;
    StatementTotals totals;
    std::vector<UnpaidDue> dues;
    PaymentJournal journal;
    bool invoiceAdds = false;     // an O.T.C. invoice not of the opening-stock outlet
    int state = kCreditCheckNone; // what this build found (the caller's state is raised to it)
    double nets = 0;              // stored in the T.R.A.
    double prompt = 0;
    QString recdesc; // the T.R.A.'s personnel text after the marks
};

// Builds the statement into the scratch file's TRA1-TRA4 (TRA5 emptied), `PROMPT` and the
// journal tables; stores the T.R.A.'s `nets` and `prompt` and, unless the options leave marks,
// sets or clears its "*" mark. Raises `creditCheckState` (never lowers it). `now` stands in for
// the document's time when the document is not found. Callers that print run it twice: the
// second run sees the nets and discounts the first one stored.
Result<Statement> PutStatementTRA(Database &year, const QString &scratchPath,
                                  const StatementRequest &request, const QDateTime &now,
                                  int &creditCheckState);

// The statement built twice in a row, as every caller that prints or checks a T.R.A. builds it;
// the second build is the one returned (and left in the scratch file).
Result<Statement> statementTwice(Database &year, const QString &scratchPath,
                                 const StatementRequest &request, const QDateTime &now,
                                 int &creditCheckState);

// The receipt block (TRA5) of an O.R.: the amount with its surcharge under "On-Time", "Past
// Due" or "Adv. Payment" by the O.R. date against its due date, and its prompt discount.
Status PutORReceipt(Database &year, const QString &scratchPath, const QString &member,
                    const QString &orno, const QDate &orDate, const QDate &orDueDate,
                    const QString &cashierName);

// Empties TRA1-TRA5: the blank T.R.A. form.
Status clearStatement(const QString &scratchPath);

// The status marks at the end of `recdesc` (kPreviewedMark, kFlaggedMark): "º" previewed since
// the last change, "*" printed while past due or over the limit. They are kept as name + "º" +
// "*", so that the "*" the journal looks for is always the last character and neither mark is
// ever doubled.
QString recdescMarks(const QString &recdesc); // the trailing marks, "" to "º*"
bool isPreviewed(const QString &recdesc);
QString withPreviewMark(const QString &recdesc);
QString withHeldMark(const QString &recdesc, bool held);

// The T.R.A. preview: "º" mark, the statement twice, the cash receipt of a cash sale, and the
// outcome of the credit check. Refused when there is no such T.R.A.
struct TraPreview {
    Statement statement; // the second run
    QString traType;
    int state = kCreditCheckNone;
    QString warning; // shown in a warning titled kStatementTitle; empty when none
    bool printingDisabled = false;
    int report = 34; // 34, or 340 for a cash sale
};
OutcomeOf<TraPreview> previewTra(Database &year, const QString &scratchPath, const QString &trano,
                                 bool cashLimit, const QString &cashierName, const QDateTime &now);

} // namespace lumo
