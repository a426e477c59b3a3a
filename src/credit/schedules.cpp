/*
 * Builds the two due-date schedule tables and looks dates up in them. setupSchedules asks
 * scheduleWindows for one run of windows per schedule, each with its own due offset. fill then
 * replaces that table's rows, and both tables are filled inside one UnitOfWork. lookUpDueDate
 * finds the first window holding a date in the table that scheduleForStatus picks, and falls back
 * to the date itself. PutDueDate writes that result into the T.R.A.'s duedate column.
 */
#include "credit/schedules.h"

#include "store/field_checks.h"
#include "store/formats.h"
#include "store/settings.h"

namespace lumo {

// Every field is overwritten with what Settings::interval returns for its key, so the struct's
// member defaults only matter when read is not used.
ScheduleSettings ScheduleSettings::read(Settings &settings) {
    ScheduleSettings s;
    s.weekInterval = settings.interval(QStringLiteral("WeekInterval"));
    s.monthInterval = settings.interval(QStringLiteral("MonthInterval"));
    s.monthInterval2 = settings.interval(QStringLiteral("MonthInterval2"));
    s.repetition = settings.interval(QStringLiteral("Repetition"));
    return s;
}

// Windows tile the calendar with no gap or overlap, because each starts the day after the previous
// one ends. With weekInterval 6, dueAfter 35 and repetition 2 from day 1, the windows are days 1-7
// due day 42, then days 8-14 due day 49.
std::vector<ScheduleWindow> scheduleWindows(const QDate &start, int weekInterval, int dueAfter,
                                            int repetition) {
    std::vector<ScheduleWindow> windows;
    // An invalid start or a count of zero or less yields an empty list; fill then empties the
    // table and inserts nothing.
    if (!start.isValid() || repetition <= 0)
        return windows;
    windows.reserve(size_t(repetition));
    QDate d1 = start;
    QDate d2 = d1.addDays(weekInterval);
    for (int i = 0; i < repetition; ++i) {
        windows.push_back({d1, d2, d2.addDays(dueAfter)});
        // Stepping one day past the old end keeps neighbouring windows from sharing a day.
        d1 = d2.addDays(1);
        d2 = d1.addDays(weekInterval);
    }
    return windows;
}

namespace {

// Any schedule other than Second maps to the first table.
const char *tableOf(Schedule schedule) {
    return schedule == Schedule::Second ? "sched2" : "sched";
}

// Deletes every row, then inserts one row per window. On a failure it returns at once and relies
// on the caller's transaction for the old rows. The table name is spliced from tableOf, which
// yields only two literal names; the dates are bound through storedDate.
Status fill(Database &db, const char *table, const std::vector<ScheduleWindow> &windows) {
    const QString name = QLatin1String(table);
    if (Status s = db.exec(QStringLiteral("DELETE FROM %1").arg(name)); !s)
        return s;
    const QString insert =
        QStringLiteral("INSERT INTO %1 (date1, date2, duedate) VALUES (?, ?, ?)").arg(name);
    for (const ScheduleWindow &w : windows)
        if (Status s = db.exec(insert, {storedDate(w.from), storedDate(w.to), storedDate(w.due)});
            !s)
            return s;
    return {};
}

} // namespace

// An invalid start is refused before a transaction is opened. Any failure returns before commit,
// leaving the work uncommitted.
Outcome setupSchedules(Database &db, const QDate &start, const ScheduleSettings &settings) {
    if (!start.isValid())
        return Outcome::refused(dateOnlyMessage());
    UnitOfWork work(db);
    if (!work.started())
        return Outcome::failed(work.started().error());
    // weekInterval and repetition are shared, so both tables get the same windows and differ only
    // in their due offsets.
    const std::pair<Schedule, int> tables[] = {{Schedule::First, settings.monthInterval},
                                               {Schedule::Second, settings.monthInterval2}};
    for (const auto &[schedule, dueAfter] : tables) {
        const auto windows =
            scheduleWindows(start, settings.weekInterval, dueAfter, settings.repetition);
        if (Status s = fill(db, tableOf(schedule), windows); !s)
            return Outcome::failed(s.error());
    }
    return Outcome::from(work.commit());
}

Schedule scheduleForStatus(const QString &statCode) {
    // Surrounding whitespace is ignored, so " 1 " selects Second; any other code, empty included,
    // selects First.
    return statCode.trimmed() == QLatin1String("1") ? Schedule::Second : Schedule::First;
}

// Matches date1 <= date <= date2. If windows overlap, the lowest rowid wins, which is the earliest
// row fill inserted.
Result<DueDate> lookUpDueDate(Database &db, const QDate &date, Schedule schedule) {
    if (!date.isValid())
        return Result<DueDate>::failure(QStringLiteral("The T.R.A. date is not a date."));
    const QString day = storedDate(date);
    auto row = db.firstRow(
        QStringLiteral("SELECT duedate FROM %1 WHERE date1 <= ? AND date2 >= ? ORDER BY rowid")
            .arg(QLatin1String(tableOf(schedule))),
        {day, day});
    if (!row)
        return row.status();
    DueDate result;
    // No row means no window holds the date; a duedate that does not parse counts the same.
    if (!row->isEmpty()) {
        result.due = parseDate(row->value(0).toString());
        result.windowFound = result.due.isValid();
    }
    // The fallback keeps windowFound false, so callers can tell the date itself was used and show
    // dueDateWarning.
    if (!result.windowFound)
        result.due = date;
    return result;
}

Result<DueDate> PutDueDate(Database &db, const QString &trano, const QDate &date,
                           Schedule schedule) {
    // A failed lookup returns before any update. A missing window still stores the fallback date.
    auto due = lookUpDueDate(db, date, schedule);
    if (!due)
        return due;
    if (Status s = db.exec(QStringLiteral("UPDATE tra SET duedate = ? WHERE trano = ?"),
                           {storedDate(due->due), trano});
        !s)
        return s;
    return due;
}

QString dueDateWarning() {
    return QStringLiteral("Temporarily, system will set Today's date as the Due Date.\n"
                          "Please setup Due Date library for new set of Schedules.");
}

} // namespace lumo
