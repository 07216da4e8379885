/*
 * Routes the main window's messages to their handlers, brings the window up in a fixed order and
 * keeps its settings in the application's profile. OnInitDialog reads the settings first, since
 * the window's place, the media window and the volume all come from them. The album, the
 * dictionary and the skin follow, and only then are the titles built and the current track loaded.
 * The three play options have no fields of their own: the lit state of their buttons is the value,
 * so loading and saving both go through Button.
 */
#include "player/window/player_dlg.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "platform/app.h"
#include "platform/random.h"
#include "platform/resources.h"
#include "player/res/dialog_templates.h"
#include "player/skin/skin_layout.h"

namespace {

constexpr char kSection[] = "Settings";
constexpr UINT kTimerWindPeriodMs = 1000;
// Window coordinates may be negative on a screen left of or above the main one, so a mark such as
// -1 could be a real place.
constexpr int kNotStored = std::numeric_limits<int>::min();

// Being noreturn lets Button and Area end in this call without returning a reference.
[[noreturn]] void UnknownControl(const char* kind, int id) {
    std::fprintf(stderr, "ondelle: no %s with id %d\n", kind, id);
    std::abort();
}

}  // namespace

// A command reaches its handler only through an entry here, so a button added to kSkinButtons
// needs one too.
const MessageMap<CPlayerDlg> CPlayerDlg::kMessageMap{
    OnPaintMsg(&CPlayerDlg::OnPaint),
    OnMouseMoveMsg(&CPlayerDlg::OnMouseMove),
    OnLButtonDownMsg(&CPlayerDlg::OnLButtonDown),
    OnLButtonUpMsg(&CPlayerDlg::OnLButtonUp),
    OnMoveMsg(&CPlayerDlg::OnMove),
    OnTimerMsg(&CPlayerDlg::OnTimer),
    OnCommandId(IDC_SQUARE, &CPlayerDlg::OnIgnore),
    OnCommandId(IDC_SHADE, &CPlayerDlg::OnShade),
    OnCommandId(IDC_CLOSE, &CPlayerDlg::OnClose),
    OnCommandId(IDC_PLAYLIST, &CPlayerDlg::OnPlaylist),
    OnCommandId(IDC_DICTIONARY, &CPlayerDlg::OnDictionary),
    OnCommandId(IDC_CONTINUOUS, &CPlayerDlg::OnContinuous),
    OnCommandId(IDC_LOOP, &CPlayerDlg::OnLoop),
    OnCommandId(IDC_RANDOM, &CPlayerDlg::OnRandom),
    OnCommandId(IDC_ABOUT, &CPlayerDlg::OnAbout),
    OnCommandId(IDC_HELP, &CPlayerDlg::OnHelp),
    OnCommandId(IDC_PREVIOUS, &CPlayerDlg::OnPrevious),
    OnCommandId(IDC_REWIND, &CPlayerDlg::OnRewind),
    OnCommandId(IDC_PLAY, &CPlayerDlg::OnPlay),
    OnCommandId(IDC_FASTFORWARD, &CPlayerDlg::OnFastForward),
    OnCommandId(IDC_NEXT, &CPlayerDlg::OnNext),
    OnCommandId(IDC_STOP, &CPlayerDlg::OnStop),
    OnCommandId(IDC_PAUSE, &CPlayerDlg::OnPause),
    OnCommandId(ID_PLAY_PAUSE, &CPlayerDlg::OnPlayPause),
    OnCommandId(ID_VOLUME_UP, &CPlayerDlg::OnVolumeUp),
    OnCommandId(ID_VOLUME_DOWN, &CPlayerDlg::OnVolumeDown),
    OnMouseWheelMsg(&CPlayerDlg::OnMouseWheel),
    // Enter, Escape and the system's close request leave the player open.
    OnCommandId(IDOK, &CPlayerDlg::OnIgnore),
    OnCommandId(IDCANCEL, &CPlayerDlg::OnIgnore),
    OnDropFilesMsg(&CPlayerDlg::OnDropFiles),
    OnMediaPositionMsg(&CPlayerDlg::OnMediaPosition),
    OnMediaLengthMsg(&CPlayerDlg::OnMediaLength),
    OnEraseBkgndMsg(&CPlayerDlg::OnEraseBkgnd),
};

CPlayerDlg::CPlayerDlg() : CDialog(kPlayerDialogTemplate) { m_hIcon = LoadIconResource(IDR_MAINFRAME); }

