/*
 * Holds the small drawings as rows of text, which carry shape but no colour: the ink is chosen
 * when a canvas stamps them. The title is not drawn whole but put together from single letters by
 * Word while the program starts. SegmentsOf stands apart from the patterns and gives bit masks for
 * figures.
 */
#include "glyphs.h"

#include <initializer_list>

namespace glyph {

// kRewind's rows with a bar two pixels wide and no gap before them. A change to the arrows there
// has to be repeated here to keep the two alike.
const Pattern kPrevious = {
    "##...#...#",
    "##..##..##",
    "##.###.###",
    "##########",
    "##.###.###",
    "##..##..##",
    "##...#...#",
};
const Pattern kRewind = {
    "...#...#",
    "..##..##",
    ".###.###",
    "########",
    ".###.###",
    "..##..##",
    "...#...#",
};
// Nine rows where the other transport arrows have seven: the edge moves one pixel a row, from 1 to
// 5 and back, which leaves a single row for the tip.
const Pattern kPlay = {
    "#....",
    "##...",
    "###..",
    "####.",
    "#####",
    "####.",
    "###..",
    "##...",
    "#....",
};
const Pattern kFastForward = {
    "#...#...",
    "##..##..",
    "###.###.",
    "########",
    "###.###.",
    "##..##..",
    "#...#...",
};
// kFastForward's rows with the bar behind them, and so the mirror image of kPrevious.
const Pattern kNext = {
    "#...#...##",
    "##..##..##",
    "###.###.##",
    "##########",
    "###.###.##",
    "##..##..##",
    "#...#...##",
};
const Pattern kStop = {
    "#######",
    "#######",
    "#######",
    "#######",
    "#######",
    "#######",
    "#######",
};
const Pattern kPause = {
    "##..##",
    "##..##",
    "##..##",
    "##..##",
    "##..##",
    "##..##",
    "##..##",
};
const Pattern kPlaylist = {
    "#####...",
    "#...##..",
    "#...#.#.",
    "#...####",
    "#.####.#",
    "#......#",
    "#.####.#",
    "#......#",
    "########",
};
const Pattern kDictionary = {
    ".###.....###.",
    "#...##.##...#",
    "#.##..#..##.#",
    "#.....#.....#",
    "#.##..#..##.#",
    "#.....#.....#",
    "#.###.#.###.#",
    "##...###...##",
};
// The two arrows share the fifth row: it holds the last pixel of the upper head and the first of
// the lower one.
const Pattern kContinuous = {
    "......#...",
    "......##..",
    "#########.",
    "......##..",
    "..#...#...",
    ".##.......",
    "#########.",
    ".##.......",
    "..#.......",
};
// Turned by half a circle the drawing gives itself again, so an edit at one end needs its
// counterpart at the other.
const Pattern kLoop = {
    ".......#..",
    ".#######..",
    "#......#.#",
    "#........#",
    "#.#......#",
    "..#######.",
    "..#.......",
};
const Pattern kRandom = {
    "........#.",
    "##....####",
    "..#..#..#.",
    "...##.....",
    "..#..#..#.",
    "##....####",
    "........#.",
};
const Pattern kAbout = {
    "..##..",
    ".####.",
    "##..##",
    "##..##",
    "######",
    "##..##",
    "##..##",
};
const Pattern kHelp = {
    ".####.",
    "##..##",
    "....##",
    "...##.",
    "..##..",
    "......",
    "..##..",
};
const Pattern kSmallSquare = {
    "###",
    "###",
    "###",
};
// Only one row high. Stamp puts a pattern's top row at y, so centring it beside the three-row
// signs takes a y one larger.
const Pattern kSmallDash = {
    "###",
};
const Pattern kSmallCross = {
    "#.#",
    ".#.",
    "#.#",
};
const Pattern kLampBook = {
    ".##.....##.",
    "#..##.##..#",
    "#....#....#",
    "#.##.#.##.#",
    "#....#....#",
    "#.##.#.##.#",
    "#....#....#",
    "##..###..##",
};
const Pattern kLampPage = {
    "######..",
    "#....##.",
    "#.##..##",
    "#......#",
    "#.####.#",
    "#......#",
    "#.####.#",
    "#......#",
    "########",
};
const Pattern kLampRing = {
    "##########",
    "#........#",
    "#..####..#",
    "#.##..##.#",
    "#.#....#.#",
    "#.#....#.#",
    "#.##..##.#",
    "#..####..#",
    "#........#",
    "##########",
};
const Pattern kLampWave = {
    "..##.......",
    ".#..#......",
    "#....#.....",
    "#....#....#",
    ".....#....#",
    "......#..#.",
    ".......##..",
};

namespace {

// Word reads rows 0 to 6 of each letter, so every letter needs seven. The low ones, n and e, begin
// with two empty rows, which keeps all of them on one base line.
const Pattern kLetterO = {".####.", "##..##", "##..##", "##..##", "##..##", "##..##", ".####."};
const Pattern kLetterN = {"......", "......", "#####.", "##..##", "##..##", "##..##", "##..##"};
const Pattern kLetterD = {"....##", "....##", ".#####", "##..##", "##..##", "##..##", ".#####"};
const Pattern kLetterE = {"......", "......", ".####.", "##..##", "######", "##....", ".####."};
const Pattern kLetterL = {"##", "##", "##", "##", "##", "##", "##"};

// Sets the letters side by side, row by row, with one empty column before each letter but the
// first.
Pattern Word(std::initializer_list<const Pattern*> letters) {
    Pattern word(7);
    bool first = true;
    for (const Pattern* letter : letters) {
        for (size_t row = 0; row < word.size(); ++row) {
            std::string letterRow = (*letter)[row];
            // Pads a short row to the letter's full width; otherwise the next letter would start
            // further left in that row.
            letterRow.resize(size_t(PatternWidth(*letter)), '.');
            word[row] += (first ? "" : ".") + letterRow;
        }
        first = false;
    }
    return word;
}

}  // namespace

// Has to stay below the letters: objects in one file are initialised in the order they are
// defined, and Word reads their rows at once. Five letters of width 6, two of width 2 and six gaps
// make 40 columns.
const Pattern kTitle = Word({&kLetterO, &kLetterN, &kLetterD, &kLetterE, &kLetterL, &kLetterL, &kLetterE});

}  // namespace glyph

// The digit must be 0 to 9, as it indexes the table unchecked. For 1 the mask is 0x06, bits 1 and
// 2: the two segments on the right.
unsigned SegmentsOf(int digit) {
    // bit order a b c d e f g: top, upper right, lower right, bottom, lower left, upper left, middle
    static const unsigned segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    return segments[digit];
}
