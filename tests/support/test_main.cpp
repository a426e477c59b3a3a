/*
 * Test entry point. It chooses the Qt platform before QApplication exists, applies the program's
 * style, points user settings and standard paths away from real locations, then runs all Google
 * Tests.
 */
#include "store/ui/program_style.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// LUMO_TEST_SCREEN=WIDTHxHEIGHT puts the offscreen platform on a screen of that size.
bool useScreenSize(const QTemporaryDir &dir) {
    // An unset variable or a value without exactly one 'x', e.g. "1024x768x2", leaves the platform
    // choice unchanged.
    const QStringList size = qEnvironmentVariable("LUMO_TEST_SCREEN").split(QLatin1Char('x'));
    if (size.size() != 2)
        return false;
    const QJsonObject screen{{"name", "Screen0"},       {"x", 0},
                             {"y", 0},                  {"width", size[0].toInt()},
                             {"height", size[1].toInt()}, {"logicalDpi", 96},
                             {"logicalBaseDpi", 96},    {"dpr", 1}};
    const QJsonObject config{{"synchronousWindowSystemEvents", false},
                             {"windowFrameMargins", true},
                             {"screens", QJsonArray{screen}}};
    QFile file(dir.filePath(QStringLiteral("screen.json")));
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(config).toJson()) < 0)
        return false;
    file.close();
    // This must happen before QApplication is built, since the platform is read when it is
    // constructed.
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + file.fileName().toLocal8Bit());
    return true;
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir screenDir;
    // A platform already set in the environment is kept, and offscreen applies only when neither
    // is given.
    if (!useScreenSize(screenDir) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The look the program puts on.
    lumo::installProgramStyle();
    // Settings written by tests never reach the user's own store.
    QTemporaryDir settingsDir;
    // settingsDir lives until main returns, so the path stays valid through every test.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    QStandardPaths::setTestModeEnabled(true);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
