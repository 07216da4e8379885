#include "player/skin/face_elements.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "player/skin/skin_layout.h"

namespace {

// A digit place shows 1 to 9 as they are and 0 for anything else.
unsigned ShownDigit(unsigned value) { return value >= 1 && value <= 9 ? value : 0; }

constexpr COLORREF kTextColour = RGB(255, 128, 0);
constexpr COLORREF kTextBackground = RGB(32, 32, 32);

// Hit rectangles take their right and bottom edges as well.
bool Covers(const CRect& rect, CPoint point) {
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

}  // namespace

void BlitBitmap(CWnd& area, CBitmap& bitmap, int x, int y) {
    CDC* target = area.GetWindowDC();
    if (!target) return;
    BITMAP info;
    CDC memory;
    memory.CreateCompatibleDC(target);
    memory.SetMapMode(target->GetMapMode());
    CBitmap* previous = memory.SelectObject(&bitmap);
    // A bitmap that did not load draws nothing; the rest of the skin still paints.
    if (previous && bitmap.GetBitmap(&info)) {
        target->BitBlt(x, y, info.bmWidth, info.bmHeight, &memory, 0, 0, SRCCOPY);
        memory.SelectObject(previous);
    }
    memory.DeleteDC();
    area.ReleaseDC(target);
}

void TimeDigits::Draw(unsigned seconds) {
    // The time as the digits show it, minutes' tens and all.
    char shown[8];
    std::snprintf(shown, sizeof shown, "%u%u:%u%u", ShownDigit(seconds / 600), (seconds / 60) % 10,
                  (seconds % 60) / 10, seconds % 10);
    m_area.SetWindowText(shown);
    m_shown = seconds;
    BlitBitmap(m_area, m_digits[ShownDigit(seconds / 600)], kDigitX[0], kDigitsY);
    BlitBitmap(m_area, m_digits[ShownDigit((seconds / 60) % 10)], kDigitX[1], kDigitsY);
    BlitBitmap(m_area, m_colon, kColonX, kDigitsY);
    BlitBitmap(m_area, m_digits[ShownDigit((seconds % 60) / 10)], kDigitX[2], kDigitsY);
    BlitBitmap(m_area, m_digits[ShownDigit(seconds % 10)], kDigitX[3], kDigitsY);
}

void PositionKnob::Draw(int offset) {
    m_shown = offset;
    BlitBitmap(m_bar, m_track, 0, 0);
    BlitBitmap(m_bar, m_knob, offset + kKnobLeft, 0);
}

bool PositionKnob::Hit(CPoint point, int offset) const {
    const int left = m_place.left + offset + kKnobLeft;
    return Covers({left, m_place.top, left + kKnobWidth, m_place.bottom}, point);
}

int PositionKnob::DragOffset(int x, int grab) { return std::clamp(x - grab, 0, kLastKnobOffset); }

bool TextDisplay::Hit(CPoint point) const { return Covers(m_place, point); }

void TextDisplay::Draw(const std::string& text) {
    // Said as it is drawn, for those who cannot see it.
    m_area.SetWindowText(text);
    m_shown = text;
    BlitBitmap(m_area, m_background, 0, 0);
    CDC* dc = m_area.GetWindowDC();
    if (!dc) return;
    dc->SetBkColor(kTextBackground);
    dc->SetTextColor(kTextColour);
    dc->TextOut(0, 0, text);
    m_area.ReleaseDC(dc);
}

void Lamps::Draw(const LampStates& states) {
    m_shown = states;
    const std::pair<const LampLayout&, bool> lamps[] = {
        {kDictionaryLamp, states.dictionary},
        {kTagLamp, states.tag},
        {kVideoLamp, states.video},
        {kAudioLamp, states.audio},
    };
    for (const auto& [lamp, lit] : lamps)
        BlitBitmap(m_area, m_bitmaps[(lit ? lamp.lit : lamp.unlit) - IDB_FIRST_LAMP], lamp.x, kLampsY);
}