// The position in kSkinButtons is the position in m_buttons, so the two must keep the same order.
// It needs no button window, which lets LoadSettings light the options before CreateSkinControls
// runs.
CSkinButton& CPlayerDlg::Button(int id) {
    for (size_t i = 0; i < m_buttons.size(); ++i)
        if (kSkinButtons[i].id == id) return m_buttons[i];
    UnknownControl("skin button", id);
}

// CreateSkinControls passes the id of each entry of kDisplayAreas through here, so a new area
// needs its case as well.
CStatic& CPlayerDlg::Area(int id) {
    switch (id) {
        case IDC_TITLE_STRIP: return m_titleStrip;
        case IDC_TEXT_DISPLAY: return m_textDisplay;
        case IDC_TIME_DISPLAY: return m_timeDisplay;
        case IDC_POSITION_BAR: return m_positionBar;
        default: UnknownControl("display area", id);
    }
}

BOOL CPlayerDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    SetWindowText("Ondelle");
    DragAcceptFiles(TRUE);
    // The timer runs for the window's whole life; OnTimer winds only while Rewind or Fast-forward
    // is lit.
    SetTimer(kTimerWind, kTimerWindPeriodMs);
    SeedRandom(unsigned(std::time(nullptr)));
    LoadSettings();
    SetWindowPos(nullptr, m_windowX, m_windowY, kWindowWidth, kWindowHeight, SWP_NOOWNERZORDER | SWP_SHOWWINDOW);
    m_playlistDlg.LoadAlbum();
    m_dictionaryDlg.LoadDictionary();
    CreateSkinControls();
    LoadSkinBitmaps();
    // Needs the album and the dictionary loaded above, and must precede LoadCurrentTrack, which
    // gives up when the chooser holds no titles.
    RebuildTitles();
    CreateMediaWindow();
    m_hMediaWnd.SetVolume(m_volume);
    // CreateSkinControls has lit Stop, so the first track is opened but not started.
    LoadCurrentTrack();
    RegisterMediaControls();
    if (!m_startFiles.empty()) PostDropFiles(m_startFiles);
    return TRUE;
}

void CPlayerDlg::LoadSettings() {
    CWinApp* app = AfxGetApp();
    Button(IDC_RANDOM).SetLit(int(app->GetProfileInt(kSection, "OptionRandom", 0)));
    Button(IDC_LOOP).SetLit(int(app->GetProfileInt(kSection, "OptionLoop", 0)));
    Button(IDC_CONTINUOUS).SetLit(int(app->GetProfileInt(kSection, "OptionContinuous", 1)));
    m_windowX = int(app->GetProfileInt(kSection, "WindowX", 10));
    m_windowY = int(app->GetProfileInt(kSection, "WindowY", 10));
    // Read with a default no window has, to know a first run; its place is then the usual default.
    const int playX = int(app->GetProfileInt(kSection, "PlayX", kNotStored));
    const int playY = int(app->GetProfileInt(kSection, "PlayY", kNotStored));
    // Both coordinates must be stored to count. With only PlayX stored as 300 the place becomes
    // 300, 10, and CreateMediaWindow then replaces both.
    m_playStored = playX != kNotStored && playY != kNotStored;
    m_playX = playX != kNotStored ? playX : 10;
    m_playY = playY != kNotStored ? playY : 10;
    // Unlike the others, a volume out of range would reach the engine: it is brought in.
    m_volume = std::clamp(int(app->GetProfileInt(kSection, "Volume", 100)), 0, 100);
}

void CPlayerDlg::SaveSettings() {
    CRect media;
    // The media window's place is not followed while it moves, so it is asked here. The main
    // window's is kept up to date by the pointer handlers.
    m_hMediaWnd.GetWindowRect(&media);
    m_playX = media.left;
    m_playY = media.top;
    CWinApp* app = AfxGetApp();
    app->WriteProfileInt(kSection, "OptionRandom", Button(IDC_RANDOM).IsLit());
    app->WriteProfileInt(kSection, "OptionLoop", Button(IDC_LOOP).IsLit());
    app->WriteProfileInt(kSection, "OptionContinuous", Button(IDC_CONTINUOUS).IsLit());
    app->WriteProfileInt(kSection, "WindowX", m_windowX);
    app->WriteProfileInt(kSection, "WindowY", m_windowY);
    app->WriteProfileInt(kSection, "PlayX", m_playX);
    app->WriteProfileInt(kSection, "PlayY", m_playY);
    app->WriteProfileInt(kSection, "Volume", m_volume);
}

void CPlayerDlg::OnClose() {
    // Saved before the dialog ends, while the media window can still be asked for its place.
    SaveSettings();
    CDialog::OnCancel();
}
