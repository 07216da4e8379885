// The volume: the wheel over the face and the volume keys move it in steps of 5 %, the text
// display says it for a second, and the settings keep it. Only the engine's volume changes: a
// track's own loudness is never touched.

#include "player/window/player_dlg.h"

#include <algorithm>

namespace {

constexpr int kVolumeStep = 5;
constexpr UINT kVolumeTextMs = 1000;

}  // namespace

void CPlayerDlg::SetVolume(int percent) {
    m_volume = std::clamp(percent, 0, 100);
    m_hMediaWnd.SetVolume(m_volume);
    // Also at either end, so that a key pressed there is seen to be taken.
    ShowText("Volume " + std::to_string(m_volume) + "%");
    SetTimer(kTimerVolumeText, kVolumeTextMs);
}

void CPlayerDlg::EndVolumeText() {
    KillTimer(kTimerVolumeText);
    ShowText(m_chooserDlg.GetCurrentTitle());
}

void CPlayerDlg::OnVolumeUp() { SetVolume(m_volume + kVolumeStep); }

void CPlayerDlg::OnVolumeDown() { SetVolume(m_volume - kVolumeStep); }

BOOL CPlayerDlg::OnMouseWheel(UINT, short delta, CPoint) {
    // A fine wheel turns by fractions of a notch: they add up to steps.
    m_wheelTurn += delta;
    const int notches = m_wheelTurn / WHEEL_DELTA;
    m_wheelTurn -= notches * WHEEL_DELTA;
    if (notches != 0) SetVolume(m_volume + notches * kVolumeStep);
    return TRUE;
}
