#pragma once
// The player's resource ids, its two own dialog templates and the geometry of its skin.

#include "dialog_template.h"
#include "win_types.h"

constexpr int IDD_ONDELLE_DIALOG = 102;
constexpr int IDD_CHOOSER = 239;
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

// Display areas.
constexpr int IDC_TITLE_STRIP = 116;
constexpr int IDC_TEXT_DISPLAY = 119;
constexpr int IDC_TIME_DISPLAY = 120;
constexpr int IDC_POSITION_BAR = 121;

constexpr UINT kTimerWind = 122;
constexpr UINT kTimerWindPeriodMs = 1000;
constexpr int kWindowWidth = 266;
constexpr int kWindowHeight = 114;

struct SkinButtonSpec {
    int id;
    CRect rect;  // client coordinates
    UINT normal, pressed, lit;  // bitmap ids; 0: none
};

struct DisplayAreaSpec {
    int id;
    CRect rect;
};

// In the order they are created.
extern const SkinButtonSpec kSkinButtons[17];
extern const DisplayAreaSpec kDisplayAreas[4];

extern const DialogTemplate kPlayerDialogTemplate;
extern const DialogTemplate kChooserDialogTemplate;
