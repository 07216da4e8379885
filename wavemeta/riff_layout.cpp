#include "riff_layout.h"

#include <algorithm>

#include "four_cc.h"
#include "wave_file.h"

namespace {

constexpr uint64_t kFirstChunk = 12;
// Real files have a handful of chunks; a file of millions of empty ones is hostile.
constexpr size_t kMaxChunks = 65536;
constexpr uint64_t kLastBlock = 4096;

bool IsEmptyData(const RiffChunk& chunk) {
    return chunk.id == FourCC("data") && chunk.size == 0 && !chunk.runsToEnd;
}

// What follows the chunks. One read of at most kMaxMovedTail bytes (and one of the last block
// when the tail is longer), whatever the file's size: a save needs to know whether the room it
// writes into is free and what it must move, not what lies far beyond.
// False when bytes that are no chunk lie inside the declared RIFF data.
bool ExamineTail(WaveFile& file, RiffLayout& layout) {
    const uint64_t start = layout.contentEnd;
    if (start >= layout.fileSize) return true;
    const uint64_t tailSize = layout.fileSize - start;
    std::string window(size_t(std::min(tailSize, kMaxMovedTail)), '\0');
    window.resize(file.ReadAt(start, window.data(), window.size()));
    const uint64_t lead = std::find_if(window.begin(), window.end(), [](char c) { return c != 0; }) - window.begin();
    layout.tailKnown = tailSize <= kMaxMovedTail && window.size() == tailSize;

    RiffChunk* last = layout.chunks.empty() ? nullptr : &layout.chunks.back();
    if (last && IsEmptyData(*last)) {
        bool audio = lead < window.size();
        if (!audio && !layout.tailKnown) {
            std::string end(size_t(std::min(tailSize, kLastBlock)), '\0');
            end.resize(file.ReadAt(layout.fileSize - end.size(), end.data(), end.size()));
            audio = std::any_of(end.begin(), end.end(), [](char c) { return c != 0; });
        }
        if (audio) {
            // A header never filled in (a recording cut short): the audio runs to the end of the file.
            last->runsToEnd = true;
            last->payloadEnd = layout.fileSize;
            last->end = layout.fileSize + (layout.fileSize - last->pos - 8) % 2;
            layout.contentEnd = last->end;
            return true;
        }
    }
    layout.tailZeros = lead;
    if (layout.tailKnown) layout.trailer = window.substr(size_t(lead));
    // Zeros are free wherever they stand; other bytes inside the declared RIFF data are damage.
    return lead == window.size() || start + lead >= layout.riffEnd;
}

}  // namespace

RiffLayout WalkRiff(WaveFile& file, bool forSaving) {
    RiffLayout layout;
    WalkRiff(file, layout, forSaving);
    return layout;
}

void RiffLayout::Clear() {
    riffWave = false;
    walkable = false;
    fileSize = 0;
    riffEnd = 0;
    contentEnd = kFirstChunk;
    chunks.clear();
    fmt = -1;
    data = -1;
    infoList = -1;
    infoLists.clear();
    tailZeros = 0;
    tailKnown = true;
    trailer.clear();
}

void WalkRiff(WaveFile& file, RiffLayout& layout, bool forSaving) {
    layout.Clear();
    layout.chunks.reserve(8);  // real files have a handful
    const uint64_t fileSize = file.Size();
    layout.fileSize = fileSize;
    layout.riffWave = file.ReadU32At(0) == FourCC("RIFF") && file.ReadU32At(8) == FourCC("WAVE");
    // The declared end of the RIFF data, unless it claims more than the file holds or less than a
    // header (0 and FFFFFFFF are what writers to a pipe leave behind). It decides only what counts
    // as a chunk: a chunk whose header starts before it is the file's, whatever it claims.
    const uint64_t declaredEnd = uint64_t(file.ReadU32At(4)) + 8;
    layout.riffEnd = declaredEnd >= kFirstChunk && declaredEnd <= fileSize ? declaredEnd : fileSize;

    bool whole = true;
    for (uint64_t pos = kFirstChunk; pos + 8 <= fileSize;) {
        if (layout.chunks.size() == kMaxChunks) {
            whole = false;
            break;
        }
        RiffChunk chunk;
        chunk.pos = pos;
        chunk.id = file.ReadU32At(pos);
        chunk.size = file.ReadU32At(pos + 4);
        // Zeros where a header belongs are free room (a preallocated or shrunk file), not chunks.
        if (chunk.id == 0 && chunk.size == 0) break;
        // Past the declared end, and behind audio that a header never sized, only what looks like a
        // chunk is one; the rest is a trailer or the audio itself.
        const bool behindEmptyData = !layout.chunks.empty() && IsEmptyData(layout.chunks.back());
        if ((pos >= layout.riffEnd || behindEmptyData) && !HoldsChunk(file, pos, fileSize)) break;
        chunk.payloadEnd = pos + 8 + chunk.size;
        if (chunk.id == FourCC("data") && chunk.size == 0xFFFFFFFF) {
            chunk.runsToEnd = true;
            chunk.payloadEnd = fileSize;
        } else if (chunk.payloadEnd > fileSize) {
            // Declared longer than the file: truncated, or a size field gone bad.
            chunk.truncated = true;
        }
        chunk.end = chunk.runsToEnd ? fileSize + (fileSize - pos - 8) % 2
                                    : NextChunkPos(file, chunk.payloadEnd, chunk.size, fileSize);

        const int index = int(layout.chunks.size());
        if (chunk.id == FourCC("fmt ") && layout.fmt < 0) layout.fmt = index;
        if (chunk.id == FourCC("data") && layout.data < 0) layout.data = index;
        if (chunk.id == FourCC("LIST") && chunk.size >= 4 && file.ReadU32At(pos + 8) == FourCC("INFO")) {
            if (layout.infoList < 0) layout.infoList = index;
            layout.infoLists.push_back(index);
        }
        layout.chunks.push_back(chunk);
        if (chunk.truncated) whole = false;
        if (chunk.truncated || chunk.runsToEnd) break;
        pos = chunk.end;
    }
    layout.contentEnd = layout.chunks.empty() ? kFirstChunk : layout.chunks.back().end;
    if (forSaving) {
        const bool tailFree = whole && ExamineTail(file, layout);
        layout.walkable = layout.riffWave && whole && tailFree;
    }
}
