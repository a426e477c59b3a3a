#pragma once

#include "store/database.h"
#include "store/result.h"

#include <QList>
#include <QString>

namespace lumo {

// Which months of the working year are closed. A month is closed once some posted document
// (D.R., T.R.A., S.T.R., replacement or O.R.) carries a posting date in it; every month up to the
// highest such month is closed with it. Rebates are not consulted.
struct PostingState {
    int lastPostedMonth = 0;   // 0..12; 0 when nothing is posted
    // lastPostedMonth + 1 .. 12, preceded by lastPostedMonth itself while a document or rebate
    // of a month up to it is still unposted (a cancelled or killed run): POST completes it.
    QList<int> openMonths;
    int selectedMonth = 1; // the first open month; 0 when none is open
};

// Read fresh from the file every time: another workstation may have posted meanwhile.
Result<int> LastPostedMonth(Database &db);
Result<PostingState> SetPosting(Database &db);

// "JANUARY" .. "DECEMBER" (the panel's captions); "" outside 1..12.
QString postingMonthCaption(int month);
// Every save refuses a date in a closed month through postedMonthRefusal (posting_guard.h).

} // namespace lumo
