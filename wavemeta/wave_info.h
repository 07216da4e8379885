#pragma once
// WaveInfo: the one record through which the programs read a WAVE file's format fields and INFO
// tags, and through which the tag editor writes the tags back into the file.
//
// Text is bytes, as the file holds them; no text is cut. Sizes are the format's 32-bit fields,
// file positions are 64-bit.

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "wavemeta/bext_chunk.h"
#include "wavemeta/four_cc.h"
#include "wavemeta/riff_layout.h"
#include "wavemeta/wave_file.h"

struct InfoEntry {
    int present = 0;   // a non-empty text is stored
    uint32_t id = 0;   // four-character INFO id
    std::string text;  // empty when not present
    // The sub-chunk's bytes after the text as the file holds them (its zero and whatever follows;
    // all of the data for an empty text), so that a save writes the sub-chunk back unchanged
    // while the text stays the one read, without holding a long text twice. Kept only by a
    // record open for reading and writing.
    std::optional<std::string> storedTail;
};

// A sub-chunk of the INFO list whose id is not in the table: kept as it was read, so that a save
// writes it back byte for byte.
struct ExtraInfoEntry {
    uint32_t id = 0;
    std::string data;
};

inline constexpr int kInfoTagCount = 25;
static_assert(kInfoTagCount <= 32, "a read keeps the rows it filled as the bits of 32");

// Everything one file gives the record. Open starts each file from a fresh one, so that nothing
// of the previous file can survive it.
class WaveFields {
public:
    uint32_t m_riffSize = 0;
    uint16_t m_formatTag = 0;
    uint16_t m_channels = 0;
    uint32_t m_samplesPerSec = 0;
    uint32_t m_avgBytesPerSec = 0;
    uint16_t m_bitsPerSample = 0;
    std::array<InfoEntry, kInfoTagCount> m_tags = EmptyTable();
    std::vector<ExtraInfoEntry> m_extraTags;
    // Every text of a table id that the file holds more than once, in file order (the row keeps
    // the one that wins); empty for the usual file, which holds each once.
    std::vector<ExtraInfoEntry> m_repeatedTags;
    // The file's first bext chunk, when the record was asked to read it (m_readBext).
    std::optional<BextChunk> m_bext;

private:
    friend class WaveInfo;
    static std::array<InfoEntry, kInfoTagCount> EmptyTable();
    // Back to a fresh record, keeping the strings' buffers for the next file. A new member is
    // cleared here too.
    void Clear();

    RiffLayout m_layout;
    std::string m_lastError;
    uint32_t m_repeatedRows = 0;  // the rows that m_repeatedTags holds texts of, as bits
};

struct SavePlan;

class WaveInfo : public WaveFields {
public:
    static constexpr int kTagCount = kInfoTagCount;
    // The INFO ids of the table, in the order in which they are written.
    static const std::array<uint32_t, kTagCount> kTagIds;

    // The modes of SetMode: the player reads only, the tag editor reads and writes (any mode other
    // than kReadOnly writes).
    enum Mode : int { kReadOnly = 1, kReadWrite = 3 };

    WaveInfo() = default;
    ~WaveInfo();
    WaveInfo(const WaveInfo&) = delete;
    WaveInfo& operator=(const WaveInfo&) = delete;

    // Takes effect at the next Open.
    void SetMode(int mode);

    // Empties the record, then opens the file when its name ends in "wav" (any case); read and
    // write mode needs an existing writable file and never creates one. Null when not opened.
    // Opened for reading, the file holds a lock shared with other readers until Close (or
    // m_file.EndRead()), for which a writer waits: close it once parsed.
    WaveFile* Open(const std::string& path);
    // Opens several files for reading, each into its record as Open would in read-only mode (the
    // records are put into it), the steps made for all of them in turn (WaveFile::OpenForReading):
    // for a reader of many files. Returns how many records, from the first, it took (at most
    // kMostOpenedAtOnce); the others are to be opened again. m_file.IsOpen() tells which opened.
    static size_t OpenForReading(std::span<WaveInfo> records, std::span<const std::string> paths);
    static constexpr size_t kMostOpenedAtOnce = 16;

    // Reads the format fields, the chunk layout and the INFO tags of the open file, then builds
    // the five format texts.
    void Parse();
    // Parse without the texts, for a reader of many files that builds them only for a format it
    // has not shown yet (DescribeAll).
    void ParseFields();
    // Builds the five format texts from the five format fields alone (m_formatTag, m_channels,
    // m_samplesPerSec, m_avgBytesPerSec, m_bitsPerSample).
    void DescribeAll();

    // Writes the name of m_formatTag into m_formatName.
    void DescribeFormat();

    // The row's present flag (0 for an id outside the table) and its text (empty when absent).
    int GetTag(uint32_t id, std::string& out) const;
    // Stores a non-empty text for an id of the table; false for an empty text (the row keeps its
    // text) or an id outside the table. A text handed over by std::move is kept without a copy.
    bool SetTag(uint32_t id, std::string text);
    // Removes the tag: the table's row, and any other sub-chunk with that id. False when there was
    // none.
    bool RemoveTag(uint32_t id);

