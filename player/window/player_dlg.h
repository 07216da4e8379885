#pragma once
// The skinned player's main window: owns the editors, the chooser, the WAVE reader, the media
// window and the skin; its start-up order, the settings it keeps between runs, the transport and
// the play order.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/controls/static_control.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/media/media_window.h"
#include "platform/shell/media_player_service.h"
#include "player/about_dlg.h"
#include "player/dictionary/dictionary_dlg.h"
#include "player/name_tags.h"
#include "player/play_order.h"
#include "player/playlist/chooser_dlg.h"
#include "player/playlist/playlist_dlg.h"
#include "player/res/bitmap_ids.h"
#include "player/skin/face_elements.h"
#include "player/skin/skin_button.h"
#include "player/skin/skin_layout.h"
#include "player/track_title.h"

// The player's name on the session bus (org.mpris.MediaPlayer2.ondelle) and its desktop entry's.
extern const char kPlayerBusName[];

class CPlayerDlg : public CDialog {
public:
    CPlayerDlg();

    // The settings, written only by Close.
    void SaveSettings();

    // The titles of the album's tracks: a WAVE file's own name tag, else its dictionary name,
    // else its file name. The current index is kept.
    void RebuildTitles();
    // Starts reading the name tags of the album as its file holds it now, so that the first
    // RebuildTitles finds them read if the album is still that; returns at once.
    void ReadTitlesAhead();
    // Opens the current track in the media window and shows its title and lamps; the transport
    // state carries over. FALSE with an empty album.
    BOOL LoadCurrentTrack();
    // Decides the video and audio flags of the current track and draws the four lamps.
    void ShowLamps();

    // The skin.
    void PaintSkin();
    // Draw the face's elements (skin/face_elements.h) whatever they showed before.
    void ShowText(const std::string& text);
    void ShowTime(unsigned seconds);
    void ShowPosition();
    // The skin button or display area with this id; any other id is a programming error and
    // ends the program.
    CSkinButton& Button(int id);
    CStatic& Area(int id);

    // The window the tracks play in, as the desktop shows it.
    const CMediaWindow& MediaWindow() const { return m_hMediaWnd; }
    // The titles and the current track, read only: the chooser keeps them.
    const CChooserDlg& TrackChooser() const { return m_chooserDlg; }
    // Named on the command line: dropped on the window once it shows.
    void SetStartFiles(std::vector<std::string> paths) { m_startFiles = std::move(paths); }

protected:
    BOOL OnInitDialog() override;
    const MessageMapBase* GetMessageMap() const override { return &kMessageMap; }

private:
    // The settings, read at start-up.
    void LoadSettings();

    // The play order: TRUE when the current index now names a track to load.
    BOOL AdvanceTrack();
    BOOL RetreatTrack();
    // Whether Next and Previous would do anything now: load a track (or the same one again), or
    // restart the one playing.
    BOOL CanAdvanceTrack();
    BOOL CanGoPrevious();
    // The engine plays: Play lit, Pause not, and a track open that has not reached its end.
    BOOL EnginePlays();
    // A seek leaves the media window stopped: play or pause again as the lit buttons say.
    void ReapplyTransport();
    // The track chooser; a different track is loaded.
    void ChooseTrack();

    // The media window (playback of every track).
    void CreateMediaWindow();
    void ShowMediaWindow();
    // The track's length and the knob's scale from it.
    void TakeLength(long lengthMs);

