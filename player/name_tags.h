#pragma once
// The name tags (INAM) of an album's WAVE files, read by several readers at once.

#include <functional>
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
    // Starts reading the paths that `paths` gives, in the background, and returns at once. The
    // next Read waits for that reading; when it asks for exactly those paths, their results are
    // its own.
    void ReadAhead(std::function<std::vector<std::string>()> paths);

private:
    // With at most `readers` readers, the caller among them, unless another caller helps.
    std::vector<NameTag> ReadNow(const std::vector<std::string>& paths, size_t readers);
    struct Shared;
    std::unique_ptr<Shared> m_shared;
    struct Ahead;
    std::unique_ptr<Ahead> m_ahead;
};
