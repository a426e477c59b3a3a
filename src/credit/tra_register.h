#pragma once

#include "credit/schedules.h"
#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace lumo {

// The sixteen header fields of a T.R.A. in column order: field n is column n of `tra`.
enum TraField {
    TraNoField = 0,
    TraDateField = 1,
    TraOutletField = 2,
    TraOutletNameField = 3,
    TraMemberField = 4,
    TraMemberNameField = 5,
    TraAddressField = 6,
    TraPersonnelField = 7,
    TraPersonnelNameField = 8,
    TraStatusField = 9,
    TraTypeField = 10,
    TraUplineField = 11,
    TraUplineNameField = 12,
    TraDiscountField = 13,
    TraDiscount2Field = 14,
    TraDiscount3Field = 15,
};

inline const QString kTraOtc = QStringLiteral("OTC");
inline const QString kTraCash = QStringLiteral("CSH");
inline const QString kTraIou = QStringLiteral("IOU");
inline const QString kTraOther = QStringLiteral("XXX");

// "º": previewed or printed since the last change; "*": printed while past due or over the limit.
inline const QString kPreviewedMark = QString(QChar(0x00BA));
inline const QString kFlaggedMark = QStringLiteral("*");

// A T.R.A. header as the screen holds it and as `tra` stores it.
struct TraHeader {
    QString trano;
    QDate date;
    QString outcode;
    QString outdesc;
    QString namecode;
    QString namedesc;
    QString nameadd;
    QString reccode;
    QString recdesc;
    QString statcode;
    QString tratype;
    QString upcode;
    QString updesc;
    double discount = 0;
    double discount2 = 1;
    double discount3 = 0;
    QString times; // "hh:mm:ss AM/PM"
    bool posted = false;
    QDate duedate;
};

// The signed-in user who receives the T.R.A.
struct TraReceiver {
    QString nameCode;
    QString name; // the member name of nameCode, "UNKNOWN" when not a member
};

// A member as the T.R.A. screen shows it.
struct TraMember {
    bool found = false;
    QString name = QStringLiteral("UNKNOWN");
    QString address;
    QString statcode;
    QString statdesc;
    double credits = 0;
};
Result<TraMember> lookUpTraMember(Database &db, const QString &idno);

// An upline as the choice window lists it and the T.R.A. stores it.
struct TraUpline {
    QString idno; // the upline's I.D. (`idno2`)
    QString name; // "LAST, FIRST M."
    QString lastname;
    QString firstname;
    QString middlename;
};
// The member's uplines ordered by last name (the first is the one a T.R.A. takes).
Result<QList<TraUpline>> traUplines(Database &db, const QString &member);

// Status codes "1" and "2" choose O.T.C. or cash in the choice window; any other is "XXX".
bool statusTakesChoice(const QString &statcode);

// A stored T.R.A.; nullopt when the number is not there.
Result<std::optional<TraHeader>> findTra(Database &db, const QString &trano);

// The refusal of a document dated in a posted month.
QString traPostedMessage(const QDate &date);

// The save checks, in order, on the header as shown: posted month, number, outlet, member,
// personnel, upline. Names are looked up afresh, not taken from the header.
Outcome checkTra(Database &db, const TraHeader &header);

struct SavedTra {
    TraHeader header;           // as stored
    bool dueWindowFound = true; // false: the warning of a date outside every schedule
};

// A new T.R.A.: the checks again inside the transaction, the type rule (status "1"/"2" keep the
// chosen "OTC"/"CSH", any other becomes "XXX" without upline), the receiver, a cash receipt
// number for "CSH", the row, its due date. A number another T.R.A. holds by then is InUse.
OutcomeOf<SavedTra> saveTra(Database &db, TraHeader header, const TraReceiver &receiver);

// The shown T.R.A. written back: as saveTra, on the existing row (its marks go: the receiver's
// name replaces the personnel name); a cash T.R.A. keeps its receipt number, another type loses
// it. Refused for a posted T.R.A. and for one that is no longer stored.
OutcomeOf<SavedTra> updateTra(Database &db, TraHeader header, const TraReceiver &receiver);

// The number proposed for a typed number that is taken (the double-number check).
Result<QString> proposeTraNumber(Database &db, const QString &trano);

// Deletes a T.R.A. without lines. Refused when it has lines, is posted or is gone.
Outcome deleteTra(Database &db, const QString &trano);
QString traDeleteQuestion(const QString &trano);

// Removes the "º" mark from the personnel name of the T.R.A.; the "*" of its last statement stays.
Status clearPreviewedMark(Database &db, const QString &trano);

// The totals under the lines: gross = Σ net amounts, a = gross − gross × d1 / 100, less discount
// = a − a / d2 × d3 / 100, QTY and the number of lines.
struct TraTotals {
    double gross = 0;
    double lessDiscount = 0;
    double qty = 0;
    int entries = 0;
};
Result<TraTotals> PutTotalsTRA(Database &db, const QString &trano, double d1, double d2, double d3);

// "Days To Effect" (a future date), "Days Lapsed To Date" (today or past), "Days To Due" with
// "None" (no date).
struct DayCounter {
    QString label;
    QString text;
};
DayCounter traDayCounter(const QDate &traDate, const QDate &today);

// The T.R.A. list: "012345-OTC", "-P" appended when posted. `type` empty lists all T.R.A.s.
Result<QStringList> traList(Database &db, const QString &type, bool descending);
QString traCountLabel(int count);

// The cash-sale suffix of an address: " - " and eight digits.
bool endsInCashNumber(const QString &address);

} // namespace lumo
