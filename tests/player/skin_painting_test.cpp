// Painting the skin, compared pixel for pixel with the bitmaps it is drawn from: the whole face,
// the time digits, the knob, the lamps, the text display, the shaded strip, the erase before the
// first paint, and the face at twice the scale.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QIcon>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <functional>
#include <map>

#include "player/res/resource_ids.h"
#include "player_fixture.h"
#include "skin_pixels.h"
#include "tests/support/process.h"
#include "tests/support/recording_media_engine.h"

using namespace testwav;

namespace {

constexpr UINT kDigitZero = 232;
// The figures 1 to 9 have the ids 222 to 230, so '2' gives 223. Zero does not follow that rule: it
// is 232, after 231, the mark between minutes and seconds.
UINT DigitId(char figure) { return figure == '0' ? kDigitZero : UINT(221 + (figure - '0')); }

class SkinPainting : public PlayerWindow {
protected:
    // The album and the dictionary are written before Create, so that they are there when the
    // player starts. Tests call this themselves rather than from SetUp, because some must act
    // before the window exists or before its first paint. The last processEvents lets paints that
    // are still waiting finish.
    void Start(const std::string& album = "", const std::string& dictionary = "") {
        WriteFile("default.alb", album);
        WriteFile("default.dic", dictionary);
        ASSERT_TRUE(m_dlg.Create());
        ASSERT_TRUE(WaitForThePaint());
        QApplication::processEvents();
    }
    // The first paint has drawn the face's background, border and all.
    bool Painted() { return ShowsBitmap(m_dlg, 0, 0, 201, 0, 1); }
    // Gives up after three seconds, so that a player that never paints fails the test and does not
    // hang it. The face is looked at once more at the end, so a paint made in the last round still
    // counts.
    bool WaitForThePaint() {
        QElapsedTimer clock;
        clock.start();
        while (!Painted() && clock.elapsed() < 3000) QApplication::processEvents();
        return Painted();
    }
    void TearDown() override {
        m_dlg.EndDialog(IDCANCEL);
        PlayerWindow::TearDown();
    }
    CWnd& AreaWnd(int id) { return m_dlg.Area(id); }

    RecordingMedia m_media;
    CPlayerDlg m_dlg;
};

QImage Resource(UINT id) { return BitmapImage(id); }

// The face as the bitmaps make it: the background, each display area's content and each button's
// image, every element one pixel in from the outer corner.
QImage ExpectedFace(const std::map<int, UINT>& litButtons) {
    QImage face = Resource(201);
    QPainter painter(&face);
    // Draws an image at x, y within an element and clips it to that element, as a window would cut
    // it. The +1 turns client coordinates into those of the whole window, which include the
    // border.
    auto at = [&](const CRect& client, int x, int y, UINT id) {
        painter.save();
        painter.setClipRect(QRect(client.left + 1, client.top + 1, client.Width(), client.Height()));
        painter.drawImage(client.left + 1 + x, client.top + 1 + y, Resource(id));
        painter.restore();
    };
    for (const DisplayAreaLayout& area : kDisplayAreas) {
        switch (area.id) {
            case IDC_TITLE_STRIP: at(area.rect, 0, 0, 191); break;
            case IDC_TEXT_DISPLAY: at(area.rect, 0, 0, 170); break;
            case IDC_POSITION_BAR:
                // The track goes first and the knob over it. Column 2 is the knob's place at
                // offset 0.
                at(area.rect, 0, 0, 202);
                at(area.rect, 2, 0, 220);
                break;
            case IDC_TIME_DISPLAY:
                at(area.rect, 0, 0, 192);
                // The time 00:00: two digits, the mark 231 at 35, two digits. The lamps stand in a
                // row of their own at y 33.
                for (int x : {5, 20, 41, 56}) at(area.rect, x, 5, kDigitZero);
                at(area.rect, 35, 5, 231);
                // No track: no title source, and what is not video counts as audio.
                at(area.rect, 5, 33, 242);
                at(area.rect, 22, 33, 244);
                at(area.rect, 39, 33, 246);
                at(area.rect, 56, 33, 241);
                break;
        }
    }
    for (const SkinButtonLayout& button : kSkinButtons) {
        const auto lit = litButtons.find(button.id);
        // A button named in litButtons is expected with the image given there, and the others with
        // their normal one.
        at(button.rect, 0, 0, lit != litButtons.end() ? lit->second : button.normal);
    }
    return face;
}

}  // namespace

