#pragma once
// The pictures on the buttons and lamps, the seven-segment figures and the title's letters.

#include "canvas.h"

namespace glyph {

extern const Pattern kPrevious, kRewind, kPlay, kFastForward, kNext, kStop, kPause;
extern const Pattern kPlaylist, kDictionary, kContinuous, kLoop, kRandom, kAbout, kHelp;
extern const Pattern kSmallSquare, kSmallDash, kSmallCross;
extern const Pattern kLampBook, kLampPage, kLampRing, kLampWave;
// "Ondelle" in bold pixel letters, seven rows high.
extern const Pattern kTitle;

}  // namespace glyph

// Which of the segments a to g (bit 0 to 6) a figure lights.
unsigned SegmentsOf(int digit);