    // Writes the tags into the open file, in place: into the file's INFO list, or as a new LIST
    // chunk at the end of the RIFF data (bytes that follow the RIFF data, such as an ID3v1 tag,
    // follow it). Chunks after the list stay as they were, and so does every sub-chunk whose text
    // did not change. False, with the file unchanged, in read-only mode, for a file that is not a
    // RIFF WAVE file whose chunks can be walked, and when another writer keeps the file longer
    // than kLockWait; false when a write fails. Holds the file's lock from its walk to its last
    // write (or for as long as Lock holds it).
    bool WriteInfo();

    // Read the bext chunk too (ParseFields): only readers that show it pay for it.
    bool m_readBext = false;
    // Writes m_bext into the open file, or turns its bext chunks into JUNK when m_bext is empty.
    // In place when the chunk keeps its size or shrinks; else into a JUNK chunk before the audio
    // that has room (the one right after it first), else as a new chunk after the last one. The
    // audio never moves, and no byte outside the chunks written changes. Refuses as WriteInfo
    // does, for a file whose audio has no size or is followed by bytes that are no chunk, and
    // where the new chunk would stand behind a second bext chunk (which readers would take).
    bool WriteBext();
    // The same for any top-level chunk of this id of which a file holds one: its payload, or
    // nullopt to turn it into JUNK.
    bool WriteChunk(uint32_t id, const std::optional<std::string_view>& payload);

    // The reason of a save refused because the file it would leave walks otherwise than planned
    // (a file whose pad bytes must be guessed, made ambiguous by the save).
    static constexpr const char* kUnplannedWalk =
        "its chunks cannot be rewritten so that every reader still walks them alike";

    // How long a writer waits for another one's save before it gives up.
    static constexpr std::chrono::milliseconds kLockWait{3000};
    // Holds the file against every other writer until Unlock or Close, so that a read, a change
    // and a save are one step that no other save can come between; Parse after it reads the file
    // as it is now. False, with the reason, in read-only mode or when the file could not be had
    // within `wait`. A reader waits only for a save under way (WaveFile::Open).
    bool Lock(std::chrono::milliseconds wait = kLockWait);
    void Unlock();


    // Whether the path the file was opened by still names it (no other file renamed over it);
    // false with the reason in LastError.
    bool IsStillNamed();
    const std::string& Path() const { return m_path; }

    // Syncs (after writing) and closes the file; false when any of that fails or none was open.
    bool Close();

    // Why the last Open, Parse, WriteInfo or Close failed, for a message that names the reason.
    const std::string& LastError() const { return m_lastError; }
    // The file bears the "RIFF" and "WAVE" ids.
    bool IsRiffWave() const { return m_layout.riffWave; }
    // The top-level chunks as the last Parse or WriteInfo found or left them.
    const RiffLayout& Layout() const { return m_layout; }

    std::string m_fileName;
    std::string m_formatName;
    std::string m_channelsDesc;
    std::string m_sampleRateDesc;
    std::string m_dataRateDesc;
    std::string m_bitsDesc;
    int m_mode = kReadOnly;
    WaveFile m_file;

private:
    std::string m_path;  // as opened
    // Open in two halves, around the file's own: false (and why) for a name that is no WAVE file's.
    bool BeginOpen(const std::string& path);
    WaveFile* EndOpen(const std::string& path, bool opened);
    void ReadFormatFields();
    void ReadInfoLists();
    uint64_t TruncatedListEnd(uint64_t start, uint64_t end);
    // The sub-chunks at [start, end) of one list, out of the file or of its bytes held in memory.
    // Returns the rows it filled, as bits; rows in seenEarlier keep their text.
    template <typename Bytes>
    uint32_t ReadInfoEntries(Bytes& bytes, uint64_t start, uint64_t end, uint32_t seenEarlier);
    // A text of the row's id met again: kept in m_repeatedTags, with the row's own text first.
    void NoteRepeat(const InfoEntry& row, std::string_view text);
    void DescribeChannels();
    void DescribeSampleRate();
    void DescribeDataRate();
    void DescribeBits();
    InfoEntry* FindRow(uint32_t id);
    // The table's row for an id, or -1.
    static int RowOf(uint32_t id);
    bool Save();
    void ReadBext();
    bool SaveChunk(uint32_t id, const std::optional<std::string_view>& payload);
    // A save's checks of the mode and the file, then save() under the save lock (taken here unless
    // the caller holds it).
    bool SaveLocked(const std::function<bool()>& save);
    // Walks the file as it is on disk now; false (and why) when no save may touch it.
    bool WalkForSave();
    // Walks the file as the plan will leave it, refusing a plan that walks otherwise (nothing is
    // written then), and makes the planned writes in order. A first write beyond the file's chunks
    // that fails leaves the file as it was (its length and tail, known from m_layout); a later
    // failure is reported. Then m_layout describes the file as written.
    bool WritePlan(const SavePlan& plan);
    bool Refuse(const std::string& reason);
};
