// Writes the tag table back into the open file as its LIST chunk of type INFO, in place: the walk
// of the file as it is now, the plan of what goes where (save_plan.h), the list rendered into it,
// then the plan checked and written.
#include <functional>
#include <string>

#include "wavemeta/info_list.h"
#include "wavemeta/planned_write.h"
#include "wavemeta/save_plan.h"
#include "wavemeta/wave_info.h"

bool WaveInfo::Refuse(const std::string& reason) {
    m_lastError = reason;
    return false;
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
    // The one byte of the file beyond the walk that a plan weighs: the pad byte of an odd last chunk.
    uint8_t lastPad = 0;
    if (!m_layout.chunks.empty()) {
        const RiffChunk& last = m_layout.chunks.back();
        if (last.end != last.payloadEnd && m_file.ReadAt(last.payloadEnd, &lastPad, 1) != 1) lastPad = 0;
    }
    // And the chunks that a list behind unpadded audio takes along, when the file has such.
    std::string behindAudio;
    if (const ChunkSpan span = ChunksBehindUnpaddedAudio(m_layout); !span.Empty()) {
        behindAudio.resize(size_t(span.end - span.pos));
        if (m_file.ReadAt(span.pos, behindAudio.data(), behindAudio.size()) != behindAudio.size()) behindAudio.clear();
    }
    SavePlan plan =
        PlanInfoSave(m_layout, InfoListSize(m_tags, m_extraTags), lastPad, CanPadInfoList(m_tags), behindAudio);
    if (plan.Refused()) return Refuse(plan.refusal);
    const uint64_t padding = plan.listPadding;
    plan.PlaceList([this, padding](std::string& out) { RenderInfoList(m_tags, m_extraTags, out, padding); });
    return WritePlan(plan);
}
