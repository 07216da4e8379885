#pragma once
// Whole-file reads, creation and crash-safe replacement of the programs' small data files.

#include <optional>
#include <string>
#include <string_view>

// The bytes of the file, or nothing when it cannot be opened for reading (missing, not
// readable, a folder). A read error ends the bytes early, as the end of the file would.
std::optional<std::string> ReadFileBytes(const std::string& path);

// Opens the file for reading and writing, creating it or emptying it, then closes it;
// false when that fails.
bool CreateEmptyFile(const std::string& path);

// Replaces the file's content with `bytes`, whole, or returns false and leaves the old file
// exactly as it was. The new content goes to a new file in the same folder, is synced, then
// renamed over the old one, so a crash leaves either the old or the new file, never a mix.
// A symbolic link is followed (its target is replaced); the replaced file keeps its mode.
bool ReplaceFileBytes(const std::string& path, std::string_view bytes);
