// The skin button: which image it shows, when it repaints, what LoadBitmaps reports.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "platform/dialog.h"
#include "player/skin/skin_button.h"

namespace {

// SetUp registers the first four ids and leaves out kMissing, so the tests can count on a load of
// kMissing failing.
enum : UINT { kNormal = 9001, kPressed = 9002, kLit = 9003, kDisabled = 9004, kMissing = 9099 };
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kGrey = 0xFF808080;

const DialogTemplate kHostTemplate{1, "host", {0, 0, 100, 60}, WS_POPUP | WS_VISIBLE, 0, {}, 8, {}};

class Host : public CDialog {
public:
    Host() : CDialog(kHostTemplate) {}
};

// Counts calls of DrawItem, whether or not they draw an image. That sets draws apart from m_drawn,
// which stays 0 for a button without a normal image.
class CountingButton : public CSkinButton {
public:
    int draws = 0;
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++draws;
        CSkinButton::DrawItem(item);
    }
};

// The bitmap is 16 by 15, the size of the button rectangles used here (10 to 26 across, 10 to 25
// down), so one colour covers the whole button and one pixel is enough to tell the images apart.
void RegisterSolid(UINT id, uint32_t argb) {
    const std::vector<uint32_t> pixels(16 * 15, argb);
    RegisterBitmapResource(int(id), 16, 15, pixels.data());
}

class SkinButton : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSolid(kNormal, kRed);
        RegisterSolid(kPressed, kGreen);
        RegisterSolid(kLit, kBlue);
        RegisterSolid(kDisabled, kGrey);
        m_host.Create();
        QApplication::processEvents();  // shown and exposed, so that a repaint paints at once
    }
    void TearDown() override { m_host.EndDialog(IDCANCEL); }

    void Make(CSkinButton& button) {
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {10, 10, 26, 25}, &m_host, 101));
    }
    // What the button shows when it paints now, as one pixel's colour.
    static uint32_t Shown(CSkinButton& button) { return button.Widget()->grab().toImage().pixel(8, 7); }

    // The buttons are locals of the tests, so they are destroyed before TearDown ends this dialog.
    Host m_host;
};

}  // namespace

