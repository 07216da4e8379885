#pragma once
// File URLs, as file managers put them in a drop and other players in their playlists.

#include <optional>
#include <string>
#include <string_view>

// The local path a file URL names, as bytes: its path percent-decoded and never re-encoded, so
// that "file:///music/caf%E9.wav" is the file /music/caf\xE9.wav whatever the names' encoding.
// Nothing when the text is no file URL, or names a file on another host.
std::optional<std::string> FileUrlPath(std::string_view url);

// The next URL of a "text/uri-list" (RFC 2483: one a line, "#" starts a comment), taken off the
// front of `list`; empty at its end.
std::string_view NextUriListLine(std::string_view& list);
