#include "wavemeta/wave_info.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "text/path_name.h"

namespace {

constexpr std::array<uint32_t, kInfoTagCount> kTableIds = {
    FourCC("IARL"), FourCC("IART"), FourCC("ICMS"), FourCC("ICMT"), FourCC("ICOP"),
    FourCC("ICRD"), FourCC("ICRP"), FourCC("IDIM"), FourCC("IDPI"), FourCC("IENG"),
    FourCC("IGNR"), FourCC("IKEY"), FourCC("ILGT"), FourCC("IMED"), FourCC("INAM"),
    FourCC("IPLT"), FourCC("IPRD"), FourCC("ISBJ"), FourCC("ISFT"), FourCC("ISHP"),
    FourCC("ISRC"), FourCC("ISRF"), FourCC("ITCH"), FourCC("ISMP"), FourCC("IDIT"),
};

// The table's rows by a hash of their ids without a clash, found when compiling: a read looks
// up the id of every sub-chunk it meets.
struct RowIndex {
    static constexpr unsigned kBits = 6;
    uint32_t multiplier = 0;
    std::array<int8_t, 1u << kBits> rows{};
    constexpr unsigned Slot(uint32_t id) const { return (id * multiplier) >> (32 - kBits); }
};

constexpr RowIndex MakeRowIndex() {
    for (uint32_t multiplier = 0x9E3779B1u;; multiplier += 2) {
        RowIndex index{multiplier, {}};
        index.rows.fill(-1);
        bool clash = false;
        for (size_t row = 0; row < kTableIds.size() && !clash; ++row) {
            int8_t& slot = index.rows[index.Slot(kTableIds[row])];
            clash = slot >= 0;
            slot = int8_t(row);
        }
        if (!clash) return index;
    }
}

constexpr RowIndex kRowIndex = MakeRowIndex();

// Offsets in the format chunk's payload.
constexpr uint64_t kFmtFormatTag = 0;
constexpr uint64_t kFmtChannels = 2;
constexpr uint64_t kFmtSamplesPerSec = 4;
constexpr uint64_t kFmtAvgBytesPerSec = 8;
constexpr uint64_t kFmtBitsPerSample = 14;
// A list up to this size is read whole and its sub-chunks are views of it. A larger one is read
// sub-chunk by sub-chunk: a size gone bad must not make one read of a whole file.
constexpr uint64_t kHeldList = 64 * 1024;
// A sub-chunk of a longer list from this size on is read into its own string, not viewed.
constexpr size_t kOwnedRead = 4096;
// Where the format fields stand in the common layout, whose "fmt " chunk directly follows the
// RIFF header; used when no format chunk can be walked to.
constexpr uint64_t kCommonFmtPayload = 20;

}  // namespace

const std::array<uint32_t, WaveInfo::kTagCount> WaveInfo::kTagIds = kTableIds;

std::array<InfoEntry, kInfoTagCount> WaveFields::EmptyTable() {
    std::array<InfoEntry, kInfoTagCount> table;
    for (size_t row = 0; row < table.size(); ++row) table[row].id = WaveInfo::kTagIds[row];
    return table;
}

void WaveFields::Clear() {
    m_riffSize = 0;
    m_formatTag = 0;
    m_channels = 0;
    m_samplesPerSec = 0;
    m_avgBytesPerSec = 0;
    m_bitsPerSample = 0;
    for (size_t row = 0; row < m_tags.size(); ++row) {
        InfoEntry& entry = m_tags[row];
        entry.present = 0;
        entry.id = WaveInfo::kTagIds[row];
        entry.text.clear();
        entry.storedTail.reset();
    }
    m_extraTags.clear();
    m_repeatedTags.clear();
    m_repeatedRows = 0;
    m_bext.reset();
    m_layout.Clear();
    m_lastError.clear();
}

WaveInfo::~WaveInfo() {
    if (m_file.IsOpen()) m_file.Close();
}

void WaveInfo::SetMode(int mode) { m_mode = mode; }

