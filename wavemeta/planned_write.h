#pragma once
// A save of ours is planned whole, as writes at file positions, before the first is made.

#include <cstdint>
#include <string>
#include <string_view>

struct PlannedWrite {
    uint64_t pos;
    std::string bytes;
    bool syncFirst = false;  // what was written so far reaches the disk before this one is made
    // A long run of zero bytes (a JUNK chunk's payload, as long as the tags may be) that stands at
    // offset zerosAt of `bytes`, written without being held.
    uint64_t zeros = 0;
    size_t zerosAt = 0;

    uint64_t Size() const { return bytes.size() + zeros; }
    // The byte at this offset of the write.
    char At(uint64_t offset) const {
        if (offset < zerosAt) return bytes[size_t(offset)];
        if (offset < zerosAt + zeros) return '\0';
        return bytes[size_t(offset - zeros)];
    }
    void Append(std::string_view more) { bytes += more; }
    // Short runs are held as bytes: they cost no more than the write's other bytes.
    void AppendZeros(uint64_t n) {
        if (zeros && zerosAt == bytes.size()) {
            zeros += n;
        } else if (zeros || n < kHeldZeros) {
            bytes.append(size_t(n), '\0');
        } else {
            zerosAt = bytes.size();
            zeros = n;
        }
    }
    static constexpr uint64_t kHeldZeros = 64 * 1024;
};
