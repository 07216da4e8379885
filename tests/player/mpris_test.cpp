// The player as the desktop's media controls see it, over the tests' private session bus: their
// commands run the buttons' commands, the status follows the lit buttons, the track's title and
// length are its metadata, and changes are announced.
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QObject>
#include <QTest>
#include <cstdlib>

#include "player_fixture.h"
#include "res/resource_ids.h"

using namespace testwav;

namespace {

const QString kName = "org.mpris.MediaPlayer2.ondelle";
const QString kPath = "/org/mpris/MediaPlayer2";
const QString kPlayer = "org.mpris.MediaPlayer2.Player";

// Keeps every PropertiesChanged of the player interface, and every Seeked, in order.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    std::vector<QVariantMap> changes;
    std::vector<qlonglong> seeks;
public slots:
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == kPlayer) changes.push_back(changed);
    }
    void Seeked(qlonglong position) { seeks.push_back(position); }
};

class Mpris : public PlayerWindow {
protected:
    void SetUp() override {
        PlayerWindow::SetUp();
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        ASSERT_TRUE(address && *address) << "the suite's main starts a private session bus";
        m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "mpris-test-client"));
        ASSERT_TRUE(m_client->isConnected());
    }
    void TearDown() override {
        m_client.reset();
        QDBusConnection::disconnectFromBus("mpris-test-client");
        PlayerWindow::TearDown();
    }
    // Tracks titled by their name tags.
    void Album(const std::vector<std::string>& titles, int seconds = 2) {
        std::string album;
        for (const std::string& title : titles)
            album += m_dir.Write(title + ".wav", CommonWave(Audio(size_t(seconds) * 176400), InfoList({{"INAM", InfoText(title)}}))) + "\n";
        WriteFile("default.alb", album);
        WriteFile("default.dic", "");
    }
    // A call from another program: the player answers from its own event loop meanwhile.
    QDBusMessage Call(const QString& interface, const QString& method, const QList<QVariant>& args = {},
                      const QString& name = kName) {
        QDBusMessage call = QDBusMessage::createMethodCall(name, kPath, interface, method);
        call.setArguments(args);
        QDBusPendingCall pending = m_client->asyncCall(call, 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000)) << method.toStdString();
        return pending.reply();
    }
    QVariant Get(const QString& property, const QString& interface = kPlayer) {
        const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get", {interface, property});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QVariantMap Metadata() {
        QVariantMap map;
        Get("Metadata").value<QDBusArgument>() >> map;
        return map;
    }
    std::unique_ptr<QDBusConnection> m_client;
};

}  // namespace

