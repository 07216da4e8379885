// The player on the real media engine, with short files made by sox and ffmpeg: tracks play to
// their end and move on, winding reaches the end, video shows its window, a file that cannot be
// played is reported once, and the media window keeps its place between runs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <functional>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/process.h"

using namespace testwav;
using testsupport::Require;

namespace {

class Playback : public PlayerWindow {
protected:
    std::string Tone(const std::string& name, double seconds) {
        const std::string path = (m_dir.Path() / name).string();
        Require(testsupport::Run({"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", std::to_string(seconds), "sine", "440"}),
                "sox");
        return path;
    }
    std::string Video(const std::string& name) {
        const std::string path = (m_dir.Path() / name).string();
        Require(testsupport::Run({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=320x240:rate=10:duration=1", "-pix_fmt",
                     "yuv420p", path}),
                "ffmpeg");
        return path;
    }
    void Album(const std::vector<std::string>& paths) {
        std::string album;
        for (const std::string& path : paths) album += path + "\n";
        WriteFile("default.alb", album);
        WriteFile("default.dic", "");
    }
    // Runs the event loop until the condition holds or the time is up.
    static bool WaitFor(const std::function<bool()>& condition, int ms = 8000) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < ms) QTest::qWait(20);
        return condition();
    }
    void Command(CPlayerDlg& dlg, int id) { dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }
};

}  // namespace

TEST_F(Playback, ATrackThatPlaysToItsEndMovesOnToTheNext) {
    const std::string first = Tone("first.wav", 1.5), second = Tone("second.wav", 2.0);
    Album({first, second});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_EQ(dlg.MediaWindow().GetLength(), 1500);
    QElapsedTimer played;
    played.start();
    Command(dlg, IDC_PLAY);
    ASSERT_TRUE(WaitFor([&] { return Shown(dlg) == "second.wav"; })) << "the end of the first track moves on";
    // The null output ends a file once its last few hundred milliseconds are buffered.
    EXPECT_GE(played.elapsed(), 1000) << "it played in real time";
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_EQ(dlg.MediaWindow().GetLength(), 2000);
    EXPECT_TRUE(WaitFor([&] { return dlg.MediaWindow().GetPosition() > 0; })) << "and the next one plays";
    EXPECT_TRUE(m_boxes.empty());
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Playback, FastForwardWhileStoppedWindsSilentlyAndReachingTheLengthMovesOn) {
    const std::string longer = Tone("long.wav", 7.0), next = Tone("next.wav", 1.0);
    Album({longer, next});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(WaitForOpen(dlg));
    dlg.KillTimer(122);  // the test's own ticks only: on a slow machine the real one fell between them
    Command(dlg, IDC_FASTFORWARD);
    dlg.SendMessageToWindow({MessageKind::Timer, 122});
    EXPECT_EQ(dlg.MediaWindow().GetPosition(), 3000);
    ASSERT_TRUE(WaitFor([&] { return TimeShown(dlg) == "00:03"; })) << "the seek is reported while stopped";
    QTest::qWait(400);
    EXPECT_EQ(dlg.MediaWindow().GetPosition(), 3000) << "stopped: the position does not run";
    dlg.SendMessageToWindow({MessageKind::Timer, 122});
    dlg.SendMessageToWindow({MessageKind::Timer, 122});
    EXPECT_EQ(dlg.MediaWindow().GetPosition(), 7000) << "clamped to the length";
    ASSERT_TRUE(WaitFor([&] { return Shown(dlg) == "next.wav"; })) << "the length counts as the end";
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_EQ(dlg.MediaWindow().GetLength(), 1000);
    EXPECT_TRUE(dlg.Button(IDC_STOP).IsLit());
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Playback, AVideoShowsTheMediaWindowAtItsPictureAndAudioHidesIt) {
    if (!testsupport::OnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is missing";
    const std::string video = Video("clip.mp4"), audio = Tone("tone.wav", 1.0);
    Album({video, audio});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_TRUE(LampsShown(dlg).video) << "an .mp4 with a picture is video";
    EXPECT_TRUE(dlg.MediaWindow().IsWindowVisible());
    CRect client;
    dlg.MediaWindow().GetClientRect(&client);
    EXPECT_EQ(client.Width(), 320);
    EXPECT_EQ(client.Height(), 240);
    Command(dlg, IDC_NEXT);
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_TRUE(LampsShown(dlg).audio);
    EXPECT_FALSE(dlg.MediaWindow().IsWindowVisible());
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Playback, AFileTheEngineCannotOpenIsReportedOnceAndThePlayerGoesOn) {
    const std::string broken = m_dir.Write("broken.wav", "this is no audio at all");
    const std::string good = Tone("good.wav", 1.0);
    Album({broken, good});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(WaitForOpen(dlg));
    ASSERT_TRUE(WaitFor([&] { return !m_boxes.empty(); }, 1000));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].text.find("broken.wav"), std::string::npos) << m_boxes[0].text;
    EXPECT_EQ(dlg.MediaWindow().GetLength(), 0);
    EXPECT_TRUE(ScaleIs(dlg, 1));
    Command(dlg, IDC_PLAY);
    QTest::qWait(300);
    EXPECT_EQ(Shown(dlg), "broken.wav") << "no report comes, so Continuous does not move on by itself";
    Command(dlg, IDC_NEXT);
    EXPECT_EQ(Shown(dlg), "good.wav");
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_EQ(dlg.MediaWindow().GetLength(), 1000);
    EXPECT_EQ(m_boxes.size(), 1u);
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Playback, TheMediaWindowsPlaceIsStoredAtCloseAndRestoredExactly) {
    Album({Tone("tone.wav", 1.0)});
    {
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        CRect r;
        dlg.MediaWindow().GetWindowRect(&r);
        EXPECT_EQ(r.left, 10) << "a first run: just below the face";
        EXPECT_EQ(r.top, 10 + kWindowHeight);
        EXPECT_EQ(r.Width(), 348);
        dlg.MediaWindow().Widget()->move(200, 150);  // as the user moves it
        Command(dlg, IDC_CLOSE);
        EXPECT_EQ(Stored("PlayX").toInt(), 200);
        EXPECT_EQ(Stored("PlayY").toInt(), 150);
    }
    CPlayerDlg next;
    ASSERT_TRUE(next.Create());
    CRect r;
    next.MediaWindow().GetWindowRect(&r);
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 150);
    next.EndDialog(IDCANCEL);
}

