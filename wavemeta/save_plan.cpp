#include "wavemeta/save_plan.h"

#include <algorithm>
#include <cassert>
#include <optional>

#include "wavemeta/little_endian.h"

namespace {

constexpr uint64_t kRiffSizePos = 4;
constexpr uint64_t kMaxRiffSize = 0xFFFFFFFF;

SavePlan Refusal(std::string why) {
    SavePlan plan;
    plan.refusal = std::move(why);
    return plan;
}

std::string Header(const char* id, uint64_t size) { return id + U32Bytes(uint32_t(size)); }

void AppendJunk(PlannedWrite& write, uint64_t payload) {
    write.Append(Header("JUNK", payload));
    write.AppendZeros(payload);
}

bool IsOdd(const RiffChunk& chunk) { return (chunk.payloadEnd - chunk.pos - 8) % 2; }

// A chunk turned into JUNK of the same size, its payload zeroed: one write. Behind an odd chunk
// that a writer left unpadded, the walk must still find it there and not one byte later, where
// "UNK", the size's low byte and the next bytes could read as a small chunk: a first payload byte
// of FF makes that one's size run past any file.
PlannedWrite JunkOver(const RiffChunk& chunk, bool unpadded, bool syncFirst) {
    PlannedWrite junk{chunk.pos, Header("JUNK", chunk.size), syncFirst};
    uint64_t payload = chunk.payloadEnd - chunk.pos - 8;
    if (unpadded && payload) {
        junk.Append("\xFF");
        --payload;
    }
    junk.AppendZeros(payload);
    return junk;
}

// The chunk stands where the odd one before it ends, without the pad byte.
bool FollowsUnpadded(const std::vector<RiffChunk>& chunks, size_t index) {
    if (index == 0) return false;
    const RiffChunk& before = chunks[index - 1];
    return IsOdd(before) && before.end == before.payloadEnd;
}

void RedirectRiffSize(std::vector<PlannedWrite>& writes, uint64_t ds64, uint64_t newEnd) {
    for (PlannedWrite& w : writes) {
        if (w.pos != kRiffSizePos || w.bytes.size() != 4) continue;
        w.pos = ds64 + 8;
        w.bytes = U32Bytes(uint32_t(newEnd - 8)) + U32Bytes(uint32_t((newEnd - 8) >> 32));
    }
}

// The RIFF size at the end of the plan, or an RF64 file's in its ds64 chunk (the field at 4 keeps
// FFFFFFFF there).
void Finish(SavePlan& plan, const RiffLayout& layout) {
    plan.writes.push_back({kRiffSizePos, U32Bytes(uint32_t(plan.newEnd - 8))});
    if (layout.ds64) RedirectRiffSize(plan.writes, layout.ds64, plan.newEnd);
    plan.riffSizeWritten = true;
}

void FindNewSize(SavePlan& plan, const RiffLayout& layout) {
    plan.newSize = layout.fileSize;
    for (size_t i = 0; i < plan.writes.size(); ++i)
        plan.newSize = std::max<uint64_t>(plan.newSize, plan.writes[i].pos + plan.Length(i));
}

// The bytes of one write around the list: head, the list, tail.
struct ListWrite {
    std::string head;
    PlannedWrite tail{0, {}};
    uint64_t listSize = 0;
    uint64_t Size() const { return head.size() + listSize + tail.Size(); }
};

// An empty data chunk that ends the file, behind a list of listSize bytes at start: a JUNK chunk
// between them takes up what the list leaves of the file up to fileEnd (nothing may follow the
// empty data chunk: it would read as its audio). The file grows by nothing, or by enough for the
// JUNK header written first beyond the old chunks at oldEnd.
PlannedWrite EmptyDataAtTheEnd(uint64_t start, uint64_t fileEnd, uint64_t oldEnd, uint64_t listSize) {
    const uint64_t bare = start + listSize + 8;
    uint64_t end = std::max(bare, fileEnd);
    auto fits = [&](uint64_t e) {
        const uint64_t filler = e - bare, growth = e - oldEnd;
        return (filler == 0 || (filler >= 8 && filler % 2 == 0)) && (growth == 0 || growth >= 8);
    };
    while (!fits(end)) ++end;
    PlannedWrite tail{0, {}};
    if (end > bare) AppendJunk(tail, end - bare - 8);
    tail.Append(Header("data", 0));
    return tail;
}

// What follows the chunks (zeros, then a trailer) once they end at `end`: it stays where it is
// when the chunks end before it and the zeros left between keep peers from walking into it, else
// it moves behind them when it is small enough to move. It moves with the zeros in front of it:
// they are what keeps a walk from taking it for a chunk (an old list hidden behind them must not
// come back), and one more where their number would not.
struct TrailerRule {
    const RiffLayout& layout;

