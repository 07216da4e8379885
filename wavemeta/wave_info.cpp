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

WaveInfo::WaveInfo() {
    for (int row = 0; row < kTagCount; ++row) m_tags[size_t(row)].id = kTagIds[size_t(row)];
}

WaveInfo::~WaveInfo() {
    if (m_file.IsOpen()) m_file.Close();
}

void WaveInfo::SetMode(int mode) { m_mode = mode; }

void WaveInfo::ResetFields() {
    m_riffSize = 0;
    m_formatTag = 0;
    m_channels = 0;
    m_samplesPerSec = 0;
    m_avgBytesPerSec = 0;
    m_bitsPerSample = 0;
    m_dataSize = 0;
    m_dataPos = 0;
    m_listPos = 0;
    m_listSize = 0;
    m_infoPos = 0;
    m_listFound = 0;
    m_infoFound = 0;
    for (InfoEntry& row : m_tags) {
        row.present = 0;
        row.text.clear();
    }
    m_extraTags.clear();
    m_layout = RiffLayout{};
    m_lastError.clear();
}

WaveFile* WaveInfo::Open(const std::string& path) {
    ResetFields();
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
    if (const RiffChunk* data = m_layout.Chunk(m_layout.data)) {
        m_dataPos = data->pos;
        m_dataSize = data->size;
    }
    FindInfoList();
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

void WaveInfo::FindInfoList() {
    const RiffChunk* info = m_layout.Chunk(m_layout.infoList);
    const RiffChunk* list = info ? info
                                 : m_layout.Chunk(m_layout.firstListAfterData >= 0
                                                      ? m_layout.firstListAfterData
                                                      : m_layout.firstList);
    if (!list) return;
    m_listPos = list->pos;
    m_listSize = list->size;
    m_listFound = 1;
    if (!info) return;
    m_infoPos = info->pos + 8;
    m_infoFound = 1;
    // A file with several INFO lists reads as one list, later texts winning as within a list;
    // a save then writes them as one.
    for (const int index : m_layout.infoLists) {
        const RiffChunk& list = m_layout.chunks[size_t(index)];
        ReadInfoEntries(list.pos + 8, std::min(list.payloadEnd, m_file.Size()));
    }
}

void WaveInfo::ReadInfoEntries(uint64_t infoPos, uint64_t listEnd) {
    m_entryPos = infoPos + 4;
    std::string data;
    // Positions are 64-bit and each step moves at least 8 bytes, so no size can stall the walk.
    while (m_entryPos + 8 <= listEnd) {
        const uint32_t id = m_file.ReadU32At(m_entryPos);
        m_entrySize = m_file.ReadU32At(m_entryPos + 4);
        const uint64_t start = m_entryPos + 8;
        // A size that runs past the list is cut at the list's end, never read from what follows.
        const uint64_t avail = std::min<uint64_t>(m_entrySize, listEnd - start);
        data.resize(size_t(avail));
        data.resize(m_file.ReadAt(start, data.data(), data.size()));
        if (FindRow(id)) {
            m_textBuffer.assign(data.data(), std::find(data.begin(), data.end(), '\0') - data.begin());
            SetTag(id, m_textBuffer);
        } else {
            m_extraTags.push_back({id, data});
        }
        m_entryPos = NextChunkPos(m_file, start + m_entrySize, m_entrySize);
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

bool WaveInfo::MoveTo(int64_t pos) {
    if (!m_file.IsOpen() || pos < -1) return false;
    if (pos >= 0) m_file.m_pos = uint64_t(pos);
    return true;
}

bool WaveInfo::ReadU32(uint32_t& out, int64_t pos) {
    if (!MoveTo(pos)) return false;
    out = m_file.ReadU32At(m_file.m_pos);
    return true;
}

bool WaveInfo::ReadU16(uint16_t& out, int64_t pos) {
    if (!MoveTo(pos)) return false;
    out = m_file.ReadU16At(m_file.m_pos);
    return true;
}
