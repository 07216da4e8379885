// The player between start-up and Close: the commands of the skin buttons, the play order, loading
// a track, the display titles and the one-second wind timer.

#include "player/window/player_dlg.h"

#include "platform/app.h"
#include "platform/random.h"
#include "platform/string_compare.h"
#include "player/name_tags.h"
#include "player/res/resource_ids.h"
#include "player/skin/skin_layout.h"
#include "text/path_name.h"

namespace {

// Applied once per tick of the wind timer. While a track plays, it also moves on by about a second
// between ticks, so the net speed is about 4 seconds forward or 3 back.
constexpr long kFastForwardStepMs = 3000;
constexpr long kRewindStepMs = 4000;
constexpr long kRestartAfterMs = 1000;
constexpr int kShadeStep = 10;

// Case is ignored, so "AVI" matches "avi". A false answer is not final: CurrentTrackIsVideo then
// asks the media window.
bool HasVideoExtension(const std::string& path) {
    const std::string ext = GetExtensionPart(path);
    for (const char* video : {"avi", "mov", "mpg", "mpeg"})
        if (_stricmp(ext.c_str(), video) == 0) return true;
    return false;
}

}  // namespace

// The lit buttons are the transport state that OnTimer, ReapplyTransport and EnginePlays read.
// Just one of Play and Stop is lit afterwards.
void CPlayerDlg::LightPlayOrStop(int playing) {
    Button(IDC_PLAY).SetLit(playing);
    Button(IDC_STOP).SetLit(!playing);
    Button(IDC_PAUSE).SetLit(0);
    Button(IDC_FASTFORWARD).SetLit(0);
    Button(IDC_REWIND).SetLit(0);
}

void CPlayerDlg::OnPlay() {
    LightPlayOrStop(1);
    m_hMediaWnd.Play();
}

void CPlayerDlg::OnStop() {
    LightPlayOrStop(0);
    m_hMediaWnd.Stop();
}

// Play stays lit during a pause, so Play and Pause lit together mean paused. Winding ends whether
// this pauses or resumes.
void CPlayerDlg::OnPause() {
    if (Button(IDC_STOP).IsLit()) return;
    if (!Button(IDC_PAUSE).IsLit()) {
        Button(IDC_PAUSE).SetLit(1);
        m_hMediaWnd.Pause();
    } else {
        Button(IDC_PAUSE).SetLit(0);
        m_hMediaWnd.Resume();
    }
    Button(IDC_FASTFORWARD).SetLit(0);
    Button(IDC_REWIND).SetLit(0);
}

void CPlayerDlg::OnPlayPause() {
    // Paused, Pause resumes, as the desktop's own play/pause does.
    if (Button(IDC_PLAY).IsLit())
        OnPause();
    else
        OnPlay();
}

// Only lights the button; OnTimer does the winding. It goes on until the other direction, Play,
// Stop or Pause puts it out, and pressing it again changes nothing.
void CPlayerDlg::OnRewind() {
    if (Button(IDC_PAUSE).IsLit()) return;
    Button(IDC_REWIND).SetLit(1);
    Button(IDC_FASTFORWARD).SetLit(0);
}

void CPlayerDlg::OnFastForward() {
    if (Button(IDC_PAUSE).IsLit()) return;
    Button(IDC_FASTFORWARD).SetLit(1);
    Button(IDC_REWIND).SetLit(0);
}

void CPlayerDlg::OnTimer(UINT id) {
    if (id == kTimerVolumeText) EndVolumeText();
    if (id != kTimerWind) return;
    if (Button(IDC_FASTFORWARD).IsLit()) {
        long target = m_hMediaWnd.GetPosition() + kFastForwardStepMs;
        // Held to the track's end: at 198500 of 200000 ms the step would give 201500, so the
        // target is 200000. That is the position at which OnMediaPosition moves on to the next
        // track.
        if (target > m_lengthMs) target = m_lengthMs;
        m_hMediaWnd.Seek(target);
        ReapplyTransport();
    }
    if (Button(IDC_REWIND).IsLit()) {
        long target = m_hMediaWnd.GetPosition() - kRewindStepMs;
        // At 2500 ms the step would give -1500, so the target is the start.
        if (target < 0) target = 0;
        m_hMediaWnd.Seek(target);
        ReapplyTransport();
    }
}

// The order matters. When paused, both buttons are lit, and Play followed by Pause leaves the
// track paused at its new place. With Stop lit neither call is made.
void CPlayerDlg::ReapplyTransport() {
    if (Button(IDC_PLAY).IsLit()) m_hMediaWnd.Play();
    if (Button(IDC_PAUSE).IsLit()) m_hMediaWnd.Pause();
}

