// lumo-cli: the headless companion of the program. Results go to standard output, one value
// per line; failures print their reason on standard error and exit non-zero.

#include "cli/commands.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

namespace {

// Qt's own notices ("QPainter::begin(): Returned false", the XDG_RUNTIME_DIR notice) are not
// the user's business: every failure the user must know of is reported by the command itself.
// LUMO_QT_MESSAGES=1 shows them again for whoever debugs the program.
void quietQt(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg || qEnvironmentVariableIntValue("LUMO_QT_MESSAGES") == 1)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv) {
    qInstallMessageHandler(quietQt);
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Only a command that draws (fonts, pages) starts the GUI application; it needs a platform
    // but never a screen.
    std::unique_ptr<QCoreApplication> app;
    if (lumo::cli::draws(arguments)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("VIZARED"));
    return lumo::cli::run(QCoreApplication::arguments().mid(1));
}
