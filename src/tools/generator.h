#pragma once

#include "store/result.h"
#include "tools/sample_builder.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace lumo {

// The moments of a run at which a test may stop it as if it had been killed there.
enum class GenerateStep {
    BeforeTakingTheYear, // everything is built in the run's own folder
    BeforeUsersFile,     // the year is in place; the users file not yet
};

struct GenerateOptions {
    sample::Scale scale = sample::Scale::Small;
    quint64 seed = 1;
    QString dataPath;
    int year = 0;
    QDate until;        // last day with documents; December 31 when not given
    QString usersFile;  // a users file to write as well; none when empty
    QString programDir; // where the templates KESO.mdb and TEMP.mdb are
    // Tests only: false stops the run at that step, leaving its files as a killed run would.
    std::function<bool(GenerateStep)> proceed;
};

struct GenerateSummary {
    QString yearDatabase;
    QList<QPair<QString, qint64>> rows; // table and row count
};

// A complete sample year in <data>/<yyyy>, made from the templates and filled deterministically
// from the seed. Refuses a year folder that holds anything, or an existing users file; on
// failure nothing new is left behind. Each run builds in a folder of its own and takes the year
// only if no other run took it first; the year and its users file appear together: a run
// killed between the two is finished by the next run on the same data folder and year.
Result<GenerateSummary> generateYear(const GenerateOptions &options);

bool yearFolderHoldsData(const QString &dataPath, int year);

} // namespace lumo
