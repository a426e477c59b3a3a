#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace lumo::test {

// lumo-cli from the program folder, run to its end.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
    // Standard output split into lines (the last, empty one after the final line feed kept).
    QStringList lines() const { return out.split(QLatin1Char('\n')); }
};

CliRun runCli(const QStringList &arguments, int timeoutMs = 120000);
// The same with an environment of its own.
CliRun runCli(const QStringList &arguments, const QProcessEnvironment &environment,
              int timeoutMs = 120000);

} // namespace lumo::test
