// The player as the desktop's media controls see it: the lit buttons are its state, the chooser's
// title and the media window's length its track.
#include "player_dlg.h"
#include "res/resource_ids.h"

MediaPlayerState CPlayerDlg::DesktopState() {
    MediaPlayerState state;
    if (Button(IDC_PLAY).IsLit())
        state.status = Button(IDC_PAUSE).IsLit() ? MediaPlayerState::kPaused : MediaPlayerState::kPlaying;
    if (m_chooserDlg.GetTitleCount() > 0) {
        state.track = m_chooserDlg.GetCurrent();
        state.title = m_chooserDlg.GetCurrentTitle();
        state.path = m_playlistDlg.GetAlbumEntry(state.track);
        state.lengthMs = m_lengthMs;
        state.positionMs = m_hMediaWnd.GetPosition();
    }
    return state;
}

void CPlayerDlg::RegisterMediaControls() {
    m_mediaControls.Register("ondelle", "Ondelle", this, {IDC_PLAY, IDC_PAUSE, IDC_STOP, IDC_NEXT, IDC_PREVIOUS},
                             [this] { return DesktopState(); });
}
