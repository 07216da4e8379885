#pragma once
// The play order: which track comes after or before the current one, from the options alone.

#include <optional>

struct PlayOptions {
    bool continuous = false;  // Continuous: Next, Previous and a track's end move in the album
    bool loop = false;        // Loop: the same track again
    bool random = false;      // Random: Next draws the track
};

// Random play's index for a draw r of 0..32767: floor(r x count / 32768), always inside the album.
int RandomTrackIndex(int r, int count);

// Whether the album goes on after the current track: Continuous on and a track to go to.
bool HasNextTrack(const PlayOptions& options, int count);
// The index that follows `index` of `count` tracks, none when the album stops here. Random calls
// draw (0..32767) once, and only when it chooses.
std::optional<int> NextTrack(const PlayOptions& options, int index, int count, int (*draw)());
// The index before `index`, none at the first track: Previous does not wrap, and Random does not
// touch it.
std::optional<int> PreviousTrack(const PlayOptions& options, int index, int count);
