#pragma once
// The one rule by which every program shows text bytes that may not be UTF-8 (tags written on
// Windows in its ANSI code page, names from old file systems).
//
// Each well-formed UTF-8 sequence stands for itself; every other byte is read as Windows-1252,
// the code page such tags were written in. So a valid text shows unchanged, a legacy text shows
// readably, and a text that mixes both (a tool that appended UTF-8 to a Windows tag) keeps both
// parts readable instead of turning the UTF-8 part into pairs of accented letters.

#include <string>
#include <string_view>

// The text as UTF-8 by that rule; a valid UTF-8 text comes back byte for byte.
std::string DecodeText(std::string_view bytes);

// Length of the well-formed UTF-8 sequence at bytes[i], or 0 when none starts there (overlong
// forms, surrogates and code points past U+10FFFF are not well formed).
size_t Utf8SequenceLength(std::string_view bytes, size_t i);
