/*
 * Holds the layouts of the tag editor's two dialogs as constant data and registers its menu text
 * and icon. The dialog classes hand a template to their CDialog base, and CTaggerDlg then ties the
 * IDC_ ids in it to its members, so ids must agree on both sides. Registration comes first:
 * InitInstance does it before it makes the window.
 */
#include "tagger/res/tagger_resources.h"

#include "platform/resources.h"

#include "tagger/res/pravik_icon.xpm"

namespace {
// Sideways scrolling lets a tag be longer than its box is wide.
constexpr uint32_t kEditStyle = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
constexpr uint32_t kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
}  // namespace

// Values, edit boxes and Save end at x = 192 (48 + 144, 39 + 153, 158 + 34), 2 units inside the
// width of 194. Ctrl+S carries the id of the Save button, so both reach OnSave.
const DialogTemplate kTaggerDialogTemplate{
    IDD_TAGGER_DIALOG,
    "Pravik",
    {0, 0, 194, 162},
    kDialogStyle | WS_VISIBLE,
    WS_EX_APPWINDOW,
    {
        {1002, Control::LeftStatic, "Filename:", {2, 2, 31, 8}},
        {1003, Control::LeftStatic, "Format:", {2, 13, 24, 8}},
        {1004, Control::LeftStatic, "Samples/sec:", {2, 24, 44, 8}},
        {1005, Control::LeftStatic, "Bits/sample:", {2, 35, 40, 8}},
        {1006, Control::LeftStatic, "Channels:", {2, 46, 33, 8}},
        {1007, Control::LeftStatic, "Data rate:", {2, 57, 33, 8}},
        {1008, Control::LeftStatic, "Artist:", {2, 71, 20, 8}},
        {1009, Control::LeftStatic, "Name:", {2, 85, 24, 8}},
        {1010, Control::LeftStatic, "Genre:", {2, 99, 25, 8}},
        {1011, Control::LeftStatic, "Copyright:", {2, 114, 34, 8}},
        {1012, Control::LeftStatic, "Source:", {2, 128, 28, 8}},
        {IDC_ARTIST, Control::Edit, "", {39, 69, 153, 12}, kEditStyle},
        {IDC_NAME, Control::Edit, "", {39, 83, 153, 12}, kEditStyle},
        {IDC_GENRE, Control::Edit, "", {39, 97, 153, 12}, kEditStyle},
        {IDC_COPYRIGHT, Control::Edit, "", {39, 112, 153, 12}, kEditStyle},
        {IDC_SOURCE, Control::Edit, "", {39, 126, 153, 12}, kEditStyle},
        {IDC_FILENAME, Control::LeftStatic, "", {48, 2, 144, 8}},
        {IDC_FORMAT, Control::LeftStatic, "", {48, 13, 144, 8}},
        {IDC_SAMPLERATE, Control::LeftStatic, "", {48, 24, 144, 8}},
        {IDC_BITS, Control::LeftStatic, "", {48, 35, 144, 8}},
        {IDC_CHANNELS, Control::LeftStatic, "", {48, 46, 144, 8}},
        {IDC_DATARATE, Control::LeftStatic, "", {48, 57, 144, 8}},
        {IDC_SAVE, Control::PushButton, "Save", {158, 146, 34, 14}, WS_TABSTOP},
    },
    8,
    {{"Ctrl+O", ID_FILE_OPEN}, {"Ctrl+S", IDC_SAVE}},
};

// The icon's text "128" is the number of IDR_MAINFRAME, so the two must change together.
const DialogTemplate kAboutDialogTemplate{
    IDD_ABOUTBOX,
    "About Pravik",
    {0, 0, 133, 50},
    kDialogStyle,
    0,
    {
        {-1, Control::IconStatic, "128", {11, 17, 21, 20}},
        {-1, Control::LeftStatic, "Pravik Version " PRAVIK_VERSION, {39, 9, 83, 8}},
        // The maker's notice: the second line is short, so it holds the year.
        {-1, Control::LeftStatic, "Hollowmere", {39, 20, 68, 8}},
        {-1, Control::LeftStatic, "(C) 2026", {39, 32, 31, 8}},
        {IDOK, Control::DefPushButton, "OK", {99, 34, 32, 14}, WS_TABSTOP},
    },
    8,
    {},
};

// The CTaggerDlg constructor loads this icon and OnInitDialog this string, so a call after the
// window is made comes too late.
void RegisterTaggerResources() {
    RegisterStringResource(IDS_ABOUTBOX, "&About Pravik...");
    RegisterIconResource(IDR_MAINFRAME, pravik_icon_xpm);
}
