// The player while the engine opens a track: it paints and answers at once, catches up with the
// length, the lamps and the media window when the open has finished, and shows the new track's
// own time from its start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

class TrackOpening : public PlayerWindow {
protected:
    void Start(const std::vector<std::string>& names) {
        std::string album;
        for (const std::string& name : names) {
            m_tracks.push_back(m_dir.Write(name, CommonWave(Audio(8))));
            album += m_tracks.back() + "\n";
        }
        WriteFile("default.alb", album);
        WriteFile("default.dic", "");
        m_media.deferOpens = true;
        ASSERT_TRUE(m_dlg.Create());
    }
    void TearDown() override {
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    void Command(int id) { m_dlg.SendMessageToWindow({MessageKind::Command, id, BN_CLICKED}); }

    RecordingMedia m_media;  // before the player: its media window takes this engine
    CPlayerDlg m_dlg;
    std::vector<std::string> m_tracks;
};

}  // namespace

TEST_F(TrackOpening, TheFacePaintsAndTakesClicksWhileTheFirstTrackOpensAndPlayAppliesOnceOpen) {
    Start({"a.wav", "b.wav"});
    ASSERT_TRUE(m_dlg.MediaWindow().IsOpening());
    EXPECT_EQ(m_dlg.MediaWindow().GetLength(), 0) << "not known yet";
    EXPECT_TRUE(ScaleIs(m_dlg, 1)) << "no length yet: a millisecond a pixel";

    PaintCounter counter(m_dlg.Widget());
    m_dlg.Widget()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000)) << "the face paints";
    qobject_cast<QAbstractButton*>(m_dlg.GetDlgItem(IDC_PLAY)->Widget())->click();
    EXPECT_TRUE(m_dlg.Button(IDC_PLAY).IsLit()) << "and answers a click";
    EXPECT_EQ(m_media.Take(), (std::vector<std::string>{"open " + m_tracks[0], "play"}))
        << "the play goes to the engine, which applies it once open";

    m_media.FinishOpens();
    EXPECT_FALSE(m_dlg.MediaWindow().IsOpening());
    EXPECT_EQ(m_dlg.MediaWindow().GetLength(), 10000);
    EXPECT_TRUE(m_dlg.Button(IDC_PLAY).IsLit());
    EXPECT_TRUE(ScaleIs(m_dlg, 70)) << "the length the open brought";
}

// Stop then Next showed the old track's time and knob until the new one moved.
TEST_F(TrackOpening, ANewTrackShowsItsOwnStart) {
    Start({"a.wav", "b.wav"});
    m_media.FinishOpens();
    Report(m_dlg, 5000);
    ASSERT_EQ(TimeShown(m_dlg), "00:05");
    ASSERT_EQ(KnobShownAt(m_dlg), 71);
    Command(IDC_STOP);
    Command(IDC_NEXT);
    m_media.FinishOpens();
    EXPECT_EQ(Shown(m_dlg), "b.wav");
    EXPECT_EQ(TimeShown(m_dlg), "00:00");
    EXPECT_EQ(KnobShownAt(m_dlg), 0);
}

// Whether a track is video is known once it has opened: the lamps and the media window follow
// then, and a video that did not open leaves no window on the screen.
TEST_F(TrackOpening, TheLampsAndTheMediaWindowFollowTheOpensOutcome) {
    Start({"a.wav", "clip.mp4", "broken.avi"});
    m_media.videos.insert(m_tracks[1]);
    m_media.failing.insert(m_tracks[2]);
    m_dlg.ShowWindow(SW_SHOW);
    m_media.FinishOpens();
    const struct {
        const char* what;
        bool shownWhileOpening;  // the picture before stays until the next one has opened
        bool videoLamp;
        bool shown;
    } steps[] = {
        {"a video told by its content", false, true, true},
        {"a video that did not open", true, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        Command(IDC_NEXT);
        EXPECT_EQ(m_dlg.MediaWindow().IsWindowVisible() != 0, step.shownWhileOpening);
        m_media.FinishOpens();
        EXPECT_EQ(LampsShown(m_dlg).video, step.videoLamp);
        EXPECT_EQ(m_dlg.MediaWindow().IsWindowVisible() != 0, step.shown);
    }
    QTest::qWait(50);
    ASSERT_EQ(m_boxes.size(), 1u) << "the failure is said once: " << testing::PrintToString(m_boxes.Texts());
    EXPECT_NE(m_boxes[0].text.find("broken.avi"), std::string::npos) << m_boxes[0].text;
}

// A length that was an estimate: when the engine learns the true one, the scale and the end
// follow it, and a report of the old length no longer ends the track.
TEST_F(TrackOpening, ALengthLearntWhilePlayingMovesTheScaleAndTheEnd) {
    Start({"a.wav", "b.wav"});
    m_media.lengths[m_tracks[0]] = 6540;
    m_media.FinishOpens();
    ASSERT_EQ(m_dlg.MediaWindow().GetLength(), 6540);
    ASSERT_TRUE(ScaleIs(m_dlg, 46));
    Command(IDC_PLAY);
    m_media.lengths[m_tracks[0]] = 8040;
    m_media.position = 6540;
    m_media.Moved();
    EXPECT_EQ(KnobShownAt(m_dlg), 116) << "6540 ms at 56 ms a pixel, the scale of 8040 ms";
    EXPECT_EQ(Shown(m_dlg), "a.wav") << "the old length is not the end";
    // The next report comes when the media window's period allows.
    m_media.position = 8040;
    m_media.Moved();
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(m_dlg) == "b.wav"; }, 3000)) << "the true end is";
}
