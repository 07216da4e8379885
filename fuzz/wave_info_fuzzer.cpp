// Arbitrary bytes as a WAVE file: a read-only parse, then three saves on fresh copies (tags grown,
// tags cut back, a bext chunk), each checked for what a save must keep. Traps on the first broken
// promise.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "wavemeta/little_endian.h"
#include "wavemeta/riff_layout.h"
#include "wavemeta/save_plan.h"
#include "wavemeta/wave_info.h"

namespace {

std::string g_dir;
std::string g_path;

void RemoveTempDir() {
    std::error_code ignored;
    if (!g_dir.empty()) std::filesystem::remove_all(g_dir, ignored);
}

// The trap skips atexit, so the folder goes first; libFuzzer keeps the input itself.
[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "wave_info_fuzzer: %s\n", what);
    std::fflush(stderr);
    RemoveTempDir();
    __builtin_trap();
}

#define CHECK(cond, what)        \
    do {                         \
        if (!(cond)) Fail(what); \
    } while (0)

void WriteAll(const std::string& bytes) {
    const int fd = ::open(g_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) std::abort();
        done += size_t(n);
    }
    ::close(fd);
}

std::string ReadAll() {
    std::string out;
    const int fd = ::open(g_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) std::abort();
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    ::close(fd);
    return out;
}

uint32_t U32At(const std::string& bytes, uint64_t pos) {
    uint8_t b[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    for (uint64_t i = 0; i < 4 && pos + i < bytes.size(); ++i) b[i] = uint8_t(bytes[size_t(pos + i)]);
    return LoadU32(b);
}

std::string Range(const std::string& bytes, uint64_t from, uint64_t to) {
    if (from >= bytes.size() || to <= from) return {};
    return bytes.substr(size_t(from), size_t(std::min<uint64_t>(to, bytes.size()) - from));
}

// Everything a read gives that a save must preserve or change only as asked.
struct Reading {
    bool riffWave = false;
    std::array<int, WaveInfo::kTagCount> present{};
    std::array<std::string, WaveInfo::kTagCount> text;
    std::vector<ExtraInfoEntry> extras;
    uint16_t formatTag = 0, channels = 0, bitsPerSample = 0;
    uint32_t samplesPerSec = 0, avgBytesPerSec = 0, dataSize = 0;
    uint64_t dataPos = 0;
};

bool SameExtras(const std::vector<ExtraInfoEntry>& a, const std::vector<ExtraInfoEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].data != b[i].data) return false;
    return true;
}

bool SameTags(const Reading& a, const Reading& b) {
    return a.present == b.present && a.text == b.text && SameExtras(a.extras, b.extras);
}

bool SameFormat(const Reading& a, const Reading& b) {
    return a.formatTag == b.formatTag && a.channels == b.channels && a.bitsPerSample == b.bitsPerSample &&
           a.samplesPerSec == b.samplesPerSec && a.avgBytesPerSec == b.avgBytesPerSec;
}

Reading Read(WaveInfo& info) {
    Reading r;
    r.riffWave = info.IsRiffWave();
    for (size_t row = 0; row < WaveInfo::kTagIds.size(); ++row) {
        r.present[row] = info.GetTag(WaveInfo::kTagIds[row], r.text[row]);
        CHECK(r.present[row] == (r.text[row].empty() ? 0 : 1), "a tag's present flag disagrees with its text");
        CHECK(r.text[row].find('\0') == std::string::npos, "a tag text holds a zero byte");
    }
    std::string other = "left over";
    CHECK(info.GetTag(FourCC("ITRK"), other) == 0 && other.empty(), "an id outside the table reads as present");
    r.extras = info.m_extraTags;
    for (const ExtraInfoEntry& e : r.extras)
        for (uint32_t id : WaveInfo::kTagIds) CHECK(e.id != id, "a table id is kept as an extra sub-chunk");
    r.formatTag = info.m_formatTag;
    r.channels = info.m_channels;
    r.bitsPerSample = info.m_bitsPerSample;
    r.samplesPerSec = info.m_samplesPerSec;
    r.avgBytesPerSec = info.m_avgBytesPerSec;
    if (const RiffChunk* data = info.Layout().Data()) {
        r.dataSize = data->size;
        r.dataPos = data->pos;
    }
    return r;
}