// The lit state is the option itself, read afresh by Options for each decision and written by
// SaveSettings, so a change needs no further step.
void CPlayerDlg::ToggleOption(int id) {
    CSkinButton& option = Button(id);
    option.SetLit(option.IsLit() == 0 ? 1 : 0);
    option.Refresh();
}

void CPlayerDlg::OnContinuous() { ToggleOption(IDC_CONTINUOUS); }
void CPlayerDlg::OnLoop() { ToggleOption(IDC_LOOP); }
void CPlayerDlg::OnRandom() { ToggleOption(IDC_RANDOM); }

PlayOptions CPlayerDlg::Options() {
    return {Button(IDC_CONTINUOUS).IsLit() != 0, Button(IDC_LOOP).IsLit() != 0, Button(IDC_RANDOM).IsLit() != 0};
}

BOOL CPlayerDlg::CanAdvanceTrack() { return HasNextTrack(Options(), m_chooserDlg.GetTitleCount()); }

// Moves only the chooser's index; the caller must follow TRUE with LoadCurrentTrack. When there is
// no next track the index stays as it was.
BOOL CPlayerDlg::AdvanceTrack() {
    const std::optional<int> next =
        NextTrack(Options(), m_chooserDlg.GetCurrent(), m_chooserDlg.GetTitleCount(), DrawRandom);
    if (!next) return FALSE;
    m_chooserDlg.SetCurrent(*next);
    return TRUE;
}

BOOL CPlayerDlg::RetreatTrack() {
    const std::optional<int> previous = PreviousTrack(Options(), m_chooserDlg.GetCurrent(), m_chooserDlg.GetTitleCount());
    if (!previous) return FALSE;
    m_chooserDlg.SetCurrent(*previous);
    return TRUE;
}

// Mirrors the two cases of OnPrevious without acting on them; a change to one must be made in the
// other.
BOOL CPlayerDlg::CanGoPrevious() {
    if (m_hMediaWnd.GetPosition() > kRestartAfterMs) return TRUE;
    return PreviousTrack(Options(), m_chooserDlg.GetCurrent(), m_chooserDlg.GetTitleCount()).has_value();
}

BOOL CPlayerDlg::EnginePlays() {
    if (!Button(IDC_PLAY).IsLit() || Button(IDC_PAUSE).IsLit()) return FALSE;
    // A track that could not be opened has no length; one at its end plays no more, whatever
    // the buttons say (Continuous off leaves Play lit there). One still opening plays once open.
    if (m_chooserDlg.GetTitleCount() == 0) return FALSE;
    // Must come before the length test, because m_lengthMs can still be 0 while the file opens.
    if (m_hMediaWnd.IsOpening()) return TRUE;
    return m_lengthMs > 0 && m_hMediaWnd.GetPosition() < m_lengthMs;
}

void CPlayerDlg::OnNext() {
    if (AdvanceTrack()) LoadCurrentTrack();
}

void CPlayerDlg::OnPrevious() {
    // At 1500 ms the track starts again; at 800, or at exactly 1000, the track before it is
    // loaded.
    if (m_hMediaWnd.GetPosition() > kRestartAfterMs) {
        m_hMediaWnd.Seek(MCIWND_START);
        ReapplyTransport();
        return;
    }
    if (RetreatTrack()) LoadCurrentTrack();
}

BOOL CPlayerDlg::LoadCurrentTrack() {
    if (m_chooserDlg.GetTitleCount() == 0) return FALSE;
    // The chooser's index also serves for the album, because RebuildTitles adds one title per
    // album entry, in the same order.
    const std::string path = m_playlistDlg.GetAlbumEntry(m_chooserDlg.GetCurrent());
    const TrackTitle title = TitleOf(path);
    m_titleFromTag = title.fromTag ? 1 : 0;
    m_titleFromDictionary = title.fromDictionary ? 1 : 0;

    // Set before ShowMediaWindow and ShowLamps below, which reach CurrentTrackIsVideo; that trusts
    // the media window's picture only if this path is the current track's.
    m_openedPath = path;
    m_hMediaWnd.Open(path);
    m_hMediaWnd.SetTimeFormat("ms");
    // Known once the open has finished; until then 0, and OnMediaLength brings it.
    TakeLength(m_hMediaWnd.GetLength());

    ShowText(m_chooserDlg.GetCurrentTitle());
    ShowMediaWindow();
    ShowLamps();
    // Play or Pause is given to the newly opened file if its button was lit; with Stop lit the
    // track is just loaded.
    ReapplyTransport();
    return TRUE;
}

