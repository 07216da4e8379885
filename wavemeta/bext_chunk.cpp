/*
 * Reads and edits the named fields of a metadata chunk kept as one block of raw bytes,
 * little-endian for its numbers. One table gives each field's place, and both Text and Set go
 * through it, so what one writes the other finds. The constructor pads the block to its fixed
 * size, which lets the reads and writes skip bounds checks. Set checks the text of a field by its
 * kind before it touches the block. SampleTime stands apart and turns a sample count into clock
 * time.
 */
#include "wavemeta/bext_chunk.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "wavemeta/little_endian.h"

namespace {

struct FieldPlace {
    const char* name;
    size_t offset;
    size_t width;  // 0 for the coding history, which runs to the end
};

// Indexed by the Field value itself, so the rows must keep the order of the enum.
constexpr std::array<FieldPlace, BextChunk::kFieldCount> kPlaces = {{
    {"Description", 0, 256},
    {"Originator", 256, 32},
    {"OriginatorReference", 288, 32},
    {"OriginationDate", 320, 10},
    {"OriginationTime", 330, 8},
    {"TimeReference", 338, 8},
    {"Version", 346, 2},
    {"UMID", 348, 64},
    {"LoudnessValue", 412, 2},
    {"LoudnessRange", 414, 2},
    {"MaxTruePeakLevel", 416, 2},
    {"MaxMomentaryLoudness", 418, 2},
    {"MaxShortTermLoudness", 420, 2},
    {"CodingHistory", BextChunk::kFixedSize, 0},
}};

// A range test: it holds only while the five loudness fields stay next to each other in the enum.
bool IsLoudness(BextChunk::Field field) {
    return field >= BextChunk::kLoudnessValue && field <= BextChunk::kMaxShortTermLoudness;
}

// Reads n decimal digits from text[at]. The caller must have checked that they lie inside the
// text; n of 0 succeeds with value 0, which ParseHundredths relies on for a missing fraction.
bool Digits(std::string_view text, size_t at, size_t n, int& value) {
    value = 0;
    for (size_t i = at; i < at + n; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

// The lengths and dashes are checked first, so Digits can't read past the end.
bool IsDate(std::string_view text) {
    int year = 0, month = 0, day = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    if (!Digits(text, 0, 4, year) || !Digits(text, 5, 2, month) || !Digits(text, 8, 2, day)) return false;
    if (month < 1 || month > 12 || day < 1) return false;
    static constexpr int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // February has 29 days in the table, and the second test takes the last one back in common
    // years: 2000-02-29 passes, 1900-02-29 fails.
    return day <= kDays[month - 1] && !(month == 2 && day == 29 && !leap);
}

bool IsTime(std::string_view text) {
    int h = 0, m = 0, s = 0;
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    return Digits(text, 0, 2, h) && Digits(text, 3, 2, m) && Digits(text, 6, 2, s) && h < 24 && m < 60 && s < 60;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "-23", "-23.5", "-23.45" to hundredths; false for more decimals or past a 16-bit field.
bool ParseHundredths(std::string_view text, int16_t& out) {
    // The sign is kept apart from the digits, because "-0.5" has a whole part of 0 that could not
    // carry it.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    // Three whole digits are enough for the 16-bit limit of 327.67 and keep the sum far from
    // overflowing an int. A dot needs a digit on both sides: ".5" and "5." fail.
    if (whole.empty() || whole.size() > 3 || fraction.size() > 2 || (dot != std::string_view::npos && fraction.empty()))
        return false;
    int units = 0, hundredths = 0;
    if (!Digits(whole, 0, whole.size(), units) || !Digits(fraction, 0, fraction.size(), hundredths)) return false;
    // A single decimal counts tenths: "-23.5" gives 23 and 5, then 50, and so -2350.
    if (fraction.size() == 1) hundredths *= 10;
    const int value = (negative ? -1 : 1) * (units * 100 + hundredths);
    if (value < -32768 || value > 32767) return false;
    out = int16_t(value);
    return true;
}

}  // namespace

const char* BextChunk::NameOf(Field field) { return kPlaces[size_t(field)].name; }

// Names match exactly, letter case included. An unknown one gives kFieldCount, which is past the
// end of kPlaces and must not be passed on as a field.
BextChunk::Field BextChunk::FieldNamed(std::string_view name) {
    for (size_t i = 0; i < kPlaces.size(); ++i)
        if (name == kPlaces[i].name) return Field(i);
    return kFieldCount;
}

BextChunk::BextChunk(std::string payload) : m_bytes(std::move(payload)) {
    // Only a short payload is changed; bytes past the fixed part are the coding history and stay.
    if (m_bytes.size() < kFixedSize) m_bytes.resize(kFixedSize, '\0');
}

uint64_t BextChunk::TimeReference() const {
    return LoadU64(m_bytes.data() + kPlaces[kTimeReference].offset);
}

uint16_t BextChunk::Version() const {
    return LoadU16(m_bytes.data() + kPlaces[kVersion].offset);
}

std::string BextChunk::Text(Field field) const {
    const FieldPlace& place = kPlaces[size_t(field)];
    if (field == kTimeReference) return std::to_string(TimeReference());
    if (field == kVersion) return std::to_string(Version());
    if (field == kUMID) {
        const std::string_view umid(m_bytes.data() + place.offset, place.width);
        // A UMID of zeros counts as not set and shows as empty text.
        if (std::all_of(umid.begin(), umid.end(), [](char c) { return c == 0; })) return {};
        // A basic UMID (32 bytes) is shown without the zeros of the extended half.
        const bool basic = std::all_of(umid.begin() + 32, umid.end(), [](char c) { return c == 0; });
        std::string hex;
        static constexpr char kHex[] = "0123456789abcdef";
        for (const char c : umid.substr(0, basic ? 32 : 64)) {
            // The cast comes before the shift because char may be signed, and a negative value
            // would index outside kHex.
            hex.push_back(kHex[uint8_t(c) >> 4]);
            hex.push_back(kHex[uint8_t(c) & 0xF]);
        }
        return hex;
    }
    if (IsLoudness(field)) {
        const int16_t value = int16_t(LoadU16(m_bytes.data() + place.offset));
        // The sign is printed separately, since -50 / 100 is 0 and would lose it: -50 shows as
        // "-0.50". Widening to int first lets -32768 be negated.
        const int magnitude = value < 0 ? -int(value) : value;
        char text[16];
        std::snprintf(text, sizeof text, "%s%d.%02d", value < 0 ? "-" : "", magnitude / 100, magnitude % 100);
        return text;
    }
    const size_t width = place.width ? place.width : m_bytes.size() - place.offset;
    const std::string_view bytes(m_bytes.data() + place.offset, width);
    // A field filled to its full width has no closing zero; find then gives npos and substr takes
    // all of it.
    return std::string(bytes.substr(0, bytes.find('\0')));
}

// The view points into m_bytes, so a later Set may change or invalidate it.
std::string_view BextChunk::CodingHistory() const {
    const std::string_view bytes = std::string_view(m_bytes).substr(kFixedSize);
    return bytes.substr(0, bytes.find('\0'));
}

void BextChunk::PutU16(size_t at, uint16_t value) {
    StoreLE(m_bytes.data() + at, value, 2);
}

// On failure the reason is filled in and the bytes are left as they were, since every check comes
// before its write.
bool BextChunk::Set(Field field, const std::string& text, std::string& reason) {
    const FieldPlace& place = kPlaces[size_t(field)];
    const std::string name = place.name;
    if (field == kCodingHistory) {
        // Text and CodingHistory stop at the first zero, so anything after it would be lost to
        // them.
        if (text.find('\0') != std::string::npos) return reason = name + " holds a zero byte", false;
        m_bytes.resize(kFixedSize);
        m_bytes += text;
        return true;
    }
    if (field == kTimeReference || field == kVersion) {
        uint64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        const uint64_t most = field == kVersion ? 0xFFFF : UINT64_MAX;
        // from_chars takes no sign or leading space for an unsigned value and reports overflow; at
        // != end refuses trailing text such as "12x".
        if (text.empty() || error != std::errc() || at != end || value > most)
            return reason = name + " must be a whole number" +
                            (field == kVersion ? " up to 65535" : std::string(" of samples")) + ", not '" + text + "'",
                   false;
        StoreLE(m_bytes.data() + place.offset, value, place.width);
        return true;
    }
    if (field == kUMID) {
        if (text.size() != 64 && text.size() != 128)
            return reason = "UMID must be 32 or 64 bytes in hex (64 or 128 digits)", false;
        // Starts as zeros, so 64 digits fill the first 32 bytes and clear the extended half, which
        // Text then leaves out.
        std::string bytes(place.width, '\0');
        for (size_t i = 0; i < text.size(); i += 2) {
            const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0) return reason = "UMID must be hex digits only", false;
            bytes[i / 2] = char(high << 4 | low);
        }
        m_bytes.replace(place.offset, place.width, bytes);
        // The UMID came with version 1 of the chunk and the loudness fields with version 2, so
        // setting one raises an older version but never lowers a newer one.
        if (Version() < 1) PutU16(kPlaces[kVersion].offset, 1);
        return true;
    }
    if (IsLoudness(field)) {
        int16_t value = 0;
        if (!ParseHundredths(text, value))
            return reason = name + " must be a number with at most two decimals, such as -23.00, not '" + text + "'",
                   false;
        PutU16(place.offset, uint16_t(value));
        if (Version() < 2) PutU16(kPlaces[kVersion].offset, 2);
        return true;
    }
    // The limit is in bytes, so a non-ASCII letter in UTF-8 uses up more than one.
    if (text.size() > place.width)
        return reason = name + " holds at most " + std::to_string(place.width) + " bytes, not " + std::to_string(text.size()),
               false;
    if (text.find('\0') != std::string::npos) return reason = name + " holds a zero byte", false;
    if (field == kOriginationDate && !text.empty() && !IsDate(text))
        return reason = "OriginationDate must be a date yyyy-mm-dd, not '" + text + "'", false;
    if (field == kOriginationTime && !text.empty() && !IsTime(text))
        return reason = "OriginationTime must be a time hh:mm:ss, not '" + text + "'", false;
    // The rest of the field is zeros, as a fresh field is; an unchanged text leaves the bytes after
    // its zero as they were.
    if (Text(field) == text) return true;
    std::string bytes = text;
    // Exactly the field's width replaces it, so the fields behind it keep their offsets.
    bytes.resize(place.width, '\0');
    m_bytes.replace(place.offset, place.width, bytes);
    return true;
}

std::string SampleTime(uint64_t samples, uint32_t samplesPerSec) {
    if (samplesPerSec == 0) return {};
    // Whole seconds are split off first, so the remainder times 1000 fits easily in 64 bits.
    // Fractions are cut, not rounded: 100000 samples at 44100 give 2 s and 11800 left over, so
    // 2267 ms, "00:00:02.267".
    const uint64_t ms = samples / samplesPerSec * 1000 + samples % samplesPerSec * 1000 / samplesPerSec;
    // hh:mm:ss.mmm built by hand: a formatted print costs more than the rest of a file's report.
    char text[40];
    char* end = text;
    const uint64_t hours = ms / 3600000;
    // Hours have at least two digits but no upper limit, as they don't wrap into days.
    if (hours < 10) *end++ = '0';
    end = std::to_chars(end, text + sizeof text, hours).ptr;
    auto twoDigits = [&end](unsigned value) {
        *end++ = char('0' + value / 10);
        *end++ = char('0' + value % 10);
    };
    *end++ = ':';
    twoDigits(unsigned(ms / 60000 % 60));
    *end++ = ':';
    twoDigits(unsigned(ms / 1000 % 60));
    *end++ = '.';
    const unsigned milliseconds = unsigned(ms % 1000);
    *end++ = char('0' + milliseconds / 100);
    twoDigits(milliseconds % 100);
    return std::string(text, end);
}
