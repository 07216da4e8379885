// Window operations the player relies on: pointer messages and capture, timers, placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>

#include "platform/drop.h"

#include "platform/dialog.h"

namespace {

// A captionless popup with a thin border, as the player's main window.
const DialogTemplate kPopupTemplate{600, "", {0, 0, 80, 40}, WS_POPUP | WS_BORDER, WS_EX_APPWINDOW, {}, 8, {}};

// Records what reaches its handlers, in order of arrival, so that a test can compare whole
// sequences instead of single calls. A message is seen here only if kMap has an entry for it.
class PointerDialog : public CDialog {
public:
    PointerDialog() : CDialog(kPopupTemplate) {}
    std::vector<std::string> seen;
    std::vector<UINT> timers;
    std::vector<std::vector<std::string>> drops;
    std::vector<short> turns;

protected:
    const MessageMapBase* GetMessageMap() const override { return &kMap; }
    void OnDown(UINT flags, CPoint p) { Note("down", flags, p); }
    void OnMove(UINT flags, CPoint p) { Note("move", flags, p); }
    void OnUp(UINT flags, CPoint p) { Note("up", flags, p); }
    void OnTimer(UINT id) { timers.push_back(id); }
    void OnDropFiles(HDROP drop) {
        std::vector<std::string> paths;
        // Index 0xFFFFFFFF asks DragQueryFile for the number of files instead of a path.
        for (UINT i = 0; i < DragQueryFile(drop, 0xFFFFFFFF, nullptr); ++i) {
            std::string path;
            DragQueryFile(drop, i, &path);
            paths.push_back(path);
        }
        drops.push_back(paths);
    }
    BOOL OnWheel(UINT, short turn, CPoint p) {
        turns.push_back(turn);
        // The flags are passed as 0, so a wheel entry has no "+L" even when the left button is
        // down.
        Note("wheel", 0, p);
        return TRUE;
    }
    void Note(const char* what, UINT flags, CPoint p) {
        // The button mark comes from the flags of the message itself: a press at client point
        // 10,20 gives "down+L 10,20", and the release at 30,40, with the button already up, gives
        // "up 30,40".
        seen.push_back(std::string(what) + (flags & MK_LBUTTON ? "+L " : " ") + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    static const MessageMap<PointerDialog> kMap;
};

const MessageMap<PointerDialog> PointerDialog::kMap{
    OnLButtonDownMsg(&PointerDialog::OnDown),
    OnMouseMoveMsg(&PointerDialog::OnMove),
    OnLButtonUpMsg(&PointerDialog::OnUp),
    OnTimerMsg(&PointerDialog::OnTimer),
    OnDropFilesMsg(&PointerDialog::OnDropFiles),
    OnMouseWheelMsg(&PointerDialog::OnWheel),
};

}  // namespace

TEST(Window, PointerMessagesCarryClientCoordinatesInsideTheBorder) {
    PointerDialog dlg;
    ASSERT_TRUE(dlg.Create());
    QWidget* window = dlg.Widget();
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    // Qt counts from the window's outer corner and the messages from inside the one-pixel border,
    // so 11,21 here must arrive as 10,20.
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(11, 21));
    QTest::mouseMove(window, QPoint(31, 41));
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(31, 41));
    // Only the first and last entries are compared, which leaves open how many moves arrive in
    // between.
    ASSERT_GE(dlg.seen.size(), 2u);
    EXPECT_EQ(dlg.seen.front(), "down+L 10,20");
    EXPECT_EQ(dlg.seen.back(), "up 30,40");

    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    dlg.SetCapture();
    EXPECT_EQ(CWnd::GetCapture(), &dlg);
    CWnd::ReleaseCapture();
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    CRect client;
    dlg.GetClientRect(&client);
    // One border pixel on the left and one on the right.
    EXPECT_EQ(client.Width(), window->width() - 2);
    // The round trip shows that the two conversions undo each other, wherever the window stands on
    // the screen.
    CPoint p{0, 0};
    dlg.ClientToScreen(&p);
    dlg.ScreenToClient(&p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    dlg.EndDialog(IDCANCEL);
}

TEST(Window, TimersSendTheirIdUntilKilled) {
    PointerDialog dlg;
    ASSERT_TRUE(dlg.Create());
    EXPECT_EQ(dlg.SetTimer(122, 10), 122u);
    // The wait ends at the second tick or after two seconds, so a timer that does not fire fails
    // the assertion below instead of hanging the run.
    QElapsedTimer clock;
    clock.start();
    while (dlg.timers.size() < 2 && clock.elapsed() < 2000) QTest::qWait(5);
    ASSERT_GE(dlg.timers.size(), 2u);
    EXPECT_EQ(dlg.timers.front(), 122u);
    EXPECT_TRUE(dlg.KillTimer(122));
    // Counted after the kill. At 10 ms a tick, a timer still alive would add several entries
    // during the 50 ms wait.
    const size_t count = dlg.timers.size();
    QTest::qWait(50);
    EXPECT_EQ(dlg.timers.size(), count);
    // The id no longer names a timer, and the second call has to say so.
    EXPECT_FALSE(dlg.KillTimer(122));
    dlg.EndDialog(IDCANCEL);
}

TEST(Window, SetWindowPosPlacesAndSizesAndShowWindowHides) {
    PointerDialog dlg;
    ASSERT_TRUE(dlg.Create());
    // A place left of and far below a usual screen: the position must be taken as given, not moved
    // into view.
    dlg.SetWindowPos(nullptr, -40, 5000, 266, 114, SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    CRect rect;
    dlg.GetWindowRect(&rect);
    EXPECT_EQ(rect.left, -40);
    EXPECT_EQ(rect.top, 5000);
    EXPECT_EQ(rect.Width(), 266);
    EXPECT_EQ(rect.Height(), 114);
    // As in Win32, the result tells whether the window was visible before the call, here because
    // SWP_SHOWWINDOW had shown it.
    EXPECT_TRUE(dlg.ShowWindow(SW_HIDE));
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.EndDialog(IDCANCEL);
}

TEST(Window, ADialogRunsModalFromTheMomentItShows) {
    PointerDialog owner;
    ASSERT_TRUE(owner.Create());
    CDialog modal(kPopupTemplate, &owner);
    QWidget* active = nullptr;
    QWidget* shown = nullptr;
    // Set before DoModal, which blocks: the callback can only run inside the modal loop, and its
    // EndDialog is what lets DoModal return.
    QTimer::singleShot(20, [&] {
        active = QApplication::activeModalWidget();
        shown = modal.Widget();
        modal.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(modal.DoModal(), IDCANCEL);
    // Checked first, since two null pointers would pass the comparison that follows.
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(active, shown) << "the other windows kept taking input while it ran";
    owner.EndDialog(IDCANCEL);
}

TEST(Window, APointerBetweenPixelsIsOnThePixelItCovers) {
    // At two or three device pixels to a pixel the pointer lands on fractions of a pixel.
    PointerDialog dlg;
    ASSERT_TRUE(dlg.Create());
    QWidget* window = dlg.Widget();
    // Coordinates must be cut down, not rounded: 11 + 2/3 less the border is 10.67, which lies on
    // pixel 10, while rounding would give 11.
    for (const QPointF& at : {QPointF(11.5, 21.5), QPointF(11 + 2.0 / 3, 21.34)}) {
        QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
        // Qt counts 120 to a wheel notch, so -60 is half a notch towards the user.
        QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -60), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(window, &wheel);
        EXPECT_TRUE(wheel.isAccepted()) << "the window took the turn";
    }
    EXPECT_EQ(dlg.seen, (std::vector<std::string>{"down+L 10,20", "wheel 10,20", "down+L 10,20", "wheel 10,20"}));
    EXPECT_EQ(dlg.turns, (std::vector<short>{-60, -60})) << "a part of a notch is passed on as it is";
    dlg.EndDialog(IDCANCEL);
}

TEST(Window, APostedDropWaitsWhileAnotherWindowRunsModally) {
    PointerDialog owner;
    ASSERT_TRUE(owner.Create());
    CDialog modal(kPopupTemplate, &owner);
    // A count that one drop cannot produce, so the check for 0 also fails if the inner callback
    // did not run.
    size_t dropsWhileModal = 99;
    QTimer::singleShot(0, [&] {
        owner.PostDropFiles({"/music/a.wav"});
        // Well past the posting: a drop into the window under the modal one would have come.
        QTimer::singleShot(400, [&] {
            // Sampled before EndDialog, while the modal loop is still the one running.
            dropsWhileModal = owner.drops.size();
            modal.EndDialog(IDCANCEL);
        });
    });
    modal.DoModal();
    EXPECT_EQ(dropsWhileModal, 0u);
    // Waiting runs the event loop, which gives the held drop its chance to arrive.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !owner.drops.empty(); }, 2000)) << "delivered once the modal run ended";
    // Comparing the whole list also catches a drop delivered twice.
    EXPECT_EQ(owner.drops, (std::vector<std::vector<std::string>>{{"/music/a.wav"}}));
    owner.EndDialog(IDCANCEL);
}
