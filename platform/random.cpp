#include "platform/random.h"

#include <cstdint>

namespace {
// A linear congruential generator whose top bits are spread evenly over 0..32767.
uint32_t g_state = 1;
}  // namespace

void SeedRandom(unsigned seed) { g_state = seed; }

int DrawRandom() {
    g_state = g_state * 214013u + 2531011u;
    return int((g_state >> 16) & 0x7FFFu);
}
