#pragma once
// The byte order of every number in a RIFF file: least significant byte first.

#include <cstddef>
#include <cstdint>
#include <string>

// The number the first two (four, eight) bytes at `bytes` give; any byte type.
template <typename Byte>
constexpr uint16_t LoadU16(const Byte* bytes) {
    return uint16_t(uint8_t(bytes[0]) | uint8_t(bytes[1]) << 8);
}

template <typename Byte>
constexpr uint32_t LoadU32(const Byte* bytes) {
    return uint32_t(uint8_t(bytes[0])) | uint32_t(uint8_t(bytes[1])) << 8 | uint32_t(uint8_t(bytes[2])) << 16 |
           uint32_t(uint8_t(bytes[3])) << 24;
}

template <typename Byte>
constexpr uint64_t LoadU64(const Byte* bytes) {
    return uint64_t(LoadU32(bytes)) | uint64_t(LoadU32(bytes + 4)) << 32;
}

// The n low bytes of value, at `out`.
inline void StoreLE(char* out, uint64_t value, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = char(value >> (8 * i) & 0xFF);
}

inline void AppendU32(std::string& out, uint32_t value) {
    char bytes[4];
    StoreLE(bytes, value, 4);
    out.append(bytes, 4);
}

inline std::string U32Bytes(uint32_t value) {
    std::string out;
    AppendU32(out, value);
    return out;
}
