#pragma once
// The top-level chunks of a RIFF WAVE file, found by walking their headers from offset 12.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "wavemeta/four_cc.h"
#include "wavemeta/little_endian.h"

class WaveFile;

struct RiffChunk {
    uint32_t id = 0;
    uint32_t size = 0;        // the size field as stored
    uint64_t pos = 0;         // offset of the chunk's id
    uint64_t payloadEnd = 0;  // first byte after the payload as declared (or as far as it runs)
    uint64_t end = 0;         // where the next chunk starts: after the pad byte of an odd size
    bool runsToEnd = false;   // audio that ends with the file: sized FFFFFFFF (a pipe), or a header never filled in
    bool truncated = false;   // its declared payload passes the end of the file
};

struct RiffLayout {
    bool riffWave = false;  // "RIFF" (or "RF64", "BW64" with a ds64 chunk) at offset 0 and "WAVE" at offset 8
    // Where an RF64 or BW64 file's ds64 chunk stands (its 64-bit RIFF and data sizes stand in for
    // the fields sized FFFFFFFF); 0 for a plain RIFF file.
    uint64_t ds64 = 0;
    // Every chunk lies whole in the file and nothing but zeros follows them inside the declared
    // RIFF data: a save can write without losing anything. Only known after a walk for saving.
    bool walkable = false;
    uint64_t fileSize = 0;
    uint64_t riffEnd = 0;      // the declared end of the RIFF data, or the file's end when it claims more
    uint64_t contentEnd = 12;  // end of the last chunk, pad byte included
    std::vector<RiffChunk> chunks;
    int fmt = -1;        // index of the first "fmt " chunk
    int data = -1;       // index of the first "data" chunk
    int infoList = -1;   // index of the first "LIST" chunk of type "INFO"
    std::vector<int> infoLists;  // all of them, in file order

    // What follows the chunks, as a walk for saving found it. Zeros there are free room; other
    // bytes (a trailer such as an ID3v1 tag) are kept, and when small enough (all read into
    // `trailer`) moved behind a list that needs their place.
    uint64_t tailZeros = 0;    // zero bytes known to follow contentEnd
    bool tailKnown = true;     // the whole tail was read: `trailer` is all of it past the zeros
    std::string trailer;

    // Back to a layout of no file, keeping the buffers for the next walk. It resets every member:
    // one added above is reset there too.
    void Clear();

    const RiffChunk* Chunk(int index) const { return index < 0 ? nullptr : &chunks[size_t(index)]; }
    const RiffChunk* Fmt() const { return Chunk(fmt); }
    const RiffChunk* Data() const { return Chunk(data); }
    const RiffChunk* InfoList() const { return Chunk(infoList); }
};

// The data sizes that writers to a pipe leave behind, for audio that runs to the end of the file:
// ffmpeg's FFFFFFFF, and sox's 7FFFF000 (taken so only where it runs past the end).
inline bool IsPipeDataSize(uint32_t size, uint64_t payloadEnd, uint64_t fileSize) {
    return size == 0xFFFFFFFF || (size == 0x7FFFF000 && payloadEnd > fileSize);
}

inline bool IsJunkId(uint32_t id) { return id == FourCC("JUNK") || id == FourCC("junk"); }

// A data chunk without audio: sized 0 with no audio behind it (one with audio behind it runs to
// the end instead), or sized "to the end of the file" where the file ends at its header.
inline bool IsEmptyData(const RiffChunk& chunk) {
    return chunk.id == FourCC("data") && chunk.payloadEnd == chunk.pos + 8;
}

// The first of the chunks at the end that a save may rewrite: INFO lists, JUNK, and an empty data
// chunk (which must not stand before the list: a data size of 0 reads as "audio to the end of the
// file", and the list as audio). JUNK counts even with no list after it: a first save that
// appended behind it would be undone by the second, which takes both as one room. chunks.size()
// when the last chunk is none of these.
size_t RewritableRunStart(const RiffLayout& layout);

// The largest tail a save reads and moves: trailers are a few hundred bytes; more is not a trailer.
inline constexpr uint64_t kMaxMovedTail = 64 * 1024;

// Peers (ffmpeg, exiftool) walk on past the RIFF data and take 8 zero bytes for an empty chunk:
// what zeros put a multiple of 8 bytes behind the chunks' end reads to them as the next chunk (an
// old list there as the file's tags). Any other number of zeros keeps it from them.
inline bool ZerosHideTrailer(uint64_t zeros) { return zeros % 8 != 0; }
// The zeros a save puts in front of a trailer that it moves: as many as it had, and one more
// where those let peers reach it.
inline uint64_t ZerosBeforeTrailer(uint64_t zeros) { return zeros && !ZerosHideTrailer(zeros) ? zeros + 1 : zeros; }

// Bytes of a file held in memory, those at [base, base + bytes.size()), read as the file itself
// is: numbers past them count as FF, views past them come back short. The chunk rules below take
// the file or such bytes alike.
struct HeldBytes {
    uint64_t base = 0;
    std::string_view bytes;

    uint32_t ReadU32At(uint64_t pos) const {
        uint8_t b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        const uint64_t at = pos - base;
        if (pos >= base && at + 4 <= bytes.size())
            std::memcpy(b, bytes.data() + at, 4);
        else
            for (uint64_t i = at; pos >= base && i < bytes.size() && i < at + 4; ++i) b[i - at] = uint8_t(bytes[size_t(i)]);
        return LoadU32(b);
    }
    std::string_view View(uint64_t pos, size_t n) const {
        if (pos < base || pos - base >= bytes.size()) return {};
        return bytes.substr(size_t(pos - base), n);
    }
};