    bool Present() const { return !(layout.tailKnown && layout.trailer.empty()); }
    uint64_t Pos() const { return layout.contentEnd + layout.tailZeros; }
    bool Stays(uint64_t end) const {
        return !Present() || (end < Pos() && (!layout.tailKnown || ZerosHideTrailer(Pos() - end))) ||
               (end == Pos() && !layout.tailZeros);
    }
    // Appends it to the bytes that end the chunks at `end` where it cannot stay; false when it
    // must move but is too long to be known.
    bool Follow(PlannedWrite& bytes, uint64_t end) const {
        if (Stays(end)) return true;
        if (!layout.tailKnown) return false;
        bytes.AppendZeros(ZerosBeforeTrailer(layout.tailZeros));
        bytes.Append(layout.trailer);
        return true;
    }
};

void PushListWrite(SavePlan& plan, uint64_t pos, ListWrite bytes) {
    plan.listWrite = int(plan.writes.size());
    plan.listOffset = bytes.head.size();
    PlannedWrite write = std::move(bytes.tail);
    write.pos = pos;
    write.bytes.insert(0, bytes.head);
    write.zerosAt += bytes.head.size();
    plan.writes.push_back(std::move(write));
}

}  // namespace

uint64_t SavePlan::Length(size_t i) const {
    return writes[i].Size() + (int(i) == listWrite ? listSize : 0);
}

void SavePlan::PlaceList(const std::function<void(std::string&)>& render) {
    if (listWrite < 0) return;
    PlannedWrite& write = writes[size_t(listWrite)];
    const std::string tail = write.bytes.substr(listOffset);
    write.bytes.resize(listOffset);
    // Room for all of it first: the list's texts are copied once, into their place.
    write.bytes.reserve(size_t(listOffset + listSize + tail.size()));
    render(write.bytes);
    assert(write.bytes.size() == listOffset + listSize);
    write.bytes += tail;
    if (write.zeros) write.zerosAt += size_t(listSize);  // they stand in the tail
    listWrite = -1;
}

ChunkSpan ChunksBehindUnpaddedAudio(const RiffLayout& layout) {
    const std::vector<RiffChunk>& chunks = layout.chunks;
    if (layout.data < 0) return {};
    const size_t data = size_t(layout.data);
    const RiffChunk& audio = chunks[data];
    const size_t run = RewritableRunStart(layout);
    if (!IsOdd(audio) || audio.end != audio.payloadEnd || audio.runsToEnd || data + 1 >= run) return {};
    // Audio never moves: behind another data chunk (an empty one too, or one whose audio runs to
    // the end, which a first save gives its size) everything stays where it is.
    for (size_t i = data + 1; i < chunks.size(); ++i)
        if (chunks[i].id == FourCC("data")) return {};
    ChunkSpan span{data + 1, run, chunks[data + 1].pos, chunks[run - 1].payloadEnd};
    return span.end - span.pos <= kMaxMovedChunks ? span : ChunkSpan{};
}

