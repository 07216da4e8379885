#pragma once
// The sound libraries under the engine: what the desktop's mixer shows of the player, and their
// own failures, which they write to the terminal (on a machine without sound, a screenful a track;
// the engine says once that it plays without sound instead).

// Before the engine's first thread: sets what the libraries read from the environment, where the
// user has not set it.
void PrepareSoundLibraries();
// Once the engine's library is loaded, with the sound libraries it brought.
void QuietSoundLibraries();
