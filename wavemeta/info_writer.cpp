// Writes the tag table back into the open file as its LIST chunk of type INFO, in place.
#include <algorithm>
#include <cstring>
#include <string>

#include "wave_info.h"

namespace {

constexpr uint64_t kRiffSizePos = 4;
constexpr uint64_t kMaxRiffSize = 0xFFFFFFFF;
constexpr size_t kZeroBlock = 64 * 1024;

void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char(value >> shift & 0xFF));
}

bool IsJunk(uint32_t id) { return id == FourCC("JUNK") || id == FourCC("junk"); }

}  // namespace

bool WaveInfo::WriteAt(uint64_t pos, const void* bytes, size_t n) {
    if (m_file.WriteAt(pos, bytes, n)) return true;
    m_lastError = m_file.LastError();
    return false;
}

bool WaveInfo::WriteU32(uint32_t value, uint64_t pos) {
    const uint8_t b[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    return WriteAt(pos, b, 4);
}

bool WaveInfo::Refuse(const std::string& reason) {
    m_lastError = reason;
    return false;
}

// The whole chunk: header, type, then the table's rows in table order and the other sub-chunks in
// the order they were read. A text of odd length n is stored with size n and one zero byte that
// both ends and pads it; an even one with size n + 1, its zero and a pad byte.
std::string WaveInfo::BuildInfoList() const {
    std::string list = "LIST";
    PutU32(list, 0);
    list += "INFO";
    for (const InfoEntry& row : m_tags) {
        if (!row.present) continue;
        const size_t n = row.text.size();
        PutU32(list, row.id);
        PutU32(list, uint32_t(n % 2 ? n : n + 1));
        list += row.text;
        list.append(n % 2 ? 1 : 2, '\0');
    }
    for (const ExtraInfoEntry& extra : m_extraTags) {
        PutU32(list, extra.id);
        PutU32(list, uint32_t(extra.data.size()));
        list += extra.data;
        if (extra.data.size() % 2) list.push_back('\0');
    }
    const uint64_t size = list.size() - 8;
    for (int i = 0; i < 4; ++i) list[4 + size_t(i)] = char(size >> (8 * i) & 0xFF);
    return list;
}

bool WaveInfo::WriteInfo() {
    if (m_mode == 1) return Refuse("the file is open for reading only");
    if (!m_file.IsOpen()) return Refuse("no file is open");
    if (!m_file.IsWritable()) return Refuse("the file was opened for reading only");
    // Walk again: what is on disk now decides where the list may go.
    m_layout = WalkRiff(m_file);
    if (m_file.Failed()) return Refuse(m_file.LastError());
    if (!m_layout.riffWave) return Refuse("not a RIFF WAVE file");
    if (!m_layout.walkable) return Refuse("its chunks cannot be walked (the file is damaged or truncated)");

    const std::string list = BuildInfoList();
    if (list.size() - 8 > kMaxRiffSize) return Refuse("the tags are too long for a RIFF file");

    // Audio sized "to the end of the file" (written to a pipe, or a header never filled in) gets
    // its real size before anything else is written.
    if (const RiffChunk* last = m_layout.chunks.empty() ? nullptr : &m_layout.chunks.back(); last && last->runsToEnd) {
        const uint64_t audio = m_file.Size() - last->pos - 8;
        // Refusals come before this first write: a file that may not grow by the list is left alone.
        if (audio >= 0xFFFFFFFF || m_layout.contentEnd + list.size() + 1 - 8 > kMaxRiffSize)
            return Refuse("the audio data is too long for a RIFF file");
        if (!WriteU32(uint32_t(audio), last->pos + 4)) return false;
    }

    const RiffChunk* old = m_layout.Chunk(m_layout.infoList);
    bool ok = false;
    if (!old) {
        ok = MoveListToEnd(list);
    } else if (size_t(m_layout.infoList) + 1 == m_layout.chunks.size()) {
        // The last chunk: it may grow, or shrink and leave its old tail behind the RIFF end.
        ok = WriteListAsLast(list);
    } else {
        // The room the list may take without touching what follows: its own chunk and any JUNK
        // right after it.
        size_t next = size_t(m_layout.infoList) + 1;
        while (next < m_layout.chunks.size() && IsJunk(m_layout.chunks[next].id)) ++next;
        const bool onlyJunkFollows = next == m_layout.chunks.size();
        const uint64_t room = (onlyJunkFollows ? m_layout.contentEnd : m_layout.chunks[next].pos) - old->pos;
        if (list.size() == room || list.size() + 8 <= room)
            ok = WriteListInPlace(list, room, onlyJunkFollows);
        else if (onlyJunkFollows)
            ok = WriteListAsLast(list);
        else
            ok = MoveListToEnd(list);
    }
    if (!ok) return false;
    // The other INFO lists were read into this one.
    for (size_t i = 1; i < m_layout.infoLists.size(); ++i)
        if (!MakeJunk(m_layout.chunks[size_t(m_layout.infoLists[i])])) return false;
    // The layout now describes the file as written.
    m_layout = WalkRiff(m_file);
    return true;
}

// Overwrites the old list where it stands, within the room before the next chunk; a gap left
// behind a shorter list becomes a zeroed JUNK chunk.
bool WaveInfo::WriteListInPlace(const std::string& list, uint64_t room, bool roomIsTheRest) {
    const RiffChunk& old = m_layout.chunks[size_t(m_layout.infoList)];
    const uint64_t listEnd = old.pos + list.size();
    uint64_t contentEnd = m_layout.contentEnd;
    if (m_layout.contentEnd + 1 - 8 > kMaxRiffSize) return Refuse("the file is larger than the RIFF limit of 4 GiB");
    if (!WriteAt((old.pos), list.data(), list.size())) return false;
    // A list of its old length is followed by the JUNK chunks that made up the room; they stay.
    if (room > list.size() && listEnd != old.end) {
        // The JUNK chunk takes the gap's own size: only an odd gap (before a chunk that a writer
        // left unpadded) gives an odd size, and the chunk after it then starts where it did.
        const uint64_t gap = room - list.size() - 8;
        std::string junk = "JUNK";
        PutU32(junk, uint32_t(gap));
        // As the last chunk an odd JUNK gets its pad byte, one past the room.
        const uint64_t junkEnd = listEnd + 8 + gap + (roomIsTheRest ? gap % 2 : 0);
        if (!WriteAt((listEnd), junk.data(), junk.size()) || !WriteZeros(listEnd + 8, junkEnd))
            return false;
        if (roomIsTheRest) contentEnd = junkEnd;
    }
    return FinishRiff(contentEnd);
}

// The list as the last chunk of the RIFF data: a longer one makes the file longer; behind a
// shorter one the file keeps its length, and the old tail, now past the RIFF end, is zeroed, so
// that tools that walk to the end of the file cannot bring removed tags back.
bool WaveInfo::WriteListAsLast(const std::string& list) {
    const RiffChunk& old = m_layout.chunks[size_t(m_layout.infoList)];
    const uint64_t listEnd = old.pos + list.size();
    const uint64_t oldEnd = std::min(m_layout.contentEnd, m_file.Size());
    if (listEnd - 8 > kMaxRiffSize) return Refuse("the file would grow past the RIFF limit of 4 GiB");
    if (!m_file.Reserve(listEnd)) return Refuse(m_file.LastError());
    if (!WriteAt((old.pos), list.data(), list.size())) return false;
    if (!FinishRiff(listEnd)) return false;
    // Past the RIFF data there are only zeros (the walk made sure), so a longer list overwrites
    // nothing of the file's.
    return listEnd >= oldEnd || WriteZeros(listEnd, oldEnd);
}

// Appends the list after the last chunk; the old list, if any, becomes a zeroed JUNK chunk of the
// same size once the new one is on disk, so that a failure half-way leaves the old tags readable.
bool WaveInfo::MoveListToEnd(const std::string& list) {
    const uint64_t fileSize = m_file.Size();
    const RiffChunk* lastChunk = m_layout.chunks.empty() ? nullptr : &m_layout.chunks.back();
    const uint64_t at = m_layout.contentEnd;
    const uint64_t newEnd = at + list.size();
    if (newEnd - 8 > kMaxRiffSize) return Refuse("the file would grow past the RIFF limit of 4 GiB");
    if (!m_file.Reserve(newEnd)) return Refuse(m_file.LastError());
    // The pad byte after an odd last chunk is written as zero with the list: a missing one, and a
    // stray non-zero one, which would make the list's first bytes look like the next chunk.
    const uint64_t from = lastChunk && lastChunk->end > lastChunk->payloadEnd ? lastChunk->payloadEnd : at;
    std::string bytes(size_t(at - from), '\0');
    bytes += list;
    if (!WriteAt((from), bytes.data(), bytes.size()) || !m_file.Sync()) {
        m_lastError = m_file.LastError();
        m_file.Truncate(fileSize);
        return false;
    }
    if (!FinishRiff(newEnd)) return false;
    const RiffChunk* old = m_layout.Chunk(m_layout.infoList);
    return !old || MakeJunk(*old);
}

// Turns a chunk into a zeroed JUNK chunk of the same size.
bool WaveInfo::MakeJunk(const RiffChunk& chunk) {
    const std::string junkId = "JUNK";
    return WriteAt((chunk.pos), junkId.data(), 4) && WriteZeros(chunk.pos + 8, chunk.payloadEnd);
}

bool WaveInfo::WriteZeros(uint64_t from, uint64_t to) {
    const std::string zeros(kZeroBlock, '\0');
    for (uint64_t pos = from; pos < to;) {
        const size_t n = size_t(std::min<uint64_t>(kZeroBlock, to - pos));
        if (!WriteAt((pos), zeros.data(), n)) return false;
        pos += n;
    }
    return true;
}

// The RIFF size counts exactly what the RIFF chunk holds, whatever it said before.
bool WaveInfo::FinishRiff(uint64_t contentEnd) {
    if (contentEnd > m_file.Size()) {
        // The last chunk is odd and its pad byte was never written.
        const std::string pad(size_t(contentEnd - m_file.Size()), '\0');
        if (!WriteAt((m_file.Size()), pad.data(), pad.size())) return false;
    }
    m_riffSize = uint32_t(contentEnd - 8);
    return WriteU32(m_riffSize, (kRiffSizePos));
}