TEST_F(SkinButton, TheImageFollowsLitPressedAndDisabled) {
    // The choice runs pressed, disabled, lit, normal, and a state whose image was not loaded falls
    // through to the next. In the last row the button is down but has no pressed image, so isLit 1
    // decides and blue shows.
    const struct {
        const char* name;
        UINT pressed, lit, disabled;  // images loaded besides the normal one
        int isLit;
        bool down, enabled;
        uint32_t shown;
    } cases[] = {
        {"plain", kPressed, kLit, kDisabled, 0, false, true, kRed},
        {"lit", kPressed, kLit, kDisabled, 1, false, true, kBlue},
        {"held down while lit shows pressed", kPressed, kLit, kDisabled, 1, true, true, kGreen},
        {"pressed wins over disabled", kPressed, kLit, kDisabled, 0, true, false, kGreen},
        {"disabled wins over lit", kPressed, kLit, kDisabled, 1, false, false, kGrey},
        {"lit without a lit image looks plain", kPressed, 0, 0, 1, false, true, kRed},
        {"disabled without a disabled image shows lit", kPressed, kLit, 0, 1, false, false, kBlue},
        {"disabled without a disabled image shows normal", kPressed, kLit, 0, 0, false, false, kRed},
        {"down without a pressed image shows lit", 0, kLit, 0, 1, true, true, kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new button for each row, so that no image or state of the row before can show through.
        CSkinButton button;
        Make(button);
        button.LoadBitmaps(kNormal, c.pressed, c.lit, c.disabled);
        button.SetLit(c.isLit);
        button.EnableWindow(c.enabled);
        button.SetState(c.down);
        EXPECT_EQ(Shown(button), c.shown);
        EXPECT_EQ(button.IsLit(), c.isLit);
    }
}

TEST_F(SkinButton, RepaintsAtOnceOnlyAfterItsFirstPaint) {
    CountingButton button;
    Make(button);
    button.LoadBitmaps(kNormal, kPressed, kLit, 0);
    // No events have been processed since Make, so the button has not painted yet. A repaint made
    // directly by either call would show up in draws.
    button.SetLit(1);
    button.Refresh();
    EXPECT_EQ(button.draws, 0) << "before the first paint SetLit and Refresh only record";
    EXPECT_EQ(button.m_drawn, 0);
    EXPECT_EQ(Shown(button), kBlue) << "the first paint shows the lit image";
    EXPECT_EQ(button.m_drawn, 1);
    // The test does not assume how many draws the grab above took, so the counts that follow are
    // relative to this one.
    const int before = button.draws;
    button.SetLit(0);
    EXPECT_EQ(button.draws, before + 1) << "SetLit repaints before it returns";
    button.Refresh();
    EXPECT_EQ(button.draws, before + 2);
    EXPECT_EQ(Shown(button), kRed);
}

TEST_F(SkinButton, LoadBitmapsReportsFailuresAndReleasesEarlierImages) {
    CSkinButton button;
    Make(button);
    EXPECT_TRUE(button.LoadBitmaps(kNormal, kPressed, kLit, kDisabled));
    EXPECT_TRUE(button.m_bmpDisabled.IsLoaded());

    // The pressed image fails, and the 0 leaves the disabled one out. The result is false although
    // the normal and lit images load, so a false result does not mean that the button is without
    // images.
    EXPECT_FALSE(button.LoadBitmaps(kNormal, kMissing, kLit, 0)) << "a failing optional image";
    EXPECT_TRUE(button.m_bmpNormal.IsLoaded());
    EXPECT_FALSE(button.m_bmpPressed.IsLoaded());
    EXPECT_TRUE(button.m_bmpLit.IsLoaded()) << "the others still load";
    EXPECT_FALSE(button.m_bmpDisabled.IsLoaded()) << "the earlier disabled image is gone";

    // After the call above m_bmpPressed was already empty, so finding it empty here proves that
    // kPressed was not loaded. m_bmpLit was loaded, so finding it empty proves the release as
    // well.
    EXPECT_FALSE(button.LoadBitmaps(kMissing, kPressed, kLit, kDisabled));
    EXPECT_FALSE(button.m_bmpNormal.IsLoaded());
    EXPECT_FALSE(button.m_bmpPressed.IsLoaded()) << "a failing normal image loads nothing else";
    EXPECT_FALSE(button.m_bmpLit.IsLoaded()) << "and releases the earlier ones";

    CountingButton blank;
    Make(blank);
    blank.LoadBitmaps(kMissing, 0, 0, 0);
    blank.Widget()->grab();
    // Shows that DrawItem did run, so the 0 in m_drawn comes from the missing image and not from a
    // paint that never happened.
    EXPECT_GE(blank.draws, 1);
    EXPECT_EQ(blank.m_drawn, 0) << "without a normal image nothing is drawn";
}

namespace {
class ClickOwner : public CDialog {
public:
    ClickOwner() : CDialog(kHostTemplate) {}
    int clicked = 0;
    void OnPlay() { ++clicked; }
    const MessageMapBase* GetMessageMap() const override { return &kMap; }
    static const MessageMap<ClickOwner> kMap;
};
// The id must be the one given to the button's Create, 101, or the click would not reach OnPlay.
const MessageMap<ClickOwner> ClickOwner::kMap{OnCommandId(101, &ClickOwner::OnPlay)};
}  // namespace

TEST_F(SkinButton, AClickSendsTheButtonsCommandToItsOwner) {
    ClickOwner owner;
    owner.Create();
    CSkinButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {1, 1, 17, 16}, &owner, 101));
    button.LoadBitmaps(kNormal, 0, 0, 0);
    // click() presses and releases within the call, so the count can be checked without processing
    // events.
    qobject_cast<QAbstractButton*>(button.Widget())->click();
    EXPECT_EQ(owner.clicked, 1);
    // TearDown ends only m_host, so this second dialog is ended here.
    owner.EndDialog(IDCANCEL);
}

namespace {
// Makes its button at run time, as the player's main window makes its skin.
class ModalHost : public CDialog {
public:
    ModalHost() : CDialog(kHostTemplate) {}
    // A member of the host, so the handle outlives the modal run and can still be asked after
    // DoModal returns.
    CSkinButton button;

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, {1, 1, 17, 16}, this, 101);
        button.LoadBitmaps(kNormal, 0, kLit, 0);
        // A timer of zero fires once the modal loop runs, after OnInitDialog has returned. The
        // grab then makes the first paint, which sets m_drawn, and EndDialog makes DoModal return
        // IDOK.
        QTimer::singleShot(0, [this] {
            button.Widget()->grab();
            EndDialog(IDOK);
        });
        return TRUE;
    }
};
}  // namespace

TEST_F(SkinButton, AHandleForgetsItsWindowWhenTheModalRunEnds) {
    ModalHost host;
    EXPECT_EQ(host.DoModal(), IDOK);
    // Carries out pending deleteLater calls now, since no event loop is running here to do it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // m_drawn keeps its 1 after the window is gone, so the SetLit below meets a button that counts
    // as painted but has no widget.
    EXPECT_EQ(host.button.m_drawn, 1);
    EXPECT_EQ(host.button.Widget(), nullptr) << "the window went with the modal run";
    host.button.SetLit(1);  // repaints nothing, touches nothing freed
    EXPECT_FALSE(host.button.ShowWindow(SW_HIDE));
}
