// The writing of a save's plan: a walk of what the file will be, then the writes in their order.
#include <algorithm>

#include "wavemeta/little_endian.h"
#include "wavemeta/planned_write.h"
#include "wavemeta/save_plan.h"
#include "wavemeta/wave_info.h"

namespace {

// The file as it will be once the planned writes are made, for a walk before the first of them.
class PlannedBytes {
public:
    PlannedBytes(WaveFile& file, const SavePlan& plan) : m_file(file), m_plan(plan) {}
    uint64_t Size() const { return m_plan.newSize; }
    uint32_t ReadU32At(uint64_t pos) {
        uint8_t b[4] = {0, 0, 0, 0};
        const size_t got = pos < m_file.Size() ? m_file.ReadAt(pos, b, 4) : 0;
        for (size_t i = got; i < 4; ++i) b[i] = 0;  // grown into, and written below when planned
        for (uint64_t i = 0; i < 4; ++i) {
            if (pos + i >= m_plan.newSize) b[i] = 0xFF;  // past the end, as a read of the file counts it
            for (const PlannedWrite& w : m_plan.writes)  // later writes win
                if (pos + i >= w.pos && pos + i < w.pos + w.Size()) b[i] = uint8_t(w.At(pos + i - w.pos));
        }
        return LoadU32(b);
    }

private:
    WaveFile& m_file;
    const SavePlan& m_plan;
};

}  // namespace

// The file as planned must walk as planned: the chunks kept where they were, the INFO lists the
// plan leaves, the RIFF size at the end of the last chunk. Guessed pad bytes (a writer that left
// them out) can make bytes written read differently once the file has another length; such a save
// is refused rather than left for every reader to misread.
namespace {

bool WalksAsPlanned(WaveFile& file, const RiffLayout& before, const SavePlan& plan) {
    const std::vector<RiffChunk>& chunks = before.chunks;
    PlannedBytes planned(file, plan);
    RiffLayout after;
    const bool whole = WalkChunks(planned, after);
    const uint64_t riffEnd = plan.riffSizeWritten ? plan.newEnd : before.riffEnd;
    bool same = whole && after.infoLists.size() == plan.infoLists && after.contentEnd == plan.newEnd &&
                after.riffEnd == riffEnd;
    for (size_t i = 0; same && i < chunks.size(); ++i) {
        if (i >= plan.rewrittenFrom && i < plan.rewrittenTo) continue;
        const RiffChunk& old = chunks[i];
        const auto at = std::lower_bound(after.chunks.begin(), after.chunks.end(), old.pos,
                                         [](const RiffChunk& c, uint64_t pos) { return c.pos < pos; });
        const bool junked = std::find(plan.junked.begin(), plan.junked.end(), int(i)) != plan.junked.end();
        same = at != after.chunks.end() && at->pos == old.pos && (at->id == old.id || (IsJunkId(at->id) && junked)) &&
               (at->end == old.end || old.runsToEnd ||
                // the pad byte an odd last chunk lacked, or the last one before the rewritten
                // chunks, written with the new bytes
                ((i + 1 == chunks.size() || i + 1 == plan.rewrittenFrom) && at->end == old.payloadEnd + 1));
    }
    // Chunks written again elsewhere stand there whole.
    for (size_t m = 0; same && m < plan.moved.size(); ++m) {
        const RiffChunk& old = chunks[size_t(plan.moved[m].first)];
        const auto at = std::find_if(after.chunks.begin(), after.chunks.end(),
                                     [&](const RiffChunk& c) { return c.pos == plan.moved[m].second; });
        same = at != after.chunks.end() && at->id == old.id && at->size == old.size;
    }
    return same;
}

// A write's bytes, its run of zeros among them from a block of zeros that is never written to.
bool Put(WaveFile& file, const PlannedWrite& w) {
    // Not const: a const block would be a megabyte of the program file, whose pages count in the
    // memory of every save that reads them; this one is the system's zero page.
    static char zeroBlock[1 << 20];
    if (!w.zeros) return file.WriteAt(w.pos, w.bytes.data(), w.bytes.size());
    if (w.zerosAt && !file.WriteAt(w.pos, w.bytes.data(), w.zerosAt)) return false;
    for (uint64_t done = 0; done < w.zeros;) {
        const size_t n = size_t(std::min<uint64_t>(sizeof zeroBlock, w.zeros - done));
        if (!file.WriteAt(w.pos + w.zerosAt + done, zeroBlock, n)) return false;
        done += n;
    }
    const size_t rest = w.bytes.size() - w.zerosAt;
    return !rest || file.WriteAt(w.pos + w.zerosAt + w.zeros, w.bytes.data() + w.zerosAt, rest);
}

}  // namespace

bool WaveInfo::WritePlan(const SavePlan& plan) {
    const RiffLayout& before = m_layout;
    const uint64_t oldSize = m_file.Size();
    if (!WalksAsPlanned(m_file, before, plan)) return Refuse(kUnplannedWalk);
    if (!m_file.Reserve(plan.newSize)) return Refuse(m_file.LastError());
    for (size_t i = 0; i < plan.writes.size(); ++i) {
        const PlannedWrite& w = plan.writes[i];
        if (w.syncFirst && !m_file.Sync()) return Refuse(m_file.LastError());
        if (Put(m_file, w)) continue;
        m_lastError = m_file.LastError();
        if (i == 0 && plan.firstIsBeyond) {
            // Nothing of the file's chunks was touched yet: it gets its old length back, and its old
            // tail (zeros and the trailer, both known) where it was. Cut back to the chunks and grown
            // again, the file reads as zeros there, however many.
            const std::string error = m_lastError;
            if (oldSize > before.contentEnd && m_file.Truncate(before.contentEnd) && m_file.Truncate(oldSize)) {
                const uint64_t trailerPos = before.contentEnd + before.tailZeros;
                if (!before.trailer.empty() && trailerPos < oldSize)
                    m_file.WriteAt(trailerPos, before.trailer.data(),
                                   size_t(std::min<uint64_t>(before.trailer.size(), oldSize - trailerPos)));
            } else {
                m_file.Truncate(oldSize);
            }
            m_lastError = error;
        }
        return false;
    }
    if (plan.riffSizeWritten && !before.ds64) m_riffSize = uint32_t(plan.newEnd - 8);
    // The layout now describes the file as written.
    m_layout = WalkRiff(m_file);
    return true;
}
