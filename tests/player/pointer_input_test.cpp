// The pointer on the player's face, through the window's own pointer events: what a press starts
// where, how the window and the knob follow, the chooser opened from the text, the capture, the
// hand-off of a drag where the window system places windows, and no menu on a right click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "tests/support/modal_driver.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

class Pointer : public PlayerWindow {
protected:
    void SetUp() override {
        PlayerWindow::SetUp();
        m_media.defaultLength = 10000;  // 70 ms a pixel
        std::string album;
        for (const char* name : {"a.wav", "b.wav"}) album += m_dir.Write(name, CommonWave(Audio(8))) + "\n";
        WriteFile("default.alb", album);
        ASSERT_TRUE(m_dlg.Create());
        QApplication::processEvents();
        Report(m_dlg, 700);
        ASSERT_EQ(KnobShownAt(m_dlg), 10) << "70 ms a pixel";
        Report(m_dlg, 0);
        m_media.Take();
    }
    void TearDown() override {
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    QPoint Global(CPoint client) {
        m_dlg.ClientToScreen(&client);
        return {client.x, client.y};
    }
    // The pointer at a screen point, as the window system reports it: the cursor, then the event.
    void Send(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons held) {
        QCursor::setPos(global);
        QWidget* window = m_dlg.Widget();
        QMouseEvent event(type, QPointF(window->mapFromGlobal(global)), QPointF(global), button, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    void Press(QPoint global) { Send(QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton); }
    void DragTo(QPoint global) { Send(QEvent::MouseMove, global, Qt::NoButton, Qt::LeftButton); }
    void HoverTo(QPoint global) { Send(QEvent::MouseMove, global, Qt::NoButton, Qt::NoButton); }
    void Release(QPoint global) { Send(QEvent::MouseButtonRelease, global, Qt::LeftButton, Qt::NoButton); }
    QPoint WindowAt() { return m_dlg.Widget()->pos(); }
    // The window's place as Close would store it.
    QPoint StoredPlace() {
        m_dlg.SaveSettings();
        return {Stored("WindowX").toInt(), Stored("WindowY").toInt()};
    }

    RecordingMedia m_media;
    CPlayerDlg m_dlg;
};

using Calls = std::vector<std::string>;

}  // namespace

TEST_F(Pointer, APressStartsAWindowDragAKnobDragOrTheChooserByWhereItLands) {
    enum Outcome { WindowDrag, KnobDrag, Chooser };
    const struct {
        const char* where;
        CPoint at;
        Outcome outcome;
    } cases[] = {
        {"the bar beside the knob", {150, 75}, WindowDrag},
        {"the LCD panel", {40, 70}, WindowDrag},
        {"the title strip", {100, 10}, WindowDrag},
        {"the knob's top-left corner", {91, 71}, KnobDrag},
        {"the knob's bottom-right corner, a pixel past its image", {111, 81}, KnobDrag},
        {"a pixel left of the knob", {90, 75}, WindowDrag},
        {"a pixel right of the knob", {112, 75}, WindowDrag},
        {"a pixel below the bar", {100, 82}, WindowDrag},
        {"the text display's top-left corner", {13, 28}, Chooser},
        {"the text display's bottom-right corner", {251, 44}, Chooser},
        {"a pixel right of the text display", {252, 44}, WindowDrag},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Report(m_dlg, 0);
        const QPoint start = WindowAt();
        const QPoint stored = StoredPlace();
        testsupport::NextModal chooser([](QWidget*) {});
        const QPoint pressed = Global(c.at);
        Press(pressed);
        EXPECT_EQ(CWnd::GetCapture() == &m_dlg, c.outcome != Chooser) << "the chooser releases the capture";
        // The chooser takes the button's release itself, as the user picks a track in it.
        if (c.outcome != Chooser) {
            DragTo(pressed + QPoint(7, 3));
            DragTo(pressed + QPoint(20, 9));
        }
        Release(pressed + QPoint(20, 9));
        QApplication::processEvents();
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
        EXPECT_EQ(chooser.Seen(), c.outcome == Chooser);
        if (c.outcome == WindowDrag) {
            // One to one with the pointer, from the first move on.
            EXPECT_EQ(WindowAt(), start + QPoint(20, 9));
            EXPECT_EQ(StoredPlace(), start + QPoint(20, 9));
            EXPECT_EQ(m_media.Take(), Calls{});
        } else {
            EXPECT_EQ(WindowAt(), start);
            EXPECT_EQ(StoredPlace(), stored);
            // The knob follows its grab point: 7, then 20 pixels along.
            EXPECT_EQ(m_media.Take(), c.outcome == KnobDrag ? (Calls{"seek 490", "seek 1400"}) : Calls{});
        }
    }
}

TEST_F(Pointer, AtTwoAndThreeDevicePixelsToAPixelThePressHitsThePixelUnderIt) {
    // On a screen of two or three device pixels per skin pixel the pointer lands between whole
    // skin pixels; the window system's cursor position is rounded to the nearest one, so it is
    // set that way here while the event carries the true position.
    enum Outcome { WindowDrag, KnobDrag, Chooser };
    const struct {
        const char* where;
        double x, y;  // client coordinates
        Outcome outcome;
    } cases[] = {
        {"the right half of the pixel left of the knob", 90.5, 75, WindowDrag},
        {"the last third of the pixel left of the knob", 90 + 2.0 / 3, 75, WindowDrag},
        {"the right half of the knob's last pixel", 111.5, 75, KnobDrag},
        {"the lower half of the row above the text display", 50, 27.5, WindowDrag},
        {"the upper half of the text display's first row", 50, 28.5, Chooser},
        {"the right half of the text display's last column", 251.5, 30, Chooser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Report(m_dlg, 0);
        testsupport::NextModal chooser([](QWidget*) {});
        QWidget* window = m_dlg.Widget();
        CPoint origin{0, 0};
        m_dlg.ClientToScreen(&origin);
        const QPointF local = QPointF(c.x, c.y) + QPointF(window->mapFromGlobal(QPoint(origin.x, origin.y)));
        const QPointF global = QPointF(window->mapToGlobal(QPoint(0, 0))) + local;
        QCursor::setPos(global.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        // A move with the button held seeks only from a press on the knob.
        const QPointF along = local + QPointF(5, 0), alongGlobal = global + QPointF(5, 0);
        QCursor::setPos(alongGlobal.toPoint());
        QMouseEvent move(QEvent::MouseMove, along, alongGlobal, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &move);
        const Calls calls = m_media.Take();
        EXPECT_EQ(!calls.empty() && calls.front().starts_with("seek "), c.outcome == KnobDrag) << testing::PrintToString(calls);
        QMouseEvent release(QEvent::MouseButtonRelease, along, alongGlobal, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(window, &release);
        QApplication::processEvents();
        EXPECT_EQ(chooser.Seen(), c.outcome == Chooser);
    }
}

TEST_F(Pointer, TheKnobSeeksWithinItsTravelAndKeepsItsGrabPoint) {
    // Grabbed 5 pixels into a knob at offset 30, moved 10 pixels right: offset 40.
    Report(m_dlg, 30 * 70);
    ASSERT_EQ(KnobShownAt(m_dlg), 30);
    const QPoint grabbed = Global({89 + 30 + 2 + 5, 75});
    Press(grabbed);
    DragTo(grabbed + QPoint(10, 0));
    DragTo(grabbed + QPoint(-500, 30));
    DragTo(grabbed + QPoint(500, -30));
    EXPECT_EQ(m_media.Take(), (Calls{"seek 2800", "seek 0", "seek 9870"})) << "141 x 70 at the far right";

    // Each move seeks, then sends the transport again, since a seek leaves the media stopped.
    PlayerWindow::Press(m_dlg, IDC_PLAY);
    m_media.Take();
    DragTo(grabbed + QPoint(1, 0));
    EXPECT_EQ(m_media.Take(), (Calls{"seek 2170", "play"}));
    Release(grabbed);
    DragTo(grabbed + QPoint(3, 0));
    EXPECT_EQ(m_media.Take(), Calls{}) << "released, a move does not seek";
}

TEST_F(Pointer, AMoveWithoutTheButtonDoesNothing) {
    const QPoint start = WindowAt();
    const QPoint stored = StoredPlace();
    for (CPoint at : {CPoint{40, 70}, CPoint{100, 75}, CPoint{150, 75}}) HoverTo(Global(at) + QPoint(30, 12));
    // Even right after a press on the knob, a move without the button held is only hovering.
    Press(Global({100, 75}));
    HoverTo(Global({140, 75}));
    Release(Global({140, 75}));
    EXPECT_EQ(WindowAt(), start);
    EXPECT_EQ(StoredPlace(), stored);
    EXPECT_EQ(m_media.Take(), Calls{});
}

TEST_F(Pointer, WhereTheWindowSystemPlacesWindowsItMovesThePlayerAndThePlaceIsKept) {
    int handed = 0;
    const ScopedSystemMoveHook systemMoves([&](CWnd& window) {
        EXPECT_EQ(&window, &m_dlg);
        ++handed;
        return true;
    });
    const QPoint start = WindowAt();
    Press(Global({40, 70}));
    EXPECT_EQ(handed, 1);
    DragTo(Global({40, 70}) + QPoint(50, 50));
    EXPECT_EQ(WindowAt(), start) << "the window system moves it, not the player";
    // The window system moves the window; the player reads where it went.
    m_dlg.Widget()->move(300, 200);
    EXPECT_EQ(StoredPlace(), QPoint(300, 200));
    Release(Global({40, 70}));

    // The knob is still the player's to drag.
    Report(m_dlg, 0);
    Press(Global({100, 75}));
    DragTo(Global({110, 75}));
    Release(Global({110, 75}));
    EXPECT_EQ(handed, 1);
    EXPECT_EQ(m_media.Take(), (Calls{"seek 700"}));
    // A move the player makes itself is not the user's.
    m_dlg.Widget()->move(10, 10);
    EXPECT_EQ(StoredPlace().x(), 300);
}

TEST_F(Pointer, ARightClickOnTheFaceShowsNoMenuAndMovesNothing) {
    int menus = 0;
    const ScopedPopupMenuHook shown([&](const CMenu&) {
        ++menus;
        return 0u;
    });
    const QPoint start = WindowAt();
    const QPoint at = Global({40, 70});
    Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, m_dlg.Widget()->mapFromGlobal(at), at);
    QApplication::sendEvent(m_dlg.Widget(), &menu);
    Send(QEvent::MouseMove, at + QPoint(30, 30), Qt::NoButton, Qt::RightButton);
    Send(QEvent::MouseButtonRelease, at + QPoint(30, 30), Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(menus, 0);
    EXPECT_EQ(WindowAt(), start);
}
