// The main window's painting: whole-window bitmaps, the text display, the time digits and the
// position bar, and the window's paint and erase requests.

#include "window/player_dlg.h"

#include <cstdio>

#include "skin/skin_layout.h"

namespace {

// A digit place shows 1 to 9 as they are and 0 for anything else.
unsigned ShownDigit(unsigned value) { return value >= 1 && value <= 9 ? value : 0; }

constexpr COLORREF kTextColour = RGB(255, 128, 0);
constexpr COLORREF kTextBackground = RGB(32, 32, 32);

}  // namespace

void CPlayerDlg::BlitBitmap(CWnd& area, CBitmap& bitmap, int x, int y) {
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

void CPlayerDlg::ShowText(const std::string& text) {
    // Said as it is drawn, for those who cannot see it.
    m_textDisplay.SetWindowText(text);
    BlitBitmap(m_textDisplay, m_bmpTextBack, 0, 0);
    CDC* dc = m_textDisplay.GetWindowDC();
    if (!dc) return;
    dc->SetBkColor(kTextBackground);
    dc->SetTextColor(kTextColour);
    dc->TextOut(0, 0, text);
    m_textDisplay.ReleaseDC(dc);
}

CBitmap& CPlayerDlg::DigitBitmap(unsigned value) { return m_bmpDigits[ShownDigit(value)]; }

void CPlayerDlg::ShowTime(unsigned seconds) {
    // The time as the digits show it, minutes' tens and all.
    char shown[8];
    std::snprintf(shown, sizeof shown, "%u%u:%u%u", ShownDigit(seconds / 600), (seconds / 60) % 10,
                  (seconds % 60) / 10, seconds % 10);
    m_timeDisplay.SetWindowText(shown);
    m_shownSeconds = seconds;
    BlitBitmap(m_timeDisplay, DigitBitmap(seconds / 600), kDigitX[0], kDigitsY);
    BlitBitmap(m_timeDisplay, DigitBitmap((seconds / 60) % 10), kDigitX[1], kDigitsY);
    BlitBitmap(m_timeDisplay, m_bmpColon, kColonX, kDigitsY);
    BlitBitmap(m_timeDisplay, DigitBitmap((seconds % 60) / 10), kDigitX[2], kDigitsY);
    BlitBitmap(m_timeDisplay, DigitBitmap(seconds % 10), kDigitX[3], kDigitsY);
}

void CPlayerDlg::ShowPosition() {
    m_shownKnobX = m_knobX;
    BlitBitmap(m_positionBar, m_bmpTrack, 0, 0);
    BlitBitmap(m_positionBar, m_bmpKnob, m_knobX + kKnobLeft, 0);
}

void CPlayerDlg::PaintSkin() {
    if (m_shaded) {
        BlitBitmap(*this, m_bmpShaded, 0, 0);
        BlitBitmap(m_titleStrip, m_bmpTitle, 0, 0);
        for (int id : {IDC_SQUARE, IDC_CLOSE, IDC_SHADE}) Button(id).Refresh();
        return;
    }
    BlitBitmap(*this, m_bmpBackground, 0, 0);
    BlitBitmap(m_titleStrip, m_bmpTitle, 0, 0);
    BlitBitmap(m_timeDisplay, m_bmpLcd, 0, 0);
    ShowPosition();
    ShowText(m_chooserDlg.GetCurrentTitle());
    ShowTime(m_elapsedSeconds);
    ShowLamps();
    for (int id : {IDC_SQUARE, IDC_CLOSE, IDC_SHADE, IDC_PLAYLIST, IDC_DICTIONARY, IDC_CONTINUOUS, IDC_LOOP, IDC_RANDOM,
                   IDC_ABOUT, IDC_HELP, IDC_PREVIOUS, IDC_REWIND, IDC_PLAY, IDC_FASTFORWARD, IDC_NEXT, IDC_STOP,
                   IDC_PAUSE})
        Button(id).Refresh();
}

void CPlayerDlg::OnPaint() {
    // Minimised, the window has no face: the desktop shows it by the icon given at start-up.
    if (IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    PaintSkin();
    m_painted = 1;
    CDialog::OnPaint();
}

BOOL CPlayerDlg::OnEraseBkgnd(CDC* dc) {
    if (m_painted) PaintSkin();
    return CDialog::OnEraseBkgnd(dc);
}
