#pragma once
// The name tags (INAM) of an album's WAVE files, read by several readers at once.

#include <memory>
#include <string>
#include <vector>

struct NameTag {
    bool found = false;        // a WAVE file with a name tag
    std::string text;          // the tag's text when found
    bool closeFailed = false;  // the file was read but could not be closed
};

// Readers that wait for an album to read. They are started when this is made: a thread started
// while the media engine's library loads waits for the loader, so the player makes them first.
class NameTagReaders {
public:
    NameTagReaders();
    ~NameTagReaders();  // ends the readers
    NameTagReaders(const NameTagReaders&) = delete;
    NameTagReaders& operator=(const NameTagReaders&) = delete;

    // One result per path, in the paths' order. Only files whose names end in "wav" are opened,
    // and of them only the chunk layout and the INFO lists are read. Every reader has finished
    // with the paths when it returns. One caller at a time.
    std::vector<NameTag> Read(const std::vector<std::string>& paths);

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};
