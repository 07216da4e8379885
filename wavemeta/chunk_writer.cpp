// Top-level chunks of the record's own beside INFO (bext, MD5 ): read into the record and written
// back without moving the audio.
//
// The writes go in an order after each of which the file still walks: the new chunk's payload
// before its header, a chunk beyond the old end before the RIFF size that takes it in, and the old
// chunk turned into JUNK last, once the new one is on disk.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "planned_write.h"
#include "wave_info.h"

namespace {

constexpr uint64_t kMaxRiffSize = 0xFFFFFFFF;

std::string U32Bytes(uint64_t value) {
    std::string out;
    for (int shift = 0; shift < 32; shift += 8) out.push_back(char(value >> shift & 0xFF));
    return out;
}

std::string Header(const char* id, uint64_t size) { return id + U32Bytes(size); }

}  // namespace

void WaveInfo::ReadBext() {
    for (const RiffChunk& chunk : m_layout.chunks) {
        if (chunk.id != FourCC("bext")) continue;
        const uint64_t start = chunk.pos + 8;
        const uint64_t end = std::max(start, std::min(chunk.payloadEnd, m_file.Size()));
        m_bext.emplace(m_file.View(start, size_t(end - start)));
        return;
    }
}

bool WaveInfo::WriteBext() {
    return WriteChunk(FourCC("bext"), m_bext ? std::optional<std::string>(m_bext->Bytes()) : std::nullopt);
}

bool WaveInfo::WriteChunk(uint32_t id, const std::optional<std::string>& payload) {
    return SaveLocked([&] { return SaveChunk(id, payload); });
}

bool WaveInfo::SaveChunk(uint32_t id, const std::optional<std::string>& newPayload) {
    if (!WalkForSave()) return false;
    const RiffLayout& layout = m_layout;
    const std::vector<RiffChunk>& chunks = layout.chunks;
    const uint64_t oldSize = m_file.Size();
    const uint64_t oldEnd = layout.contentEnd;

    int old = -1;
    for (size_t i = 0; i < chunks.size() && old < 0; ++i)
        if (chunks[i].id == id) old = int(i);
    auto junkOverOld = [&](bool syncFirst) {
        const RiffChunk& chunk = chunks[size_t(old)];
        return PlannedWrite{chunk.pos, Header("JUNK", chunk.size) + std::string(size_t(chunk.payloadEnd - chunk.pos - 8), '\0'),
                     syncFirst};
    };

    std::vector<PlannedWrite> writes;
    bool firstIsBeyond = false;
    uint64_t newEnd = oldEnd;
    const std::string idText = FourCCText(id);
    if (!newPayload) {
        if (old < 0) return true;
        writes.push_back(junkOverOld(false));
    } else {
        std::string payload = *newPayload;
        const uint64_t payloadSize = payload.size();
        if (payloadSize > kMaxRiffSize - 12) return Refuse("the " + idText + " chunk is too long for a RIFF file");
        if (old >= 0 && payload.size() <= chunks[size_t(old)].size) {
            // The same chunk, its size kept: what the new fields leave of it is zeros.
            payload.resize(chunks[size_t(old)].size, '\0');
            writes.push_back({chunks[size_t(old)].pos + 8, std::move(payload)});
        } else {
            if (payload.size() % 2) payload.push_back('\0');
            const uint64_t need = 8 + payload.size();
            // Room before the audio: the old chunk with the JUNK right after it, else a run of JUNK
            // chunks. What the chunk leaves of it stays JUNK.
            int roomStart = -1;
            uint64_t roomSize = 0;
            const size_t audio = layout.data < 0 ? 0 : size_t(layout.data);
            auto tryRoom = [&](size_t from) {
                size_t to = from + 1;
                while (to < audio && IsJunkId(chunks[to].id)) ++to;
                const uint64_t room = chunks[to].pos - chunks[from].pos;
                if ((room == need || room >= need + 8) && (room - need) % 2 == 0) {
                    roomStart = int(from);
                    roomSize = room;
                }
            };
            if (old >= 0 && size_t(old) < audio) tryRoom(size_t(old));
            // A JUNK chunk of 28 bytes first holds the room an RF64 conversion needs for its ds64
            // chunk (EBU Tech 3306): it stays free.
            const bool ds64Room = !chunks.empty() && IsJunkId(chunks[0].id) && chunks[0].size == 28;
            for (size_t i = ds64Room ? 1 : 0; i < audio && roomStart < 0; ++i)
                if (IsJunkId(chunks[i].id) && (i == 0 || !IsJunkId(chunks[i - 1].id) || int(i) - 1 == old)) tryRoom(i);

            if (roomStart >= 0) {
                const uint64_t pos = chunks[size_t(roomStart)].pos;
                std::string body = std::move(payload);
                if (roomSize > need) body += Header("JUNK", roomSize - need - 8);
                writes.push_back({pos + 8, std::move(body)});
                writes.push_back({pos, idText + U32Bytes(payloadSize)});
                if (old >= 0 && roomStart != old) writes.push_back(junkOverOld(true));
            } else {
                // A new chunk after the last one.
                const RiffChunk* last = chunks.empty() ? nullptr : &chunks.back();
                if (last && last->runsToEnd) return Refuse("its audio has no size: it runs to the end of the file");
                if (last && IsEmptyData(*last))
                    return Refuse("its data chunk is sized 0: a chunk behind it would read as audio");
                std::string bytes;
                if (last && (last->payloadEnd - last->pos - 8) % 2 && last->end == last->payloadEnd) bytes.push_back('\0');
                bytes += idText + U32Bytes(payloadSize);
                bytes += payload;
                newEnd = oldEnd + bytes.size();
                if (!layout.ds64 && newEnd - 8 > kMaxRiffSize)
                    return Refuse("the file would grow past the RIFF limit of 4 GiB");
                // Bytes that follow the chunks move behind the new one, with the zeros before them.
                const uint64_t trailerPos = oldEnd + layout.tailZeros;
                if (!layout.tailKnown && newEnd >= trailerPos)
                    return Refuse("too many bytes follow the RIFF data to move them behind the " + idText + " chunk");
                if (!layout.trailer.empty() && newEnd >= trailerPos) {
                    bytes.append(size_t(layout.tailZeros), '\0');
                    bytes += layout.trailer;
                }
                writes.push_back({oldEnd, std::move(bytes)});
                firstIsBeyond = true;
                // An RF64 file keeps FFFFFFFF there: its size is the ds64 chunk's.
                if (layout.ds64)
                    writes.push_back({layout.ds64 + 8, U32Bytes(newEnd - 8) + U32Bytes((newEnd - 8) >> 32)});
                else
                    writes.push_back({4, U32Bytes(newEnd - 8)});
                if (old >= 0) writes.push_back(junkOverOld(true));
            }
        }
    }

    uint64_t newSize = oldSize;
    for (const PlannedWrite& w : writes) newSize = std::max<uint64_t>(newSize, w.pos + w.bytes.size());
    if (!WritePlan(writes, newSize, firstIsBeyond, oldSize, oldEnd, layout)) return false;
    if (newEnd != oldEnd && !layout.ds64) m_riffSize = uint32_t(newEnd - 8);
    m_layout = WalkRiff(m_file);
    return true;
}
