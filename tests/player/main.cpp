// The player's application object, with a profile store of the tests' own that goes away after
// the last test.
#include <QDir>
#include <QSettings>
#include <unistd.h>

#include "player_app.h"
#include "qt_test_main.h"

namespace {

struct PlayerUnderTest {
    QString profiles = QDir::temp().filePath(QStringLiteral("ondelle-test-profile-%1").arg(getpid()));
    std::unique_ptr<CPlayerApp> player;

    PlayerUnderTest() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, profiles);
        player = std::make_unique<CPlayerApp>();
        player->SetRegistryKey("Hollowmere");
    }
    ~PlayerUnderTest() {
        player.reset();
        QDir(profiles).removeRecursively();
    }
};

}  // namespace

const testsupport::QtTestProgram kQtTestProgram{"ondelle", [] {
    return std::shared_ptr<void>(std::make_shared<PlayerUnderTest>());
}};