TEST_F(SkinPainting, TheFirstPaintShowsTheWholeFaceWithStopAndContinuousLit) {
    Start();
    const QImage shown = m_dlg.Widget()->grab().toImage();
    EXPECT_TRUE(SameImage(shown, ExpectedFace({{IDC_STOP, 189}, {IDC_CONTINUOUS, 206}})));
}

TEST_F(SkinPainting, TheTimeShowsMinutesAndSecondsWithTheTensOfMinutesWrappingAtAHundred) {
    Start();
    // 5999 seconds are 99:59, the last time that fits four digits. 6125 seconds are 102 minutes
    // and 5 seconds, and the hundred is dropped: 02:05.
    const struct {
        unsigned seconds;
        const char* shown;
    } cases[] = {{0, "0000"}, {59, "0059"}, {60, "0100"}, {599, "0959"}, {3599, "5959"},
                 {5999, "9959"}, {6000, "0000"}, {6125, "0205"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        m_dlg.ShowTime(c.seconds);
        const int places[4] = {5, 20, 41, 56};
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TIME_DISPLAY), places[i], 5, DigitId(c.shown[i])));
        EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TIME_DISPLAY), 35, 5, 231));
    }
}

TEST_F(SkinPainting, TheKnobStandsTwoPixelsRightOfItsOffsetAndIsNotClamped) {
    Start();
    // The knob is 20 pixels wide and the bar 164. At offset 141 it covers columns 143 to 162 and
    // one column of track is left. At 150 it starts at 152 and its last 8 columns are cut off by
    // the bar's edge.
    const struct {
        int offset;
        int knobFrom, knobTo;  // the bar's columns the knob covers, the rest is track
    } cases[] = {{0, 2, 22}, {141, 143, 163}, {150, 152, 164}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        // No track: a millisecond a pixel.
        Report(m_dlg, c.offset);
        CWnd& bar = AreaWnd(IDC_POSITION_BAR);
        // Track, knob and track again: the three checks together cover the bar's 164 columns, so a
        // trace of the knob's earlier place would be found.
        EXPECT_TRUE(ShowsBitmap(bar, 0, 0, 202, 0, c.knobFrom));
        EXPECT_TRUE(ShowsBitmap(bar, c.knobFrom, 0, 220, 0, c.knobTo - c.knobFrom));
        EXPECT_TRUE(ShowsBitmap(bar, 0, 0, 202, c.knobTo, 164));
    }
}

TEST_F(SkinPainting, EachLampShowsItsLitOrUnlitImage) {
    // The film is only named in the album and never written to disk. Its lamps must still show a
    // video with a title from the dictionary.
    const std::string film = (m_dir.Path() / "film.avi").string();
    const std::string song = m_dir.Write("song.wav", CommonWave(Audio(8), InfoList({{"INAM", InfoText("Song")}})));
    const std::string plain = m_dir.Write("plain.wav", CommonWave(Audio(8)));
    Start(film + "\n" + song + "\n" + plain + "\n", "film.avi\nA film\n");
    // The first two lamps tell where the title comes from: 243 is the dictionary's lit image and
    // 242 its unlit one, 245 and 244 are the tag's. The other two tell the kind: 246 and 240 for
    // audio, 247 and 241 for video. With a title from the file name, both title lamps are unlit.
    const struct {
        const char* name;
        UINT lamps[4];  // at x 5, 22, 39, 56
    } cases[] = {
        {"a video named by the dictionary", {243, 244, 240, 247}},
        {"audio titled by its tag", {242, 245, 246, 241}},
        {"audio by its file name", {242, 244, 246, 241}},
    };
    // The player starts on the album's first track, so the first row needs no press. The rows must
    // keep the order of the album, as each press of Next moves on by one.
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) Press(m_dlg, IDC_NEXT);
        first = false;
        const int places[4] = {5, 22, 39, 56};
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TIME_DISPLAY), places[i], 33, c.lamps[i]));
    }
}

