#pragma once
// The byte order of every number in a RIFF file: least significant byte first.

#include <cstdint>
#include <string>

// The number the first four (two) bytes at `bytes` give; any byte type.
template <typename Byte>
constexpr uint32_t LoadU32(const Byte* bytes) {
    return uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 | uint32_t(uint8_t(bytes[2])) << 16 |
           uint32_t(uint8_t(bytes[3])) << 24;
}

template <typename Byte>
constexpr uint16_t LoadU16(const Byte* bytes) {
    return uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8);
}

inline void AppendU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char(value >> shift & 0xFF));
}

inline std::string U32Bytes(uint32_t value) {
    std::string out;
    AppendU32(out, value);
    return out;
}
