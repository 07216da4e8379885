#pragma once
// Several hundred RIFF WAVE layouts built byte by byte, each with what a save must do to it and
// what the file holds: extra chunks before and after "fmt " and "data", odd sizes with and without
// their pad byte, several INFO lists, data sizes 0, FFFFFFFF and wrong, RIFF sizes that are wrong,
// trailers, files cut at every boundary, and foreign headers.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace corpus {

enum class Outcome {
    Saves,    // a file that walks: the save must work
    Refuses,  // damaged or foreign: the save must refuse and change no byte
};

struct Case {
    std::string name;
    std::string bytes;
    Outcome outcome = Outcome::Saves;
    // What the file holds, for the checks after a save.
    std::map<std::string, std::string> tags;  // INFO id -> text, as a reader of every list sees them
    std::string audio;                        // the data chunk's payload; empty when there is none
    bool hasData = false;
    uint16_t blockAlign = 0;
    // Every odd chunk has its pad byte: what every peer walks. Files without pad bytes are read
    // right by WaveInfo but not by all peers.
    bool padded = true;
    // A file without pad bytes whose tags peers found before the save, with room for the new list
    // where they found it: they must find the saved tags there.
    bool peersFindTags = false;
    // The texts the save sets, when not the corpus's own two.
    std::map<std::string, std::string> edit;
};

std::vector<Case> Structural();

}  // namespace corpus
