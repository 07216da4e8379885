// The player as the desktop's media controls see it, over the tests' private session bus: their
// commands run the buttons' commands, the status follows the lit buttons, the track's title and
// length are its metadata, and changes are announced.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusVariant>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <map>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

// The name a player takes while it is free. When another program already holds it, the last part
// grows a process id, as in ".instance1234", which ASecondPlayerTakesANameOfItsOwn checks.
const QString kName = "org.mpris.MediaPlayer2.ondelle";
const QString kPath = "/org/mpris/MediaPlayer2";
const QString kPlayer = "org.mpris.MediaPlayer2.Player";

// Keeps every PropertiesChanged of the player interface, and every Seeked, in order.
class ChangeRecorder : public QObject {
    Q_OBJECT
public:
    // One map per signal, holding the properties that changed together. A nested map such as
    // Metadata is still a QDBusArgument in here and has to be streamed out with >> before its
    // entries can be read.
    std::vector<QVariantMap> changes;
    std::vector<qlonglong> seeks;
public slots:
    // The parameter types must stay in step with the SLOT string in Follow, because the connection
    // is matched by that text at run time. PropertiesChanged is shared by the interfaces on one
    // path, so the first argument tells whose change it is. The third argument, names announced
    // without a value, is not kept.
    void Changed(const QString& interface, const QVariantMap& changed, const QStringList&) {
        if (interface == kPlayer) changes.push_back(changed);
    }
    void Seeked(qlonglong position) { seeks.push_back(position); }
};

// The client side of these tests. The player lives in this same process and thread but is reached
// over a second bus connection, so requests and replies pass through the bus as they would from
// another program. Tests write the album first, then create the dialog, then ask or tell it
// through Call, Get and Set.
class Mpris : public PlayerWindow {
protected:
    void SetUp() override {
        PlayerWindow::SetUp();
        const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        // Checked for null before the text is read, and for empty as well. The assertion leaves
        // SetUp at once, so no connection is tried without an address.
        ASSERT_TRUE(address && *address) << "the suite's main starts a private session bus";
        // A connection under its own name has its own unique bus address, which makes the client a
        // peer distinct from the player.
        m_client = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, "mpris-test-client"));
        ASSERT_TRUE(m_client->isConnected());
    }
    void TearDown() override {
        // The handle goes before the name is disconnected: Qt closes a connection when its last
        // reference is dropped. The same connection name is used for each test, so one left open
        // would be handed to the next test with its old matches and names.
        m_client.reset();
        QDBusConnection::disconnectFromBus("mpris-test-client");
        PlayerWindow::TearDown();
    }
    // Tracks titled by their name tags.
    void Album(const std::vector<std::string>& titles, int seconds = 2) {
        // Builds one line per track, each the path of a freshly written file. A title is both the
        // INAM tag and the file name, so titles must be valid in a path, and two equal ones would
        // share a file. The size grows by 176400 per second: the default 2 gives 352800, which the
        // metadata test reads back as 2000000 microseconds. An empty list leaves an empty album.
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
        // Asynchronous because the player answers on this very thread: a blocking call would stop
        // the event loop that has to produce the reply. The call gives up after 5000 ms, before
        // the 6000 ms wait does, so a silent player shows up as an error reply and not as a call
        // still pending.
        QDBusPendingCall pending = m_client->asyncCall(call, 5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 6000)) << method.toStdString();
        return pending.reply();
    }
    QVariant Get(const QString& property, const QString& interface = kPlayer) {
        const QDBusMessage reply = Call("org.freedesktop.DBus.Properties", "Get", {interface, property});
        // This check matters for callers that expect false, zero or an empty text: on an error
        // reply the line below yields an invalid variant, which converts to just those values.
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }
    QDBusMessage Set(const QString& property, const QVariant& value, const QString& interface = kPlayer) {
        // The Set method of the standard Properties interface takes its value as a D-Bus variant,
        // hence the QDBusVariant inside the QVariant. The reply is returned unchecked, since some
        // callers expect a refusal.
        return Call("org.freedesktop.DBus.Properties", "Set", {interface, property, QVariant::fromValue(QDBusVariant(value))});
    }
    // Connects the recorder's Changed slot to the player's PropertiesChanged; the match rule is in
    // place once this returns.
    bool Follow(QObject* recorder) {
        // Returns false if the slot's signature does not fit, so callers assert on it; otherwise a
        // recorder that hears nothing would look like a player that says nothing.
        const bool connected = m_client->connect(kName, kPath, "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                                 recorder, SLOT(Changed(QString, QVariantMap, QStringList)));
        // The bus handles one connection's messages in order, so once this round trip is answered
        // the match request sent before it has been dealt with. Without it, a change made right
        // after Follow could be missed.
        Call("org.freedesktop.DBus.Peer", "Ping");
        return connected;
    }
    QVariantMap Metadata() {
        QVariantMap map;
        // Qt delivers a map inside a variant undecoded, as a QDBusArgument; the stream operator
        // unpacks it into name and value pairs.
        Get("Metadata").value<QDBusArgument>() >> map;
        return map;
    }
    std::unique_ptr<QDBusConnection> m_client;
};

}  // namespace