TEST_F(SkinPainting, TextIsOneOpaqueOrangeLineCutAtTheDisplaysRightEdge) {
    Start();
    EXPECT_LE(SystemFontLineHeight(), 16) << "the line fits the display";
    m_dlg.ShowText(std::string(80, 'W'));
    CWnd& text = AreaWnd(IDC_TEXT_DISPLAY);
    const COLORREF orange = RGB(255, 128, 0), back = RGB(32, 32, 32);
    int lastInked = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 238; ++x) {
            const COLORREF shown = ShownAt(text, x, y);
            // Sharp glyphs: nothing between the two colours.
            ASSERT_TRUE(shown == orange || shown == back) << x << "," << y << ": " << std::hex << shown;
            if (shown == orange) lastInked = std::max(lastInked, x);
        }
    // Not 237, the display's last column, because a gap between or inside the letters can fall on
    // the last few columns.
    EXPECT_GE(lastInked, 230) << "the text runs to the edge, no ellipsis";
    // Nothing spills onto the face beside the display.
    EXPECT_TRUE(ShowsBitmap(m_dlg, 0, 0, 201));
}

TEST_F(SkinPainting, ShadedOnlyTheStripAndTheTitleAreDrawnOfTheFace) {
    Start();
    // Mark what the shaded paint must leave alone, then paint shaded.
    const COLORREF mark = RGB(255, 0, 255);
    const int untouched[] = {IDC_TEXT_DISPLAY, IDC_TIME_DISPLAY, IDC_POSITION_BAR};
    // The title strip is marked too, although it is expected to be painted: finding its image
    // afterwards proves that it was drawn anew and is not left over from Start.
    for (int id : {IDC_TEXT_DISPLAY, IDC_TIME_DISPLAY, IDC_POSITION_BAR, IDC_TITLE_STRIP}) {
        CDC* dc = AreaWnd(id).GetWindowDC();
        // 300 by 300 is larger than the whole face of 266 by 114, so the fill covers an area
        // whatever its size.
        dc->FillSolidRect({0, 0, 300, 300}, mark);
        AreaWnd(id).ReleaseDC(dc);
    }
    Press(m_dlg, IDC_SHADE);

    // The strip's last row lies below the rolled-up window.
    const QImage strip = Resource(195);
    // QImage gives a pixel as ARGB, with red in the higher byte, while a COLORREF has red in the
    // lowest, hence ToColorRef before the comparison.
    for (int y = 0; y < kShadedHeight; ++y)
        for (int x = 0; x < strip.width(); ++x)
            ASSERT_EQ(ShownAt(m_dlg, x, y), ToColorRef(strip.pixel(x, y))) << "the strip at " << x << "," << y;
    EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TITLE_STRIP), 0, 0, 191));
    for (int id : untouched) {
        CRect client;
        AreaWnd(id).GetClientRect(&client);
        for (int y = 0; y < client.Height(); ++y)
            for (int x = 0; x < client.Width(); ++x)
                ASSERT_EQ(ShownAt(AreaWnd(id), x, y), mark) << id << " is left alone, at " << x << "," << y;
    }
}

