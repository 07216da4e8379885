// The player as the desktop's media controls see it: the lit buttons and the engine are its state,
// the chooser's title and the media window's length its track, the options its loop and shuffle.
#include <sstream>

#include "player/desktop/entry_mime_types.h"
#include "player/res/resource_ids.h"
#include "player/window/player_dlg.h"

const char kPlayerBusName[] = "ondelle";

namespace {

// The types of the desktop entry (its MimeType line, read by the build).
std::vector<std::string> DesktopEntryMimeTypes() {
    std::vector<std::string> types;
    std::istringstream line{std::string(ONDELLE_MIME_TYPES)};
    for (std::string type; line >> type;) types.push_back(type);
    return types;
}

}  // namespace

MediaPlayerState CPlayerDlg::DesktopState() {
    MediaPlayerState state;
    if (Button(IDC_PLAY).IsLit() && Button(IDC_PAUSE).IsLit())
        state.status = MediaPlayerState::kPaused;
    else if (EnginePlays())
        state.status = MediaPlayerState::kPlaying;
    if (m_chooserDlg.GetTitleCount() > 0) {
        state.track = m_chooserDlg.GetCurrent();
        state.title = m_chooserDlg.GetCurrentTitle();
        state.path = m_playlistDlg.GetAlbumEntry(state.track);
        state.lengthMs = m_lengthMs;
        state.positionMs = m_hMediaWnd.GetPosition();
    }
    state.canGoNext = CanAdvanceTrack() != FALSE;
    state.canGoPrevious = CanGoPrevious() != FALSE;
    // Loop acts only within Continuous: without it a track that ends stays at its end.
    if (!Button(IDC_CONTINUOUS).IsLit())
        state.loop = MediaPlayerState::kLoopNone;
    else
        state.loop = Button(IDC_LOOP).IsLit() ? MediaPlayerState::kLoopTrack : MediaPlayerState::kLoopPlaylist;
    state.shuffle = Button(IDC_RANDOM).IsLit() != 0;
    state.volume = m_volume;
    return state;
}

void CPlayerDlg::SetLoopStatus(MediaPlayerState::Loop loop) {
    // As the option buttons would be pressed: the face shows it, Close stores it.
    const int continuous = loop == MediaPlayerState::kLoopNone ? 0 : 1;
    if (Button(IDC_CONTINUOUS).IsLit() != continuous) OnContinuous();
    if (loop == MediaPlayerState::kLoopNone) return;
    const int repeat = loop == MediaPlayerState::kLoopTrack ? 1 : 0;
    if (Button(IDC_LOOP).IsLit() != repeat) OnLoop();
}

void CPlayerDlg::RegisterMediaControls() {
    MediaPlayerRequests requests;
    requests.seek = [this](long ms) {
        // As a drag of the knob: the seek, then the transport again.
        m_hMediaWnd.Seek(ms);
        ReapplyTransport();
    };
    requests.setLoop = [this](MediaPlayerState::Loop loop) { SetLoopStatus(loop); };
    requests.setShuffle = [this](bool shuffle) {
        if (Button(IDC_RANDOM).IsLit() != (shuffle ? 1 : 0)) OnRandom();
    };
    requests.setVolume = [this](int percent) { SetVolume(percent); };
    requests.open = [this](const std::vector<std::string>& paths) { PostDropFiles(paths); };
    requests.raise = [this] { SetForegroundWindow(); };
    m_mediaControls.Register(kPlayerBusName, "Ondelle", DesktopEntryMimeTypes(), this,
                             {IDC_PLAY, IDC_PAUSE, IDC_STOP, IDC_NEXT, IDC_PREVIOUS}, requests,
                             [this] { return DesktopState(); });
}