Reading ReadOnly() {
    WaveInfo info;
    info.SetMode(WaveInfo::kReadOnly);
    info.m_readBext = true;
    CHECK(info.Open(g_path), "a read-only open of a regular file failed");
    info.Parse();
    if (info.m_bext) {
        // Every field of whatever bext chunk the input holds is shown without reading past it.
        for (int f = 0; f < BextChunk::kFieldCount; ++f) (void)info.m_bext->Text(BextChunk::Field(f));
    }
    Reading r = Read(info);
    CHECK(!info.WriteInfo(), "WriteInfo wrote in read-only mode");
    CHECK(info.Close(), "Close after a read failed");
    return r;
}

RiffLayout Walk() {
    WaveFile file;
    CHECK(file.Open(g_path, false), "cannot open the file to walk it");
    RiffLayout layout = WalkRiff(file, /*forSaving=*/true);
    file.Close();
    return layout;
}

// A walk of a saved file by its sizes alone: the chunks must tile the RIFF data exactly, the
// declared RIFF size must fit the file, and the last chunk must end where the RIFF size says. Pad
// bytes follow the reader's rule for writers that leave them out.
void CheckSavedWalk(const std::string& bytes) {
    CHECK(bytes.size() >= 12, "a saved file is shorter than its RIFF header");
    const uint64_t riffEnd = uint64_t(U32At(bytes, 4)) + 8;
    CHECK(riffEnd <= bytes.size() + 1, "the saved RIFF size runs past the end of the file");
    uint64_t pos = 12;
    while (pos < riffEnd) {
        CHECK(pos + 8 <= riffEnd, "a saved file ends its RIFF data inside a chunk header");
        const uint32_t id = U32At(bytes, pos);
        const uint32_t size = U32At(bytes, pos + 4);
        if (id == FourCC("data") && IsPipeDataSize(size, pos + 8 + size, bytes.size())) {
            // Audio sized "to the end of the file", when the list went in front of it.
            pos = bytes.size() + (bytes.size() - pos - 8) % 2;
            break;
        }
        const uint64_t payloadEnd = pos + 8 + size;
        CHECK(payloadEnd <= riffEnd, "a saved chunk runs past the RIFF size");
        const HeldBytes held{0, bytes};
        pos = NextChunkPos(held, payloadEnd, size, bytes.size());
    }
    CHECK(pos == riffEnd, "the saved RIFF size is not the end of the last chunk");
}

// Bytes that followed the RIFF data stay where they were (or one byte further) or follow the new
// RIFF data, with the zeros that were in front of them; only zeros lie between, and they keep peers
// that walk through zeros from reading the trailer as chunks, as before the save. Either writer.
void CheckTrailerKept(const RiffLayout& layout, const std::string& after) {
    if (!layout.tailKnown || layout.trailer.empty()) return;
    const uint64_t trailerPos = layout.contentEnd + layout.tailZeros;
    // An RF64 file's RIFF size stands in its ds64 chunk.
    const uint64_t newEnd = layout.ds64 ? (uint64_t(U32At(after, layout.ds64 + 8)) | uint64_t(U32At(after, layout.ds64 + 12)) << 32) + 8
                                        : uint64_t(U32At(after, 4)) + 8;
    const uint64_t moved = newEnd + ZerosBeforeTrailer(layout.tailZeros);
    uint64_t at = 0;
    for (const uint64_t pos : {trailerPos, trailerPos + 1, moved})
        if (!at && pos >= newEnd && Range(after, pos, pos + layout.trailer.size()) == layout.trailer) at = pos;
    CHECK(at, "the bytes after the RIFF data were not kept");
    CHECK(Range(after, newEnd, at) == std::string(size_t(at - newEnd), '\0'), "bytes other than zeros before the trailer");
    CHECK(ZerosHideTrailer(at - newEnd) || (at == newEnd && !layout.tailZeros), "a trailer left where peers walk into it");
}

