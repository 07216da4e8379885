// Writes the tag table back into the open file as its LIST chunk of type INFO, in place.
//
// A save is planned whole before its first write, so that every refusal leaves the file as it was.
// The writes then go in an order after each of which the file still walks: first what lies
// beyond the old chunks (invisible to a walk until linked), then what replaces bytes in place,
// then the old lists turned into JUNK, last the RIFF size.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "planned_write.h"
#include "wave_info.h"

namespace {

constexpr uint64_t kRiffSizePos = 4;
constexpr uint64_t kMaxRiffSize = 0xFFFFFFFF;

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char(value >> shift & 0xFF));
}

std::string U32Bytes(uint32_t value) {
    std::string out;
    PutU32(out, value);
    return out;
}

// A chunk turned into JUNK of the same size, its payload zeroed: one write. Behind an odd chunk
// that a writer left unpadded, the walk must still find it there and not one byte later, where
// "UNK", the size's low byte and the next bytes could read as a small chunk: a first payload byte
// of FF makes that one's size run past any file.
std::string JunkOver(const RiffChunk& chunk, bool unpadded) {
    std::string junk = "JUNK";
    PutU32(junk, chunk.size);
    junk.append(size_t(chunk.payloadEnd - chunk.pos - 8), '\0');
    if (unpadded && junk.size() > 8) junk[8] = '\xFF';
    return junk;
}

// The chunk stands where the odd one before it ends, without the pad byte.
bool FollowsUnpadded(const std::vector<RiffChunk>& chunks, size_t index) {
    if (index == 0) return false;
    const RiffChunk& before = chunks[index - 1];
    return (before.payloadEnd - before.pos - 8) % 2 && before.end == before.payloadEnd;
}

// The file as it will be once the planned writes are made, for a walk before the first of them.
class PlannedBytes {
public:
    PlannedBytes(WaveFile& file, const std::vector<PlannedWrite>& writes, uint64_t size)
        : m_file(file), m_writes(writes), m_size(size) {}
    uint64_t Size() const { return m_size; }
    uint32_t ReadU32At(uint64_t pos) {
        uint8_t b[4] = {0, 0, 0, 0};
        const size_t got = pos < m_file.Size() ? m_file.ReadAt(pos, b, 4) : 0;
        for (size_t i = got; i < 4; ++i) b[i] = 0;  // grown into, and written below when planned
        for (uint64_t i = 0; i < 4; ++i) {
            if (pos + i >= m_size) b[i] = 0xFF;  // past the end, as a read of the file counts it
            for (const PlannedWrite& w : m_writes)  // later writes win
                if (pos + i >= w.pos && pos + i < w.pos + w.bytes.size()) b[i] = uint8_t(w.bytes[size_t(pos + i - w.pos)]);
        }
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }

private:
    WaveFile& m_file;
    const std::vector<PlannedWrite>& m_writes;
    uint64_t m_size;
};

void RedirectRiffSize(std::vector<PlannedWrite>& writes, uint64_t ds64, uint64_t newEnd) {
    for (PlannedWrite& w : writes) {
        if (w.pos != kRiffSizePos || w.bytes.size() != 4) continue;
        w.pos = ds64 + 8;
        w.bytes = U32Bytes(uint32_t(newEnd - 8)) + U32Bytes(uint32_t((newEnd - 8) >> 32));
    }
}

}  // namespace

bool WaveInfo::WriteAt(uint64_t pos, const void* bytes, size_t n) {
    if (m_file.WriteAt(pos, bytes, n)) return true;
    m_lastError = m_file.LastError();
    return false;
}

bool WaveInfo::Refuse(const std::string& reason) {
    m_lastError = reason;
    return false;
}

