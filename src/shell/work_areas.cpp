/*
 * Holds a fixed description of each of the nine work areas and answers the shell's questions about
 * them. The table's entries are indexed by the Area values, so their order must follow the enum,
 * and each entry's fields follow Info's declaration order. The other functions read only that
 * table and the user's level. They tell which area owns a reset kind and which areas have a find
 * panel, and they give the refusal texts for a level that is too low.
 */
#include "shell/work_areas.h"

#include "shell/users.h"

#include <array>

namespace lumo::workareas {

namespace {

const std::array<Info, kCount> &table() {
    // A function-local static, built once on first use. Entry areas need level 3, Reports and Quit
    // level 1, and Setup level 4. Replace finds by a D.R. number but labels its editor "REP. No.
    // ". The Cashier's number is 8 wide; the other find numbers are 6.
    static const std::array<Info, kCount> infos = {{
        {QStringLiteral("D.R. Entry"), QStringLiteral("Delivery Receipts Editor"),
         QStringLiteral("Delivery Receipts are entered in this area. Entries will be "
                        "automatically linked to Inventory Database."),
         3, QStringLiteral("Refresh D.R. List"), QStringLiteral("&Find D.R. No."), 6,
         QStringLiteral("D.R. No. "), QStringLiteral("D.R. No. "), DRKind},
        {QStringLiteral("T.R.A. Entry"), QStringLiteral("Trust Receipt Agreements Editor"),
         QStringLiteral("Trust Receipt Agreements are entered in this area. Entries will be "
                        "automatically linked to Inventory and Credit/Sales Databases."),
         3, QStringLiteral("Refresh T.R.A. List"), QStringLiteral("&Find T.R.A. No."), 6,
         QStringLiteral("T.R.A. No. "), QStringLiteral("T.R.A. No. "), TRAKind},
        {QStringLiteral("S.T.R. Entry"), QStringLiteral("Stock Transfer Receipts Editor"),
         QStringLiteral("Stock Transfer Receipts are entered in this area. Entries will be "
                        "automatically linked to Inventory Database."),
         3, QStringLiteral("Refresh S.T.R. List"), QStringLiteral("&Find S.T.R. No."), 6,
         QStringLiteral("S.T.R. No. "), QStringLiteral("S.T.R. No. "), STRKind},
        {QStringLiteral("Member Entry"),
         QStringLiteral("Franchise Dealers and Certified Beauty Consultants Editor"),
         QStringLiteral("F.D. and C.B.C. information are entered in this area. Entries will be "
                        "automatically linked to F.D. and C.B.C. Databases."),
         3, QStringLiteral("Refresh I.D. List"), QString(), 0, QString(), QString(), MemberKind},
        {QStringLiteral("Replace Area"), QStringLiteral("I Owe You Replacements Area"),
         QStringLiteral("I.O.U. replacements are entered in this area. Entries will be linked "
                        "to Inventory and Credit/Sales Databases."),
         3, QStringLiteral("Refresh Replacement List"), QStringLiteral("&Find D.R. No."), 6,
         QStringLiteral("D.R. No. "), QStringLiteral("REP. No. "), ReplaceKind},
        {QStringLiteral("Cashier Area"), QStringLiteral("T.R.A. Payments (O.T.C.)"),
         QStringLiteral("T.R.A. payments are accepted in this area. Entries will be "
                        "automatically linked to Credit/Sales Database."),
         3, QStringLiteral("Refresh O.R. List"), QStringLiteral("&Find O.R. No."), 8,
         QStringLiteral("O.R. No. "), QStringLiteral("O.R. No. "), ORKind},
        {QStringLiteral("Reports Area"),
         QStringLiteral("Credit / Sales and Inventory Reports Area"),
         QStringLiteral("All necessary reports that can be taken from the Inventory and "
                        "Credit/Sales databases are shown here."),
         1, QString(), QString(), 0, QString(), QString(), NoKind},
        {QStringLiteral("Setup Library"),
         QStringLiteral("Library Setup and Database Management Area"),
         QStringLiteral("Database management, library updates and maintenance are done in this "
                        "area. Supervisor access only. Thank you !!!"),
         4, QString(), QString(), 0, QString(), QString(), NoKind},
        {QStringLiteral("Quit System"), QString(),
         QStringLiteral("If you want to exit from this system, just press Enter or Click your "
                        "mouse. Thank you !!!"),
         1, QString(), QString(), 0, QString(), QString(), NoKind},
    }};
    return infos;
}

} // namespace

bool isValid(int area) {
    return area >= 0 && area < kCount;
}

const Info &info(int area) {
    // at() throws std::out_of_range for an area outside 0 to 8; a negative area turns into a huge
    // size_t and throws too.
    return table().at(size_t(area));
}

int areaOfKind(int kind) {
    for (int n = 0; n < kCount; ++n)
        if (kind != NoKind && table()[size_t(n)].kind == kind)
            return n;
    return -1;
}

bool isEntryArea(int area) {
    // Relies on the enum order, DR (0) through Cashier (5).
    return area >= DR && area <= Cashier;
}

bool hasFind(int area) {
    // An empty findCaption means no panel: this is true for DR, TRA, STR, Replace and Cashier
    // only.
    return isValid(area) && !info(area).findCaption.isEmpty();
}

QString levelRefusal(int area, const CurrentUser &user) {
    // A user at or above the area's level gets an empty text, as does an invalid area. Example:
    // level 2 at D.R. Entry (level 3) is refused, and level 3 passes.
    if (!isValid(area) || user.level >= info(area).level)
        return {};
    // Setup, at level 4, takes its text from levelFourRefusal; every other refusal uses the level
    // 3 text followed by levelTail.
    if (area == Setup)
        return levelFourRefusal(user);
    return QStringLiteral(
               "Only users with level access of 3 or 4 are allowed to use this option.") +
           levelTail(user);
}


QString editRefusal(const CurrentUser &user) {
    // Levels 4 and 5 pass; levels 1 to 3 get the text followed by levelTail.
    if (user.level >= 4)
        return {};
    return QStringLiteral("Only users with level access of 4 (Supervisor) or 5 (Developer) are "
                          "allowed to use this option.") +
           levelTail(user);
}

QString notFoundMessage(int area, const QString &number) {
    // Example: area DR with "123" gives "D.R. No. 123 not found in database." For an area with an
    // empty numberKind the number alone leads the text.
    return info(area).numberKind + number + QStringLiteral(" not found in database.");
}

QString cashierQuestion() {
    return QStringLiteral("Yes = Cashier's O.R. Entry Area...") + QLatin1Char('\n') +
           QStringLiteral("No = Official Receipt Editor Area...");
}

QString yearTotalsCaption(int year) {
    return QStringLiteral("Totals For the Year ") + QString::number(year) + QStringLiteral("...");
}

} // namespace lumo::workareas
