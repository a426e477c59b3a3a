#pragma once

#include "store/current_user.h"

#include <QString>

namespace lumo {

// The nine work areas of the main window (D.R. entry, Member entry, Reports, ...): what their
// buttons say, who may open them and what the find panel and the list refresh call them. Not
// to be mixed up with the branch's areas, its outlets, which live in members/areas.h.
namespace workareas {

enum Area {
    DR = 0,
    TRA = 1,
    STR = 2,
    Member = 3,
    Replace = 4,
    Cashier = 5,
    Reports = 6,
    Setup = 7,
    Quit = 8,
};
inline constexpr int kCount = 9;

// The reset and list kinds of ClearFields and PutCList.
enum Kind {
    NoKind = 0,
    DRKind = 1,
    TRAKind = 2,
    ReplaceKind = 3,
    STRKind = 4,
    MemberKind = 5,
    ORKind = 6,
};

struct Info {
    QString caption;
    QString title; // "" for "Quit System"
    QString comment;
    int level = 1;          // the lowest level that may open it
    QString refreshCaption; // "" where there is no document list
    QString findCaption;    // "" where there is no find panel
    int numberWidth = 0;    // of the find panel's number
    QString numberKind;     // "D.R. No. " ...: the not-found warning
    QString editKind;       // the number editor's label ("REP. No. " for replacements)
    int kind = NoKind;
};

// n from 0 to 8.
const Info &info(int area);
bool isValid(int area);
// The area of a reset kind, or -1.
int areaOfKind(int kind);
// Areas 0 to 5: the entry areas with a document list and a number field.
bool isEntryArea(int area);
bool hasFind(int area);

// The refusal of a user whose level may not open the area; "" when it may open.
QString levelRefusal(int area, const CurrentUser &user);
// The find panel's EDIT below level 4; "" when allowed.
QString editRefusal(const CurrentUser &user);
QString notFoundMessage(int area, const QString &number);

// The Cashier area's first question.
QString cashierQuestion();
QString yearTotalsCaption(int year);

} // namespace workareas

} // namespace lumo
