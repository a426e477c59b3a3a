/*
 * Runs the lumo-cli executable from the test program's own folder to its end and returns its exit
 * code and both output streams as UTF-8 text. The one-argument overload passes on the current
 * process environment.
 */
#include "cli_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

namespace lumo::test {

CliRun runCli(const QStringList &arguments, int timeoutMs) {
    return runCli(arguments, QProcessEnvironment::systemEnvironment(), timeoutMs);
}

CliRun runCli(const QStringList &arguments, const QProcessEnvironment &environment, int timeoutMs) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("lumo-cli")),
                  arguments);
    CliRun run;
    // On a timeout the child is killed and waited for, so no process outlives the test. The result
    // keeps exit code -1 and carries a fixed message in err.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        run.err = QStringLiteral("lumo-cli did not finish in time");
        return run;
    }
    // A crashed child reports -1, the same as the default.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

} // namespace lumo::test
