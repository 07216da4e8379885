// The player while the engine opens a track: it paints and answers at once, catches up with the
// length, the lamps and the media window when the open has finished, and shows the new track's
// own time from its start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QEvent>
#include <QTest>
#include <QWidget>

#include "player_fixture.h"
#include "recording_media_engine.h"
#include "res/resource_ids.h"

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
    ASSERT_TRUE(m_dlg.m_hMediaWnd.IsOpening());
    EXPECT_EQ(m_dlg.m_lengthMs, 0) << "not known yet";

    PaintCounter counter(m_dlg.Widget());
    m_dlg.Widget()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return counter.paints > 0; }, 1000)) << "the face paints";
    qobject_cast<QAbstractButton*>(m_dlg.GetDlgItem(IDC_PLAY)->Widget())->click();
    EXPECT_TRUE(m_dlg.Button(IDC_PLAY).IsLit()) << "and answers a click";
    EXPECT_EQ(m_media.Take(), (std::vector<std::string>{"open " + m_tracks[0], "play"}))
        << "the play goes to the engine, which applies it once open";

    m_media.FinishOpens();
    EXPECT_FALSE(m_dlg.m_hMediaWnd.IsOpening());
    EXPECT_EQ(m_dlg.m_lengthMs, 10000);
    EXPECT_EQ(m_dlg.m_msPerPixel, 70);
    EXPECT_TRUE(m_dlg.Button(IDC_PLAY).IsLit());
}

// Stop then Next showed the old track's time and knob until the new one moved.
TEST_F(TrackOpening, ANewTrackShowsItsOwnStart) {
    Start({"a.wav", "b.wav"});
    m_media.FinishOpens();
    Message report{MessageKind::MediaPosition};
    report.lParam = 5000;
    m_dlg.SendMessageToWindow(report);
    ASSERT_EQ(m_dlg.m_elapsedSeconds, 5u);
    ASSERT_EQ(m_dlg.m_knobX, 71);
    Command(IDC_STOP);
    Command(IDC_NEXT);
    m_media.FinishOpens();
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 1);
    EXPECT_EQ(m_dlg.m_elapsedSeconds, 0u);
    EXPECT_EQ(m_dlg.m_knobX, 0);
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
        EXPECT_EQ(m_dlg.m_hMediaWnd.IsWindowVisible() != 0, step.shownWhileOpening);
        m_media.FinishOpens();
        EXPECT_EQ(m_dlg.m_isVideo != 0, step.videoLamp);
        EXPECT_EQ(m_dlg.m_hMediaWnd.IsWindowVisible() != 0, step.shown);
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
    ASSERT_EQ(m_dlg.m_lengthMs, 6540);
    Command(IDC_PLAY);
    m_media.lengths[m_tracks[0]] = 8040;
    m_media.position = 6540;
    m_media.Moved();
    EXPECT_EQ(m_dlg.m_lengthMs, 8040);
    EXPECT_EQ(m_dlg.m_msPerPixel, 56);
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 0) << "the old length is not the end";
    QTest::qWait(1100);  // the next report, a period later
    m_media.position = 8040;
    m_media.Moved();
    EXPECT_EQ(m_dlg.m_chooserDlg.GetCurrent(), 1) << "the true end is";
}
