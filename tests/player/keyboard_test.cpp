// The keys of the player's window: Z X C V B and the keyboard's media keys run the transport, Up,
// Down and the volume keys the volume.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

TEST_F(PlayerWindow, TheBottomRowLettersAndTheMediaKeysRunTheTransport) {
    RecordingMedia media;
    std::vector<std::string> tracks;
    std::string album;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
        tracks.push_back(m_dir.Write(name, CommonWave(Audio(8))));
        album += tracks.back() + "\n";
    }
    WriteFile("default.alb", album);
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QWidget* window = dlg.Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    media.Take();

    using Lit = std::vector<int>;
    using Calls = std::vector<std::string>;
    const struct {
        Qt::Key key;
        Lit transport;  // lit among Play, Pause and Stop, in id order
        int track;
        Calls calls;
    } steps[] = {
        {Qt::Key_X, {IDC_PLAY}, 0, {"play"}},
        {Qt::Key_C, {IDC_PLAY, IDC_PAUSE}, 0, {"pause"}},
        {Qt::Key_C, {IDC_PLAY}, 0, {"resume"}},
        {Qt::Key_B, {IDC_PLAY}, 1, {"open " + tracks[1], "play"}},
        {Qt::Key_Z, {IDC_PLAY}, 0, {"open " + tracks[0], "play"}},
        {Qt::Key_V, {IDC_STOP}, 0, {"stop"}},
        {Qt::Key_MediaTogglePlayPause, {IDC_PLAY}, 0, {"play"}},
        {Qt::Key_MediaTogglePlayPause, {IDC_PLAY, IDC_PAUSE}, 0, {"pause"}},
        {Qt::Key_MediaTogglePlayPause, {IDC_PLAY}, 0, {"resume"}},
        {Qt::Key_MediaNext, {IDC_PLAY}, 1, {"open " + tracks[1], "play"}},
        {Qt::Key_MediaPrevious, {IDC_PLAY}, 0, {"open " + tracks[0], "play"}},
        {Qt::Key_MediaPause, {IDC_PLAY, IDC_PAUSE}, 0, {"pause"}},
        // A PC keyboard's play key is its play/pause key: it resumes, pauses, and starts.
        {Qt::Key_MediaPlay, {IDC_PLAY}, 0, {"resume"}},
        {Qt::Key_MediaPlay, {IDC_PLAY, IDC_PAUSE}, 0, {"pause"}},
        {Qt::Key_MediaStop, {IDC_STOP}, 0, {"stop"}},
        {Qt::Key_MediaPlay, {IDC_PLAY}, 0, {"play"}},
        {Qt::Key_MediaStop, {IDC_STOP}, 0, {"stop"}},
        {Qt::Key_Return, {IDC_STOP}, 0, {}},
        {Qt::Key_Escape, {IDC_STOP}, 0, {}},
    };
    int row = 0;
    for (const auto& step : steps) {
        // Media keys have no character; QTest::keyClick would ask for one.
        QTest::sendKeyEvent(QTest::Click, window, step.key, char(0), Qt::NoModifier);
        Lit transport;
        for (int id : LitButtons(dlg))
            if (id == IDC_PLAY || id == IDC_PAUSE || id == IDC_STOP) transport.push_back(id);
        EXPECT_EQ(transport, step.transport) << "row " << row;
        EXPECT_EQ(Shown(dlg), "abc"[step.track] + std::string(".wav")) << "row " << row;
        EXPECT_EQ(media.Take(), step.calls) << "row " << row;
        ++row;
    }
    EXPECT_FALSE(dlg.Ended());
    dlg.EndDialog(IDCANCEL);
}
