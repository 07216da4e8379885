#include "player/playlist/playlist_file.h"

#include <filesystem>

#include "platform/shell/file_url.h"
#include "platform/text_file.h"
#include "player/text_lines.h"
#include "text/ascii_case.h"
#include "text/path_name.h"

namespace {

bool IsPls(std::string_view path) { return FoldedAscii(FileNamePartOf(path)).ends_with(".pls"); }

// "scheme://...": an address, not a path (a scheme is a letter, then letters, digits, + - .).
bool HasScheme(std::string_view entry) {
    const size_t colon = entry.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!isLetter(entry[0])) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = entry[i];
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

// The path as the album names any file: "music/../other/b.wav" is "other/b.wav", so that the
// same file listed two ways is one entry. By the names alone; links are not followed.
std::string Normal(const std::string& path) { return std::filesystem::path(path).lexically_normal().string(); }

void AddEntry(PlaylistEntries& entries, std::string_view entry, std::string_view folder) {
    if (entry.empty()) return;
    if (FoldedAscii(entry.substr(0, 5)) == "file:") {
        // A file URL of another computer is no file here.
        if (std::optional<std::string> path = FileUrlPath(entry)) entries.files.push_back(Normal(*path));
        else entries.network.emplace_back(entry);
        return;
    }
    if (HasScheme(entry)) {
        entries.network.emplace_back(entry);
        return;
    }
    entries.files.push_back(Normal(entry.front() == '/' ? std::string(entry) : JoinPath(folder, entry)));
}

}  // namespace

bool IsPlaylistFile(std::string_view path) {
    const std::string name = FoldedAscii(FileNamePartOf(path));
    return name.ends_with(".m3u") || name.ends_with(".m3u8") || name.ends_with(".pls");
}

PlaylistEntries ParsePlaylist(std::string_view bytes, bool pls, std::string_view folder) {
    PlaylistEntries entries;
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);  // the byte-order mark of some .m3u8
    for (const std::string_view line : SplitLines(bytes)) {
        if (!pls) {
            // "#EXTM3U", "#EXTINF:..." and comments alike.
            if (!line.starts_with('#')) AddEntry(entries, line, folder);
            continue;
        }
        // "File1=path"; "[playlist]", "Title1=", "Length1=", "NumberOfEntries=" and the rest say
        // nothing about which files.
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = FoldedAscii(line.substr(0, equals));
        if (key.size() <= 4 || !key.starts_with("file") ||
            key.find_first_not_of("0123456789", 4) != std::string::npos)
            continue;
        AddEntry(entries, line.substr(equals + 1), folder);
    }
    return entries;
}

std::optional<PlaylistEntries> ReadPlaylistFile(const std::string& path) {
    const std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes) return std::nullopt;
    return ParsePlaylist(*bytes, IsPls(path), GetFolderPart(path));
}