// Four printable characters (0x20 to 0x7E), as every id is. All four at once: the first term
// marks a byte below 0x20, the others one above 0x7E.
inline bool LooksLikeId(uint32_t id) {
    return ((((id - 0x20202020u) & ~id) | (id + 0x01010101u) | id) & 0x80808080u) == 0;
}

// A chunk header at pos that a walk ending at limit can take: four printable characters and a
// payload that fits.
template <typename Bytes>
bool HoldsChunk(Bytes& bytes, uint64_t pos, uint64_t limit) {
    if (pos + 8 > limit) return false;
    const uint32_t id = bytes.ReadU32At(pos);
    if (!LooksLikeId(id)) return false;
    const uint32_t size = bytes.ReadU32At(pos + 4);
    if (id == FourCC("data") && IsPipeDataSize(size, pos + 8 + size, limit)) return true;
    return pos + 8 + size <= limit;
}

// Where the chunk after one of this size, whose payload ends at payloadEnd, starts, for chunks
// that end at `limit`: after the pad byte of an odd size, unless only the unpadded position holds
// a chunk (a writer that left the pad byte out).
template <typename Bytes>
uint64_t NextChunkPos(Bytes& bytes, uint64_t payloadEnd, uint32_t size, uint64_t limit) {
    if (size % 2 == 0) return payloadEnd;
    const uint64_t padded = payloadEnd + 1;
    if (padded == limit || HoldsChunk(bytes, padded, limit)) return padded;
    if (payloadEnd == limit || HoldsChunk(bytes, payloadEnd, limit)) return payloadEnd;
    return padded;
}

inline constexpr uint64_t kFirstRiffChunk = 12;
// Real files have a handful of chunks; a file of millions of empty ones is hostile.
inline constexpr size_t kMaxRiffChunks = 65536;

// The walk itself, over a cleared layout, of the file or of bytes that stand for it (what a save
// plans to leave): fills everything but what follows the chunks. False when a chunk runs past the
// end of the file or there are too many.
template <typename Bytes>
bool WalkChunks(Bytes& file, RiffLayout& layout) {
    layout.chunks.reserve(8);  // real files have a handful
    const uint64_t fileSize = file.Size();
    layout.fileSize = fileSize;
    const uint32_t form = file.ReadU32At(0);
    // RF64 and BW64 (EBU Tech 3306): a ds64 chunk first, whose sizes count where a 32-bit field
    // holds FFFFFFFF.
    const bool rf64 = (form == FourCC("RF64") || form == FourCC("BW64")) && file.ReadU32At(12) == FourCC("ds64") &&
                      file.ReadU32At(16) >= 24 && file.ReadU32At(16) != 0xFFFFFFFF;
    layout.riffWave = (form == FourCC("RIFF") || rf64) && file.ReadU32At(8) == FourCC("WAVE");
    auto read64 = [&file](uint64_t pos) { return uint64_t(file.ReadU32At(pos)) | uint64_t(file.ReadU32At(pos + 4)) << 32; };
    uint64_t ds64DataSize = 0;
    // The declared end of the RIFF data, unless it claims more than the file holds or less than a
    // header (0 and FFFFFFFF are what writers to a pipe leave behind). It decides only what counts
    // as a chunk: a chunk whose header starts before it is the file's, whatever it claims.
    uint64_t declaredEnd = uint64_t(file.ReadU32At(4)) + 8;
    if (rf64) {
        layout.ds64 = kFirstRiffChunk;
        if (declaredEnd == 0xFFFFFFFFull + 8) declaredEnd = read64(20) + 8;
        ds64DataSize = read64(28);
    }
    layout.riffEnd = declaredEnd >= kFirstRiffChunk && declaredEnd <= fileSize ? declaredEnd : fileSize;

    bool whole = true;
    for (uint64_t pos = kFirstRiffChunk; pos + 8 <= fileSize;) {
        if (layout.chunks.size() == kMaxRiffChunks) {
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
        // A ds64 chunk never filled in (0) sizes nothing: such audio runs to the end, as from a pipe.
        if (rf64 && chunk.id == FourCC("data") && chunk.size == 0xFFFFFFFF && layout.data < 0 && ds64DataSize) {
            chunk.payloadEnd = pos + 8 + ds64DataSize;
            chunk.truncated = chunk.payloadEnd > fileSize;
        } else if (chunk.id == FourCC("data") && IsPipeDataSize(chunk.size, chunk.payloadEnd, fileSize)) {
            chunk.runsToEnd = true;
            chunk.payloadEnd = fileSize;
        } else if (chunk.payloadEnd > fileSize) {
            // Declared longer than the file: truncated, or a size field gone bad.
            chunk.truncated = true;
        }
        // Only the payload's parity matters to where the next chunk starts.
        chunk.end = chunk.runsToEnd ? fileSize + (fileSize - pos - 8) % 2
                                    : NextChunkPos(file, chunk.payloadEnd, uint32_t(chunk.payloadEnd - pos - 8), fileSize);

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
    layout.contentEnd = layout.chunks.empty() ? kFirstRiffChunk : layout.chunks.back().end;
    return whole;
}

// Reads only the chunk headers (and a LIST's type), so the cost does not grow with the audio.
// forSaving also examines what follows the chunks (a bounded read) and sets `walkable`.
RiffLayout WalkRiff(WaveFile& file, bool forSaving = false);
// The same walk into `layout`, whose buffers serve again: a run over many files allocates nothing
// per file.
void WalkRiff(WaveFile& file, RiffLayout& layout, bool forSaving = false);
