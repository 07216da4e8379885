/*
 * Gives each skin bitmap a fixed, unique number. The constants are grouped by what they show, not
 * by value, so neighbours here need not have neighbouring ids. Only the digits 1 to 9 and the
 * lamps are described as runs, by a first id and a length; renumbering inside either breaks code
 * that counts through it.
 */
#pragma once
// The skin's bitmaps by resource id: res/bitmaps/ID_WHAT.png, drawn by tools/skin_art.

// The face and its displays.
constexpr unsigned IDB_TEXT_BACK = 170;
constexpr unsigned IDB_TITLE = 191;
constexpr unsigned IDB_LCD = 192;
constexpr unsigned IDB_SHADED = 195;
constexpr unsigned IDB_BACKGROUND = 201;
constexpr unsigned IDB_TRACK = 202;
constexpr unsigned IDB_KNOB = 220;

// The time digits: 0 has its own id, 1 to 9 follow one another.
constexpr unsigned IDB_DIGIT_1 = 222;  // to IDB_DIGIT_1 + 8 for 9
// The first id after the digits: 9 is 222 + 8 = 230.
constexpr unsigned IDB_COLON = 231;
// Not IDB_DIGIT_1 - 1, which is 221, so 0 needs a case of its own, while 7 is 222 + 6 = 228.
constexpr unsigned IDB_DIGIT_0 = 232;

// The lamps, each lit or not.
constexpr unsigned IDB_LAMP_VIDEO_LIT = 240;
constexpr unsigned IDB_LAMP_AUDIO_LIT = 241;
// Lit and unlit have no common offset: here the lit lamp is one above the unlit, while for video
// and audio it is six below.
constexpr unsigned IDB_LAMP_DICTIONARY = 242;
constexpr unsigned IDB_LAMP_DICTIONARY_LIT = 243;
constexpr unsigned IDB_LAMP_TAG = 244;
constexpr unsigned IDB_LAMP_TAG_LIT = 245;
constexpr unsigned IDB_LAMP_VIDEO = 246;
constexpr unsigned IDB_LAMP_AUDIO = 247;
constexpr unsigned IDB_FIRST_LAMP = IDB_LAMP_VIDEO_LIT;
// Covers 240 to 247 without a gap; a lamp added to the run must raise this too.
constexpr unsigned IDB_LAMP_COUNT = 8;

// The buttons: normal, pressed and, for those that stay lit, lit.
constexpr unsigned IDB_NEXT_LIT = 171;
// Next is split, with its pressed face at 193; Fast Forward, for one, runs pressed, lit, normal
// from 173.
constexpr unsigned IDB_NEXT = 172;
constexpr unsigned IDB_FASTFORWARD_PRESSED = 173;
constexpr unsigned IDB_FASTFORWARD_LIT = 174;
constexpr unsigned IDB_FASTFORWARD = 175;
constexpr unsigned IDB_PREVIOUS_PRESSED = 176;
constexpr unsigned IDB_PREVIOUS_LIT = 177;
constexpr unsigned IDB_PREVIOUS = 178;
constexpr unsigned IDB_PAUSE_PRESSED = 179;
constexpr unsigned IDB_PAUSE_LIT = 180;
constexpr unsigned IDB_PAUSE = 181;
constexpr unsigned IDB_PLAY_PRESSED = 182;
constexpr unsigned IDB_PLAY_LIT = 183;
constexpr unsigned IDB_PLAY = 184;
constexpr unsigned IDB_REWIND_PRESSED = 185;
constexpr unsigned IDB_REWIND_LIT = 186;
constexpr unsigned IDB_REWIND = 187;
constexpr unsigned IDB_STOP_PRESSED = 188;
constexpr unsigned IDB_STOP_LIT = 189;
constexpr unsigned IDB_STOP = 190;
constexpr unsigned IDB_NEXT_PRESSED = 193;
constexpr unsigned IDB_SHADE = 194;
constexpr unsigned IDB_CLOSE_PRESSED = 196;
constexpr unsigned IDB_CLOSE = 197;
constexpr unsigned IDB_SQUARE_PRESSED = 198;
constexpr unsigned IDB_SQUARE = 199;
constexpr unsigned IDB_SHADE_PRESSED = 200;
// Random's other faces are at 217 and 218, so they cannot be reached by counting from here.
constexpr unsigned IDB_RANDOM = 203;
constexpr unsigned IDB_ABOUT = 204;
constexpr unsigned IDB_CONTINUOUS_PRESSED = 205;
constexpr unsigned IDB_CONTINUOUS_LIT = 206;
constexpr unsigned IDB_CONTINUOUS = 207;
constexpr unsigned IDB_DICTIONARY_PRESSED = 208;
constexpr unsigned IDB_DICTIONARY = 209;
constexpr unsigned IDB_HELP_PRESSED = 210;
constexpr unsigned IDB_HELP = 211;
constexpr unsigned IDB_LOOP_PRESSED = 212;
constexpr unsigned IDB_LOOP_LIT = 213;
constexpr unsigned IDB_LOOP = 214;
constexpr unsigned IDB_PLAYLIST_PRESSED = 215;
constexpr unsigned IDB_PLAYLIST = 216;
constexpr unsigned IDB_RANDOM_PRESSED = 217;
constexpr unsigned IDB_RANDOM_LIT = 218;
constexpr unsigned IDB_ABOUT_PRESSED = 219;