void CPlayerDlg::RebuildTitles() {
    BeginWaitCursor();
    m_chooserDlg.ClearTitles();
    // Read in place: a copy of a long album's paths costs as much as a tenth of the reading.
    const std::vector<std::string>& paths = m_playlistDlg.Album();
    // Reading the files is nearly all of the time; the readers are done before the titles go in.
    const std::vector<NameTag> tags = m_nameTagReaders.Read(paths);
    // tags[i] belongs to paths[i], so the readers must return one tag per path in the album's
    // order.
    for (size_t i = 0; i < paths.size(); ++i) m_chooserDlg.AddTitle(TitleOf(paths[i], tags[i]).text);
    EndWaitCursor();
}

void CPlayerDlg::ReadTitlesAhead() { m_nameTagReaders.ReadAhead(&CPlaylistDlg::StoredAlbum); }

// A single path goes through the same readers as a list of one, so front() is its tag.
TrackTitle CPlayerDlg::TitleOf(const std::string& path) { return TitleOf(path, m_nameTagReaders.Read({path}).front()); }

// A failed close is reported but does not stop the title from being made. The leading :: is needed
// because the member functions of this name hide the free one.
TrackTitle CPlayerDlg::TitleOf(const std::string& path, const NameTag& tag) {
    if (tag.closeFailed) AfxMessageBox("!fclose()");
    return ::TitleOf(path, tag, m_dictionaryDlg);
}

// The path comparison covers the time when the index already names another track but the media
// window still holds the old file, whose picture says nothing about the new one.
bool CPlayerDlg::CurrentTrackIsVideo() const {
    const std::string path = m_playlistDlg.GetAlbumEntry(m_chooserDlg.GetCurrent());
    if (HasVideoExtension(path)) return true;
    // Today's video files (.mp4, .mkv, .webm...) are told by what the engine found in them.
    return !path.empty() && path == m_openedPath && m_hMediaWnd.HasVideo();
}

// Just one of the video and audio lamps is lit. The two title flags are those the last
// LoadCurrentTrack set.
void CPlayerDlg::ShowLamps() {
    m_isVideo = CurrentTrackIsVideo() ? 1 : 0;
    m_isAudio = m_isVideo ? 0 : 1;
    m_lamps.Draw({m_titleFromDictionary != 0, m_titleFromTag != 0, m_isVideo != 0, m_isAudio != 0});
}

void CPlayerDlg::ChooseTrack() {
    const int old = m_chooserDlg.GetCurrent();
    m_chooserDlg.DoModal();
    // The index decides, not the dialog's result, so choosing the current track again leaves it
    // playing undisturbed.
    if (m_chooserDlg.GetCurrent() != old) LoadCurrentTrack();
}

void CPlayerDlg::OnDictionary() {
    if (m_dictionaryDlg.DoModal() == IDOK && m_dictionaryDlg.IsModified()) {
        // New names change only the titles, so the display is redrawn and the track is not loaded
        // again.
        RebuildTitles();
        ShowText(m_chooserDlg.GetCurrentTitle());
    }
}

void CPlayerDlg::OnPlaylist() { EditAlbum(nullptr); }

void CPlayerDlg::OnDropFiles(HDROP drop) { EditAlbum(drop); }

void CPlayerDlg::EditAlbum(HDROP drop) {
    // Files dropped on the face always start the album again; the editor alone only if changed.
    if (m_playlistDlg.EditAlbum(drop) != IDOK) return;
    if (drop == nullptr && !m_playlistDlg.IsModified()) return;
    RebuildTitles();
    // RebuildTitles keeps the old index, which would point into the new album, so it is reset
    // before loading.
    m_chooserDlg.SetCurrent(0);
    LoadCurrentTrack();
}

void CPlayerDlg::OnShade() {
    const UINT flags = SWP_NOMOVE | SWP_NOOWNERZORDER;
    if (m_shaded == 0) {
        // Shrinks in steps for a rolling effect and stops short of the shaded height; the call
        // after the loop sets it exactly, whatever the step leaves over.
        for (int height = kWindowHeight; height > kShadedHeight + 1; height -= kShadeStep)
            SetWindowPos(nullptr, 0, 0, kWindowWidth, height, flags);
        SetWindowPos(nullptr, 0, 0, kWindowWidth, kShadedHeight, flags);
        m_shaded = 1;
        PaintSkin();
    } else {
        // Cleared and painted before growing, so that the full face is what the larger window
        // uncovers. When shrinking, the flag is set only at the end, so paints on the way still
        // draw the full face.
        m_shaded = 0;
        PaintSkin();
        for (int height = kShadedHeight; height < kWindowHeight; height += kShadeStep)
            SetWindowPos(nullptr, 0, 0, kWindowWidth, height, flags);
        SetWindowPos(nullptr, 0, 0, kWindowWidth, kWindowHeight, flags);
    }
}
