#pragma once
// The sound libraries under the engine write their failures to the terminal: on a machine without
// sound, a screenful a track. The engine says once that it plays without sound instead.

// Before the engine's first thread: sets what the libraries read from the environment.
void QuietSoundLibrariesEnvironment();
// Once the engine's library is loaded, with the sound libraries it brought.
void QuietSoundLibraries();
