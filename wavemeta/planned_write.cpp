#include <algorithm>

#include "planned_write.h"
#include "wave_info.h"

bool WaveInfo::WritePlan(const std::vector<PlannedWrite>& writes, uint64_t newSize, bool firstIsBeyond,
                         uint64_t oldSize, uint64_t oldEnd, const RiffLayout& before) {
    if (!m_file.Reserve(newSize)) return Refuse(m_file.LastError());
    for (size_t i = 0; i < writes.size(); ++i) {
        const PlannedWrite& w = writes[i];
        if (w.syncFirst && !m_file.Sync()) return Refuse(m_file.LastError());
        if (WriteAt(w.pos, w.bytes.data(), w.bytes.size())) continue;
        if (i == 0 && firstIsBeyond) {
            // Nothing of the file's chunks was touched yet: it gets its old length back, and its old
            // tail (zeros and the trailer, both known) where it was.
            const std::string error = m_lastError;
            if (m_file.Truncate(oldSize) && oldSize > oldEnd) {
                std::string tail(size_t(before.tailZeros), '\0');
                tail += before.trailer;
                tail.resize(size_t(std::min<uint64_t>(tail.size(), oldSize - oldEnd)));
                m_file.WriteAt(oldEnd, tail.data(), tail.size());
            }
            m_lastError = error;
        }
        return false;
    }
    return true;
}
