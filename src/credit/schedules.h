#pragma once

#include "store/database.h"
#include "store/outcome.h"
#include "store/result.h"

#include <QDate>
#include <QString>

#include <vector>

namespace lumo {

class Settings;

// One purchase window of a schedule table: every T.R.A. dated from `from` to `to` falls due on
// `due`.
struct ScheduleWindow {
    QDate from;
    QDate to;
    QDate due;
};

// The four schedule settings. Missing ones are stored with their default when read.
struct ScheduleSettings {
    int weekInterval = 6;    // a window spans weekInterval + 1 days
    int monthInterval = 35;  // last day of a window to its due date, first schedule
    int monthInterval2 = 60; // the same, second schedule
    int repetition = 500;    // windows in each table

    static ScheduleSettings read(Settings &settings);
};

// `repetition` consecutive windows from `start`, each due `dueAfter` days after its last day.
std::vector<ScheduleWindow> scheduleWindows(const QDate &start, int weekInterval, int dueAfter,
                                            int repetition);

// Replaces both schedule tables from the starting date, in one transaction: a failure leaves the
// old schedules whole.
Outcome setupSchedules(Database &db, const QDate &start, const ScheduleSettings &settings);

inline const QString kScheduleStartPrompt = QStringLiteral("Enter Starting Date:");
inline const QString kScheduleUpdated = QStringLiteral("Schedule successfully updated.");

// Schedule 1 (`sched`) serves every status but "1"; schedule 2 (`sched2`) serves status "1".
enum class Schedule { First = 1, Second = 2 };
Schedule scheduleForStatus(const QString &statCode);

struct DueDate {
    QDate due;
    bool windowFound = false; // false: the T.R.A. date itself stands in, with the warning
};

// The due date of a T.R.A. dated `date`: the due date of the first window holding it.
Result<DueDate> lookUpDueDate(Database &db, const QDate &date, Schedule schedule);

// Looks up the due date and stores it in the T.R.A.'s `duedate`.
Result<DueDate> PutDueDate(Database &db, const QString &trano, const QDate &date,
                           Schedule schedule);

// Shown when no window holds the date.
QString dueDateWarning();

} // namespace lumo
