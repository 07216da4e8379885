/*
 * Turns bytes of unknown encoding into UTF-8 in one pass. At each position DecodeText asks
 * Utf8SequenceLength: a well-formed sequence is copied whole, otherwise a single byte goes through
 * the code page and AppendUtf8, and the next position is tried afresh.
 */
#include "text/text_decode.h"

#include <algorithm>
#include <cstdint>

namespace {

// Windows-1252 at 0x80-0x9F; the five bytes it leaves undefined keep their own number, as
// Windows' conversion does. From 0xA0 on it is Latin-1: the code point of the same number.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Writes at most three bytes, enough up to 0xFFFF; the highest code point in the table is 0x2122.
// 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | cp >> 6));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xE0 | cp >> 12));
        out.push_back(char(0x80 | (cp >> 6 & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

size_t Utf8SequenceLength(std::string_view s, size_t i) {
    if (i >= s.size()) return 0;
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    // Must come before the loop below, which reads n - 1 further bytes. A sequence cut off by the
    // end of the text counts as none.
    if (n == 0 || n > s.size() - i) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    if (n == 2 && c < 0xC2) return 0;
    // E0 80 to E0 9F would be overlong; ED A0 and up would be surrogates.
    if (n == 3 && ((c == 0xE0 && byte(i + 1) < 0xA0) || (c == 0xED && byte(i + 1) >= 0xA0))) return 0;
    if (n == 4 && ((c == 0xF0 && byte(i + 1) < 0x90) || c > 0xF4 || (c == 0xF4 && byte(i + 1) >= 0x90)))
        return 0;
    return n;
}

std::string DecodeText(std::string_view bytes) {
    // Most tags are ASCII: nothing to decode.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        if (const size_t n = Utf8SequenceLength(bytes, i); n > 0) {
            out.append(bytes.substr(i, n));
            i += n;
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(bytes[i++]);
        // ASCII bytes were taken above as sequences of length 1, so c is at least 0x80 and the
        // index starts at 0.
        AppendUtf8(out, c < 0xA0 ? kCp1252High[c - 0x80] : char32_t(c));
    }
    return out;
}
