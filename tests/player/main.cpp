// The player's application object, with a profile store and a session bus of the tests' own that
// go away after the last test.
#include <QDir>
#include <QSettings>
#include <unistd.h>

#include "player/player_app.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/qt_test_main.h"

namespace {

struct PlayerUnderTest {
    // First: every player a test makes offers itself on this bus, not on the desktop's.
    testsupport::PrivateSessionBus bus;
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
