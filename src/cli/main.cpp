// lumo-cli: the headless companion of the program. Results go to standard output, one value
// per line; failures print their reason on standard error and exit non-zero.

#include "cli/commands.h"

#include <QCoreApplication>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VIZARED"));
    return lumo::cli::run(QCoreApplication::arguments().mid(1));
}