    void CreateSkinControls();
    void LoadSkinBitmaps();
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);

    // The pointer on the face: a window drag, a knob drag that seeks, a click on the text display.
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnMove(int x, int y);
    // Client points in skin pixels, asked of the face's elements.
    int HitTextArea(CPoint point);
    int HitKnob(CPoint point);

    // Commands of the skin buttons.
    void OnPlay();
    void OnShade();
    void OnDictionary();
    void OnPlaylist();
    void OnPause();
    // The play/pause key: pauses or resumes a playing track, plays a stopped one.
    void OnPlayPause();
    void OnStop();
    void OnPrevious();
    void OnRewind();
    void OnFastForward();
    void OnNext();
    void OnContinuous();
    void OnLoop();
    void OnRandom();
    void OnAbout();
    void OnHelp();
    void OnIgnore() {}
    void OnClose();
    // The volume, 0 to 100 %, on the engine and in the settings; the text display says it for
    // a second.
    void SetVolume(int percent);
    void OnVolumeUp();
    void OnVolumeDown();
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // Ends the volume's second on the text display.
    static constexpr UINT kTimerVolumeText = 123;
    // Winds by a step each second while Rewind or Fast-forward is lit.
    static constexpr UINT kTimerWind = 122;
    void OnTimer(UINT id);
    void OnDropFiles(HDROP drop);
    // The media window's reports: where it plays, and that the track opened (or failed to) or
    // its true length became known.
    LRESULT OnMediaPosition(WPARAM wParam, LPARAM lParam);
    LRESULT OnMediaLength(WPARAM wParam, LPARAM lParam);

    // The player's state as the desktop's media controls see it.
    MediaPlayerState DesktopState();
    void RegisterMediaControls();
    void SetLoopStatus(MediaPlayerState::Loop loop);

    // Video by its extension, or by the picture the media window found in the file it has open.
    bool CurrentTrackIsVideo() const;
    void ToggleOption(int id);
    PlayOptions Options();
    // Play and Stop light one of the two and put out Pause and the winding.
    void LightPlayOrStop(int playing);
    // The album editor, with files dropped on the face or without; a new album starts at its top.
    void EditAlbum(HDROP drop);
    // The title of a track, its tag read here or beforehand; a file that could not be closed is said.
    TrackTitle TitleOf(const std::string& path);
    TrackTitle TitleOf(const std::string& path, const NameTag& tag);
    void EndVolumeText();

    int m_msPerPixel = 0;
    int m_knobX = 0;
    int m_windowX = 0, m_windowY = 0;
    int m_playX = 0, m_playY = 0;
    // The media window's place came from the profile: a first run has none.
    bool m_playStored = false;
    int m_grabX = 0, m_grabY = 0, m_knobGrab = 0;
    CMediaWindow m_hMediaWnd;
    unsigned m_elapsedSeconds = 0;
    int m_lengthMs = 0;
    int m_knobDrag = 0;
    int m_shaded = 0;
    int m_titleFromTag = 0;
    int m_titleFromDictionary = 0;
    int m_isAudio = 0, m_isVideo = 0;
    int m_painted = 0;
    int m_volume = 100;     // percent; setting "Volume"
    int m_wheelTurn = 0;    // a wheel's turn short of a notch, kept for the next
    CPlaylistDlg m_playlistDlg;
    CDictionaryDlg m_dictionaryDlg;
    CChooserDlg m_chooserDlg;
    CAboutDlg m_aboutDlg;
    std::vector<std::string> m_startFiles;
    // The readers of RebuildTitles, made with the window, before the media engine's library loads.
    NameTagReaders m_nameTagReaders;
    std::array<CSkinButton, 17> m_buttons;  // in the order of kSkinButtons
    CStatic m_titleStrip, m_textDisplay, m_timeDisplay, m_positionBar;
    // The skin's bitmaps other than the buttons' faces.
    CBitmap m_bmpBackground, m_bmpShaded, m_bmpTitle, m_bmpTextBack, m_bmpLcd, m_bmpTrack, m_bmpKnob, m_bmpColon;
    std::array<CBitmap, 10> m_bmpDigits;  // 0 to 9
    std::array<CBitmap, IDB_LAMP_COUNT> m_bmpLamps;  // from IDB_FIRST_LAMP
    // The elements drawn on the face from the areas and bitmaps above.
    TimeDigits m_time{m_timeDisplay, m_bmpDigits, m_bmpColon};
    PositionKnob m_position{m_positionBar, kPositionArea, m_bmpTrack, m_bmpKnob};
    TextDisplay m_text{m_textDisplay, kTextArea, m_bmpTextBack};
    Lamps m_lamps{m_timeDisplay, m_bmpLamps};
    HICON m_hIcon = nullptr;
    std::string m_openedPath;  // what the media window was last told to open
    int m_systemMove = 0;      // the window system is moving the window for the pointer
    // Media keys and desktop widgets (MPRIS): their hold on the buttons. Last, so that it goes
    // before what it reads.
    CMediaPlayerService m_mediaControls;
    static const MessageMap<CPlayerDlg> kMessageMap;
};
