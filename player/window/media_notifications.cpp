// The media window that plays every track: its creation and place, when it shows, and what its
// position reports do to the display and the play order.

#include "player/window/player_dlg.h"

#include <algorithm>

#include "player/skin/skin_layout.h"

namespace {

constexpr uint32_t kMediaWindowStyle = WS_CAPTION | WS_THICKFRAME | MCIWNDF_NOOPEN | MCIWNDF_NOTIFYPOS |
                                       MCIWNDF_NOTIFYMODE | MCIWNDF_NOMENU | MCIWNDF_NOPLAYBAR;
static_assert(kMediaWindowStyle == 0x00C4830Au);
constexpr int kMediaWindowWidth = 348;
constexpr UINT kActivePeriodMs = 500;
constexpr UINT kInactivePeriodMs = 1000;
// Room for the media window's caption and a picture of a usual size.
constexpr int kRoomBelow = 280;

}  // namespace

void CPlayerDlg::CreateMediaWindow() {
    m_hMediaWnd.Create(this, kMediaWindowStyle);
    // A first run has no place stored: the default one lies over the face, and the media window,
    // kept above its owner, would take its buttons. Just below the face, on the screen, instead.
    if (!m_playStored) {
        CRect face, work;
        GetWindowRect(&face);
        m_playX = face.left;
        m_playY = face.bottom;
        if (GetWorkArea(this, &work)) {
            m_playX = std::clamp(m_playX, int(work.left), std::max(int(work.left), int(work.right) - kMediaWindowWidth));
            // At the bottom of the screen there is no room below: above the face then.
            if (m_playY + kRoomBelow > work.bottom) m_playY = std::max(int(work.top), int(face.top) - kRoomBelow);
        }
    }
    // Height 0 is only the start: opening a video sizes the window to its picture.
    m_hMediaWnd.SetWindowPos(nullptr, m_playX, m_playY, kMediaWindowWidth, 0, SWP_NOACTIVATE);
    m_hMediaWnd.SetActiveTimer(kActivePeriodMs);
    m_hMediaWnd.SetInactiveTimer(kInactivePeriodMs);
}

void CPlayerDlg::ShowMediaWindow() { m_hMediaWnd.ShowWindow(CurrentTrackIsVideo() ? SW_SHOW : SW_HIDE); }

void CPlayerDlg::TakeLength(long lengthMs) {
    m_lengthMs = int(lengthMs);
    m_msPerPixel = m_lengthMs / kKnobTravel;
    if (m_msPerPixel == 0) m_msPerPixel = 1;
}

LRESULT CPlayerDlg::OnMediaLength(WPARAM, LPARAM lParam) {
    // What LoadCurrentTrack could not know while the file was still opening: its length, and
    // whether it holds a picture.
    TakeLength(long(lParam));
    ShowMediaWindow();
    ShowLamps();
    return 0;
}

LRESULT CPlayerDlg::OnMediaPosition(WPARAM, LPARAM lParam) {
    const long position = long(lParam);
    m_elapsedSeconds = unsigned(position / 1000);
    // The scale is at least 1 once a track is loaded; a report cannot come before that.
    m_knobX = int(position / (m_msPerPixel > 0 ? m_msPerPixel : 1));
    // Reports come twice a second: the digits and the knob are drawn only when what they show
    // changes.
    m_time.Update(m_elapsedSeconds);
    m_position.Update(m_knobX);
    if (position == m_lengthMs && AdvanceTrack()) LoadCurrentTrack();
    return 0;
}
