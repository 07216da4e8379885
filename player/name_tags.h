#pragma once
// The name tags (INAM) of an album's WAVE files, read by several readers at once.

#include <string>
#include <vector>

struct NameTag {
    bool found = false;        // a WAVE file with a name tag
    std::string text;          // the tag's text when found
    bool closeFailed = false;  // the file was read but could not be closed
};

// One result per path, in the paths' order. Only files whose names end in "wav" are opened, and
// of them only the chunk layout and the INFO lists are read. Every reader has finished when it
// returns.
std::vector<NameTag> ReadNameTags(const std::vector<std::string>& paths);