// A saved file's bytes, walked as the file is.
struct HeldFile {
    HeldBytes held;
    uint64_t Size() const { return held.bytes.size(); }
    uint32_t ReadU32At(uint64_t pos) const { return held.ReadU32At(pos); }
};

enum class Edit { Grow, Shrink };

// One save on a fresh copy of the input, and what must hold after it.
void SaveAndCheck(const std::string& input, const Reading& before, const RiffLayout& layout, Edit edit,
                  uint32_t chosenId) {
    WriteAll(input);
    Reading expected = before;
    auto expect = [&](uint32_t id, const std::string& text) {
        for (size_t row = 0; row < WaveInfo::kTagIds.size(); ++row) {
            if (WaveInfo::kTagIds[row] != id) continue;
            expected.present[row] = text.empty() ? 0 : 1;
            expected.text[row] = text;
        }
    };

    WaveInfo info;
    info.SetMode(WaveInfo::kReadWrite);
    CHECK(info.Open(g_path), "a read-write open of a regular file failed");
    info.Parse();
    const Reading again = Read(info);
    CHECK(SameTags(again, before) && SameFormat(again, before), "read-write parse differs from read-only");

    if (edit == Edit::Grow) {
        const std::string longText(200, 'L');  // longer than the 159-byte fields of old editors
        const std::pair<uint32_t, std::string> sets[] = {
            {FourCC("INAM"), "Odd"}, {FourCC("IART"), "Even"}, {FourCC("ICMT"), longText},
            {chosenId, "Picked by the input"}};
        for (const auto& [id, text] : sets) {
            CHECK(info.SetTag(id, text), "SetTag refused a table id");
            expect(id, text);
        }
        CHECK(!info.SetTag(FourCC("ITRK"), "x"), "SetTag took an id outside the table");
        CHECK(!info.SetTag(FourCC("INAM"), ""), "SetTag took an empty text");
    } else {
        for (size_t row = 0; row < WaveInfo::kTagIds.size(); ++row) {
            const uint32_t id = WaveInfo::kTagIds[row];
            if (id == chosenId) continue;
            // True also for a sub-chunk of the id with an empty text, which a save would keep.
            const bool removed = info.RemoveTag(id);
            CHECK(removed || before.present[row] == 0, "RemoveTag's result is wrong");
            expect(id, "");
        }
        CHECK(info.SetTag(chosenId, "x"), "SetTag refused a table id");
        expect(chosenId, "x");
    }

    const bool written = info.WriteInfo();
    CHECK(info.Close(), "Close after WriteInfo failed");
    const std::string after = ReadAll();
    // Only a file that is not RIFF WAVE, or whose chunks cannot be walked, may be refused here:
    // the temp folder has room and the files are far from 4 GiB.
    // A save whose result would walk otherwise than planned is refused too (the library walks its
    // plan first); the file is then left as it was.
    const bool unplanned = !written && info.LastError() == WaveInfo::kUnplannedWalk;
    CHECK(written == (layout.riffWave && layout.walkable) || unplanned, "WriteInfo's refusal does not match the file");
    if (!written) {
        CHECK(after == input, "a refused WriteInfo changed the file");
        return;
    }
    CheckSavedWalk(after);

    // Every chunk other than the INFO lists and JUNK keeps its bytes in place; a data chunk sized
    // "to the end" may get its real size. (Further INFO lists are read into the first, so a save
    // may junk them; JUNK is room that the list may take, all but a first one of 28 bytes, which
    // an RF64 conversion needs.) The chunks at the end that a save rewrites (INFO lists, JUNK, an
    // empty data chunk, which goes behind the list) may change too. The chunks that stand behind
    // audio without its pad byte may be taken along behind the list: then they are found whole
    // among the saved file's chunks.
    const size_t run = RewritableRunStart(layout);
    const ChunkSpan along = ChunksBehindUnpaddedAudio(layout);
    RiffLayout savedLayout;
    const HeldFile held{{0, after}};
    WalkChunks(held, savedLayout);
    auto foundWhole = [&](const RiffChunk& c) {
        for (const RiffChunk& s : savedLayout.chunks)
            if (s.id == c.id && Range(after, s.pos, s.payloadEnd) == Range(input, c.pos, c.payloadEnd)) return true;
        return false;
    };
    for (size_t i = 0; i < layout.chunks.size(); ++i) {
        if (i >= run) continue;
        const RiffChunk& c = layout.chunks[i];
        if (IsJunkId(c.id) && !(i == 0 && c.size == 28)) continue;
        if (c.id == FourCC("LIST") && c.size >= 4 && U32At(input, c.pos + 8) == FourCC("INFO")) continue;
        const uint64_t sizeFrom = c.runsToEnd ? c.pos + 4 : c.pos + 8;
        const bool inPlace = Range(after, c.pos, sizeFrom) == Range(input, c.pos, sizeFrom) &&
                             Range(after, c.pos + 8, c.payloadEnd) == Range(input, c.pos + 8, c.payloadEnd);
        if (!inPlace && i >= along.from && i < along.to) {
            CHECK(foundWhole(c), "a chunk taken along behind the list was lost");
            continue;
        }
        CHECK(inPlace, "a chunk outside the INFO list changed");
    }
    if (const RiffChunk* data = layout.Chunk(layout.data)) {
        CHECK(Range(after, data->pos + 8, data->payloadEnd) == Range(input, data->pos + 8, data->payloadEnd),
              "the audio bytes changed");
    }
    CheckTrailerKept(layout, after);

    const Reading saved = ReadOnly();
    for (size_t row = 0; row < WaveInfo::kTagIds.size(); ++row) {
        if (saved.present[row] == expected.present[row] && saved.text[row] == expected.text[row]) continue;
        std::fprintf(stderr, "%s: saved \"%s\", read back \"%s\"\n", FourCCText(WaveInfo::kTagIds[row]).c_str(),
                     expected.text[row].c_str(), saved.text[row].c_str());
        Fail("the tags read back are not the ones saved");
    }
    CHECK(SameExtras(saved.extras, before.extras), "the other INFO sub-chunks changed");
    if (layout.fmt >= 0) CHECK(SameFormat(saved, before), "the format fields changed");
    if (const RiffChunk* data = layout.Chunk(layout.data)) {
        CHECK(saved.dataPos == before.dataPos || (IsEmptyData(*data) && saved.dataSize == 0), "the data chunk moved");
        CHECK(saved.dataSize == before.dataSize ||
                  (data->runsToEnd && saved.dataSize == uint32_t(input.size() - data->pos - 8)),
              "the data size changed");
    }

    // Saving again without changes must leave the file exactly as the first save did.
    WaveInfo resave;
    resave.SetMode(WaveInfo::kReadWrite);
    CHECK(resave.Open(g_path), "a read-write open of a saved file failed");
    resave.Parse();
    CHECK(SameTags(Read(resave), saved), "read-write parse of the saved file differs from read-only");
    CHECK(resave.WriteInfo(), "a second WriteInfo of a saved file failed");
    CHECK(resave.Close(), "Close after the second WriteInfo failed");
    CHECK(ReadAll() == after, "a second WriteInfo without changes changed the file");
}