TEST_F(SkinPainting, RolledUpTheWindowShowsTheStripsUpperTwentyTwoRows) {
    Start();
    Press(m_dlg, IDC_SHADE);
    // Lets the window take its new height and repaint before it is grabbed.
    QApplication::processEvents();
    const QImage shown = m_dlg.Widget()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(266, 22));
    QImage wanted = Resource(195).copy(0, 0, 266, 22);
    QPainter painter(&wanted);
    painter.drawImage(17, 7, Resource(191));
    // Of the buttons only these three are expected in the rolled-up window, with their normal
    // images and at the same places as on the full face.
    for (const SkinButtonLayout& button : kSkinButtons)
        if (button.id == IDC_SQUARE || button.id == IDC_SHADE || button.id == IDC_CLOSE)
            painter.drawImage(button.rect.left + 1, button.rect.top + 1, Resource(button.normal));
    painter.end();
    EXPECT_TRUE(SameImage(shown, wanted));
}

TEST_F(SkinPainting, AnEraseBeforeTheFirstPaintDrawsNoSkin) {
    // Start is not used here because it waits for the first paint, and this test needs the window
    // as it is before that.
    WriteFile("default.alb", "");
    WriteFile("default.dic", "");
    ASSERT_TRUE(m_dlg.Create());
    // If the face were already painted, the checks below would say nothing about an early erase.
    ASSERT_FALSE(Painted()) << "not painted yet";
    Message erase{MessageKind::EraseBkgnd};
    erase.dc = m_dlg.GetDC();
    m_dlg.SendMessageToWindow(erase);
    m_dlg.ReleaseDC(erase.dc);
    // The skin would have drawn the border and the displays; the window system's erase fills the
    // client area only.
    const QImage background = Resource(201);
    EXPECT_NE(ShownAt(m_dlg, 0, 0), ToColorRef(background.pixel(0, 0)));
    EXPECT_FALSE(ShowsBitmap(AreaWnd(IDC_TITLE_STRIP), 0, 0, 191));
    // Only the first five columns are compared. The first digit starts at x 5, so these would show
    // the plain background 192 if the skin had been drawn.
    EXPECT_FALSE(ShowsBitmap(AreaWnd(IDC_TIME_DISPLAY), 0, 0, 192, 0, 5));

    // Once painted, an erase paints the skin first.
    ASSERT_TRUE(WaitForThePaint());
    CDC* dc = m_dlg.Area(IDC_TITLE_STRIP).GetWindowDC();
    // Spoils the title strip so that it has to be drawn again. The test processes no events
    // between this fill and the check, so the strip must be restored by the erase message and not
    // by a later paint.
    dc->FillSolidRect({0, 0, 223, 9}, RGB(255, 0, 255));
    m_dlg.Area(IDC_TITLE_STRIP).ReleaseDC(dc);
    erase.dc = m_dlg.GetDC();
    m_dlg.SendMessageToWindow(erase);
    m_dlg.ReleaseDC(erase.dc);
    EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TITLE_STRIP), 0, 0, 191));
}