TEST_F(Mpris, TheDesktopsCommandsRunTheButtonsAndTheStatusFollowsTheLitOnes) {
    Album({"First", "Second"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.m_mediaControls.BusName(), kName.toStdString());
    EXPECT_EQ(Get("PlaybackStatus").toString(), "Stopped");
    struct Step {
        const char* method;
        std::vector<int> lit;  // besides Continuous
        const char* status;
        int track;
    };
    const Step steps[] = {
        {"Play", {IDC_PLAY}, "Playing", 0},
        {"Play", {IDC_PLAY}, "Playing", 0},
        {"Pause", {IDC_PLAY, IDC_PAUSE}, "Paused", 0},
        {"Pause", {IDC_PLAY, IDC_PAUSE}, "Paused", 0},  // no resume: the desktop asked for a pause
        {"PlayPause", {IDC_PLAY}, "Playing", 0},
        {"PlayPause", {IDC_PLAY, IDC_PAUSE}, "Paused", 0},
        {"Play", {IDC_PLAY}, "Playing", 0},
        {"Stop", {IDC_STOP}, "Stopped", 0},
        {"Pause", {IDC_STOP}, "Stopped", 0},
        {"PlayPause", {IDC_PLAY}, "Playing", 0},
        {"Next", {IDC_PLAY}, "Playing", 1},
        {"Previous", {IDC_PLAY}, "Playing", 0},  // at the start of a track: the one before
        {"Stop", {IDC_STOP}, "Stopped", 0},
    };
    for (const Step& step : steps) {
        const QDBusMessage reply = Call(kPlayer, step.method);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << step.method << ": " << reply.errorMessage().toStdString();
        std::vector<int> lit = step.lit;
        lit.push_back(IDC_CONTINUOUS);
        std::sort(lit.begin(), lit.end());
        EXPECT_EQ(LitButtons(dlg), lit) << step.method;
        EXPECT_EQ(Get("PlaybackStatus").toString(), step.status) << step.method;
        EXPECT_EQ(dlg.m_chooserDlg.GetCurrent(), step.track) << step.method;
    }
    EXPECT_EQ(Call(kPlayer, "Rewind").type(), QDBusMessage::ErrorMessage) << "no such method";
    const QDBusMessage set = Call("org.freedesktop.DBus.Properties", "Set",
                                  {kPlayer, "Rate", QVariant::fromValue(QDBusVariant(2.0))});
    EXPECT_EQ(set.errorName(), "org.freedesktop.DBus.Error.PropertyReadOnly");
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, MetadataCarriesTheCurrentTitleAndLengthAndTheRootNamesThePlayer) {
    Album({"Intro", "Long name, with commas"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QVariantMap metadata = Metadata();
    EXPECT_EQ(metadata["xesam:title"].toString(), "Intro");
    EXPECT_EQ(metadata["mpris:length"].toLongLong(), 2000000) << "microseconds";
    EXPECT_EQ(metadata["xesam:url"].toString(), QUrl::fromLocalFile(QString::fromStdString((m_dir.Path() / "Intro.wav").string())).toString());
    const QString first = metadata["mpris:trackid"].value<QDBusObjectPath>().path();
    dlg.SendMessageToWindow({MessageKind::Command, IDC_NEXT, BN_CLICKED});
    metadata = Metadata();
    EXPECT_EQ(metadata["xesam:title"].toString(), "Long name, with commas");
    EXPECT_NE(metadata["mpris:trackid"].value<QDBusObjectPath>().path(), first);
    EXPECT_TRUE(Get("CanPlay").toBool());
    EXPECT_TRUE(Get("CanSeek").toBool());
    EXPECT_EQ(Get("Identity", "org.mpris.MediaPlayer2").toString(), "Ondelle");
    EXPECT_EQ(Get("DesktopEntry", "org.mpris.MediaPlayer2").toString(), "ondelle") << "ondelle.desktop";
    EXPECT_FALSE(Get("CanQuit", "org.mpris.MediaPlayer2").toBool()) << "only Close ends the player";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, AnEmptyAlbumHasNoTrackAndNothingToPlay) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(Metadata()["mpris:trackid"].value<QDBusObjectPath>().path(), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_FALSE(Get("CanPlay").toBool());
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, ButtonsPressedOnThePlayerAreAnnouncedToTheDesktop) {
    Album({"One", "Two"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(m_client->connect(kName, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged", &recorder,
                                  SLOT(Changed(QString, QVariantMap, QStringList))));
    Call("org.freedesktop.DBus.Peer", "Ping");  // the match rule is in place once this returns
    dlg.SendMessageToWindow({MessageKind::Command, IDC_PLAY, BN_CLICKED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.changes.empty(); }, 2000)) << "announced within a quarter second or so";
    EXPECT_EQ(recorder.changes[0].value("PlaybackStatus").toString(), "Playing");
    EXPECT_FALSE(recorder.changes[0].contains("Metadata")) << "the track did not change";

    recorder.changes.clear();
    dlg.SendMessageToWindow({MessageKind::Command, IDC_NEXT, BN_CLICKED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.changes.empty(); }, 2000));
    QVariantMap metadata;
    recorder.changes[0].value("Metadata").value<QDBusArgument>() >> metadata;
    EXPECT_EQ(metadata["xesam:title"].toString(), "Two");
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, AJumpOfThePositionIsSaidButPlayingOnIsNot) {
    Album({"Long"}, 12);
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(m_client->connect(kName, kPath, kPlayer, "Seeked", &recorder, SLOT(Seeked(qlonglong))));
    Call("org.freedesktop.DBus.Peer", "Ping");
    Call(kPlayer, "Play");
    QTest::qWait(1800);
    EXPECT_EQ(recorder.seeks, std::vector<qlonglong>{}) << "the widget's own clock keeps up with playing";
    dlg.SendMessageToWindow({MessageKind::Command, IDC_FASTFORWARD, BN_CLICKED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.seeks.empty(); }, 2500)) << "the wind's first step, 3 s on";
    EXPECT_GE(recorder.seeks[0], 4000000) << "microseconds, from about 1.8 s to about 4.8 s";
    EXPECT_NEAR(double(recorder.seeks[0]), double(dlg.m_hMediaWnd.GetPosition()) * 1000, 1000000) << "where the track now is";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, ASecondPlayerTakesANameOfItsOwn) {
    // Another program holds the name, as a first running player would.
    ASSERT_TRUE(m_client->registerService(kName));
    Album({"One"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    const QString instance = kName + QString(".instance%1").arg(getpid());
    EXPECT_EQ(dlg.m_mediaControls.BusName(), instance.toStdString());
    EXPECT_EQ(Call(kPlayer, "Play", {}, instance).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(dlg.Button(IDC_PLAY).IsLit());
    dlg.EndDialog(IDCANCEL);
    m_client->unregisterService(kName);
}

#include "mpris_test.moc"