SavePlan PlanInfoSave(const RiffLayout& layout, uint64_t listSize, uint8_t lastPad, bool paddable,
                      std::string_view behindAudio) {
    const std::vector<RiffChunk>& chunks = layout.chunks;
    const uint64_t oldSize = layout.fileSize;
    const uint64_t oldEnd = layout.contentEnd;
    if (listSize - 8 > kMaxRiffSize) return Refusal("the tags are too long for a RIFF file");

    SavePlan plan;
    plan.listSize = listSize;
    plan.newEnd = oldEnd;
    std::vector<PlannedWrite>& writes = plan.writes;

    const RiffChunk* last = chunks.empty() ? nullptr : &chunks.back();
    std::vector<PlannedWrite> dataSizeFix;
    if (last && last->runsToEnd) {
        // Audio sized "to the end of the file" (written to a pipe, or a header never filled in)
        // gets its real size, once the list behind it is written.
        // An RF64 file's data size stays FFFFFFFF: only its ds64 chunk could say it.
        if (layout.ds64) return Refusal("its ds64 chunk does not give the audio's size");
        const uint64_t audio = oldSize - last->pos - 8;
        if (audio >= 0xFFFFFFFF) return Refusal("the audio data is too long for a RIFF file");
        dataSizeFix.push_back({last->pos + 4, U32Bytes(uint32_t(audio))});
    }

    const size_t run = RewritableRunStart(layout);

    // Bytes after the chunks: zeros are room; what follows them is the trailer.
    const TrailerRule tail{layout};
    const bool trailer = tail.Present();
    auto withTrailer = [&](PlannedWrite& bytes, uint64_t end) { return tail.Follow(bytes, end); };
    // A trailer that stays, but that the chunks ending earlier would leave in reach of a walk
    // through zeros, moves one byte further.
    auto hideTrailer = [&](uint64_t end) {
        if (tail.Stays(end) || !layout.tailKnown || !trailer) return;
        PlannedWrite shifted{oldEnd, {}};
        shifted.AppendZeros(layout.tailZeros + 1);
        shifted.Append(layout.trailer);
        writes.insert(writes.begin(), std::move(shifted));
        if (plan.listWrite >= 0) ++plan.listWrite;
        plan.firstIsBeyond = true;
    };

    // The list keeps its place when it fits there: its own chunk and the JUNK around it, or else,
    // for a list before the audio, JUNK elsewhere before the audio. Peers find it there whatever
    // follows the audio: behind audio whose writer left out the pad byte they look one byte off.
    // The room is filled exactly, by JUNK behind the list or by padding of a few bytes in it.
    const int first = layout.infoList;
    // Rooms before the audio lie before the run at the end too: that one is rewritten as a whole.
    const size_t audio = layout.data < 0 ? 0 : std::min(size_t(layout.data), run);
    // A JUNK chunk of 28 bytes first holds the room an RF64 conversion needs for its ds64 chunk.
    const size_t ds64Room = !chunks.empty() && IsJunkId(chunks[0].id) && chunks[0].size == 28 ? 1 : 0;
    auto fit = [&](uint64_t room) -> std::optional<uint64_t> {
        if (listSize == room || listSize + 8 <= room) return 0;
        if (paddable && room > listSize && (room - listSize) % 2 == 0) return room - listSize;
        return std::nullopt;
    };
    int kept = -1;       // the first chunk of the room the list is rewritten in, before other chunks
    size_t roomEnd = 0;  // and the chunk after it
    auto tryRoom = [&](size_t from, size_t to) {
        if (kept >= 0 || from >= to) return;
        const RiffChunk& start = chunks[from];
        const uint64_t room = (to < chunks.size() ? chunks[to].pos : oldEnd) - start.pos;
        const std::optional<uint64_t> padding = fit(room);
        if (!padding) return;
        plan.listPadding = *padding;
        plan.listSize = listSize + *padding;
        ListWrite bytes{{}, {0, {}}, plan.listSize};
        // A list that ends where a chunk of the room ends, only JUNK after it there (its old length),
        // leaves that JUNK as it is.
        bool junkStays = false;
        for (size_t k = from; k < to && !junkStays; ++k) {
            junkStays = chunks[k].end == start.pos + plan.listSize;
            for (size_t j = k + 1; junkStays && j < to; ++j) junkStays = IsJunkId(chunks[j].id);
        }
        if (room > plan.listSize && !junkStays) {
            // Only an odd gap (before a chunk that a writer left unpadded) gives an odd size.
            AppendJunk(bytes.tail, room - plan.listSize - 8);
        }
        if (oldEnd > oldSize) {
            // Odd audio that runs to the end of the file gets its pad byte.
            writes.push_back({oldSize, std::string(size_t(oldEnd - oldSize), '\0')});
            plan.firstIsBeyond = true;
        }
        PushListWrite(plan, start.pos, std::move(bytes));
        writes.insert(writes.end(), dataSizeFix.begin(), dataSizeFix.end());
        kept = int(from);
        roomEnd = to;
    };
    auto junkRun = [&](size_t to, size_t limit) {
        while (to < limit && IsJunkId(chunks[to].id)) ++to;
        return to;
    };
    if (first >= 0 && size_t(first) < run) {
        const size_t after = junkRun(size_t(first) + 1, run);
        tryRoom(size_t(first), after);
        if (size_t(first) < audio) {
            size_t before = size_t(first);
            while (before > ds64Room && IsJunkId(chunks[before - 1].id)) --before;
            if (before < size_t(first)) tryRoom(before, after);
            for (size_t i = ds64Room; i < audio && kept < 0; ++i)
                if (IsJunkId(chunks[i].id) && (i == ds64Room || !IsJunkId(chunks[i - 1].id)) && i != before)
                    tryRoom(i, junkRun(i + 1, audio));
        }
        if (kept >= 0) hideTrailer(plan.newEnd);
    }

    std::vector<PlannedWrite> clear;  // zeros over what ends up past the new RIFF end
    // The first of the old chunks that the new ones take the place of: the lists among them need no JUNK.
    size_t covered = run;
    bool alongside = false;  // the list went behind such copies
    // Where the list would go behind chunks that stand behind audio without its pad byte, they go
    // too: copies of them behind the old end, then the list. The audio gets its pad byte, and a JUNK
    // chunk right behind it covers the old ones, so that a walk by the pad rule finds them all. A
    // move of one byte would be shorter, but would write over the chunks it moves: this way every
    // step leaves a file that walks (the copies first, beyond the old chunks; then the JUNK header
    // that links them in).
    const ChunkSpan span = kept < 0 ? ChunksBehindUnpaddedAudio(layout) : ChunkSpan{};
    if (!span.Empty() && behindAudio.size() == span.end - span.pos) {
        const uint64_t pad = chunks[size_t(layout.data)].payloadEnd;
        uint64_t copies = std::max(oldEnd, pad + 9);
        if ((copies - pad - 9) % 2) ++copies;  // the JUNK's payload even: no pad byte of its own
        ListWrite body{std::string(size_t(copies - oldEnd), '\0'), {0, {}}, listSize};
        std::vector<std::pair<int, uint64_t>> moved;
        for (size_t i = span.from; i < span.to; ++i) {
            const RiffChunk& c = chunks[i];
            // The lists are read into the new one; JUNK is room.
            if (IsJunkId(c.id) || std::find(layout.infoLists.begin(), layout.infoLists.end(), int(i)) != layout.infoLists.end())
                continue;
            moved.emplace_back(int(i), oldEnd + body.head.size());
            body.head += behindAudio.substr(size_t(c.pos - span.pos), size_t(c.payloadEnd - c.pos));
            if (IsOdd(c)) body.head.push_back('\0');
        }
        const uint64_t newEnd = oldEnd + body.Size();
        if (TrailerRule{layout}.Follow(body.tail, newEnd)) {
            plan.newEnd = newEnd;
            plan.moved = std::move(moved);
            PushListWrite(plan, oldEnd, std::move(body));
            plan.firstIsBeyond = true;
            // The JUNK header alone links the copies in; the pad byte and the zeros over the old
            // chunks follow it.
            writes.push_back({pad + 1, Header("JUNK", copies - pad - 9), true});
            writes.push_back({pad, std::string(1, '\0')});
            PlannedWrite zeros{pad + 9, {}};
            zeros.AppendZeros(copies - pad - 9);
            if (zeros.Size()) writes.push_back(std::move(zeros));
            alongside = true;
            covered = span.from;
        }
    }
    if (kept < 0 && !alongside) {
        bool emptyData = false;
        for (size_t i = run; i < chunks.size(); ++i) emptyData = emptyData || IsEmptyData(chunks[i]);
        // Bytes right behind an empty data chunk read as the audio of a header never filled in, so
        // with a trailer the empty data chunk stays in front of the list.
        const std::string emptyDataHeader = emptyData ? Header("data", 0) : "";
        ListWrite body{trailer ? emptyDataHeader : "", {0, trailer ? "" : emptyDataHeader}, listSize};
        // A run that starts where odd audio left without its pad byte ends gives it that byte:
        // readers that keep to the pad rule find the list then, one byte later.
        if (run > 0 && run < chunks.size() && FollowsUnpadded(chunks, run)) body.head.insert(0, 1, '\0');
        // Otherwise it ends the file, a JUNK chunk in front of it taking up what the list leaves of
        // the room and of the zeros after it: the same bytes on every save.
        if (emptyData && !trailer)
            body.tail = EmptyDataAtTheEnd(chunks[run].pos + body.head.size(), std::max(oldEnd, oldSize), oldEnd, listSize);
        const char* const tooMuch = "too many bytes follow the RIFF data to move them behind the tags";

        if (run < chunks.size()) {
            const uint64_t start = chunks[run].pos;
            const uint64_t room = oldEnd - start;
            // Where the body would end on a chunk that only JUNK follows, that JUNK stays (a save
            // without changes then writes the same bytes).
            bool junkAfter = false;
            for (size_t i = run; i < chunks.size() && !junkAfter && !(emptyData && !trailer); ++i) {
                junkAfter = chunks[i].end == start + body.Size() && i + 1 < chunks.size();
                for (size_t j = i + 1; junkAfter && j < chunks.size(); ++j) junkAfter = IsJunkId(chunks[j].id);
            }
            if (junkAfter) {
                PushListWrite(plan, start, std::move(body));
                hideTrailer(plan.newEnd);
            } else if (body.Size() == room || body.Size() + 8 <= room) {
                // Shrinks in place: the rest of the room becomes JUNK, which the RIFF size then leaves
                // out and which is zeroed, so that the file keeps its length.
                const uint64_t gap = room - body.Size();
                plan.newEnd = start + body.Size();
                if (gap) {
                    AppendJunk(body.tail, gap - 8);
                    clear.push_back({plan.newEnd, std::string(8, '\0')});
                }
                PushListWrite(plan, start, std::move(body));
                hideTrailer(plan.newEnd);
            } else {
                // Grows: the room it grows into becomes JUNK first, inside the RIFF size, then the
                // list is written over its old room and that JUNK. A change too small for a JUNK
                // header gets a JUNK chunk behind the list that makes it one.
                if (start + body.Size() < oldEnd + 8) {
                    const uint64_t filler = body.Size() < room ? (room - body.Size() + 1) / 2 * 2 : 0;
                    AppendJunk(body.tail, filler);
                }
                plan.newEnd = start + body.Size();
                PlannedWrite grown{oldEnd, {}};
                AppendJunk(grown, plan.newEnd - oldEnd - 8);
                if (!withTrailer(grown, plan.newEnd)) return Refusal(tooMuch);
                writes.push_back(std::move(grown));
                plan.firstIsBeyond = true;
                writes.push_back({kRiffSizePos, U32Bytes(uint32_t(plan.newEnd - 8))});
                PushListWrite(plan, start, std::move(body));
            }
        } else {
            // Appended. The pad byte of an odd last chunk is written as zero: a missing one with the
            // list, a stray non-zero one (which would make the list's first bytes look like the next
            // chunk to some readers) after it.
            bool strayPad = false;
            if (last && IsOdd(*last)) {
                if (last->end == last->payloadEnd)
                    body.head.insert(0, 1, '\0');
                else
                    strayPad = lastPad != 0;
            }
            plan.newEnd = oldEnd + body.Size();
            if (!withTrailer(body.tail, plan.newEnd)) return Refusal(tooMuch);
            PushListWrite(plan, oldEnd, std::move(body));
            plan.firstIsBeyond = true;
            writes.insert(writes.end(), dataSizeFix.begin(), dataSizeFix.end());
            if (strayPad) writes.push_back({last->payloadEnd, std::string(1, '\0')});
        }
    }
    if (!layout.ds64 && plan.newEnd - 8 > kMaxRiffSize)
        return Refusal("the file would grow past the RIFF limit of 4 GiB");
    Finish(plan, layout);

    // The other INFO lists were read into this one; they become JUNK once it is on disk (those of
    // the run at the end were written over, unless the list stayed where it was).
    bool syncFirst = true;
    for (const int index : layout.infoLists) {
        if (kept >= 0 ? index >= kept && size_t(index) < roomEnd : size_t(index) >= covered) continue;
        writes.push_back(JunkOver(chunks[size_t(index)], FollowsUnpadded(chunks, size_t(index)), syncFirst));
        plan.junked.push_back(index);
        syncFirst = false;
    }
    writes.insert(writes.end(), clear.begin(), clear.end());
    FindNewSize(plan, layout);

    // The chunks that stay: all but the room of a list rewritten in place, or the run at the end.
    plan.rewrittenFrom = kept >= 0 ? size_t(kept) : covered;
    plan.rewrittenTo = kept >= 0 ? roomEnd : chunks.size();
    plan.infoLists = 1;
    return plan;
}

