#pragma once
// Letter case as the C locale's _stricmp sees it: A to Z fold onto a to z, every other byte is
// itself. Names of files, extensions and dictionary keys all compare by this one rule.

#include <string>
#include <string_view>

constexpr char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline void FoldAscii(std::string& text) {
    for (char& c : text) c = FoldAscii(c);
}

inline std::string FoldedAscii(std::string_view text) {
    std::string out(text);
    FoldAscii(out);
    return out;
}

// <0, 0 or >0 as a sorts before, with or after b, letters folded, bytes compared unsigned.
inline int CompareIgnoringCase(std::string_view a, std::string_view b) {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
        const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIgnoringCase(a, b) == 0;
}

inline bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && CompareIgnoringCase(text.substr(0, prefix.size()), prefix) == 0;
}
