#pragma once
// The top-level chunks of a RIFF WAVE file, found by walking their headers from offset 12.

#include <cstddef>
#include <cstdint>
#include <vector>

class WaveFile;

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;        // the size field as stored
    uint64_t pos = 0;         // offset of the chunk's id
    uint64_t payloadEnd = 0;  // first byte after the payload as declared (or as far as it runs)
    uint64_t end = 0;         // where the next chunk starts: after the pad byte of an odd size
    bool runsToEnd = false;   // a data chunk sized FFFFFFFF, as written to a pipe: it ends with the file
    bool truncated = false;   // its declared payload passes the end of the file
};

struct RiffLayout {
    bool riffWave = false;  // "RIFF" at offset 0 and "WAVE" at offset 8
    // Every chunk lies whole in the file, and past them there is nothing but zeros (or chunks
    // that walk cleanly to the end of the file): a save can only write where nothing is lost.
    bool walkable = false;
    uint64_t contentEnd = 12;  // end of the last chunk, pad byte included
    std::vector<RiffChunk> chunks;
    int fmt = -1;        // index of the first "fmt " chunk
    int data = -1;       // index of the first "data" chunk
    int infoList = -1;   // index of the first "LIST" chunk of type "INFO"
    std::vector<int> infoLists;  // all of them, in file order

    const RiffChunk* Chunk(int index) const { return index < 0 ? nullptr : &chunks[size_t(index)]; }
    const RiffChunk* Fmt() const { return Chunk(fmt); }
    const RiffChunk* Data() const { return Chunk(data); }
    const RiffChunk* InfoList() const { return Chunk(infoList); }
};

// Where the chunk after one of this size, whose payload ends at payloadEnd, starts.
uint64_t NextChunkPos(WaveFile& file, uint64_t payloadEnd, uint32_t size);

// Reads only the chunk headers (and a LIST's type), so the cost does not grow with the audio.
RiffLayout WalkRiff(WaveFile& file);
