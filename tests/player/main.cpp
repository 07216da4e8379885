// The player's tests on the offscreen platform, with one application object for all of them and
// a profile store of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <cstdlib>

#include "player_app.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "ondelle";
    char* qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication app(qtArgc, qtArgv);
    const QString profiles = QDir::temp().filePath(QStringLiteral("ondelle-test-profile-%1").arg(getpid()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profiles);
    CPlayerApp player;
    player.SetRegistryKey("Hollowmere");
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    QDir(profiles).removeRecursively();
    return result;
}