// The whole chunk: header, type, then the table's rows in table order and the other sub-chunks in
// the order they were read. A row the user did not change goes back as the file held it; a new
// text of odd length n is stored with size n and one zero byte that both ends and pads it, an
// even one with size n + 1, its zero and a pad byte.
std::string WaveInfo::BuildInfoList() const {
    // Sized first: a long text is not held twice while the list grows.
    size_t total = 12;
    for (const InfoEntry& row : m_tags)
        total += row.storedTail ? 9 + row.text.size() + row.storedTail->size() : row.present ? 10 + row.text.size() : 0;
    for (const ExtraInfoEntry& extra : m_extraTags) total += 9 + extra.data.size();
    std::string list;
    list.reserve(total);
    list += "LIST";
    PutU32(list, 0);
    list += "INFO";
    auto put = [&list](uint32_t id, const std::string& data) {
        PutU32(list, id);
        PutU32(list, uint32_t(data.size()));
        list += data;
        if (data.size() % 2) list.push_back('\0');
    };
    for (const InfoEntry& row : m_tags) {
        if (row.storedTail) {
            const size_t n = row.text.size() + row.storedTail->size();
            PutU32(list, row.id);
            PutU32(list, uint32_t(n));
            list += row.text;
            list += *row.storedTail;
            if (n % 2) list.push_back('\0');
        } else if (row.present) {
            const size_t n = row.text.size();
            PutU32(list, row.id);
            PutU32(list, uint32_t(n % 2 ? n : n + 1));
            list += row.text;
            list.append(n % 2 ? 1 : 2, '\0');
        }
    }
    for (const ExtraInfoEntry& extra : m_extraTags) put(extra.id, extra.data);
    const uint64_t size = list.size() - 8;
    for (int i = 0; i < 4; ++i) list[4 + size_t(i)] = char(size >> (8 * i) & 0xFF);
    return list;
}

bool WaveInfo::WriteInfo() {
    return SaveLocked([this] { return Save(); });
}

bool WaveInfo::SaveLocked(const std::function<bool()>& save) {
    if (m_mode == kReadOnly) return Refuse("the file is open for reading only");
    if (!m_file.IsOpen()) return Refuse("no file is open");
    if (!m_file.IsWritable()) return Refuse("the file was opened for reading only");
    const bool lockedHere = !m_file.IsLocked();
    if (lockedHere && !Lock()) return false;
    const bool saved = save();
    if (lockedHere) Unlock();
    return saved;
}

bool WaveInfo::WalkForSave() {
    // Walk again: what is on disk now decides where the chunks may go.
    m_layout = WalkRiff(m_file, true);
    if (m_file.Failed()) return Refuse(m_file.LastError());
    if (!m_layout.riffWave) return Refuse("not a RIFF WAVE file");
    if (!m_layout.walkable) return Refuse("its chunks cannot be walked (the file is damaged or truncated)");
    return true;
}

bool WaveInfo::Lock(std::chrono::milliseconds wait) {
    if (!m_file.IsOpen()) return Refuse("no file is open");
    if (m_mode == kReadOnly || !m_file.IsWritable()) return Refuse("the file is open for reading only");
    if (m_file.Lock(wait)) return true;
    return Refuse(m_file.LastError());
}

void WaveInfo::Unlock() { m_file.Unlock(); }

