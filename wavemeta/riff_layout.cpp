#include "wavemeta/riff_layout.h"

#include <algorithm>

#include "wavemeta/four_cc.h"
#include "wavemeta/wave_file.h"

namespace {

// Whether only zeros lie from pos to the end of the file, looked at up to a bound (holes skipped,
// as they cost nothing to pass): past it, the tail counts as unknown.
bool ZerosRunToTheEnd(WaveFile& file, uint64_t pos) {
    constexpr uint64_t kMaxZerosLookedAt = 256 << 20;
    constexpr size_t kPiece = 1 << 20;
    std::string piece;
    uint64_t looked = 0;
    while ((pos = file.DataFrom(pos)) < file.Size()) {
        if (looked >= kMaxZerosLookedAt) return false;
        piece.resize(size_t(std::min<uint64_t>(kPiece, file.Size() - pos)));
        const size_t got = file.ReadAt(pos, piece.data(), piece.size());
        if (got == 0 || std::any_of(piece.begin(), piece.begin() + ptrdiff_t(got), [](char c) { return c != 0; }))
            return false;
        pos += got;
        looked += got;
    }
    return true;
}

// What follows the chunks. One read of at most kMaxMovedTail bytes, whatever the file's size: a
// save needs to know whether the room it writes into is free and what it must move, not what lies
// far beyond. Only zeros that fill that read are followed further.
// False when bytes that are no chunk lie inside the declared RIFF data.
bool ExamineTail(WaveFile& file, RiffLayout& layout) {
    const uint64_t start = layout.contentEnd;
    if (start >= layout.fileSize) return true;
    RiffChunk* last = layout.chunks.empty() ? nullptr : &layout.chunks.back();
    if (last && IsEmptyData(*last)) {
        // A header never filled in (a recording cut short): the audio runs to the end of the file,
        // whatever its bytes are. Silence is zeros too, and ffmpeg plays them.
        last->runsToEnd = true;
        last->payloadEnd = layout.fileSize;
        // Nothing follows that audio, however long it is: there is no trailer to move.
        last->end = layout.fileSize + (layout.fileSize - last->pos - 8) % 2;
        layout.contentEnd = last->end;
        return true;
    }
    const uint64_t tailSize = layout.fileSize - start;
    std::string window(size_t(std::min(tailSize, kMaxMovedTail)), '\0');
    window.resize(file.ReadAt(start, window.data(), window.size()));
    uint64_t lead = std::find_if(window.begin(), window.end(), [](char c) { return c != 0; }) - window.begin();
    layout.tailKnown = tailSize <= kMaxMovedTail && window.size() == tailSize;
    if (!layout.tailKnown && lead == window.size() && ZerosRunToTheEnd(file, start + lead)) {
        // The room a long list left when its text was removed: all of it free.
        layout.tailKnown = true;
        lead = tailSize;
    }
    layout.tailZeros = lead;
    if (layout.tailKnown) layout.trailer = window.substr(size_t(std::min<uint64_t>(lead, window.size())));
    // Zeros are free wherever they stand; other bytes inside the declared RIFF data are damage.
    return lead >= window.size() || start + lead >= layout.riffEnd;
}

}  // namespace

size_t RewritableRunStart(const RiffLayout& layout) {
    size_t run = layout.chunks.size();
    for (size_t i = layout.chunks.size(); i-- > 0;) {
        const bool info = std::find(layout.infoLists.begin(), layout.infoLists.end(), int(i)) != layout.infoLists.end();
        if (!info && !IsEmptyData(layout.chunks[i]) && !IsJunkId(layout.chunks[i].id)) break;
        run = i;
    }
    return run;
}

RiffLayout WalkRiff(WaveFile& file, bool forSaving) {
    RiffLayout layout;
    WalkRiff(file, layout, forSaving);
    return layout;
}

void RiffLayout::Clear() {
    riffWave = false;
    ds64 = 0;
    walkable = false;
    fileSize = 0;
    riffEnd = 0;
    contentEnd = kFirstRiffChunk;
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
    bool whole = WalkChunks(file, layout);
    if (forSaving) {
        const bool tailFree = whole && ExamineTail(file, layout);
        layout.walkable = layout.riffWave && whole && tailFree;
    }
}