SavePlan PlanChunkSave(const RiffLayout& layout, uint32_t id, const std::optional<std::string_view>& newPayload) {
    const std::vector<RiffChunk>& chunks = layout.chunks;
    const uint64_t oldEnd = layout.contentEnd;

    int old = -1;  // the one a reader finds
    int second = -1;  // another one, which a reader finds once the new one stands behind it
    for (size_t i = 0; i < chunks.size() && second < 0; ++i)
        if (chunks[i].id == id) (old < 0 ? old : second) = int(i);
    auto junkOverOld = [&](bool syncFirst) {
        return JunkOver(chunks[size_t(old)], FollowsUnpadded(chunks, size_t(old)), syncFirst);
    };

    SavePlan plan;
    plan.newEnd = oldEnd;
    plan.infoLists = layout.infoLists.size();
    std::vector<PlannedWrite>& writes = plan.writes;
    const std::string idText = FourCCText(id);
    const std::string secondFound = "the file holds a second " + idText + " chunk, which readers would find instead";
    if (!newPayload) {
        // Every one goes: none is left for a reader to find.
        for (size_t i = 0; i < chunks.size(); ++i) {
            if (chunks[i].id != id) continue;
            writes.push_back(JunkOver(chunks[i], FollowsUnpadded(chunks, i), false));
            plan.junked.push_back(int(i));
        }
    } else {
        // Its one copy, with room for the old chunk's size or what a new chunk puts around it: a
        // long coding history is not copied again.
        std::string payload;
        payload.reserve(size_t(std::max<uint64_t>(newPayload->size() + 10 + (layout.trailer.empty() ? 0 : layout.tailZeros) + layout.trailer.size(),
                                                  old >= 0 ? chunks[size_t(old)].size : 0)));
        payload.assign(*newPayload);
        const uint64_t payloadSize = payload.size();
        if (payloadSize > kMaxRiffSize - 12) return Refusal("the " + idText + " chunk is too long for a RIFF file");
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
            size_t roomEnd = 0;
            uint64_t roomSize = 0;
            const size_t audio = layout.data < 0 ? 0 : size_t(layout.data);
            auto tryRoom = [&](size_t from) {
                size_t to = from + 1;
                while (to < audio && IsJunkId(chunks[to].id)) ++to;
                const uint64_t room = chunks[to].pos - chunks[from].pos;
                if ((room == need || room >= need + 8) && (room - need) % 2 == 0) {
                    roomStart = int(from);
                    roomEnd = to;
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
                if (second >= 0 && second < roomStart) return Refusal(secondFound);
                const uint64_t pos = chunks[size_t(roomStart)].pos;
                std::string body = std::move(payload);
                if (roomSize > need) body += Header("JUNK", roomSize - need - 8);
                writes.push_back({pos + 8, std::move(body)});
                writes.push_back({pos, idText + U32Bytes(uint32_t(payloadSize))});
                plan.rewrittenFrom = size_t(roomStart);
                plan.rewrittenTo = roomEnd;
                if (old >= 0 && roomStart != old) {
                    writes.push_back(junkOverOld(true));
                    plan.junked.push_back(old);
                }
            } else {
                // A new chunk after the last one.
                if (second >= 0) return Refusal(secondFound);
                const RiffChunk* last = chunks.empty() ? nullptr : &chunks.back();
                if (last && last->runsToEnd) return Refusal("its audio has no size: it runs to the end of the file");
                if (last && IsEmptyData(*last))
                    return Refusal("its data chunk is sized 0: a chunk behind it would read as audio");
                std::string head;
                if (last && IsOdd(*last) && last->end == last->payloadEnd) head.push_back('\0');
                head += idText + U32Bytes(uint32_t(payloadSize));
                std::string bytes = std::move(payload);
                bytes.insert(0, head);
                plan.newEnd = oldEnd + bytes.size();
                if (!layout.ds64 && plan.newEnd - 8 > kMaxRiffSize)
                    return Refusal("the file would grow past the RIFF limit of 4 GiB");
                // Bytes that follow the chunks move behind the new one as they would behind a list.
                PlannedWrite appended{oldEnd, std::move(bytes)};
                if (!TrailerRule{layout}.Follow(appended, plan.newEnd))
                    return Refusal("too many bytes follow the RIFF data to move them behind the " + idText + " chunk");
                writes.push_back(std::move(appended));
                plan.firstIsBeyond = true;
                Finish(plan, layout);
                plan.rewrittenFrom = plan.rewrittenTo = chunks.size();
                if (old >= 0) {
                    writes.push_back(junkOverOld(true));
                    plan.junked.push_back(old);
                }
            }
        }
    }
    FindNewSize(plan, layout);
    return plan;
}
