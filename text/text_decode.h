#pragma once
// The one rule by which every program shows text bytes that may not be UTF-8 (tags written on
// Windows in its ANSI code page, names from old file systems).
//
// Each well-formed UTF-8 sequence stands for itself; every other byte is read as Windows-1252,
// the code page such tags were written in. So a valid text shows unchanged, a legacy text shows
// readably, and a text that mixes both (a tool that appended UTF-8 to a Windows tag) keeps both
// parts readable instead of turning the UTF-8 part into pairs of accented letters.

#include <algorithm>
#include <string>
#include <string_view>

// The text as UTF-8 by that rule; a valid UTF-8 text comes back byte for byte.
std::string DecodeText(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at bytes[i], or 0 when none starts there (overlong
// forms, surrogates and code points past U+10FFFF are not well formed).
size_t Utf8SequenceLength(std::string_view bytes, size_t i);

// The text decoded by that rule a piece at a time, each piece handed to emit as a std::string, so
// that a long text is not held again whole. Each piece ends before a byte that is no UTF-8
// continuation, which no well-formed sequence can span, or, where the last four bytes all are,
// after them: the pieces decode as the whole does.
template <typename Emit>
void ForEachDecodedPiece(std::string_view bytes, Emit emit) {
    constexpr size_t kPiece = 64 * 1024;
    const auto continuation = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    while (!bytes.empty()) {
        size_t cut = std::min(bytes.size(), kPiece);
        if (cut < bytes.size())
            for (size_t at = cut; at + 3 >= cut; --at)
                if (!continuation(bytes[at])) {
                    cut = at;
                    break;
                }
        emit(DecodeText(bytes.substr(0, cut)));
        bytes.remove_prefix(cut);
    }
}
