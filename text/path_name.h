#pragma once

#include <string>
#include <string_view>

// The text after the last path separator ('/' here; '\\' too on Windows), or the whole path.
std::string GetFileNamePart(std::string_view path);
// The same part as a view of `path`.
std::string_view FileNamePartOf(std::string_view path);

// The path up to and with its last separator, or "" when it has none: GetFolderPart(path) +
// GetFileNamePart(path) == path.
std::string GetFolderPart(std::string_view path);

// The folder and a name in it as one path, with one separator between them (none is added to a
// folder that ends with one, such as the root).
std::string JoinPath(std::string_view folder, std::string_view name);

// The text after the last "." of the path, or the whole path when it has none. A dot in a folder
// name counts too: the caller decides what such a "extension" means.
std::string GetExtensionPart(std::string_view path);

// The name check of WAVE files: the path's last three characters are "wav", in any letter case.
// It looks at the name only and wants no dot: "take.WAV" and "mywav" pass, "take.wave" fails.
bool HasWaveName(std::string_view path);
