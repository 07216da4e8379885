// The volume: the wheel over the face, Up and Down and the volume keys in steps of 5 %, the text
// display saying it for a second, the setting that keeps it, the engine that plays at it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

// Changes the volume by wheel, key and command and checks it in three places: on the recording
// engine, in the text display and in the stored setting. SetUp writes an album of one tagged
// track, so that the display has a known title to return to, and each test creates its own
// dialogs. Starting a dialog reads the setting and passes the volume to the engine; the setting is
// written by SaveSettings or the Close command, not by EndDialog.
class Volume : public PlayerWindow {
protected:
    void SetUp() override {
        PlayerWindow::SetUp();
        WriteFile("default.alb", m_dir.Write("a.wav", CommonWave(Audio(8), InfoList({{"INAM", InfoText("Title A")}}))) + "\n");
    }
    // A turn of the wheel over a widget of the face; a notch is 120.
    static void Wheel(QWidget* over, int turn) {
        const QPointF at(over->width() / 2.0, over->height() / 2.0);
        // The turn is given as a vertical angle with an empty pixel distance, so the player has to
        // work from the angle.
        QWheelEvent event(at, over->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // The event is handled before sendEvent returns, so the caller can check the volume at
        // once, and Qt does not take ownership of the local event.
        QApplication::sendEvent(over, &event);
    }

    RecordingMedia m_media;
};

}  // namespace

TEST_F(Volume, TheWheelAndTheKeysStepByFivePercentFromNoneToFull) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(m_media.volume, 100) << "the default, set on the engine at start";
    QWidget* window = dlg.Widget();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Discards the opening of the track, so that the last check covers the steps alone. The engine
    // keeps the volume as a value and not among its calls.
    m_media.Take();
    QWidget* playButton = dlg.Button(IDC_PLAY).Widget();
    // The character is 0 as these keys type no text, so the player has to tell them by key code.
    const auto key = [&](Qt::Key k) { QTest::sendKeyEvent(QTest::Click, window, k, char(0), Qt::NoModifier); };
    // Each step starts from the volume the one before left, so the rows cannot be reordered. Half
    // notches add up: two turns of -60 make one step, 95 to 90. Three notches from 90 would give
    // 105, which is cut to 100.
    const struct {
        const char* what;
        std::function<void()> act;
        int volume;
    } steps[] = {
        {"a notch down over the face", [&] { Wheel(window, -120); }, 95},
        {"half a notch down: not yet a step", [&] { Wheel(window, -60); }, 95},
        {"the other half", [&] { Wheel(window, -60); }, 90},
        {"three notches up over a button, past full", [&] { Wheel(playButton, 360); }, 100},
        {"Down", [&] { key(Qt::Key_Down); }, 95},
        {"the volume-down key", [&] { key(Qt::Key_VolumeDown); }, 90},
        {"Up", [&] { key(Qt::Key_Up); }, 95},
        {"the volume-up key", [&] { key(Qt::Key_VolumeUp); }, 100},
        {"the volume-up key at full", [&] { key(Qt::Key_VolumeUp); }, 100},
        {"twenty-five notches down, past none", [&] { Wheel(window, -25 * 120); }, 0},
        {"Down at none", [&] { key(Qt::Key_Down); }, 0},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(m_media.volume, step.volume) << "on the engine";
        // The setting does not follow the volume by itself, so it is saved before it is read.
        dlg.SaveSettings();
        EXPECT_EQ(Stored("Volume").toInt(), step.volume) << "what Close keeps";
        EXPECT_EQ(Shown(dlg), "Volume " + std::to_string(step.volume) + "%");
    }
    EXPECT_EQ(m_media.Take(), std::vector<std::string>{}) << "only the volume changed: nothing opened, sought or stopped";
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Volume, TheTextDisplaySaysItForAboutASecondThenTheTitleAgain) {
    CPlayerDlg dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(Shown(dlg), "Title A");
    // Both clocks start before their change is sent, so they never show less than the age of the
    // message.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    dlg.SendMessageToWindow({MessageKind::Command, ID_VOLUME_DOWN, BN_CLICKED});
    EXPECT_EQ(Shown(dlg), "Volume 95%");
    // Waiting this way keeps events running, so the player's own timer can fire. The second change
    // comes at about 600 ms, which moves the end of the message from about 1000 to about 1600.
    QTest::qWait(600);
    QElapsedTimer sinceSecond;
    sinceSecond.start();
    dlg.SendMessageToWindow({MessageKind::Command, ID_VOLUME_DOWN, BN_CLICKED});
    // Past the first change's second, within the second's.
    QTest::qWaitFor([&] { return sinceFirst.elapsed() >= 1200; }, 2000);
    // On a slow machine the second message may have run out by now, so the text is checked only
    // while it is less than 950 ms old.
    if (sinceSecond.elapsed() < 950) EXPECT_EQ(Shown(dlg), "Volume 90%") << "each change starts its second again";
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shown(dlg) == "Title A"; }, 1500));
    dlg.EndDialog(IDCANCEL);
}

TEST_F(Volume, TheSettingKeepsItFromCloseToTheNextStart) {
    {
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        // Seven steps of 5 take 100 down to 65.
        for (int i = 0; i < 7; ++i) dlg.SendMessageToWindow({MessageKind::Command, ID_VOLUME_DOWN, BN_CLICKED});
        dlg.EndDialog(IDCANCEL);
        EXPECT_FALSE(Stored("Volume").isValid()) << "stored only by Close, as the options are";
    }
    {
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        // Back at the default, as the first dialog ended without storing its 65.
        EXPECT_EQ(m_media.volume, 100);
        for (int i = 0; i < 7; ++i) dlg.SendMessageToWindow({MessageKind::Command, ID_VOLUME_DOWN, BN_CLICKED});
        dlg.SendMessageToWindow({MessageKind::Command, IDC_CLOSE, BN_CLICKED});
        EXPECT_EQ(Stored("Volume").toInt(), 65);
    }
    // The engine still holds 65 from the dialog before. A value no start can set makes sure that
    // the 65 below comes from the new start.
    m_media.volume = -1;
    CPlayerDlg again;
    ASSERT_TRUE(again.Create());
    EXPECT_EQ(m_media.volume, 65) << "set on the engine at start";
    // The new player must count from the stored value itself: 65 + 5 is 70, where a count from the
    // default would stay at 100.
    again.SendMessageToWindow({MessageKind::Command, ID_VOLUME_UP, BN_CLICKED});
    EXPECT_EQ(Shown(again), "Volume 70%") << "a step from where it started";
    again.EndDialog(IDCANCEL);

    // A stored value the engine cannot take is brought within 0 to 100.
    for (const auto& [stored, taken] : {std::pair{250, 100}, std::pair{-5, 0}}) {
        // Stored before the dialog is created, as that is when the setting is read. The engine
        // holds 70, then 100, so neither expected value can be left over from before.
        Store("Volume", stored);
        CPlayerDlg dlg;
        ASSERT_TRUE(dlg.Create());
        EXPECT_EQ(m_media.volume, taken) << stored;
        dlg.EndDialog(IDCANCEL);
    }
}
