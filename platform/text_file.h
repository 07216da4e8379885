#pragma once
// Whole-file reads, creation and crash-safe replacement of the programs' small data files.

#include <optional>
#include <string>
#include <string_view>

// The bytes of the file, or nothing when it cannot be read whole (missing, not readable, not a
// regular file, a read error). It never opens a FIFO or a device.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Creates the file empty; false when that fails or when a file of that name is already there
// (one that could not be read is never emptied).
bool CreateEmptyFile(const std::string& path);

// Replaces the file's content with `bytes`, whole, or returns false and leaves the old file
// exactly as it was. The new content goes to a new file in the same folder, is synced, then
// renamed over the old one, so a crash leaves either the old or the new file, never a mix; new
// files that earlier saves of the same file left behind (killed before the rename) are removed.
// A writable file in a folder that takes no new file is written over in place and synced.
// A symbolic link is followed (its target is replaced); the replaced file keeps its mode.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes);
