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
    // Copied from one fresh record, so that the table's strings keep their buffers from file to file.
    static const WaveFields kFresh;
    static_cast<WaveFields&>(*this) = kFresh;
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
    const RiffChunk* fmt = m_layout.Fmt();
    // A header cut short before its format chunk could be walked (the file ends inside it) is read
    // at the fixed positions of the common layout, where the missing bytes count as FF. A file that
    // has no format chunk at all has no format: its fields stay 0.
    const bool cutShort = m_file.Size() < kCommonFmtPayload + 16 &&
                          (m_file.Size() < kCommonFmtPayload - 4 || m_file.ReadU32At(12) == FourCC("fmt "));
    if (!fmt && !cutShort) return;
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

// Several INFO lists read as one, and a save writes them as one. For an id found in several
// lists the first list's text wins, as for the readers that look at the first list only; within
// one list the later text wins.
void WaveInfo::ReadInfoLists() {
    std::array<bool, kInfoTagCount> seenEarlier{};
    for (const int index : m_layout.infoLists) ReadInfoEntries(m_layout.chunks[size_t(index)], seenEarlier);
}

void WaveInfo::ReadInfoEntries(const RiffChunk& list, std::array<bool, kInfoTagCount>& seenEarlier) {
    const uint64_t listEnd = std::min(list.payloadEnd, m_file.Size());
    std::array<bool, kInfoTagCount> seenHere{};
    std::string data;
    // Positions are 64-bit and each step moves at least 8 bytes, so no size can stall the walk.
    for (uint64_t pos = list.pos + 12; pos + 8 <= listEnd;) {
        const uint32_t id = m_file.ReadU32At(pos);
        const uint32_t size = m_file.ReadU32At(pos + 4);
        const uint64_t start = pos + 8;
        // A size that runs past the list is cut at the list's end, never read from what follows.
        const uint64_t avail = std::min<uint64_t>(size, listEnd - start);
        data.resize(size_t(avail));
        data.resize(m_file.ReadAt(start, data.data(), data.size()));
        pos = NextChunkPos(m_file, start + size, size, listEnd);

        InfoEntry* row = FindRow(id);
        if (!row) {
            m_extraTags.push_back({id, data});
            continue;
        }
        const size_t index = size_t(row - m_tags.data());
        if (seenEarlier[index]) continue;
        const size_t textSize = std::min(data.find('\0'), data.size());
        // Only a save writes the sub-chunks back: a record that reads only need not keep them.
        const bool keep = m_mode != kReadOnly;
        // An empty text is no text (an earlier one stays), but its sub-chunk is kept when the id
        // has no other.
        if (textSize == 0) {
            if (keep && !row->present && !row->stored) row->stored = data;
            continue;
        }
        row->text.assign(data, 0, textSize);
        row->present = 1;
        if (keep) row->stored = data;
        seenHere[index] = true;
    }
    for (size_t i = 0; i < seenHere.size(); ++i) seenEarlier[i] = seenEarlier[i] || seenHere[i];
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
    // Storing the text it already has is no change: the sub-chunk stays as the file holds it.
    if (row->present && row->text == text) return true;
    row->text = text;
    row->present = 1;
    row->stored.reset();
    return true;
}

bool WaveInfo::RemoveTag(uint32_t id) {
    bool removed = false;
    if (InfoEntry* row = FindRow(id); row && (row->present || row->stored)) {
        row->present = 0;
        row->text.clear();
        row->stored.reset();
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
