#include "player/res/dialog_templates.h"

#include <string>

#include "player/res/maker.h"

namespace {
constexpr uint32_t kEditorStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
constexpr uint32_t kNameListStyle =
    LBS_NOTIFY | LBS_WANTKEYBOARDINPUT | WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
}  // namespace

// Controls in template order, which is also the tab order.
const DialogTemplate kPlaylistDialogTemplate{
    IDD_PLAYLIST_DIALOG,
    "Playlist Editor",
    {0, 0, 328, 210},
    kEditorStyle,
    0,
    {
        {IDOK, Control::DefPushButton, "OK", {2, 194, 50, 14}, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", {276, 194, 50, 14}, WS_TABSTOP},
        {IDC_PLAYLIST_LIST, Control::ListBox, "", {2, 2, 324, 188},
         LBS_SORT | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP,
         WS_EX_ACCEPTFILES},
        {IDC_PLAYLIST_DELETE, Control::PushButton, "Delete", {143, 194, 50, 14}, WS_TABSTOP},
    },
    8,
    {},
};

const DialogTemplate kDictionaryDialogTemplate{
    IDD_DICTIONARY_DIALOG,
    "Mapping Dictionary Editor",
    {0, 0, 341, 223},
    kEditorStyle,
    0,
    {
        {IDOK, Control::DefPushButton, "OK", {2, 207, 50, 14}, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", {289, 207, 50, 14}, WS_TABSTOP},
        {IDC_FILE_LIST, Control::ListBox, "", {2, 12, 168, 192}, kNameListStyle, WS_EX_ACCEPTFILES},
        {IDC_FRIENDLY_LIST, Control::ListBox, "", {171, 12, 168, 192}, kNameListStyle, 0},
        {IDC_DICTIONARY_DELETE, Control::PushButton, "Delete", {195, 207, 50, 14}, WS_TABSTOP},
        {IDC_DICTIONARY_SORT, Control::PushButton, "Sort", {99, 207, 50, 14}, WS_TABSTOP},
        {-1, Control::LeftStatic, "File Name", {69, 2, 32, 8}},
        {-1, Control::LeftStatic, "Friendly Name", {231, 2, 46, 8}},
    },
    8,
    {},
};

// No length limit on the edit box: a file name can be as long as a path.
const DialogTemplate kEditEntryDialogTemplate{
    IDD_EDIT_ENTRY,
    "Edit Entry",
    {0, 0, 185, 33},
    kEditorStyle,
    0,
    {
        {IDOK, Control::DefPushButton, "OK", {133, 2, 50, 14}, WS_TABSTOP},
        {IDCANCEL, Control::PushButton, "Cancel", {133, 17, 50, 14}, WS_TABSTOP},
        {IDC_ENTRY_EDIT, Control::Edit, "", {2, 18, 128, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
        {-1, Control::LeftStatic, "Please type in new text", {5, 6, 116, 8}},
    },
    8,
    {},
};

// A popup with a thin border and no caption; every control is made at run time.
const DialogTemplate kPlayerDialogTemplate{
    IDD_ONDELLE_DIALOG,
    "",
    {0, 0, 82, 47},
    WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_BORDER | DS_SETFONT,
    WS_EX_APPWINDOW,
    {},
    8,
    // The keys of such players: Z X C V B along the bottom row, Up and Down for the volume, and
    // the keyboard's media keys. A PC keyboard's play key (XF86AudioPlay, which the toolkit
    // calls Media Play) is its play/pause key.
    {{"Z", IDC_PREVIOUS}, {"X", IDC_PLAY}, {"C", IDC_PAUSE}, {"V", IDC_STOP}, {"B", IDC_NEXT},
     {"Up", ID_VOLUME_UP}, {"Down", ID_VOLUME_DOWN}, {"Volume Up", ID_VOLUME_UP}, {"Volume Down", ID_VOLUME_DOWN},
     {"Media Previous", IDC_PREVIOUS}, {"Media Play", ID_PLAY_PAUSE}, {"Media Pause", IDC_PAUSE},
     {"Toggle Media Play/Pause", ID_PLAY_PAUSE}, {"Media Stop", IDC_STOP}, {"Media Next", IDC_NEXT}},
};

const DialogTemplate kChooserDialogTemplate{
    IDD_CHOOSER,
    "",
    {0, 0, 188, 17},
    WS_POPUP | DS_MODALFRAME | DS_SETFONT,
    0,
    {
        {IDC_CHOOSER_COMBO, Control::ComboBox, "", {2, 2, 184, 143}, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    },
    8,
    {},
};

const DialogTemplate kAboutDialogTemplate{
    IDD_ABOUTBOX,
    "About Ondelle",
    {0, 0, 160, 74},
    WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT,  // no system menu
    0,
    {
        {-1, Control::IconStatic, std::to_string(IDR_MAINFRAME), {2, 2, 20, 20}},
        {-1, Control::LeftStatic, "Ondelle " ONDELLE_VERSION, {30, 2, 51, 8}},
        {-1, Control::LeftStatic, "Copyright (C) 2026", {29, 11, 67, 8}},
        {IDOK, Control::DefPushButton, "OK", {124, 2, 32, 14}, WS_TABSTOP},
        {-1, Control::LeftStatic, kMakerName, {29, 20, 37, 8}},
        {IDC_ABOUT_URL, Control::PushButton, std::string("URL: ") + kMakerSite, {9, 30, 110, 12}, WS_TABSTOP},
        {IDC_ABOUT_EMAIL, Control::PushButton, std::string("E-MAIL: ") + kMakerEmail, {9, 44, 110, 12}, WS_TABSTOP},
    },
    8,
    {},
};
