// The main window's painting: whole-window bitmaps, the text display, the time digits and the
// position bar, and the window's paint and erase requests.

#include "player/window/player_dlg.h"

#include "player/skin/skin_layout.h"

void CPlayerDlg::ShowText(const std::string& text) { m_text.Draw(text); }

void CPlayerDlg::ShowTime(unsigned seconds) { m_time.Draw(seconds); }

void CPlayerDlg::ShowPosition() { m_position.Draw(m_knobX); }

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
