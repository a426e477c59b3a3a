/*
 * Checks the date and time typed in the date-and-time panel and turns them into a working yearly
 * database. yearOf derives the year folder and file from the chosen folder and the date text.
 * probe checks that an existing file opens and holds the key tables. confirm chooses between
 * opening, creating (levels 4 and 5, after askCreate agrees), refusing and failing. Only on
 * success does it write the data path, the clock, the working database and the member name into
 * the Session; the message functions give the texts the panel shows.
 */
#include "shell/working_date.h"

#include "shell/session.h"
#include "shell/years.h"
#include "store/clock.h"
#include "store/database.h"
#include "store/formats.h"
#include "store/schema.h"
#include "store/settings.h"
#include "store/statistics.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

namespace lumo::workingdate {

QString invalidDateMessage() {
    return QStringLiteral("You entered an invalid date format. Acceptable formats are MM/DD/YYYY "
                          "and MM-DD-YYYY from ") +
           QStringLiteral("January 1, 1980 through December 31, 2099. Please try again.");
}

QString invalidTimeMessage() {
    return QStringLiteral("You entered an invalid time format. Acceptable formats is HH:MM:SS, "
                          "24 hour format. Please try again.");
}

std::optional<QDate> checkDate(const QString &text) {
    const QDate date = parseDate(text);
    // A date that parses but falls outside kFirstDate to kLastDate counts as invalid, the same as
    // one that does not parse.
    if (!date.isValid() || date < kFirstDate || date > kLastDate)
        return std::nullopt;
    return date;
}

std::optional<QTime> checkTime(const QString &text) {
    const QTime time = parseTime(text);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

Year yearOf(const QString &folder, const QString &dateText) {
    Year year;
    year.folder = folder;
    // The year is the last four characters of the date text as typed; nothing checks them here,
    // and confirm checks them only before creating a year. Example: folder F with a date ending in
    // four year digits gives F/<those digits>/ and the year file inside it.
    year.yearText = dateText.right(4);
    year.yearFolder = QDir(folder).filePath(year.yearText);
    year.database = QDir(year.yearFolder).filePath(programFileName(FileKind::Year));
    year.companion = companionPath(year.database);
    return year;
}

QString createQuestion(const Year &year) {
    return year.yearText + QStringLiteral(" LUMO Database at path specified not yet created. "
                                          "Create it?");
}

QString refusalMessage(const Year &year) {
    return year.yearText + QStringLiteral(" LUMO Database at path specified not yet created.") +
           QLatin1Char('\n') + QStringLiteral("Only supervisors can create a new LUMO Database.");
}

QString creationFailedMessage(const Year &year) {
    return QStringLiteral("Message: An error was found while trying to create ") +
           QDir::toNativeSeparators(year.yearFolder) + QStringLiteral(" folder.");
}

int defaultBusyTimeoutMs() {
    return Database::kBusyTimeoutMs;
}

namespace {

Status probeFailure(const QString &database, int code, const QString &detail) {
    const QString shown = QDir::toNativeSeparators(database);
    // needsRecoveryWrite is asked with the full code, before the low byte is taken.
    if (needsRecoveryWrite(code))
        return Status::failure(interruptedWriteMessage(database));
    // SQLite extended result codes keep the primary code in the low eight bits:
    // SQLITE_BUSY_RECOVERY (261) & 0xff is 5, SQLITE_BUSY, so it gets the locked message.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Status::failure(QStringLiteral("The LUMO database %1 is locked by another "
                                              "workstation. Please try again later.")
                                   .arg(shown));
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return Status::failure(
            QStringLiteral("The LUMO database %1 is damaged or is not a LUMO database.")
                .arg(shown));
    default:
        return Status::failure(
            QStringLiteral("The LUMO database %1 could not be opened: %2.").arg(shown, detail));
    }
}

} // namespace

Status probe(const QString &database, int busyTimeoutMs) {
    // Checked first so that a missing file gets its own message instead of an open error.
    if (!QFileInfo(database).isFile())
        return Status::failure(QStringLiteral("The LUMO database %1 could not be found.")
                                   .arg(QDir::toNativeSeparators(database)));
    const TableNames read = readTableNames(database, false, busyTimeoutMs);
    if (read.code != SQLITE_OK)
        return probeFailure(database, read.code, read.detail);
    // A file without the tables no area can work without is not a year database.
    for (const QString &table : keyTables(FileKind::Year))
        if (!read.names.contains(table))
            return probeFailure(database, SQLITE_NOTADB, QString());
    return {};
}

Outcome confirm(Session &session, const Request &request,
                const std::function<bool(const QString &)> &askCreate) {
    Outcome outcome;
    outcome.year = yearOf(request.folder, request.dateText);
    const Year &year = outcome.year;
    // Both are parsed up front. An invalid date or time does not stop an existing file from
    // opening; it only leaves the clock unset below.
    const std::optional<QDate> date = checkDate(request.dateText);
    const std::optional<QTime> time = checkTime(request.timeText);

    if (QFileInfo::exists(year.database)) {
        if (Status usable = probe(year.database, request.busyTimeoutMs); !usable) {
            outcome.kind = Outcome::Kind::Unusable;
            outcome.message = usable.error();
            return outcome;
        }
        outcome.kind = Outcome::Kind::Opened;
    } else if (session.currentUser().level >= 4) {
        // A missing callback counts as a no.
        if (!askCreate || !askCreate(createQuestion(year))) {
            outcome.kind = Outcome::Kind::Declined;
            return outcome;
        }
        // The clock is set from the same fields further on; a year that could not be worked
        // with is not created at all.
        bool numeric = false;
        const int yearNumber = year.yearText.toInt(&numeric);
        // Creation needs four numeric year characters and a valid date and time; otherwise created
        // holds a failure and nothing is made.
        Status created = numeric && year.yearText.size() == 4 && date && time
                             ? createYear(session.programDir(), year.folder, yearNumber)
                             : Status::failure(QStringLiteral("no valid date and time"));
        // Another workstation may have made the year meanwhile: then it is opened as it is.
        const bool madeElsewhere = !created && QFileInfo::exists(year.database);
        // A year just created is probed too, so a file that was created but cannot be read ends as
        // CreationFailed.
        if (created || madeElsewhere)
            created = probe(year.database, request.busyTimeoutMs);
        if (!created) {
            outcome.kind = Outcome::Kind::CreationFailed;
            outcome.message = creationFailedMessage(year);
            return outcome;
        }
        // A year made elsewhere counts as opened, not created.
        outcome.kind = madeElsewhere ? Outcome::Kind::Opened : Outcome::Kind::Created;
    } else {
        outcome.kind = Outcome::Kind::Refused;
        outcome.message = refusalMessage(year);
        return outcome;
    }

    // A speed matter only: a year that cannot be written keeps the statistics it has.
    refreshStatistics(year.database);
    // The data path stored is the parent folder, not the year folder.
    session.settings().setDataPath(year.folder);
    // With the file already there a date or time that cannot be read leaves the clock as it is.
    if (date && time)
        session.clock().set(QDateTime(*date, *time));
    session.setWorkingDatabase(year.database);
    CurrentUser user = session.currentUser();
    // The member name is looked up by the user's name code after the working database is set, and
    // the updated user is stored back in the session.
    user.memberName = session.memberName(user.nameCode);
    session.setCurrentUser(user);
    return outcome;
}

} // namespace lumo::workingdate
