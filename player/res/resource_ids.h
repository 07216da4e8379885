#pragma once
// The player's resource ids: dialog templates, the icon, controls and the skin's commands.

constexpr int IDD_ONDELLE_DIALOG = 102;
constexpr int IDD_CHOOSER = 239;
constexpr int IDD_ABOUTBOX = 233;
constexpr int IDR_MAINFRAME = 234;
constexpr int IDC_CHOOSER_COMBO = 1002;

// Skin buttons, by the command each sends.
constexpr int IDC_PLAY = 101;
constexpr int IDC_DICTIONARY = 102;
constexpr int IDC_PLAYLIST = 103;
constexpr int IDC_PAUSE = 104;
constexpr int IDC_STOP = 105;
constexpr int IDC_PREVIOUS = 106;
constexpr int IDC_REWIND = 107;
constexpr int IDC_FASTFORWARD = 108;
constexpr int IDC_NEXT = 109;
constexpr int IDC_CONTINUOUS = 110;
constexpr int IDC_LOOP = 111;
constexpr int IDC_RANDOM = 112;
constexpr int IDC_ABOUT = 113;
constexpr int IDC_HELP = 114;
constexpr int IDC_SQUARE = 115;
constexpr int IDC_CLOSE = 117;
constexpr int IDC_SHADE = 118;
// The keyboard's play/pause key; no button sends it.
constexpr int ID_PLAY_PAUSE = 32771;
// The volume keys (Up, Down and the keyboard's own).
constexpr int ID_VOLUME_UP = 32772;
constexpr int ID_VOLUME_DOWN = 32773;

// Display areas.
constexpr int IDC_TITLE_STRIP = 116;
constexpr int IDC_TEXT_DISPLAY = 119;
constexpr int IDC_TIME_DISPLAY = 120;
constexpr int IDC_POSITION_BAR = 121;

// The editors' templates and their controls.
constexpr int IDD_PLAYLIST_DIALOG = 236;
constexpr int IDD_DICTIONARY_DIALOG = 235;
constexpr int IDD_EDIT_ENTRY = 237;

constexpr int IDC_PLAYLIST_DELETE = 3;
constexpr int IDC_PLAYLIST_LIST = 1009;

constexpr int IDC_DICTIONARY_DELETE = 3;
constexpr int IDC_DICTIONARY_SORT = 4;
constexpr int IDC_FILE_LIST = 1011;
constexpr int IDC_FRIENDLY_LIST = 1012;

constexpr int IDC_ENTRY_EDIT = 1011;

// The about box's link buttons.
constexpr int IDC_ABOUT_URL = 1015;
constexpr int IDC_ABOUT_EMAIL = 1016;
