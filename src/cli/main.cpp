// lumo-cli: the headless companion of the program. Results go to standard output, one value
// per line; failures print their reason on standard error and exit non-zero.

#include "cli/commands.h"

#include <QGuiApplication>

int main(int argc, char **argv) {
    // Reports are drawn with Qt Gui (fonts, PDF), which needs a platform but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("VIZARED"));
    return lumo::cli::run(QCoreApplication::arguments().mid(1));
}
