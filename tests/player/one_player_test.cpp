// One player per desktop: a second `ondelle FILE` hands FILE to the running player over the
// session bus (the tests' own) and ends with 0; --new-instance, no player running or no session bus
// starts one.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QTest>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/process.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

const QString kName = "org.mpris.MediaPlayer2.ondelle";

// A child's exit code once it has ended, while this process's own loop runs (the running player
// is in it); -1 if it had not ended within ms.
int ExitCodeWithin(pid_t pid, int ms) {
    int code = -1;
    QTest::qWaitFor(
        [&] {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) != pid) return false;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        },
        ms);
    return code;
}

QStringList PlayersOnTheBus() {
    QStringList players;
    for (const QString& name : QDBusConnection::sessionBus().interface()->registeredServiceNames().value())
        if (name.startsWith(kName)) players << name;
    return players;
}

void End(pid_t pid) {
    // A player just started may not yet take a request to end; this one it cannot refuse.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

class OnePlayer : public PlayerWindow {
protected:
    void SetUp() override {
        PlayerWindow::SetUp();
        WriteFile("default.alb", m_dir.Write("first.wav", CommonWave(Audio(8))) + "\n");
        m_file = m_dir.Write("handed over.wav", CommonWave(Audio(8)));
    }
    std::string m_file;
};

}  // namespace

TEST_F(OnePlayer, ASecondStartHandsItsFilesToTheRunningPlayerAndEnds) {
    RecordingMedia media;
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_EQ(PlayersOnTheBus(), QStringList{kName});
    std::vector<std::string> listed;
    testsupport::NextModal editor([&](QWidget* window) {
        if (auto* list = window->findChild<QListWidget*>())
            for (int i = 0; i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
    });
    dlg.Widget()->showMinimized();
    const pid_t second = testsupport::Start({ONDELLE_PATH, m_file});
    ASSERT_GT(second, 0);
    const int code = ExitCodeWithin(second, 10000);
    if (code == -1) End(second);  // it started a player of its own
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Seen(); }, 3000)) << "the running player's editor opens";
    EXPECT_EQ(listed, (std::vector<std::string>{(m_dir.Path() / "first.wav").string(), m_file})) << "as if dropped";
    EXPECT_FALSE(dlg.Widget()->isMinimized()) << "raised";
    EXPECT_EQ(PlayersOnTheBus(), QStringList{kName}) << "one player left";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(OnePlayer, WithNewInstanceNoPlayerRunningOrNoBusAPlayerStarts) {
    {
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        const pid_t own = testsupport::Start({ONDELLE_PATH, "--new-instance"});
        ASSERT_GT(own, 0);
        const QString instance = kName + QString(".instance%1").arg(own);
        EXPECT_TRUE(QTest::qWaitFor([&] { return PlayersOnTheBus().contains(instance); }, 10000)) << "a player of its own";
        EXPECT_EQ(ExitCodeWithin(own, 0), -1) << "still running";
        End(own);
        dlg.EndDialog(IDCANCEL);
    }
    ASSERT_EQ(PlayersOnTheBus(), QStringList{});
    const pid_t first = testsupport::Start({ONDELLE_PATH, m_file});
    ASSERT_GT(first, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return PlayersOnTheBus() == QStringList{kName}; }, 10000)) << "the first player";

    // With no session bus to ask, a second start is a player of its own, as before.
    const std::string bus = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (m_dir.Path() / "no-bus").string()).c_str(), 1);
    const pid_t busless = testsupport::Start({ONDELLE_PATH, m_file});
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
    ASSERT_GT(busless, 0);
    EXPECT_EQ(ExitCodeWithin(busless, 2000), -1) << "still running";
    End(busless);
    End(first);
}
