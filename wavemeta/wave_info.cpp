#include "wave_info.h"

#include <algorithm>

#include "path_name.h"

const std::array<uint32_t, WaveInfo::kTagCount> WaveInfo::kTagIds = {
    FourCC("IARL"), FourCC("IART"), FourCC("ICMS"), FourCC("ICMT"), FourCC("ICOP"),
    FourCC("ICRD"), FourCC("ICRP"), FourCC("IDIM"), FourCC("IDPI"), FourCC("IENG"),
    FourCC("IGNR"), FourCC("IKEY"), FourCC("ILGT"), FourCC("IMED"), FourCC("INAM"),
    FourCC("IPLT"), FourCC("IPRD"), FourCC("ISBJ"), FourCC("ISFT"), FourCC("ISHP"),
    FourCC("ISRC"), FourCC("ISRF"), FourCC("ITCH"), FourCC("ISMP"), FourCC("IDIT"),
};

namespace {

// Offsets in the format chunk's payload.
constexpr uint64_t kFmtFormatTag = 0;
constexpr uint64_t kFmtChannels = 2;
constexpr uint64_t kFmtSamplesPerSec = 4;
constexpr uint64_t kFmtAvgBytesPerSec = 8;
constexpr uint64_t kFmtBitsPerSample = 14;
// Where the format fields stand in the common layout, whose "fmt " chunk directly follows the
// RIFF header; used when no format chunk can be walked to.
constexpr uint64_t kCommonFmtPayload = 20;

}  // namespace

std::array<InfoEntry, kInfoTagCount> WaveFields::EmptyTable() {
    std::array<InfoEntry, kInfoTagCount> table;
    for (size_t row = 0; row < table.size(); ++row) table[row].id = WaveInfo::kTagIds[row];
    return table;
}

WaveInfo::~WaveInfo() {
    if (m_file.IsOpen()) m_file.Close();
}

void WaveInfo::SetMode(int mode) { m_mode = mode; }

WaveFile* WaveInfo::Open(const std::string& path) {
    static_cast<WaveFields&>(*this) = WaveFields{};
    if (m_file.IsOpen()) m_file.Close();
    if (!HasWaveName(path)) {
        m_lastError = "not a WAVE file name (it must end in \"wav\")";
        return nullptr;
    }
    const bool opened = m_file.Open(path, m_mode != 1);
    m_fileName = GetFileNamePart(path);
    if (!opened) {
        m_lastError = m_file.LastError();
        return nullptr;
    }
    return &m_file;
}

void WaveInfo::Parse() {
    if (!m_file.IsOpen()) return;
    m_layout = WalkRiff(m_file);
    ReadFormatFields();
    ReadInfoLists();
    DescribeFormat();
    DescribeChannels();
    DescribeSampleRate();
    DescribeDataRate();
    DescribeBits();
    if (m_file.Failed()) m_lastError = m_file.LastError();
}

void WaveInfo::ReadFormatFields() {
    m_riffSize = m_file.ReadU32At(4);
    const RiffChunk* fmt = m_layout.Chunk(m_layout.fmt);
    const uint64_t base = fmt ? fmt->pos + 8 : kCommonFmtPayload;
    // A field that the format chunk is declared too short to hold is absent (the 14-byte
    // WAVEFORMAT has no bits per sample); one the file merely ends before reads as FF.
    const uint64_t declared = fmt ? fmt->size : UINT64_MAX;
    auto has = [&](uint64_t offset, uint64_t width) { return offset + width <= declared; };
    m_formatTag = has(kFmtFormatTag, 2) ? m_file.ReadU16At(base + kFmtFormatTag) : 0;
    m_channels = has(kFmtChannels, 2) ? m_file.ReadU16At(base + kFmtChannels) : 0;
    m_samplesPerSec = has(kFmtSamplesPerSec, 4) ? m_file.ReadU32At(base + kFmtSamplesPerSec) : 0;
    m_avgBytesPerSec = has(kFmtAvgBytesPerSec, 4) ? m_file.ReadU32At(base + kFmtAvgBytesPerSec) : 0;
    m_bitsPerSample = has(kFmtBitsPerSample, 2) ? m_file.ReadU16At(base + kFmtBitsPerSample) : 0;
}

void WaveInfo::ReadInfoLists() {
    // A file with several INFO lists reads as one list, later texts winning as within a list;
    // a save then writes them as one.
    for (const int index : m_layout.infoLists) {
        const RiffChunk& list = m_layout.chunks[size_t(index)];
        ReadInfoEntries(list.pos + 8, std::min(list.payloadEnd, m_file.Size()));
    }
}

void WaveInfo::ReadInfoEntries(uint64_t infoPos, uint64_t listEnd) {
    uint64_t pos = infoPos + 4;
    std::string data;
    // Positions are 64-bit and each step moves at least 8 bytes, so no size can stall the walk.
    while (pos + 8 <= listEnd) {
        const uint32_t id = m_file.ReadU32At(pos);
        const uint32_t size = m_file.ReadU32At(pos + 4);
        const uint64_t start = pos + 8;
        // A size that runs past the list is cut at the list's end, never read from what follows.
        const uint64_t avail = std::min<uint64_t>(size, listEnd - start);
        data.resize(size_t(avail));
        data.resize(m_file.ReadAt(start, data.data(), data.size()));
        if (FindRow(id))
            SetTag(id, data.substr(0, data.find('\0')));
        else
            m_extraTags.push_back({id, data});
        pos = NextChunkPos(m_file, start + size, size);
    }
}

InfoEntry* WaveInfo::FindRow(uint32_t id) {
    for (InfoEntry& row : m_tags)
        if (row.id == id) return &row;
    return nullptr;
}

int WaveInfo::GetTag(uint32_t id, std::string& out) const {
    for (const InfoEntry& row : m_tags) {
        if (row.id == id) {
            out = row.text;
            return row.present;
        }
    }
    out.clear();
    return 0;
}

bool WaveInfo::SetTag(uint32_t id, const std::string& text) {
    InfoEntry* row = FindRow(id);
    if (!row || text.empty()) return false;
    row->text = text;
    row->present = 1;
    return true;
}

bool WaveInfo::RemoveTag(uint32_t id) {
    bool removed = false;
    if (InfoEntry* row = FindRow(id); row && row->present) {
        row->present = 0;
        row->text.clear();
        removed = true;
    }
    const auto before = m_extraTags.size();
    std::erase_if(m_extraTags, [id](const ExtraInfoEntry& e) { return e.id == id; });
    return removed || m_extraTags.size() != before;
}

bool WaveInfo::Close() {
    if (!m_file.IsOpen()) return false;
    const bool ok = m_file.Close();
    if (!ok) m_lastError = m_file.LastError();
    return ok;
}