namespace {

// Sends the command a click on the button would send, without going over the bus, so a test can
// act from the player's side.
void Press(CPlayerDlg& dlg, int id) { dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }

}  // namespace

TEST_F(Mpris, TheDesktopsCommandsRunTheButtonsAndTheStatusFollowsTheLitOnes) {
    Album({"First", "Second"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_TRUE(m_client->interface()->isServiceRegistered(kName).value());
    EXPECT_EQ(Get("PlaybackStatus").toString(), "Stopped");
    struct Step {
        const char* method;
        std::vector<int> lit;  // besides Continuous
        const char* status;
        int track;
    };
    // The rows run in order on one dialog, and each starts from the state the row before it left.
    // Play and Pause are repeated to show that a second call changes nothing, while PlayPause goes
    // back and forth. Pause after Stop stays stopped. Moving a row changes what the rows after it
    // mean.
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
        // The rows list buttons in reading order and Continuous is added at the end, so the ids
        // are sorted before the vectors are compared element by element.
        std::sort(lit.begin(), lit.end());
        EXPECT_EQ(LitButtons(dlg), lit) << step.method;
        EXPECT_EQ(Get("PlaybackStatus").toString(), step.status) << step.method;
        EXPECT_EQ(Shown(dlg), step.track == 0 ? "First" : "Second") << step.method;
    }
    EXPECT_EQ(Call(kPlayer, "Rewind").type(), QDBusMessage::ErrorMessage) << "no such method";
    // A property that can be read but not written must be refused with the standard error name,
    // not silently accepted.
    const QDBusMessage set = Call("org.freedesktop.DBus.Properties", "Set",
                                  {kPlayer, "Rate", QVariant::fromValue(QDBusVariant(2.0))});
    EXPECT_EQ(set.errorName(), "org.freedesktop.DBus.Error.PropertyReadOnly");
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, MetadataCarriesTheCurrentTitleAndLengthAndTheRootNamesThePlayer) {
    Album({"Intro", "Long name, with commas"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(WaitForOpen(dlg));
    QVariantMap metadata = Metadata();
    EXPECT_EQ(metadata["xesam:title"].toString(), "Intro");
    // Album's default of 2 seconds, in the unit MPRIS uses: 2 x 1000000.
    EXPECT_EQ(metadata["mpris:length"].toLongLong(), 2000000) << "microseconds";
    EXPECT_EQ(metadata["xesam:url"].toString(), QUrl::fromLocalFile(QString::fromStdString((m_dir.Path() / "Intro.wav").string())).toString());
    // Kept as text to compare after Next. The test asks only that the two tracks differ in their
    // ids, not what the ids look like.
    const QString first = metadata["mpris:trackid"].value<QDBusObjectPath>().path();
    dlg.SendMessageToWindow({MessageKind::Command, IDC_NEXT, BN_CLICKED});
    metadata = Metadata();
    EXPECT_EQ(metadata["xesam:title"].toString(), "Long name, with commas");
    EXPECT_NE(metadata["mpris:trackid"].value<QDBusObjectPath>().path(), first);
    EXPECT_TRUE(Get("CanPlay").toBool());
    ASSERT_TRUE(WaitForOpen(dlg));  // a track can be sought once its length is known
    EXPECT_TRUE(Get("CanSeek").toBool());
    EXPECT_EQ(Get("Identity", "org.mpris.MediaPlayer2").toString(), "Ondelle");
    EXPECT_EQ(Get("DesktopEntry", "org.mpris.MediaPlayer2").toString(), "ondelle") << "ondelle.desktop";
    EXPECT_FALSE(Get("CanQuit", "org.mpris.MediaPlayer2").toBool()) << "only Close ends the player";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, AnEmptyAlbumHasNoTrackAndNothingToPlay) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // This path is the one MPRIS reserves for having no current track, so a client can tell it
    // from a real track's id.
    EXPECT_EQ(Metadata()["mpris:trackid"].value<QDBusObjectPath>().path(), "/org/mpris/MediaPlayer2/TrackList/NoTrack");
    EXPECT_FALSE(Get("CanPlay").toBool());
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, ButtonsPressedOnThePlayerAreAnnouncedToTheDesktop) {
    Album({"One", "Two"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(Follow(&recorder));
    ASSERT_TRUE(WaitForOpen(dlg));
    // The length that came with the open is told first; what the buttons do comes after it.
    const auto toldTheLength = [&] {
        // Looks through the whole record because the length need not be in the first announcement.
        // Changes without Metadata are skipped, and a map without a length converts to 0 and does
        // not count.
        for (const QVariantMap& change : recorder.changes) {
            QVariantMap metadata;
            if (!change.contains("Metadata")) continue;
            change.value("Metadata").value<QDBusArgument>() >> metadata;
            if (metadata.value("mpris:length").toLongLong() > 0) return true;
        }
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor(toldTheLength, 2000)) << "the open's length is announced";
    // Emptied before the press, so that changes[0] below can come only from what follows. Without
    // the wait above, a late announcement of the length could land there instead.
    recorder.changes.clear();
    dlg.SendMessageToWindow({MessageKind::Command, IDC_PLAY, BN_CLICKED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.changes.empty(); }, 2000)) << "announced once the press is handled";
    EXPECT_EQ(recorder.changes[0].value("PlaybackStatus").toString(), "Playing");
    EXPECT_FALSE(recorder.changes[0].contains("Metadata")) << "the track did not change";

    recorder.changes.clear();
    dlg.SendMessageToWindow({MessageKind::Command, IDC_NEXT, BN_CLICKED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.changes.empty(); }, 2000));
    QVariantMap metadata;
    // The first announcement after Next must already carry the new track; value() on a missing key
    // would give an empty map and so an empty title.
    recorder.changes[0].value("Metadata").value<QDBusArgument>() >> metadata;
    EXPECT_EQ(metadata["xesam:title"].toString(), "Two");
    dlg.EndDialog(IDCANCEL);
}

namespace {

// Counts the timer events of the UI thread, by the object they wake.
class TimerEvents : public QObject {
public:
    // A filter on the application object sees events before the objects they are meant for, so
    // timers are counted wherever they belong. It is in force for just the lifetime of this
    // object.
    TimerEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~TimerEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::map<std::string, int> byObject;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Timer) {
            const QString name = object->objectName();
            // Objects without a name are counted under their class name, so that an unexpected
            // timer can still be recognised in the failure message.
            ++byObject[name.isEmpty() ? object->metaObject()->className() : name.toStdString()];
        }
        // False passes the event on, so counting does not keep the timers from doing their work.
        return false;
    }
};

}  // namespace

