#pragma once
// RIFF ids as the 32-bit values their four bytes give when read little-endian.

#include <cstdint>
#include <string>
#include <string_view>

#include "wavemeta/little_endian.h"

constexpr uint32_t FourCC(const char (&id)[5]) { return LoadU32(id); }

// The four bytes of an id, in file order.
inline std::string FourCCText(uint32_t id) { return U32Bytes(id); }

// Exactly four bytes of text to an id; false for any other length.
inline bool ParseFourCC(std::string_view text, uint32_t& id) {
    if (text.size() != 4) return false;
    id = LoadU32(text.data());
    return true;
}
