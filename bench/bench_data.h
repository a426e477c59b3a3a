#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace lumo::bench {

// A generated sample year the benchmarks read, made once and kept in the cache folder.
struct Dataset {
    QString scale;    // "branch" or "large"
    QString database; // its KESO.mdb
    int year = 0;
    QStringList members;                            // member I.D.s to look up
    std::vector<std::pair<QString, QString>> stock; // (outlet, item) pairs with movements
    QStringList dealers;                            // dealers with T.R.A.s, spread over the file
};

// The cache folder: $LUMO_BENCH_DATA, or bench-data beside the program folder.
QString cacheFolder();
// The scales to run: $LUMO_BENCH_SCALES ("branch,large" unless set).
QStringList scales();
// Generates the scale's year into the cache folder unless it is there already. Empty database
// path on failure, with the reason on standard error.
Dataset prepare(const QString &scale);

} // namespace lumo::bench