// Left alone, the player wakes only for its own one-second wind timer; the desktop is still told
// of the next change at once.
TEST_F(Mpris, AnIdlePlayerRunsNoTimerForTheDesktop) {
    // Declared before the dialog, so it is in place when the dialog is created and is destroyed
    // after it.
    RecordingMedia media;
    Album({"One", "Two"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(Follow(&recorder));
    // The first round watches a player that was never started, the second one that was played and
    // then paused; both are idle states.
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing ? "paused" : "stopped");
        if (playing) {
            Press(dlg, IDC_PLAY);
            Press(dlg, IDC_PAUSE);
        }
        // Lets announcements still on their way from Create or the two presses arrive, so the
        // clear below removes them and they are not taken for idle chatter.
        QTest::qWait(100);
        recorder.changes.clear();
        std::map<std::string, int> woken;
        {
            // The inner block limits the counting to these 1600 ms; the counts are copied out
            // before the filter goes away.
            TimerEvents timers;
            QTest::qWait(1600);
            woken = timers.byObject;
        }
        // The index operator gives 0 if the timer did not fire. With one tick a second, 1600 ms
        // holds one or two, so the limit is 2. The entry is then erased, and whatever remains in
        // the map is a timer that should not have run.
        const int windTicks = woken["ondelle_timer_122"];
        woken.erase("ondelle_timer_122");
        EXPECT_LE(windTicks, 2);
        EXPECT_EQ(woken, (std::map<std::string, int>{})) << "no other timer woke the player";
        EXPECT_TRUE(recorder.changes.empty()) << "nothing changed, nothing said";
    }
    Press(dlg, IDC_STOP);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.changes.empty(); }, 1000));
    EXPECT_EQ(recorder.changes[0].value("PlaybackStatus").toString(), "Stopped");
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, AJumpOfThePositionIsSaidButPlayingOnIsNot) {
    // Twelve seconds leave room for 1.8 s of playing and a 3 s step, with the end of the track
    // still far off.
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
    // The bound lies below the expected 4.8 s to allow for a slow start, yet well above the 1.8 s
    // where playing on had brought it.
    EXPECT_GE(recorder.seeks[0], 4000000) << "microseconds, from about 1.8 s to about 4.8 s";
    // GetPosition is in milliseconds and the signal in microseconds, hence the factor 1000. The
    // track plays on between the signal and this reading, so a difference of up to one second is
    // accepted.
    EXPECT_NEAR(double(recorder.seeks[0]), double(dlg.MediaWindow().GetPosition()) * 1000, 1000000) << "where the track now is";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, ASecondPlayerTakesANameOfItsOwn) {
    // Another program holds the name, as a first running player would.
    ASSERT_TRUE(m_client->registerService(kName));
    Album({"One"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // The dialog runs inside the test program, so the player's process id is the test's own.
    const QString instance = kName + QString(".instance%1").arg(getpid());
    EXPECT_TRUE(m_client->interface()->isServiceRegistered(instance).value());
    EXPECT_EQ(Call(kPlayer, "Play", {}, instance).type(), QDBusMessage::ReplyMessage);
    EXPECT_TRUE(dlg.Button(IDC_PLAY).IsLit());
    dlg.EndDialog(IDCANCEL);
    m_client->unregisterService(kName);
}

TEST_F(Mpris, PlaybackStatusSaysWhatTheEngineDoesNotWhatTheButtonsAsked) {
    RecordingMedia media;
    const struct {
        const char* state;
        int tracks;
        bool failing;  // the engine cannot open the track
        // What is done to the player to reach the state; several of these also move the engine's
        // position, which is why they capture media by reference.
        std::function<void(CPlayerDlg&)> make;
        const char* status;
    } cases[] = {
        {"just started", 2, false, [](CPlayerDlg&) {}, "Stopped"},
        {"playing in the middle", 2, false, [&](CPlayerDlg& dlg) { Press(dlg, IDC_PLAY); media.position = 3000; }, "Playing"},
        {"paused", 2, false, [](CPlayerDlg& dlg) { Press(dlg, IDC_PLAY); Press(dlg, IDC_PAUSE); }, "Paused"},
        {"Continuous off, the track at its end, Play lit", 2, false,
         [&](CPlayerDlg& dlg) {
             // Continuous is lit by default, so this press turns it off. With it off, the track
             // that reaches 10000 ms has nothing after it, and the status must be Stopped although
             // Play was pressed.
             Press(dlg, IDC_CONTINUOUS);
             Press(dlg, IDC_PLAY);
             media.position = 10000;
             media.Moved();
         },
         "Stopped"},
        {"Play on a track the engine could not open", 1, true, [](CPlayerDlg& dlg) { Press(dlg, IDC_PLAY); }, "Stopped"},
        {"Play with an empty album", 0, false, [](CPlayerDlg& dlg) { Press(dlg, IDC_PLAY); }, "Stopped"},
        {"fast-forward while stopped", 2, false, [](CPlayerDlg& dlg) { Press(dlg, IDC_FASTFORWARD); }, "Stopped"},
        {"fast-forward while playing", 2, false, [](CPlayerDlg& dlg) { Press(dlg, IDC_PLAY); Press(dlg, IDC_FASTFORWARD); }, "Playing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        std::vector<std::string> titles;
        for (int i = 0; i < c.tracks; ++i) titles.push_back("Track " + std::to_string(i));
        Album(titles);
        media.failing.clear();
        if (c.failing) media.failing.insert((m_dir.Path() / "Track 0.wav").string());
        media.position = 0;
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        c.make(dlg);
        EXPECT_EQ(Get("PlaybackStatus").toString(), c.status);
        dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(Mpris, CanGoNextAndCanGoPreviousSayWhetherTheCallWouldDoAnything) {
    RecordingMedia media;
    // The rows turn on a one-second limit: on the first track Previous does nothing at 500 ms but
    // restarts the track at 1500 ms. With Continuous off, Next is refused, and so is Previous on
    // the second track at 500 ms. Options are 1 for on and 0 for off, current counts from 0, and
    // position is in milliseconds.
    const struct {
        const char* state;
        int tracks;
        int continuous, loop, random;
        int current;
        long position;
        bool next, previous;
    } cases[] = {
        {"an empty album", 0, 1, 0, 0, 0, 0, false, false},
        {"the first track within its first second", 2, 1, 0, 0, 0, 500, true, false},
        {"the first track after its first second: Previous restarts it", 2, 1, 0, 0, 0, 1500, true, true},
        {"the second track within its first second", 2, 1, 0, 0, 1, 500, true, true},
        {"the last track: after it comes the first", 2, 1, 0, 0, 1, 0, true, true},
        {"a one-track album: Next loads it again", 1, 1, 0, 0, 0, 0, true, false},
        {"Continuous off, at the end", 2, 0, 0, 0, 1, 10000, false, true},
        {"Continuous off, the second track within its first second", 2, 0, 0, 0, 1, 500, false, false},
        {"Loop, the first track", 2, 1, 1, 0, 0, 200, true, false},
        {"Loop, the second track: Previous loads it again", 2, 1, 1, 0, 1, 200, true, true},
        {"Random", 3, 1, 0, 1, 0, 0, true, false},
    };
    for (const auto& c : cases) {
        // Each method gets a fresh dialog in the same state, because the first call may change the
        // track or position that the second one's answer depends on.
        for (const char* method : {"Next", "Previous"}) {
            SCOPED_TRACE(std::string(c.state) + ", " + method);
            std::vector<std::string> titles;
            for (int i = 0; i < c.tracks; ++i) titles.push_back("Track " + std::to_string(i));
            Album(titles);
            // Options are stored before the dialog exists, so that it starts with them.
            Store("OptionContinuous", c.continuous);
            Store("OptionLoop", c.loop);
            Store("OptionRandom", c.random);
            media.position = 0;
            CPlayerDlg dlg;
            ASSERT_TRUE(dlg.Create());
            Choose(dlg, c.current);
            dlg.LoadCurrentTrack();
            // Set after the track is loaded, so that the properties read below see this position.
            media.position = c.position;
            EXPECT_EQ(Get("CanGoNext").toBool(), c.next);
            EXPECT_EQ(Get("CanGoPrevious").toBool(), c.previous);
            // What the property said is what the call then does: it loads a track or seeks.
            media.Take();
            Call(kPlayer, method);
            // A non-empty list of engine calls means the command did something. The Take before
            // the call threw away what creating and loading had caused.
            const bool acted = !media.Take().empty();
            EXPECT_EQ(acted, QString(method) == "Next" ? c.next : c.previous);
            dlg.EndDialog(IDCANCEL);
        }
    }
}

TEST_F(Mpris, SeekAndSetPositionMoveAsTheKnobDoesAndAreSaid) {
    RecordingMedia media;
    Album({"One", "Two"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(m_client->connect(kName, kPath, kPlayer, "Seeked", &recorder, SLOT(Seeked(qlonglong))));
    Call("org.freedesktop.DBus.Peer", "Ping");
    EXPECT_TRUE(Get("CanSeek").toBool());
    Press(dlg, IDC_PLAY);
    media.Take();
    // Read while the first track is current; the SetPosition rows below use it as the id that must
    // match.
    const QDBusObjectPath first = Metadata()["mpris:trackid"].value<QDBusObjectPath>();
    using Calls = std::vector<std::string>;
    // Arguments are in microseconds, the engine's calls and positions in milliseconds, and each
    // row starts where the last one ended: 3000 - 1500 gives 1500, and 10 s back from there stops
    // at 0. Seek is relative and is held to the track's start. SetPosition is absolute and is
    // ignored for another track or outside the track's 10 s, so the last three rows make no calls
    // and stay at 7000.
    const struct {
        const char* what;
        const char* method;
        QList<QVariant> args;
        Calls calls;
        long position;
    } steps[] = {
        {"3 s on, playing: the transport again", "Seek", {qlonglong(3000000)}, {"seek 3000", "play"}, 3000},
        {"1.5 s back", "Seek", {qlonglong(-1500000)}, {"seek 1500", "play"}, 1500},
        {"before the start is the start", "Seek", {qlonglong(-10000000)}, {"seek 0", "play"}, 0},
        {"to 7 s of this track", "SetPosition", {QVariant::fromValue(first), qlonglong(7000000)}, {"seek 7000", "play"}, 7000},
        {"to a track that is not the current one", "SetPosition",
         {QVariant::fromValue(QDBusObjectPath("/org/ondelle/Track/1")), qlonglong(1000000)}, {}, 7000},
        {"past the track's end", "SetPosition", {QVariant::fromValue(first), qlonglong(10000001)}, {}, 7000},
        {"before its start", "SetPosition", {QVariant::fromValue(first), qlonglong(-1)}, {}, 7000},
    };
    size_t seeks = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const QDBusMessage reply = Call(kPlayer, step.method, step.args);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(media.Take(), step.calls);
        EXPECT_EQ(Get("Position").toLongLong(), qlonglong(step.position) * 1000) << "exact, in microseconds";
        // Only rows that reach the engine add to the expected count. The wait asks for at least
        // that many signals, because a signal may arrive after the method's reply.
        if (!step.calls.empty()) {
            ++seeks;
            ASSERT_TRUE(QTest::qWaitFor([&] { return recorder.seeks.size() >= seeks; }, 2000)) << "a seek is said";
            EXPECT_EQ(recorder.seeks.back(), qlonglong(step.position) * 1000);
        }
    }
    // Gives a repeated signal time to arrive; the waits in the loop would not notice one too many.
    QTest::qWait(400);
    EXPECT_EQ(recorder.seeks.size(), seeks) << "each seek said once";

    // Paused, the pause is sent again after the play, as after a drag.
    Press(dlg, IDC_PAUSE);
    media.Take();
    Call(kPlayer, "Seek", {qlonglong(1000000)});
    // The last accepted position was 7000 ms, and one second on makes 8000.
    EXPECT_EQ(media.Take(), (Calls{"seek 8000", "play", "pause"}));

    // Past the end is the end, and the end of a track moves on.
    Press(dlg, IDC_PAUSE);
    // From 8 s, 60 s more lies far beyond the 10 s track, so the position is cut to the end and
    // the player goes on to the second title.
    Call(kPlayer, "Seek", {qlonglong(60000000)});
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(dlg) == "Two"; }, 3000)) << "Next at the end";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, NothingToSeekInWithoutATrackOrALength) {
    RecordingMedia media;
    for (const bool failing : {false, true}) {
        SCOPED_TRACE(failing ? "a track the engine could not open" : "an empty album");
        if (failing) {
            Album({"Broken"});
            media.failing = {(m_dir.Path() / "Broken.wav").string()};
        } else {
            Album({});
        }
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        // Drops what creating the dialog caused, so that the empty list below speaks for Seek
        // alone.
        media.Take();
        EXPECT_FALSE(Get("CanSeek").toBool());
        // Seek is still answered as a normal call; having nothing to seek in is not an error for
        // the caller.
        EXPECT_EQ(Call(kPlayer, "Seek", {qlonglong(1000000)}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(media.Take(), std::vector<std::string>{});
        dlg.EndDialog(IDCANCEL);
    }
}

TEST_F(Mpris, LoopStatusAndShuffleFollowAndSetTheOptions) {
    Album({"One", "Two"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(Follow(&recorder));
    EXPECT_EQ(Get("LoopStatus").toString(), "Playlist") << "Continuous alone, the default";
    EXPECT_FALSE(Get("Shuffle").toBool());
    const auto options = [&] {
        return std::vector<int>{dlg.Button(IDC_CONTINUOUS).IsLit(), dlg.Button(IDC_LOOP).IsLit(), dlg.Button(IDC_RANDOM).IsLit()};
    };
    using Lit = std::vector<int>;  // Continuous, Loop, Random
    // From the desktop's side.
    const struct {
        const char* property;
        QVariant value;
        Lit lit;
        const char* loop;
    } sets[] = {
        {"LoopStatus", "Track", {1, 1, 0}, "Track"},
        {"LoopStatus", "None", {0, 1, 0}, "None"},  // Loop stays lit: without Continuous it does nothing
        {"LoopStatus", "Track", {1, 1, 0}, "Track"},
        {"LoopStatus", "Playlist", {1, 0, 0}, "Playlist"},
        {"Shuffle", true, {1, 0, 1}, "Playlist"},
        {"LoopStatus", "Playlist", {1, 0, 1}, "Playlist"},
        {"Shuffle", false, {1, 0, 0}, "Playlist"},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(std::string(set.property) + " " + set.value.toString().toStdString());
        const QDBusMessage reply = Set(set.property, set.value);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_EQ(options(), set.lit) << "on the face at once";
        EXPECT_EQ(Get("LoopStatus").toString(), set.loop);
        EXPECT_EQ(Get("Shuffle").toBool(), set.lit[2] == 1);
    }
    // One value has the right type but is no known word, the other has the wrong type; both get
    // the same error.
    for (const QVariant& bad : {QVariant("Sometimes"), QVariant(3)}) {
        EXPECT_EQ(Set("LoopStatus", bad).errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    }
    EXPECT_EQ(Set("Shuffle", "yes").errorName(), "org.freedesktop.DBus.Error.InvalidArgs");
    EXPECT_EQ(options(), (Lit{1, 0, 0})) << "a refused value changes nothing";

    // From the face's side: the desktop reads it and is told.
    recorder.changes.clear();
    Press(dlg, IDC_LOOP);
    Press(dlg, IDC_RANDOM);
    EXPECT_EQ(Get("LoopStatus").toString(), "Track");
    EXPECT_TRUE(Get("Shuffle").toBool());
    // Random was pressed last, so once Shuffle has been announced the change of Loop should have
    // been told too, in the same signal or an earlier one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return std::any_of(recorder.changes.begin(), recorder.changes.end(), [](const QVariantMap& m) { return m.contains("Shuffle"); });
    }, 2000));
    // The two changes may come in one signal or in several. Merging them in order lets a later
    // value replace an earlier one, so the test does not depend on how they were grouped.
    QVariantMap said;
    for (const QVariantMap& change : recorder.changes) said.insert(change);
    EXPECT_EQ(said.value("LoopStatus").toString(), "Track");
    EXPECT_EQ(said.value("Shuffle").toBool(), true);

    // Stored at Close, as the options are.
    Set("LoopStatus", "None");
    dlg.SendMessageToWindow({MessageKind::Command, IDC_CLOSE, BN_CLICKED});
    EXPECT_EQ(Stored("OptionContinuous").toInt(), 0);
    EXPECT_EQ(Stored("OptionLoop").toInt(), 1);
    EXPECT_EQ(Stored("OptionRandom").toInt(), 1);
}

TEST_F(Mpris, TheRootOffersRaiseTheEntrysTypesAndFilesButNoQuit) {
    Album({"One"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    const QString root = "org.mpris.MediaPlayer2";
    EXPECT_TRUE(Get("CanRaise", root).toBool());
    EXPECT_FALSE(Get("CanQuit", root).toBool()) << "only Close ends the player";
    EXPECT_EQ(Get("SupportedUriSchemes", root).toStringList(), QStringList{"file"});
    // The desktop entry's own MimeType line, as installed.
    QStringList entryTypes;
    QFile entry(ONDELLE_DESKTOP_ENTRY);
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The prefix "MimeType=" is 9 characters long, and what follows is split at semicolons. Empty
    // parts are skipped because such a list usually ends in a semicolon. The comparison below is
    // of ordered lists, so the player must offer the types in the entry's order.
    for (const QByteArray& line : entry.readAll().split('\n'))
        if (line.startsWith("MimeType=")) entryTypes = QString::fromUtf8(line.mid(9)).split(';', Qt::SkipEmptyParts);
    // Without this, a desktop entry lacking the line would compare equal to a player that offers
    // no types.
    ASSERT_FALSE(entryTypes.isEmpty());
    EXPECT_EQ(Get("SupportedMimeTypes", root).toStringList(), entryTypes);

    // Raise: minimised, the window comes back, shaded or not as it was.
    dlg.SendMessageToWindow({MessageKind::Command, IDC_SHADE, BN_CLICKED});
    dlg.Widget()->showMinimized();
    ASSERT_TRUE(dlg.Widget()->isMinimized());
    EXPECT_EQ(Call(root, "Raise").type(), QDBusMessage::ReplyMessage);
    // Checked without waiting: by the time Raise is answered the window must already be back.
    EXPECT_FALSE(dlg.Widget()->isMinimized());
    EXPECT_TRUE(dlg.Widget()->isVisible());
    EXPECT_EQ(dlg.Widget()->height(), kShadedHeight) << "still rolled up";
    EXPECT_EQ(Call(root, "Quit").type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(dlg.Ended()) << "Quit is not offered and does nothing";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, OpenUriOfAFileTakesTheRoadOfADrop) {
    RecordingMedia media;
    Album({"One"});
    const std::string added = m_dir.Write("added track.wav", CommonWave(Audio(8)));
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(Call(kPlayer, "OpenUri", {"http://radio.example/stream"}).type(), QDBusMessage::ErrorMessage)
        << "only file: URIs";
    std::vector<std::string> listed;
    // Set up before the call, because the editor is modal and runs its own event loop. The handler
    // reads the list first and then presses OK, which closes the editor and lets the player go on.
    testsupport::NextModal editor([&](QWidget* window) {
        if (auto* list = window->findChild<QListWidget*>())
            for (int i = 0; i < list->count(); ++i) listed.push_back(list->item(i)->text().toStdString());
        for (QPushButton* button : window->findChildren<QPushButton*>())
            if (button->text() == "OK") button->click();
    });
    // Fully encoded, the space in the file name becomes %20, so the player has to decode the
    // address to find the file.
    const QString uri = QUrl::fromLocalFile(QString::fromStdString(added)).toString(QUrl::FullyEncoded);
    EXPECT_EQ(Call(kPlayer, "OpenUri", {uri}).type(), QDBusMessage::ReplyMessage);
    // The reply may come before the editor is open, so its appearance is waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor.Seen(); }, 3000)) << "the Playlist Editor opens";
    // The new file is listed first although One.wav was in the album before it, so this is not the
    // order of arrival.
    EXPECT_EQ(listed, (std::vector<std::string>{added, (m_dir.Path() / "One.wav").string()}));
    EXPECT_EQ(AlbumListed(dlg).size(), 2u) << "OK took it into the album";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Mpris, VolumeIsReadAndWrittenAndItsChangesAreSaid) {
    RecordingMedia media;
    Album({"One"});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChangeRecorder recorder;
    ASSERT_TRUE(Follow(&recorder));
    EXPECT_DOUBLE_EQ(Get("Volume").toDouble(), 1.0);
    // Volume is a fraction over the bus and a whole percentage in the player. 0.333 becomes 33 and
    // reads back as 0.33, 1.7 is held to 100 and -0.2 to 0. The last row puts it back to 100,
    // which the refusals and the key press below start from.
    const struct {
        QVariant value;
        int percent;
    } sets[] = {{0.65, 65}, {0.333, 33}, {1.7, 100}, {-0.2, 0}, {1.0, 100}};
    for (const auto& set : sets) {
        SCOPED_TRACE(set.value.toString().toStdString());
        EXPECT_EQ(Set("Volume", set.value).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(media.volume, set.percent) << "on the engine";
        EXPECT_DOUBLE_EQ(Get("Volume").toDouble(), set.percent / 100.0);
        EXPECT_EQ(dlg.Area(IDC_TEXT_DISPLAY).GetWindowText(), "Volume " + std::to_string(set.percent) + "%");
    }
    // Text is refused even when it could be read as a number, as "0.5" could. NaN has the right
    // type but is neither above nor below a limit, so holding the value to a range is not enough
    // to catch it.
    for (const QVariant& bad : {QVariant("loud"), QVariant("0.5"), QVariant(std::nan(""))})
        EXPECT_EQ(Set("Volume", bad).errorName(), "org.freedesktop.DBus.Error.InvalidArgs") << bad.toString().toStdString();
    EXPECT_EQ(media.volume, 100);

    recorder.changes.clear();
    dlg.SendMessageToWindow({MessageKind::Command, ID_VOLUME_DOWN, BN_CLICKED});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recorder.changes.empty(); }, 2000)) << "a key's change is said";
    // One step down from 100 is 5 percent.
    EXPECT_DOUBLE_EQ(recorder.changes.back().value("Volume").toDouble(), 0.95);
    // Ends through the Close command and not EndDialog, since closing is what stores the volume;
    // it is kept as a whole percentage.
    dlg.SendMessageToWindow({MessageKind::Command, IDC_CLOSE, BN_CLICKED});
    EXPECT_EQ(Stored("Volume").toInt(), 95);
}

#include "mpris_test.moc"
