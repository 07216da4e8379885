#pragma once
// Playlists of other players found in music folders: M3U (".m3u", ".m3u8") and PLS (".pls").

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// By its extension, letter case ignored.
bool IsPlaylistFile(std::string_view path);

struct PlaylistEntries {
    std::vector<std::string> files;    // local paths, in the playlist's order
    std::vector<std::string> network;  // entries that name no file on this computer, as written
};

// The entries of a playlist's bytes: a path relative to the playlist's folder is joined to it, a
// file URL is its path's bytes, comments and "#EXT" lines (M3U) and the keys other than FileN
// (PLS) are skipped. `pls` tells the kind.
PlaylistEntries ParsePlaylist(std::string_view bytes, bool pls, std::string_view folder);

// The entries of the playlist file; nothing when it cannot be read (a FIFO is never opened).
std::optional<PlaylistEntries> ReadPlaylistFile(const std::string& path);
