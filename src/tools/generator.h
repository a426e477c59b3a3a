#pragma once

#include "store/result.h"
#include "tools/sample_builder.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

namespace lumo {

struct GenerateOptions {
    sample::Scale scale = sample::Scale::Small;
    quint64 seed = 1;
    QString dataPath;
    int year = 0;
    QDate until;        // last day with documents; December 31 when not given
    QString usersFile;  // a users file to write as well; none when empty
    QString programDir; // where the templates KESO.mdb and TEMP.mdb are
};

struct GenerateSummary {
    QString yearDatabase;
    QList<QPair<QString, qint64>> rows; // table and row count
};

// A complete sample year in <data>/<yyyy>, made from the templates and filled deterministically
// from the seed. Refuses a year folder that holds anything, or an existing users file; on
// failure nothing new is left behind.
Result<GenerateSummary> generateYear(const GenerateOptions &options);

bool yearFolderHoldsData(const QString &dataPath, int year);

} // namespace lumo