bool WaveInfo::BeginOpen(const std::string& path) {
    Clear();
    if (m_file.IsOpen()) m_file.Close();
    if (!HasWaveName(path)) {
        m_lastError = "not a WAVE file name (it must end in \"wav\")";
        return false;
    }
    m_path = path;
    return true;
}

WaveFile* WaveInfo::EndOpen(const std::string& path, bool opened) {
    m_fileName.assign(FileNamePartOf(path));
    if (!opened) {
        m_lastError = m_file.LastError();
        return nullptr;
    }
    return &m_file;
}

WaveFile* WaveInfo::Open(const std::string& path) {
    if (!BeginOpen(path)) return nullptr;
    return EndOpen(path, m_file.Open(path, m_mode != kReadOnly));
}

size_t WaveInfo::OpenForReading(std::span<WaveInfo> records, std::span<const std::string> paths) {
    records = records.first(std::min(records.size(), kMostOpenedAtOnce));
    std::array<size_t, kMostOpenedAtOnce> named;
    std::array<WaveFile*, kMostOpenedAtOnce> files;
    std::array<const std::string*, kMostOpenedAtOnce> filePaths;
    size_t count = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        records[i].m_mode = kReadOnly;
        if (!records[i].BeginOpen(paths[i])) continue;
        named[count] = i;
        files[count] = &records[i].m_file;
        filePaths[count++] = &paths[i];
    }
    const size_t taken = WaveFile::OpenForReading({files.data(), count}, {filePaths.data(), count});
    for (size_t k = 0; k < taken; ++k) records[named[k]].EndOpen(paths[named[k]], records[named[k]].m_file.IsOpen());
    return taken == count ? records.size() : named[taken];
}

void WaveInfo::Parse() {
    if (!m_file.IsOpen()) return;
    ParseFields();
    DescribeAll();
}

void WaveInfo::ParseFields() {
    if (!m_file.IsOpen()) return;
    WalkRiff(m_file, m_layout);
    ReadFormatFields();
    ReadInfoLists();
    if (m_readBext) ReadBext();
    // The texts are copies by now: a long list's bytes need not be held a second time.
    m_file.DropLargeBuffer();
    if (m_file.Failed()) m_lastError = m_file.LastError();
}

void WaveInfo::DescribeAll() {
    DescribeFormat();
    DescribeChannels();
    DescribeSampleRate();
    DescribeDataRate();
    DescribeBits();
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
    uint32_t seenEarlier = 0;
    for (const int index : m_layout.infoLists) {
        const RiffChunk& list = m_layout.chunks[size_t(index)];
        const uint64_t start = list.pos + 12;
        uint64_t end = std::min(list.payloadEnd, m_file.Size());
        if (list.truncated) end = TruncatedListEnd(start, end);
        if (start >= end) continue;
        if (end - start <= kHeldList) {
            const HeldBytes held{start, m_file.View(start, size_t(end - start))};
            seenEarlier |= ReadInfoEntries(held, start, end, seenEarlier);
        } else {
            seenEarlier |= ReadInfoEntries(m_file, start, end, seenEarlier);
        }
    }
}

// A list whose size runs past the file (FFFFFFFF, a writer to a pipe that never came back to it)
// ends where the file's own chunks go on: at the first sub-chunk that bears the id of a chunk of
// the top level, such as the audio that follows it.
uint64_t WaveInfo::TruncatedListEnd(uint64_t start, uint64_t end) {
    for (uint64_t pos = start; pos + 8 <= end;) {
        const uint32_t id = m_file.ReadU32At(pos);
        if (id == FourCC("data") || id == FourCC("fmt ") || id == FourCC("LIST") || id == FourCC("RIFF")) return pos;
        const uint32_t size = m_file.ReadU32At(pos + 4);
        pos = NextChunkPos(m_file, pos + 8 + size, size, end);
    }
    return end;
}