// The first bext chunk's payload as a reader finds it; empty when there is none.
std::string ReadBextBytes() {
    WaveInfo info;
    info.m_readBext = true;
    CHECK(info.Open(g_path), "a read-only open of a saved file failed");
    info.Parse();
    std::string bytes = info.m_bext ? info.m_bext->Bytes() : "";
    CHECK(info.Close(), "Close after a read failed");
    return bytes;
}

// A save of a bext chunk (its coding history as long as the input picks) on a fresh copy: refused
// with the file unchanged, or made with every other chunk but JUNK where it was and as it was, the
// tags as before, and the chunk read back as written.
void SaveChunkAndCheck(const std::string& input, const Reading& before, const RiffLayout& layout, uint32_t hash) {
    WriteAll(input);
    WaveInfo info;
    info.SetMode(WaveInfo::kReadWrite);
    info.m_readBext = true;
    CHECK(info.Open(g_path), "a read-write open of a regular file failed");
    info.Parse();
    if (!info.m_bext) info.m_bext.emplace();
    std::string reason;
    CHECK(info.m_bext->Set(BextChunk::kDescription, "Fuzzed", reason), "a bext description was refused");
    CHECK(info.m_bext->Set(BextChunk::kCodingHistory, std::string(hash % 300, 'h'), reason),
          "a bext coding history was refused");
    const std::string payload = info.m_bext->Bytes();
    const bool written = info.WriteBext();
    const std::string error = info.LastError();
    CHECK(info.Close(), "Close after WriteBext failed");
    const std::string after = ReadAll();
    if (!written) {
        CHECK(after == input, "a refused WriteBext changed the file");
        const bool known = error == WaveInfo::kUnplannedWalk || error.find("sized 0") != std::string::npos ||
                           error.find("has no size") != std::string::npos ||
                           error.find("too many bytes follow") != std::string::npos ||
                           error.find("a second bext chunk") != std::string::npos;
        CHECK(!(layout.riffWave && layout.walkable) || known, "WriteBext's refusal does not match the file");
        return;
    }
    CHECK(layout.riffWave && layout.walkable, "WriteBext wrote a file it cannot walk");
    for (const RiffChunk& c : layout.chunks) {
        if (IsJunkId(c.id) || c.id == FourCC("bext")) continue;
        CHECK(Range(after, c.pos, c.payloadEnd) == Range(input, c.pos, c.payloadEnd), "a chunk beside bext changed");
    }
    // A chunk written in place leaves the tail as it was, and the RIFF size as the input had it.
    if (Range(after, layout.contentEnd, after.size()) != Range(input, layout.contentEnd, input.size()))
        CheckTrailerKept(layout, after);
    const Reading saved = ReadOnly();
    CHECK(SameTags(saved, before), "the tags changed with a bext save");
    if (layout.fmt >= 0) CHECK(SameFormat(saved, before), "the format fields changed with a bext save");
    const std::string back = ReadBextBytes();
    CHECK(back.size() >= payload.size() && back.compare(0, payload.size(), payload) == 0 &&
              back.find_first_not_of('\0', payload.size()) == std::string::npos,
          "the bext chunk read back is not the one saved");

    // Saving it again without changes leaves the file as it is.
    WaveInfo resave;
    resave.SetMode(WaveInfo::kReadWrite);
    resave.m_readBext = true;
    CHECK(resave.Open(g_path), "a read-write open of a saved file failed");
    resave.Parse();
    CHECK(resave.WriteBext(), "a second WriteBext of a saved file failed");
    CHECK(resave.Close(), "Close after the second WriteBext failed");
    CHECK(ReadAll() == after, "a second WriteBext without changes changed the file");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A folder of this process's own, on a RAM file system when there is one: every save syncs.
    std::string base;
    if (const char* env = std::getenv("WAVE_FUZZ_TMPDIR")) base = env;
    else if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
    else base = std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/wave-info-fuzz-XXXXXX";
    if (!::mkdtemp(pattern.data())) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_dir = pattern;
    g_path = g_dir + "/input.wav";
    std::atexit(RemoveTempDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (g_dir.empty()) LLVMFuzzerInitialize(nullptr, nullptr);
    const std::string input(reinterpret_cast<const char*>(data), size);
    WriteAll(input);
    const RiffLayout layout = Walk();
    const Reading before = ReadOnly();
    CHECK(ReadAll() == input, "a read-only open and parse changed the file");
    CHECK(before.riffWave == layout.riffWave, "IsRiffWave disagrees with the chunk walk");

    // Which row the edits single out comes from the input, so that rows with and without a text
    // both get their turn.
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    const uint32_t chosenId = WaveInfo::kTagIds[hash % WaveInfo::kTagIds.size()];

    SaveAndCheck(input, before, layout, Edit::Grow, chosenId);
    SaveAndCheck(input, before, layout, Edit::Shrink, chosenId);
    SaveChunkAndCheck(input, before, layout, hash);
    return 0;
}
