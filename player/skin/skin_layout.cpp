/*
 * Holds the tables that place the skin's buttons and display areas in the window and name each
 * button's bitmaps.
 */
#include "skin/skin_layout.h"

// A row's index is also its index in the dialog's m_buttons, both when the windows are created and
// when the bitmaps load. Rectangles run left, top, right, bottom: IDC_PLAY is 159 - 127 = 32 wide
// and 15 high.
const SkinButtonSpec kSkinButtons[17] = {
    {IDC_SQUARE, {7, 7, 14, 14}, 199, 198, 0},
    {IDC_SHADE, {241, 7, 248, 14}, 194, 200, 0},
    {IDC_CLOSE, {250, 7, 257, 14}, 197, 196, 0},
    {IDC_PREVIOUS, {89, 86, 105, 101}, 178, 176, 177},
    {IDC_REWIND, {108, 86, 124, 101}, 187, 185, 186},
    {IDC_PLAY, {127, 86, 159, 101}, 184, 182, 183},
    {IDC_FASTFORWARD, {162, 86, 178, 101}, 175, 173, 174},
    {IDC_NEXT, {181, 86, 197, 101}, 172, 193, 171},
    {IDC_STOP, {202, 86, 234, 101}, 190, 188, 189},
    {IDC_PAUSE, {237, 86, 253, 101}, 181, 179, 180},
    {IDC_PLAYLIST, {89, 51, 121, 66}, 216, 215, 0},
    {IDC_DICTIONARY, {124, 51, 156, 66}, 209, 208, 0},
    {IDC_CONTINUOUS, {159, 51, 175, 66}, 207, 205, 206},
    {IDC_LOOP, {178, 51, 194, 66}, 214, 212, 213},
    {IDC_RANDOM, {197, 51, 213, 66}, 203, 217, 218},
    {IDC_ABOUT, {218, 51, 234, 66}, 204, 219, 0},
    {IDC_HELP, {237, 51, 253, 66}, 211, 210, 0},
};

const DisplayAreaSpec kDisplayAreas[4] = {
    {IDC_TEXT_DISPLAY, {13, 28, 251, 44}},
    {IDC_TIME_DISPLAY, {11, 51, 84, 101}},
    {IDC_POSITION_BAR, {89, 71, 253, 81}},
    {IDC_TITLE_STRIP, {16, 6, 239, 15}},
};
