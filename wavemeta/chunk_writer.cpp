// Top-level chunks of the record's own beside INFO (bext, MD5 ): read into the record and written
// back without moving the audio, by a plan (save_plan.h) checked and written as the tags' is.
#include <algorithm>
#include <optional>
#include <string>

#include "wavemeta/save_plan.h"
#include "wavemeta/wave_info.h"

void WaveInfo::ReadBext() {
    for (const RiffChunk& chunk : m_layout.chunks) {
        if (chunk.id != FourCC("bext")) continue;
        const uint64_t start = chunk.pos + 8;
        const uint64_t end = std::max(start, std::min(chunk.payloadEnd, m_file.Size()));
        // Read into the chunk's own string: a long coding history is held once.
        std::string payload(size_t(end - start), '\0');
        payload.resize(m_file.ReadAt(start, payload.data(), payload.size()));
        m_bext.emplace(std::move(payload));
        return;
    }
}

bool WaveInfo::WriteBext() {
    return WriteChunk(FourCC("bext"), m_bext ? std::optional<std::string_view>(m_bext->Bytes()) : std::nullopt);
}

bool WaveInfo::WriteChunk(uint32_t id, const std::optional<std::string_view>& payload) {
    return SaveLocked([&] { return SaveChunk(id, payload); });
}

bool WaveInfo::SaveChunk(uint32_t id, const std::optional<std::string_view>& payload) {
    if (!WalkForSave()) return false;
    const SavePlan plan = PlanChunkSave(m_layout, id, payload);
    if (plan.Refused()) return Refuse(plan.refusal);
    if (plan.writes.empty()) return true;
    return WritePlan(plan);
}
