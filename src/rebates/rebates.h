#pragma once

#include "rebates/rebate_formula.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace lumo {

// Whose rebates: franchise dealers (status "1") or certified beauty consultants (status "2").
enum class RebateStatus { FD = 1, CBC = 2 };
QString rebateStatusCode(RebateStatus status);

// The three numbers of a formula as the fields hold them.
struct FormulaNumbers {
    double p1 = 0;
    double p2 = 1;
    double p3 = 0;
    bool operator==(const FormulaNumbers &) const = default;
};

// The numbers last accepted, offered for the next new rebate for as long as the program runs.
class RememberedFormula {
public:
    const FormulaNumbers &numbers() const { return m_numbers; }
    void remember(const FormulaNumbers &numbers) { m_numbers = numbers; }

private:
    FormulaNumbers m_numbers;
};

namespace rebates {

// "F.D. REBATES FOR THE MONTH OF MARCH" or "C.B.C. REBATES FOR THE MONTH OF MARCH".
QString panelTitle(RebateStatus status, int month);
// The captions of the three lists with their counts.
QString typesCaption(int count);
QString areasCaption(int count);
QString dealersCaption(RebateStatus status, int count);

// The lines of the three lists; each line ends in its code.
// Types: typedesc + "-" + typecode by typedesc.
Result<QStringList> typeLines(Database &db);
// Areas: display name + "-" + codes by description; only `area` unless it is "XXXXXX".
Result<QStringList> areaLines(Database &db, const QString &area);
// Dealers in the O.T.C. work table for the type and area: name + "-" + I.D. by name, "* " in
// front of a dealer who has a rebate of the month.
Result<QStringList> dealerLines(Database &db, const QString &type, const QString &area, int month);

// The codes and names the lines carry.
QString typeCodeOfLine(const QString &line);
QString typeNameOfLine(const QString &line);
QString areaCodeOfLine(const QString &line);
QString areaNameOfLine(const QString &line);
QString dealerCodeOfLine(const QString &line);
QString dealerNameOfLine(const QString &line);
bool dealerLineMarked(const QString &line);

// The O.T.C. gross total of the dealer for the type and area in the work table: the month's
// lines, not the balance forwarded nor the rebates. 0 when there are none.
Result<double> otcGross(Database &db, const QString &type, const QString &area,
                        const QString &dealer);

// What the formula panel opens with for one dealer.
struct Opening {
    double gross = 0;
    FormulaNumbers numbers;
    bool edit = false;   // a rebate of the month is stored: "Edit Mode..."
    bool posted = false; // ... and its month was posted: "POSTED ALREADY..."
};
Result<Opening> openRebate(Database &db, const QString &type, const QString &area,
                           const QString &dealer, int month, const FormulaNumbers &remembered);

// What ACCEPT stores.
struct RebateForm {
    QString typeLine;
    QString areaLine;
    QString dealerLine;
    RebateStatus status = RebateStatus::FD;
    int month = 0;
    FormulaNumbers numbers;
};
struct Accepted {
    RebateFormula formula;
    double credited = 0; // as stored: to the centavo
    bool added = false;  // a new row; false when the month's row was rewritten
};
// Refused with the field's message (cursor on the field, 0 to 2) when a number is outside its
// range.
Outcome checkNumbers(const FormulaNumbers &numbers);
// The refusal of a posted rebate and of a new rebate in a closed month.
QString postedRebateMessage();
// Asked inside ACCEPT's transaction whether the O.T.C. work table is still the one the lists
// were read from (no other workstation built it again meanwhile).
using TablesCheck = std::function<Outcome(Database &)>;
// Adds the month's rebate or rewrites it from the work table's current gross total, in one
// transaction that checks the numbers, the posted mark, the closed months and the work table
// again.
OutcomeOf<Accepted> acceptRebate(Database &db, const RebateForm &form,
                                 const TablesCheck &tables = {});

// The month's rebates of the status; an orphan's dealer has no T.R.A. of that status any more
// (a posted rebate is never one: its month is frozen).
struct MonthRebate {
    qint64 rowId = 0;
    QString fdcode;
    QString fdname;
    bool orphan = false;
};
Result<QList<MonthRebate>> monthRebates(Database &db, RebateStatus status, int month);
QString orphanQuestion(const QString &fdname);
// "Analyzing Rebates...   0.00%", then "Clearing I.D. Code <fdcode>...     <p>%".
QString orphanFirstProgress();
QString orphanProgress(const QString &fdcode, double percent);
// Deletes the row only while it is still an orphan (another workstation may have entered a
// T.R.A. for the dealer meanwhile).
Status deleteOrphan(Database &db, const MonthRebate &rebate, RebateStatus status);

// "&PRINT REBATES" and the rebates menu item: report 27's formula and selection.
QString printFormula(int month);
QString printSelection(int month);

} // namespace rebates

} // namespace lumo