TEST_F(SkinPainting, AtTwiceTheScaleEachPixelBecomesASquareOfFour) {
    // Two runs of the player, at scale 1 and at scale 2, each on a screen of that density.
    auto render = [this](int scale) {
        // Each scale has its own folder, which also serves as its configuration home, so the
        // second run cannot pick up settings left by the first.
        const std::string folder = (m_dir.Path() / ("scale" + std::to_string(scale))).string();
        const std::string out = folder + ".png";
        std::filesystem::create_directories(folder);
        // Qt reads the scale factor when the application starts, so it cannot be changed within
        // this process. env sets the variables for the child alone, and the offscreen platform
        // needs no display.
        testsupport::Require(testsupport::Run({"env", "QT_QPA_PLATFORM=offscreen", "QT_SCALE_FACTOR=" + std::to_string(scale),
                                               "XDG_CONFIG_HOME=" + folder, SKIN_RENDER, folder, out,
                                               "Scaled, never smoothed"}),
                             "skin_render");
        return QImage(QString::fromStdString(out)).convertToFormat(QImage::Format_RGB32);
    };
    const QImage once = render(1), twice = render(2);
    ASSERT_EQ(once.size(), QSize(266, 114));
    // FastTransformation repeats pixels without mixing neighbours, so 266 by 114 becomes 532 by
    // 228 with each pixel as a block of two by two. A smoothed edge in the second run would differ
    // from it.
    EXPECT_TRUE(SameImage(twice, once.scaled(once.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}

TEST_F(SkinPainting, AnIdleWindowPaintsNoMore) {
    Start();
    // Installed on the top window alone, this counts that widget's own paint events and not those
    // of its children.
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    // Gives paints left over from the start time to finish before counting begins.
    QTest::qWait(100);
    m_dlg.Widget()->installEventFilter(&counter);
    QTest::qWait(300);
    EXPECT_EQ(counter.paints, 0);
    m_dlg.Widget()->removeEventFilter(&counter);
}

TEST_F(SkinPainting, ABitmapThatCannotBeLoadedLeavesOnlyWhatItDrawsUndrawn) {
    // Static, so that the text stays valid for as long as the registration may refer to it.
    static const char* const kBroken[] = {"no image at all"};
    RegisterBitmapResource(170, kBroken);  // the text display's background
    RegisterBitmapResource(220, kBroken);  // the knob
    // Checks the condition the test rests on: with the two ids overridden, loading them really
    // fails.
    for (UINT id : {170u, 220u}) {
        CBitmap broken;
        ASSERT_FALSE(broken.LoadBitmap(id)) << id << " loads nothing while the player starts";
    }
    Start();
    // The broken entries are needed only while the player starts. They are taken out here so that
    // they do not stay for tests that run later in the same process.
    UnregisterBitmapResource(170);
    UnregisterBitmapResource(220);
    EXPECT_TRUE(ShowsBitmap(m_dlg, 0, 0, 201));
    EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TITLE_STRIP), 0, 0, 191));
    EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_POSITION_BAR), 0, 0, 202)) << "the track, and no knob over it";
    m_dlg.ShowText("Still shown");
    bool inked = false;
    for (int x = 0; x < 60 && !inked; ++x)
        for (int y = 0; y < 16 && !inked; ++y) inked = ShownAt(AreaWnd(IDC_TEXT_DISPLAY), x, y) == RGB(255, 128, 0);
    EXPECT_TRUE(inked) << "the text without its background";
}

TEST_F(SkinPainting, TheWindowCarriesTheIconTheDesktopShowsWhenMinimised) {
    Start();
    // QImage's comparison also takes the format into account, so both images are brought to ARGB32
    // first.
    const QImage icon = m_dlg.Widget()->windowIcon().pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage resource = QImage(":/icons/234.png").convertToFormat(QImage::Format_ARGB32);
    // An icon file that could not be read would give a null image, whose size is 0 by 0, and the
    // test stops here.
    ASSERT_EQ(resource.size(), QSize(32, 32));
    EXPECT_EQ(icon, resource);
}

namespace {

// Paint events of a window and of everything in it, by widget.
struct PaintCounter : QObject {
    // A filter on the application sees the events of its widgets, children included, which a
    // filter on the window alone would not. Counting lasts as long as this object does.
    explicit PaintCounter(QWidget* window) : window(window) { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(object);
        if (event->type() == QEvent::Paint && widget && (widget == window || window->isAncestorOf(widget)))
            ++paints[widget];
        // False lets the event go on to its widget, so counting does not hold back the painting.
        return false;
    }
    int Total() const {
        int total = 0;
        for (const auto& [widget, count] : paints) total += count;
        return total;
    }
    QWidget* window;
    std::map<QWidget*, int> paints;
};

}  // namespace

