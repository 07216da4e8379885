#include "riff_layout.h"

#include "four_cc.h"
#include "wave_file.h"

namespace {

constexpr uint64_t kFirstChunk = 12;
// Real files have a handful of chunks; a file of millions of empty ones is hostile.
constexpr size_t kMaxChunks = 65536;

bool LooksLikeId(uint32_t id) {
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = id >> shift & 0xFF;
        if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}

}  // namespace

namespace {

// Walks the chunks from pos up to limit into layout; false when something there cannot be walked.
// With plausibleIdsOnly, a chunk id that is not four printable characters stops the walk as
// unwalkable (zeroed or foreign bytes).
bool WalkChunks(WaveFile& file, RiffLayout& layout, uint64_t pos, uint64_t limit, bool plausibleIdsOnly) {
    const uint64_t fileSize = file.Size();
    for (;;) {
        if (pos + 8 > limit) return pos >= limit;  // a partial header cannot be walked over
        if (layout.chunks.size() == kMaxChunks) return false;
        RiffChunk chunk;
        chunk.pos = pos;
        chunk.id = file.ReadU32At(pos);
        if (plausibleIdsOnly && !LooksLikeId(chunk.id)) return false;
        chunk.size = file.ReadU32At(pos + 4);
        chunk.payloadEnd = pos + 8 + chunk.size;
        if (chunk.id == FourCC("data") && chunk.size == 0xFFFFFFFF) {
            chunk.runsToEnd = true;
            chunk.payloadEnd = fileSize;
        } else if (chunk.payloadEnd > fileSize) {
            // Declared longer than the file: truncated, or a size field gone bad.
            chunk.truncated = true;
        }
        chunk.end = chunk.runsToEnd ? fileSize + (fileSize - pos - 8) % 2
                                    : NextChunkPos(file, chunk.payloadEnd, chunk.size);

        const int index = int(layout.chunks.size());
        if (chunk.id == FourCC("fmt ") && layout.fmt < 0) layout.fmt = index;
        if (chunk.id == FourCC("data") && layout.data < 0) layout.data = index;
        if (chunk.id == FourCC("LIST")) {
            if (chunk.size >= 4 && file.ReadU32At(pos + 8) == FourCC("INFO")) {
                if (layout.infoList < 0) layout.infoList = index;
                layout.infoLists.push_back(index);
            }
        }
        layout.chunks.push_back(chunk);
        layout.contentEnd = chunk.end;
        if (chunk.truncated) return false;
        if (chunk.runsToEnd) return true;
        pos = chunk.end;
    }
}

}  // namespace

namespace {

// True when the bytes from pos to the end of the file are all zero (or there are none).
bool ZeroesToTheEnd(WaveFile& file, uint64_t pos) {
    char block[4096];
    while (pos < file.Size()) {
        const size_t got = file.ReadAt(pos, block, sizeof block);
        if (got == 0) return false;  // unreadable: not known to be free
        for (size_t i = 0; i < got; ++i)
            if (block[i] != 0) return false;
        pos += got;
    }
    return true;
}

}  // namespace

RiffLayout WalkRiff(WaveFile& file) {
    RiffLayout layout;
    const uint64_t fileSize = file.Size();
    layout.riffWave = file.ReadU32At(0) == FourCC("RIFF") && file.ReadU32At(8) == FourCC("WAVE");

    // The declared end of the RIFF data, unless it claims more than the file holds or less than a
    // header (0 and FFFFFFFF are what writers to a pipe leave behind).
    const uint64_t declaredEnd = uint64_t(file.ReadU32At(4)) + 8;
    const uint64_t riffEnd = declaredEnd >= kFirstChunk && declaredEnd <= fileSize ? declaredEnd : fileSize;
    const bool clean = WalkChunks(file, layout, kFirstChunk, riffEnd, false);
    bool foreignTail = false;
    if (clean && layout.contentEnd < fileSize) {
        // Chunks past the declared end that walk cleanly to the end of the file are the file's:
        // its RIFF size is too small (some writers leave it so), and a save mends it.
        RiffLayout beyond = layout;
        if (WalkChunks(file, beyond, layout.contentEnd, fileSize, true)) {
            layout = beyond;
        } else if (RiffChunk* last = layout.chunks.empty() ? nullptr : &layout.chunks.back();
                   last && last->id == FourCC("data") && last->size == 0 && !ZeroesToTheEnd(file, last->pos + 8)) {
            // A header never filled in (a recording cut short): the audio runs to the end of the file.
            last->runsToEnd = true;
            last->payloadEnd = fileSize;
            last->end = fileSize + (fileSize - last->pos - 8) % 2;
            layout.contentEnd = last->end;
        } else {
            // Only zeros past the RIFF data (what a shorter rewritten list leaves) are free to
            // write over; anything else (a trailer, audio of a header that was not updated) is
            // kept, so the file cannot be saved into.
            foreignTail = !ZeroesToTheEnd(file, layout.contentEnd);
        }
    }
    layout.walkable = clean && layout.riffWave && !foreignTail;
    return layout;
}

// Where the chunk after one with this size starts: after the pad byte of an odd size. Some writers
// leave the pad byte out; when the byte that should be the pad is not zero and an id starts right
// there, the next chunk is taken to start there.
uint64_t NextChunkPos(WaveFile& file, uint64_t payloadEnd, uint32_t size) {
    if (size % 2 == 0) return payloadEnd;
    uint8_t pad = 0;
    if (file.ReadAt(payloadEnd, &pad, 1) == 1 && pad != 0 && LooksLikeId(file.ReadU32At(payloadEnd)))
        return payloadEnd;
    return payloadEnd + 1;
}