bool WaveInfo::Save() {
    if (!WalkForSave()) return false;

    const RiffLayout& layout = m_layout;
    const std::vector<RiffChunk>& chunks = layout.chunks;
    const uint64_t oldSize = m_file.Size();
    const uint64_t oldEnd = layout.contentEnd;
    std::string list = BuildInfoList();
    const size_t listSize = list.size();
    if (list.size() - 8 > kMaxRiffSize) return Refuse("the tags are too long for a RIFF file");

    // The writes, in the order they are made. The first, when it lies beyond the old chunks, is
    // undone on failure (a full disk is met there).
    std::vector<PlannedWrite> writes;
    bool firstIsBeyond = false;
    uint64_t newEnd = oldEnd;

    const RiffChunk* last = chunks.empty() ? nullptr : &chunks.back();
    std::vector<PlannedWrite> dataSizeFix;
    if (last && last->runsToEnd) {
        // Audio sized "to the end of the file" (written to a pipe, or a header never filled in)
        // gets its real size, once the list behind it is written.
        // An RF64 file's data size stays FFFFFFFF: only its ds64 chunk could say it.
        if (layout.ds64) return Refuse("its ds64 chunk does not give the audio's size");
        const uint64_t audio = oldSize - last->pos - 8;
        if (audio >= 0xFFFFFFFF) return Refuse("the audio data is too long for a RIFF file");
        dataSizeFix.push_back({last->pos + 4, U32Bytes(uint32_t(audio))});
    }

    const size_t run = RewritableRunStart(layout);

    const int first = layout.infoList;
    int kept = -1;  // the INFO list rewritten where it stands, before other chunks
    size_t roomEnd = 0;  // and the chunk after its room
    if (first >= 0 && size_t(first) < run) {
        // Its room: its own chunk and any JUNK right after it.
        const RiffChunk& old = chunks[size_t(first)];
        size_t next = size_t(first) + 1;
        while (next < run && IsJunkId(chunks[next].id)) ++next;
        roomEnd = next;
        const uint64_t room = (next < chunks.size() ? chunks[next].pos : oldEnd) - old.pos;
        if (list.size() == room || list.size() + 8 <= room) {
            std::string bytes = std::move(list);
            // A list of its old length is followed by the JUNK chunks that made up the room; they stay.
            if (room > listSize && old.pos + listSize != old.end) {
                // Only an odd gap (before a chunk that a writer left unpadded) gives an odd size.
                const uint64_t gap = room - listSize - 8;
                bytes += "JUNK" + U32Bytes(uint32_t(gap)) + std::string(size_t(gap), '\0');
            }
            if (oldEnd > oldSize) {
                // Odd audio that runs to the end of the file gets its pad byte.
                writes.push_back({oldSize, std::string(size_t(oldEnd - oldSize), '\0')});
                firstIsBeyond = true;
            }
            writes.push_back({old.pos, std::move(bytes)});
            writes.insert(writes.end(), dataSizeFix.begin(), dataSizeFix.end());
            kept = first;
        }
    }

    std::vector<PlannedWrite> clear;  // zeros over what ends up past the new RIFF end
    if (kept < 0) {
        bool emptyData = false;
        for (size_t i = run; i < chunks.size(); ++i) emptyData = emptyData || IsEmptyData(chunks[i]);
        // Bytes right behind an empty data chunk read as the audio of a header never filled in, so
        // with a trailer the empty data chunk stays in front of the list.
        const bool trailer = !(layout.tailKnown && layout.trailer.empty());
        const std::string emptyDataHeader = emptyData ? "data" + U32Bytes(0) : "";
        std::string body = std::move(list);
        if (trailer)
            body.insert(0, emptyDataHeader);
        else
            body += emptyDataHeader;
        // Bytes after the chunks: zeros are room; what follows them stays where it is when the list
        // ends before it, a zero still between them, and moves behind the list when it is small
        // enough to move. It moves with the zeros in front of it: they are what keeps a walk from
        // taking it for a chunk (an old list hidden behind them must not come back).
        const uint64_t trailerPos = oldEnd + layout.tailZeros;
        auto withTrailer = [&](std::string bytes, uint64_t end) -> std::optional<std::string> {
            if (!trailer || end < trailerPos) return bytes;
            if (!layout.tailKnown) return std::nullopt;
            bytes.append(size_t(layout.tailZeros), '\0');
            bytes += layout.trailer;
            return bytes;
        };
        const char* const tooMuch = "too many bytes follow the RIFF data to move them behind the tags";

        if (run < chunks.size()) {
            const uint64_t start = chunks[run].pos;
            const uint64_t room = oldEnd - start;
            // Where the body would end on a chunk that only JUNK follows, that JUNK stays (a save
            // without changes then writes the same bytes).
            bool junkAfter = false;
            for (size_t i = run; i < chunks.size() && !junkAfter; ++i) {
                junkAfter = chunks[i].end == start + body.size() && i + 1 < chunks.size();
                for (size_t j = i + 1; junkAfter && j < chunks.size(); ++j) junkAfter = IsJunkId(chunks[j].id);
            }
            if (junkAfter) {
                writes.push_back({start, std::move(body)});
            } else if (body.size() == room || body.size() + 8 <= room) {
                // Shrinks in place: the rest of the room becomes JUNK, which the RIFF size then leaves
                // out and which is zeroed, so that the file keeps its length.
                const uint64_t gap = room - body.size();
                newEnd = start + body.size();
                std::string bytes = std::move(body);
                if (gap) {
                    bytes += "JUNK" + U32Bytes(uint32_t(gap - 8)) + std::string(size_t(gap - 8), '\0');
                    clear.push_back({newEnd, std::string(8, '\0')});
                }
                writes.push_back({start, bytes});
            } else {
                // Grows: the room it grows into becomes JUNK first, inside the RIFF size, then the
                // list is written over its old room and that JUNK. A change too small for a JUNK
                // header gets a JUNK chunk behind the list that makes it one.
                if (start + body.size() < oldEnd + 8) {
                    const uint64_t filler = body.size() < room ? (room - body.size() + 1) / 2 * 2 : 0;
                    body += "JUNK" + U32Bytes(uint32_t(filler)) + std::string(size_t(filler), '\0');
                }
                newEnd = start + body.size();
                const auto grown = withTrailer(
                    "JUNK" + U32Bytes(uint32_t(newEnd - oldEnd - 8)) + std::string(size_t(newEnd - oldEnd - 8), '\0'),
                    newEnd);
                if (!grown) return Refuse(tooMuch);
                writes.push_back({oldEnd, *grown});
                firstIsBeyond = true;
                writes.push_back({kRiffSizePos, U32Bytes(uint32_t(newEnd - 8))});
                writes.push_back({start, std::move(body)});
            }
        } else {
            // Appended. The pad byte of an odd last chunk is written as zero: a missing one with the
            // list, a stray non-zero one (which would make the list's first bytes look like the next
            // chunk to some readers) after it.
            std::string bytes = std::move(body);
            bool strayPad = false;
            if (last && (last->payloadEnd - last->pos - 8) % 2) {
                if (last->end == last->payloadEnd) {
                    bytes.insert(0, 1, '\0');
                } else {
                    uint8_t pad = 0;
                    strayPad = m_file.ReadAt(last->payloadEnd, &pad, 1) == 1 && pad != 0;
                }
            }
            newEnd = oldEnd + bytes.size();
            auto appended = withTrailer(std::move(bytes), newEnd);
            if (!appended) return Refuse(tooMuch);
            writes.push_back({oldEnd, std::move(*appended)});
            firstIsBeyond = true;
            writes.insert(writes.end(), dataSizeFix.begin(), dataSizeFix.end());
            if (strayPad) writes.push_back({last->payloadEnd, std::string(1, '\0')});
        }
    }
    if (!layout.ds64 && newEnd - 8 > kMaxRiffSize) return Refuse("the file would grow past the RIFF limit of 4 GiB");
    writes.push_back({kRiffSizePos, U32Bytes(uint32_t(newEnd - 8))});
    // An RF64 file keeps FFFFFFFF there: its size is the ds64 chunk's.
    if (layout.ds64) RedirectRiffSize(writes, layout.ds64, newEnd);

    // The other INFO lists were read into this one; they become JUNK once it is on disk (those of
    // the run at the end were written over, unless the list stayed where it was).
    bool syncFirst = true;
    for (const int index : layout.infoLists) {
        if (index == kept || (kept < 0 && size_t(index) >= run)) continue;
        writes.push_back({chunks[size_t(index)].pos, JunkOver(chunks[size_t(index)], FollowsUnpadded(chunks, size_t(index))),
                          syncFirst});
        syncFirst = false;
    }
    writes.insert(writes.end(), clear.begin(), clear.end());

    uint64_t newSize = oldSize;
    for (const PlannedWrite& w : writes) newSize = std::max<uint64_t>(newSize, w.pos + w.bytes.size());

    // The file as planned must walk as planned: the chunks kept where they were, one INFO list,
    // the RIFF size at the end of the last chunk. Guessed pad bytes (a writer that left them out)
    // can make bytes written read differently once the file has another length; such a save is
    // refused rather than left for every reader to misread.
    {
        PlannedBytes planned(m_file, writes, newSize);
        RiffLayout after;
        const bool whole = WalkChunks(planned, after);
        // The chunks that stay: all but the room of a list rewritten in place, or the run at the end.
        const size_t from = kept >= 0 ? size_t(kept) : run;
        const size_t to = kept >= 0 ? roomEnd : chunks.size();
        bool same = whole && after.infoLists.size() == 1 && after.contentEnd == newEnd && after.riffEnd == newEnd;
        for (size_t i = 0; same && i < chunks.size(); ++i) {
            if (i >= from && i < to) continue;
            const RiffChunk& old = chunks[i];
            const auto at = std::lower_bound(after.chunks.begin(), after.chunks.end(), old.pos,
                                             [](const RiffChunk& c, uint64_t pos) { return c.pos < pos; });
            same = at != after.chunks.end() && at->pos == old.pos &&
                   (at->id == old.id ||
                    (IsJunkId(at->id) &&
                     std::find(layout.infoLists.begin(), layout.infoLists.end(), int(i)) != layout.infoLists.end())) &&
                   (at->end == old.end || old.runsToEnd ||
                    // the pad byte an odd last chunk lacked, written with the list
                    (i + 1 == chunks.size() && at->end == old.payloadEnd + 1));
        }
        if (!same) return Refuse(kUnplannedWalk);
    }
    if (!WritePlan(writes, newSize, firstIsBeyond, oldSize, oldEnd, layout)) return false;
    if (!layout.ds64) m_riffSize = uint32_t(newEnd - 8);
    // The layout now describes the file as written.
    m_layout = WalkRiff(m_file);
    return true;
}