// Whatever touched the face, it paints what changed and then stops: no paint asks for another,
// and a position report that changes nothing shown paints nothing.
TEST_F(SkinPainting, TouchedTheFaceSettlesAndThenPaintsNothing) {
    const std::string track = m_dir.Write("a.wav", CommonWave(Audio(8)));
    Start(track + "\n");
    QWidget* window = m_dlg.Widget();
    window->activateWindow();
    // The key presses below are meant for an active window. Waiting here also keeps repaints
    // caused by the activation out of the counts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* play = m_dlg.Button(IDC_PLAY).Widget();
    QWidget* loop = m_dlg.Button(IDC_LOOP).Widget();
    // The rows run on one window and build on each other: the second click on Loop undoes the
    // first, Stop follows Play, and the report of 1020 needs the one of 1000 just before it.
    const struct {
        const char* what;
        std::function<void()> touch;
        bool countFromTheTouch;  // nothing may paint even while the event is handled
    } cases[] = {
        {"the pointer rests on a button", [&] { QTest::mouseMove(play, play->rect().center()); }, false},
        {"an option pressed", [&] { QTest::mouseClick(loop, Qt::LeftButton); }, false},
        {"an option pressed back", [&] { QTest::mouseClick(loop, Qt::LeftButton); }, false},
        {"Play then Stop by key",
         [&] {
             QTest::keyClick(window, Qt::Key_X);
             QTest::keyClick(window, Qt::Key_V);
         },
         false},
        {"a position report of a new second", [&] { Report(m_dlg, 1000); }, false},
        // 10,000 ms over 142 pixels: 1000 and 1020 ms both put the knob at 14.
        {"a position report with the same second and knob", [&] { Report(m_dlg, 1020); }, true},
        {"the pointer gone", [&] { QTest::mouseMove(window, QPoint(-50, -50)); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // Made before the touch, so that where countFromTheTouch is set, paints made while the
            // touch is handled count too. In the other rows they are cleared after 200 ms, and the
            // 300 ms after that must be quiet.
            PaintCounter counter(window);
            c.touch();
            if (!c.countFromTheTouch) {
                QTest::qWait(200);  // the paints that show the change
                counter.paints.clear();
            }
            QTest::qWait(300);
            EXPECT_EQ(counter.Total(), 0);
        }
    }
    EXPECT_EQ(LitButtons(m_dlg), (std::vector<int>{IDC_STOP, IDC_CONTINUOUS})) << "the touches did what they do";
}

// A report repaints the digits when the second changes and the bar when the knob moves, and
// nothing else.
TEST_F(SkinPainting, APositionReportRepaintsOnlyWhatItChanged) {
    const std::string track = m_dir.Write("a.wav", CommonWave(Audio(8)));
    Start(track + "\n");
    QWidget* time = AreaWnd(IDC_TIME_DISPLAY).Widget();
    QWidget* bar = AreaWnd(IDC_POSITION_BAR).Widget();
    // The rows run in order, each compared with what the one before left on show. At about 70 ms a
    // pixel, 1980 puts the knob at 28, and 2000 leaves it there, as 29 is not reached before 2030.
    // The paint counts are used only as zero or not zero, since one change may take more than one
    // paint event.
    const struct {
        long position;
        int timePaints, barPaints;
    } cases[] = {
        {500, 0, 1},    // knob 7, still 00:00
        {1000, 1, 1},   // 00:01, knob 14
        {1020, 0, 0},   // the same
        {1980, 0, 1},   // knob 28, still 00:01
        {2000, 1, 0},   // 00:02, knob still 28
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        PaintCounter counter(m_dlg.Widget());
        Report(m_dlg, c.position);
        QTest::qWait(150);
        EXPECT_EQ(counter.paints[time] > 0, c.timePaints > 0);
        EXPECT_EQ(counter.paints[bar] > 0, c.barPaints > 0);
        // Asking the map for a widget that did not paint adds an entry of 0, which leaves the
        // total as it was. A paint of the window itself, a button or another area would make the
        // total larger than the sum.
        EXPECT_EQ(counter.Total(), counter.paints[time] + counter.paints[bar]) << "nothing else paints";
    }
    EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_TIME_DISPLAY), 56, 5, DigitId('2')));
    // Offset 28 puts the knob's left edge at column 30, two pixels further right, and its 20
    // columns are compared.
    EXPECT_TRUE(ShowsBitmap(AreaWnd(IDC_POSITION_BAR), 30, 0, 220, 0, 20)) << "the knob at offset 28";
}
