#pragma once

#include <string>
#include <string_view>

// The text after the last path separator ('/' here; '\\' too on Windows), or the whole path.
std::string GetFileNamePart(std::string_view path);

// The name check of WAVE files: the path's last three characters are "wav", in any letter case.
// It looks at the name only and wants no dot: "take.WAV" and "mywav" pass, "take.wave" fails.
bool HasWaveName(std::string_view path);
