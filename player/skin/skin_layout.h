#pragma once
// The skin's numbers, the one place that holds them: the window's size, the buttons and display
// areas with their bitmaps, and where the digits, the lamps and the knob are drawn inside the
// areas. The player, the art tool and the tests read them here.

#include "platform/win_types.h"
#include "player/res/bitmap_ids.h"
#include "player/res/resource_ids.h"

inline constexpr int kWindowWidth = 266;
inline constexpr int kWindowHeight = 114;
// Rolled up to its title bar.
inline constexpr int kShadedHeight = 22;

struct SkinButtonLayout {
    int id;
    CRect rect;  // client coordinates
    UINT normal, pressed, lit;  // bitmap ids; 0: none
};

struct DisplayAreaLayout {
    int id;
    CRect rect;
};

// In the order they are created.
inline constexpr SkinButtonLayout kSkinButtons[17] = {
    {IDC_SQUARE, {7, 7, 14, 14}, IDB_SQUARE, IDB_SQUARE_PRESSED, 0},
    {IDC_SHADE, {241, 7, 248, 14}, IDB_SHADE, IDB_SHADE_PRESSED, 0},
    {IDC_CLOSE, {250, 7, 257, 14}, IDB_CLOSE, IDB_CLOSE_PRESSED, 0},
    {IDC_PREVIOUS, {89, 86, 105, 101}, IDB_PREVIOUS, IDB_PREVIOUS_PRESSED, IDB_PREVIOUS_LIT},
    {IDC_REWIND, {108, 86, 124, 101}, IDB_REWIND, IDB_REWIND_PRESSED, IDB_REWIND_LIT},
    {IDC_PLAY, {127, 86, 159, 101}, IDB_PLAY, IDB_PLAY_PRESSED, IDB_PLAY_LIT},
    {IDC_FASTFORWARD, {162, 86, 178, 101}, IDB_FASTFORWARD, IDB_FASTFORWARD_PRESSED, IDB_FASTFORWARD_LIT},
    {IDC_NEXT, {181, 86, 197, 101}, IDB_NEXT, IDB_NEXT_PRESSED, IDB_NEXT_LIT},
    {IDC_STOP, {202, 86, 234, 101}, IDB_STOP, IDB_STOP_PRESSED, IDB_STOP_LIT},
    {IDC_PAUSE, {237, 86, 253, 101}, IDB_PAUSE, IDB_PAUSE_PRESSED, IDB_PAUSE_LIT},
    {IDC_PLAYLIST, {89, 51, 121, 66}, IDB_PLAYLIST, IDB_PLAYLIST_PRESSED, 0},
    {IDC_DICTIONARY, {124, 51, 156, 66}, IDB_DICTIONARY, IDB_DICTIONARY_PRESSED, 0},
    {IDC_CONTINUOUS, {159, 51, 175, 66}, IDB_CONTINUOUS, IDB_CONTINUOUS_PRESSED, IDB_CONTINUOUS_LIT},
    {IDC_LOOP, {178, 51, 194, 66}, IDB_LOOP, IDB_LOOP_PRESSED, IDB_LOOP_LIT},
    {IDC_RANDOM, {197, 51, 213, 66}, IDB_RANDOM, IDB_RANDOM_PRESSED, IDB_RANDOM_LIT},
    {IDC_ABOUT, {218, 51, 234, 66}, IDB_ABOUT, IDB_ABOUT_PRESSED, 0},
    {IDC_HELP, {237, 51, 253, 66}, IDB_HELP, IDB_HELP_PRESSED, 0},
};

inline constexpr CRect kTextArea{13, 28, 251, 44};
inline constexpr CRect kTimeArea{11, 51, 84, 101};
inline constexpr CRect kPositionArea{89, 71, 253, 81};
inline constexpr CRect kTitleArea{16, 6, 239, 15};
inline constexpr DisplayAreaLayout kDisplayAreas[4] = {
    {IDC_TEXT_DISPLAY, kTextArea},
    {IDC_TIME_DISPLAY, kTimeArea},
    {IDC_POSITION_BAR, kPositionArea},
    {IDC_TITLE_STRIP, kTitleArea},
};

// The position bar: the track's length spreads over kKnobTravel pixels; the knob, kKnobWidth wide,
// is drawn kKnobLeft right of its offset, which a drag keeps from 0 to kLastKnobOffset.
inline constexpr int kKnobTravel = 142;
inline constexpr int kKnobLeft = 2;
inline constexpr int kKnobWidth = 20;  // the hit rectangle takes one pixel more, bounds inclusive
inline constexpr int kLastKnobOffset = kKnobTravel - 1;

// The time display: minutes' tens and units, the colon, seconds' tens and units, on one row.
inline constexpr int kDigitsY = 5;
inline constexpr int kDigitX[4] = {5, 20, 41, 56};
inline constexpr int kColonX = 35;

// The lamps, on a row under the digits: where the title came from, then audio or video.
struct LampLayout {
    int x;
    UINT lit, unlit;
};
inline constexpr int kLampsY = 33;
inline constexpr LampLayout kDictionaryLamp{5, IDB_LAMP_DICTIONARY_LIT, IDB_LAMP_DICTIONARY};
inline constexpr LampLayout kTagLamp{22, IDB_LAMP_TAG_LIT, IDB_LAMP_TAG};
inline constexpr LampLayout kVideoLamp{39, IDB_LAMP_VIDEO_LIT, IDB_LAMP_VIDEO};
inline constexpr LampLayout kAudioLamp{56, IDB_LAMP_AUDIO_LIT, IDB_LAMP_AUDIO};
