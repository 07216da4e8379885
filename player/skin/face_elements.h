#pragma once
// The face's elements: each draws itself into its display area from the skin's bitmaps, in the
// area's own pixels. Update draws only when what it shows has changed since it last drew; Draw
// draws in any case, for a face that has just been painted under it. Those that take the pointer
// hit-test a point of the face in skin pixels, edges included.

#include <array>
#include <optional>
#include <string>

#include "platform/controls/static_control.h"
#include "platform/gdi.h"
#include "player/res/bitmap_ids.h"

// The bitmap at (x, y) of the window; one that did not load draws nothing.
void BlitBitmap(CWnd& area, CBitmap& bitmap, int x, int y);

// mm:ss, the tens of minutes wrapping at a hundred minutes.
class TimeDigits {
public:
    TimeDigits(CStatic& area, std::array<CBitmap, 10>& digits, CBitmap& colon)
        : m_area(area), m_digits(digits), m_colon(colon) {}
    void Draw(unsigned seconds);
    void Update(unsigned seconds) {
        if (m_shown != seconds) Draw(seconds);
    }

private:
    CStatic& m_area;
    std::array<CBitmap, 10>& m_digits;  // 0 to 9
    CBitmap& m_colon;
    std::optional<unsigned> m_shown;  // nothing before the first draw
};

// The track with the knob at an offset, which is not clamped: at a track's very end it may stand
// a little past the last offset a drag reaches.
class PositionKnob {
public:
    // place: the bar on the face.
    PositionKnob(CStatic& bar, const CRect& place, CBitmap& track, CBitmap& knob)
        : m_bar(bar), m_place(place), m_track(track), m_knob(knob) {}
    void Draw(int offset);
    void Update(int offset) {
        if (m_shown != offset) Draw(offset);
    }
    // On the knob at this offset: a pixel wider and taller than its image, so that its
    // right and bottom edges can be taken too.
    bool Hit(CPoint point, int offset) const;
    // Where a drag puts the knob: the pointer at x, grabbed grab pixels right of the knob's
    // offset; the track's ends hold it.
    static int DragOffset(int x, int grab);

private:
    CStatic& m_bar;
    CRect m_place;
    CBitmap& m_track;
    CBitmap& m_knob;
    std::optional<int> m_shown;
};

// One line of text on its background, also given to assistive technology.
class TextDisplay {
public:
    // place: the display on the face.
    TextDisplay(CStatic& area, const CRect& place, CBitmap& background)
        : m_area(area), m_place(place), m_background(background) {}
    void Draw(const std::string& text);
    void Update(const std::string& text) {
        if (m_shown != text) Draw(text);
    }
    bool Hit(CPoint point) const;

private:
    CStatic& m_area;
    CRect m_place;
    CBitmap& m_background;
    std::optional<std::string> m_shown;
};

// The four lamps under the time: the title's source, then video or audio.
struct LampStates {
    bool dictionary = false, tag = false, video = false, audio = false;
    bool operator==(const LampStates&) const = default;
};

class Lamps {
public:
    // The lamps' bitmaps from IDB_FIRST_LAMP on.
    Lamps(CStatic& area, std::array<CBitmap, IDB_LAMP_COUNT>& bitmaps) : m_area(area), m_bitmaps(bitmaps) {}
    void Draw(const LampStates& states);
    void Update(const LampStates& states) {
        if (m_shown != states) Draw(states);
    }

private:
    CStatic& m_area;
    std::array<CBitmap, IDB_LAMP_COUNT>& m_bitmaps;
    std::optional<LampStates> m_shown;
};
