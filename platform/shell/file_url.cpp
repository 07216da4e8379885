/*
 * Turns file URLs into local paths and walks a URI list line by line. FileUrlPath takes off the
 * scheme, the query or fragment, and the host before it decodes, so an escaped "#" or "?" can't be
 * mistaken for a separator.
 */
#include "platform/shell/file_url.h"

#include "text/ascii_case.h"

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string PercentDecoded(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist before they are read: in a text ending in "%4", i + 2 equals the
        // size and the "%" is copied as it is.
        const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            bytes.push_back(char(high * 16 + low));
            i += 2;
        } else {
            bytes.push_back(text[i]);  // a "%" that starts no escape stands for itself
        }
    }
    return bytes;
}

}  // namespace

std::optional<std::string> FileUrlPath(std::string_view url) {
    constexpr std::string_view kScheme = "file:";
    if (url.size() < kScheme.size() || FoldedAscii(url.substr(0, kScheme.size())) != kScheme)
        return std::nullopt;
    std::string_view rest = url.substr(kScheme.size());
    // A query or a fragment is no part of a file's name; a name's own "#" or "?" comes escaped.
    rest = rest.substr(0, rest.find_first_of("?#"));
    if (rest.starts_with("//")) {
        rest.remove_prefix(2);
        const size_t pathAt = rest.find('/');
        const std::string_view host = rest.substr(0, pathAt);
        if (!host.empty() && FoldedAscii(host) != "localhost") return std::nullopt;
        if (pathAt == std::string_view::npos) return std::nullopt;
        rest.remove_prefix(pathAt);
    }
    if (!rest.starts_with('/')) return std::nullopt;  // "file:music/a.wav" names no place
    return PercentDecoded(rest);
}

std::string_view NextUriListLine(std::string_view& list) {
    while (!list.empty()) {
        const size_t end = list.find('\n');
        std::string_view line = list.substr(0, end);
        // The list moves on before the line is judged, so skipped lines can't stall the loop.
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (!line.empty() && !line.starts_with('#')) return line;
    }
    return {};
}
