/*
 * Picks the neighbouring track from the options, index and count passed in, keeping no state
 * between calls.
 */
#include "player/play_order.h"

#include <cstdint>

#include "platform/random.h"

// floor(r x count / 32768), in 64 bits so that a long album cannot overflow it.
int RandomTrackIndex(int r, int count) { return int(int64_t(r) * count / (RAND_MAX_15 + 1)); }

bool HasNextTrack(const PlayOptions& options, int count) { return count > 0 && options.continuous; }

std::optional<int> NextTrack(const PlayOptions& options, int index, int count, int (*draw)()) {
    if (!HasNextTrack(options, count)) return std::nullopt;
    // Loop outranks Random: with both set the index repeats and draw is not called.
    if (options.loop) return index;
    if (options.random) return RandomTrackIndex(draw(), count);
    // Of 5 tracks, 3 gives 4 and 4 wraps to 0.
    return index + 1 == count ? 0 : index + 1;
}

std::optional<int> PreviousTrack(const PlayOptions& options, int index, int count) {
    if (index == 0 || count == 0 || !options.continuous) return std::nullopt;
    return options.loop ? index : index - 1;
}