template <typename Bytes>
uint32_t WaveInfo::ReadInfoEntries(Bytes& bytes, uint64_t start, uint64_t end, uint32_t seenEarlier) {
    // Only a save writes the sub-chunks back: a record that reads only need not keep them.
    const bool keep = m_mode != kReadOnly;
    uint32_t seenHere = 0;  // a bit for each row
    // Positions are 64-bit and each step moves at least 8 bytes, so no size can stall the walk.
    for (uint64_t pos = start; pos + 8 <= end;) {
        const uint32_t id = bytes.ReadU32At(pos);
        const uint32_t size = bytes.ReadU32At(pos + 4);
        const uint64_t dataStart = pos + 8;
        pos = NextChunkPos(bytes, dataStart + size, size, end);
        // A size that runs past the list is cut at the list's end, never read from what follows.
        // Taken after the step above: a view of the file lasts until its next read.
        const size_t length = size_t(std::min<uint64_t>(size, end - dataStart));
        // A long sub-chunk out of the file is read straight into the string that keeps it, so
        // that a long text is held once, not once as read and once as kept.
        std::string owned;
        std::string_view data;
        if constexpr (std::is_same_v<Bytes, WaveFile>) {
            if (length >= kOwnedRead) {
                owned.resize(length);
                owned.resize(bytes.ReadAt(dataStart, owned.data(), length));
                data = owned;
            }
        }
        if (owned.empty()) data = bytes.View(dataStart, length);

        const int index = RowOf(id);
        if (index < 0) {
            m_extraTags.push_back({id, owned.empty() ? std::string(data) : std::move(owned)});
            continue;
        }
        const uint32_t bit = 1u << index;
        InfoEntry& row = m_tags[size_t(index)];
        const std::string_view text = data.substr(0, data.find('\0'));
        if (!text.empty() && row.present) NoteRepeat(row, text);
        if (seenEarlier & bit) continue;
        // An empty text is no text (an earlier one stays), but its sub-chunk is kept when the id
        // has no other.
        if (text.empty()) {
            if (keep && !row.present && !row.storedTail) row.storedTail.emplace(data);
            continue;
        }
        if (keep) row.storedTail.emplace(data.substr(text.size()));
        if (owned.empty()) {
            row.text.clear();
            row.text.append(text);
        } else {
            owned.resize(text.size());
            row.text = std::move(owned);
        }
        row.present = 1;
        seenHere |= bit;
    }
    return seenHere;
}

void WaveInfo::NoteRepeat(const InfoEntry& row, std::string_view text) {
    const uint32_t bit = 1u << RowOf(row.id);
    if (!(m_repeatedRows & bit)) m_repeatedTags.push_back({row.id, row.text});
    m_repeatedRows |= bit;
    m_repeatedTags.push_back({row.id, std::string(text)});
}

int WaveInfo::RowOf(uint32_t id) {
    const int row = kRowIndex.rows[kRowIndex.Slot(id)];
    return row >= 0 && kTableIds[size_t(row)] == id ? row : -1;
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

bool WaveInfo::SetTag(uint32_t id, std::string text) {
    InfoEntry* row = FindRow(id);
    if (!row || text.empty()) return false;
    // Storing the text it already has is no change: the sub-chunk stays as the file holds it.
    if (row->present && row->text == text) return true;
    row->text = std::move(text);
    row->present = 1;
    row->storedTail.reset();
    return true;
}

bool WaveInfo::RemoveTag(uint32_t id) {
    bool removed = false;
    if (InfoEntry* row = FindRow(id); row && (row->present || row->storedTail)) {
        row->present = 0;
        // Its room goes too: a long text removed is not held through the save.
        std::string().swap(row->text);
        row->storedTail.reset();
        removed = true;
    }
    const auto before = m_extraTags.size();
    std::erase_if(m_extraTags, [id](const ExtraInfoEntry& e) { return e.id == id; });
    return removed || m_extraTags.size() != before;
}

bool WaveInfo::IsStillNamed() {
    std::string why;
    if (m_file.IsNamedBy(m_path, why)) return true;
    m_lastError = why;
    return false;
}

bool WaveInfo::Close() {
    if (!m_file.IsOpen()) return false;
    const bool ok = m_file.Close();
    if (!ok) m_lastError = m_file.LastError();
    return ok;
}
