#pragma once
// RIFF ids as the 32-bit values their four bytes give when read little-endian.

#include <cstdint>
#include <string>
#include <string_view>

constexpr uint32_t FourCC(const char (&id)[5]) {
    return uint32_t(uint8_t(id[0])) | uint32_t(uint8_t(id[1])) << 8 |
           uint32_t(uint8_t(id[2])) << 16 | uint32_t(uint8_t(id[3])) << 24;
}

// The four bytes of an id, in file order.
inline std::string FourCCText(uint32_t id) {
    return {char(id & 0xFF), char(id >> 8 & 0xFF), char(id >> 16 & 0xFF), char(id >> 24 & 0xFF)};
}

// Exactly four bytes of text to an id; false for any other length.
inline bool ParseFourCC(std::string_view text, uint32_t& id) {
    if (text.size() != 4) return false;
    id = uint32_t(uint8_t(text[0])) | uint32_t(uint8_t(text[1])) << 8 |
         uint32_t(uint8_t(text[2])) << 16 | uint32_t(uint8_t(text[3])) << 24;
    return true;
}