// On a machine without any sound output the sound libraries' own complaints stay off the
// terminal; the player says once that it plays in silence.
TEST_F(Playback, WithoutSoundThePlayerSaysSoOnceAndTheSoundLibrariesKeepQuiet) {
    Album({Tone("one.wav", 1.0), Tone("two.wav", 1.0)});
    WriteFile("empty.conf", "");
    QProcess player;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"ONDELLE_AUDIO_OUT", "PIPEWIRE_DEBUG"}) environment.remove(name);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("PULSE_SERVER", "unix:/nonexistent");
    environment.insert("PIPEWIRE_REMOTE", "nonexistent");
    environment.insert("ALSA_CONFIG_PATH", QString::fromStdString((m_dir.Path() / "empty.conf").string()));
    player.setProcessEnvironment(environment);
    player.start(ONDELLE_PATH, {"--new-instance"});
    ASSERT_TRUE(player.waitForStarted(5000));
    std::string err;
    const auto read = [&] { err += player.readAllStandardError().toStdString(); };
    // The engine finds no output as it opens the first track; the libraries would speak then too.
    EXPECT_TRUE(QTest::qWaitFor([&] { read(); return err.find("playing without sound") != std::string::npos; }, 5000)) << err;
    QTest::qWait(500);
    player.terminate();
    EXPECT_TRUE(player.waitForFinished(5000));
    read();
    size_t said = 0;
    for (size_t at = err.find("playing without sound"); at != std::string::npos; at = err.find("playing without sound", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << err;
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    EXPECT_EQ(err.find("pw."), std::string::npos) << err;
}

// Start-up does not wait for the engine: the first track is still opening when the window is up,
// and a Play pressed then plays it once it has opened.
TEST_F(Playback, PlayPressedWhileTheFirstTrackOpensPlaysItOnceOpen) {
    Album({Tone("first.wav", 1.0), Tone("second.wav", 1.0)});
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ASSERT_TRUE(dlg.MediaWindow().IsOpening()) << "the window came up before the open finished";
    Command(dlg, IDC_PLAY);
    ASSERT_TRUE(WaitFor([&] { return Shown(dlg) == "second.wav"; })) << "the first track played to its end";
    ASSERT_TRUE(WaitForOpen(dlg));
    EXPECT_EQ(dlg.MediaWindow().GetLength(), 1000);
    EXPECT_TRUE(m_boxes.empty());
    dlg.EndDialog(IDCANCEL);
}
