#pragma once
// The broadcast extension chunk ("bext") of a Broadcast Wave file: fixed-width fields, then the
// coding history to the end of the chunk.
//
// The chunk is kept as the bytes the file holds; a change rewrites only the bytes of the field it
// changes, so a save leaves every other byte (the reserved area, a field's bytes after its zero)
// as it was.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class BextChunk {
public:
    // The fields by their EBU names, in the order the chunk holds them.
    enum Field : int {
        kDescription,
        kOriginator,
        kOriginatorReference,
        kOriginationDate,
        kOriginationTime,
        kTimeReference,
        kVersion,
        kUMID,
        kLoudnessValue,
        kLoudnessRange,
        kMaxTruePeakLevel,
        kMaxMomentaryLoudness,
        kMaxShortTermLoudness,
        kCodingHistory,
        kFieldCount
    };
    static constexpr size_t kFixedSize = 602;  // everything before the coding history

    static const char* NameOf(Field field);
    // The field of an EBU name (exact case), or kFieldCount.
    static Field FieldNamed(std::string_view name);

    // A chunk of no fields: all zeros, version 0.
    BextChunk() : m_bytes(kFixedSize, '\0') {}
    // The chunk's payload as read; a chunk shorter than its fixed fields reads as if zeros
    // followed it (and is written back with them).
    explicit BextChunk(std::string payload);

    // The field as text: a text field up to its first zero, a number in decimal, a loudness
    // value in LU or dB with two decimals, the UMID in hex (empty when all zeros).
    std::string Text(Field field) const;
    // The coding history's text, as Text gives it, without a copy: it can be long.
    std::string_view CodingHistory() const;
    uint64_t TimeReference() const;
    uint16_t Version() const;

    // Sets a field from its text, by the rules of EBU Tech 3285: the widths of the text fields,
    // a date yyyy-mm-dd and a time hh:mm:ss, a sample count, a UMID of 32 or 64 bytes in hex, a
    // loudness value of at most two decimals. Writing a UMID makes the version at least 1, a
    // loudness value at least 2. False, with the reason and the chunk unchanged, for a text the
    // field cannot hold.
    bool Set(Field field, const std::string& text, std::string& reason);

    // The payload to write: the fixed fields, then the coding history.
    const std::string& Bytes() const { return m_bytes; }

private:
    void PutU16(size_t at, uint16_t value);
    std::string m_bytes;
};

// hh:mm:ss.mmm of a sample count at a rate (none for a rate of 0).
std::string SampleTime(uint64_t samples, uint32_t samplesPerSec);
