#pragma once

#include "store/result.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

namespace lumo {

class Session;

// The working date and the yearly database it chooses.
namespace workingdate {

inline const QDate kFirstDate(1980, 1, 1);
inline const QDate kLastDate(2099, 12, 31);

QString invalidDateMessage();
QString invalidTimeMessage();

// A typed date ("MM/DD/YYYY", "MM-DD-YYYY" or as the field shows it) within 1980 to 2099.
std::optional<QDate> checkDate(const QString &text);
std::optional<QTime> checkTime(const QString &text);

// Where the year of a date field lives: the year is the field's last four characters.
struct Year {
    QString folder;   // the parent folder of the year folders ("DataPath")
    QString yearText; // as taken from the field
    QString yearFolder;
    QString database;  // WorkingDatabase
    QString companion; // "TEMP.mdb" beside it
};
Year yearOf(const QString &folder, const QString &dateText);

QString createQuestion(const Year &year);
// Two lines: the missing file and that only supervisors create one.
QString refusalMessage(const Year &year);
QString creationFailedMessage(const Year &year);

// Whether an existing year file can be worked with: readable as a database now (not held by
// another workstation beyond the wait) and holding the year's tables. The message names the file.
Status probe(const QString &database, int busyTimeoutMs);
// The wait the program's own connections allow.
int defaultBusyTimeoutMs();

// The confirmation of the date-and-time panel up to the point where the windows take over:
// the year's file is found or (for levels 4 and 5, when `askCreate` agrees) created from the
// program folder's template, "DataPath" is written, the clock is set to the entered moment, the
// session's working database is fixed and the user's member name read from it.
struct Outcome {
    enum class Kind {
        Opened,         // the file existed
        Created,        // a supervisor created it
        Declined,       // No to the question; the panel stays
        Refused,        // below level 4; information message, the panel stays
        CreationFailed, // warning message, the panel stays
        Unusable,       // the file exists but cannot be worked with; warning, the panel stays
    };
    Kind kind = Kind::Declined;
    QString message; // for the refusals and failures
    Year year;

    bool opened() const { return kind == Kind::Opened || kind == Kind::Created; }
};

struct Request {
    QString folder;
    QString dateText;
    QString timeText;
    int busyTimeoutMs = defaultBusyTimeoutMs();
};

Outcome confirm(Session &session, const Request &request,
                const std::function<bool(const QString &question)> &askCreate);

} // namespace workingdate

} // namespace lumo
