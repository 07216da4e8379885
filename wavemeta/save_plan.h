#pragma once
// What a save writes where, decided from the file's walk alone: no file is read or written here,
// so every rule of where the tags go can be tried on a layout in memory.
//
// The writes go in an order after each of which the file still walks: first what lies beyond the
// old chunks (invisible to a walk until linked), then what replaces bytes in place, then the old
// chunks turned into JUNK, last the RIFF size.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "wavemeta/planned_write.h"
#include "wavemeta/riff_layout.h"

struct SavePlan {
    // Why the save must not be made; empty when it may. A refused plan holds no writes.
    std::string refusal;
    std::vector<PlannedWrite> writes;  // in the order they are made
    // The first write lies beyond the old chunks: when it fails, the file gets its old length back.
    bool firstIsBeyond = false;
    // The list goes into writes[listWrite] at listOffset, listSize bytes, once rendered (PlaceList);
    // -1 for a plan without a list, or once it is in place.
    int listWrite = -1;
    size_t listOffset = 0;
    uint64_t listSize = 0;
    // Zero bytes that the list takes on to fill its room exactly (RenderInfoList's padding),
    // counted in listSize.
    uint64_t listPadding = 0;
    uint64_t newEnd = 0;   // where the last chunk ends once written
    uint64_t newSize = 0;  // the file's length once written
    bool riffSizeWritten = false;  // newEnd becomes the RIFF data's end

    // How the file must walk once written: every chunk but the rewritten ones [rewrittenFrom,
    // rewrittenTo) stays where it was, those in `junked` as JUNK; it then holds infoLists INFO lists.
    size_t rewrittenFrom = 0;
    size_t rewrittenTo = 0;
    std::vector<int> junked;
    size_t infoLists = 0;
    // Chunks written again at a new place: their index, and where they stand once written.
    std::vector<std::pair<int, uint64_t>> moved;

    bool Refused() const { return !refusal.empty(); }
    // The bytes of writes[i] once the list is in it.
    uint64_t Length(size_t i) const;
    // Puts the list into its write: render appends exactly listSize bytes to the string it is given.
    void PlaceList(const std::function<void(std::string&)>& render);
};

// The chunks behind odd audio whose writer left out its pad byte, up to the run at the end that a
// save rewrites: peers look for the next chunk one byte later and never reach them, nor a list
// behind them. A list that goes behind them takes them along. Chunks [from, to), their bytes
// [pos, end) in the file; none when they are more than a save moves.
struct ChunkSpan {
    size_t from = 0, to = 0;
    uint64_t pos = 0, end = 0;
    bool Empty() const { return from >= to; }
};
ChunkSpan ChunksBehindUnpaddedAudio(const RiffLayout& layout);
// Chunks behind the audio are a handful of small ones (id3, cue, a marker list); larger ones stay.
inline constexpr uint64_t kMaxMovedChunks = 1 << 20;

// A save of an INFO list of listSize bytes into the file walked as `layout` (a walk for saving).
// lastPad: the byte that follows the payload of an odd last chunk, when the file holds one.
// paddable: the list can be made a few bytes longer to fill its room (it holds a row of the table).
// behindAudio: the bytes of ChunksBehindUnpaddedAudio(layout), when it names any.
SavePlan PlanInfoSave(const RiffLayout& layout, uint64_t listSize, uint8_t lastPad = 0, bool paddable = false,
                      std::string_view behindAudio = {});

// A save of the top-level chunk `id` with this payload, or every chunk of the id turned into JUNK
// for nullopt; no writes at all when there is nothing to change.
SavePlan PlanChunkSave(const RiffLayout& layout, uint32_t id, const std::optional<std::string_view>& payload);
