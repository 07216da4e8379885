#pragma once
// What the reader and writer tests both ask of a record.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

// The id of a four-letter text.
inline uint32_t IdOf(const std::string& text) {
    uint32_t id = 0;
    EXPECT_TRUE(ParseFourCC(text, id)) << text;
    return id;
}

// The text of a tag, empty when absent.
inline std::string Tag(const WaveInfo& w, const char (&id)[5]) {
    std::string out;
    w.GetTag(FourCC(id), out);
    return out;
}

// Where the record found the data chunk and the INFO list: 0 for none.
inline uint64_t DataPos(const WaveInfo& w) { return w.Layout().Data() ? w.Layout().Data()->pos : 0; }
inline uint32_t DataSize(const WaveInfo& w) { return w.Layout().Data() ? w.Layout().Data()->size : 0; }
inline uint64_t ListPos(const WaveInfo& w) { return w.Layout().InfoList() ? w.Layout().InfoList()->pos : 0; }
inline uint32_t ListSize(const WaveInfo& w) { return w.Layout().InfoList() ? w.Layout().InfoList()->size : 0; }

inline uint32_t RiffSize(const std::string& bytes) { return testwav::ReadU32(bytes, 4); }

// The top-level chunks of a file as "id:size" words, to compare layouts at a glance.
inline std::string Layout(const std::string& bytes) {
    std::string out;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint32_t size = testwav::ReadU32(bytes, pos + 4);
        out += (out.empty() ? "" : " ") + bytes.substr(pos, 4) + ":" + std::to_string(size);
        pos += 8 + size_t(size) + size % 2;
    }
    return out;
}

// By the format's plain rules (a pad byte after every odd size), the chunks tile the RIFF data
// exactly and each lies whole in the file: what any peer can walk.
inline bool WalksToTheRiffEnd(const std::string& bytes) {
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    const uint64_t riffEnd = uint64_t(RiffSize(bytes)) + 8;
    uint64_t pos = 12;
    while (pos < riffEnd) {
        if (pos + 8 > riffEnd) return false;
        const uint32_t size = testwav::ReadU32(bytes, size_t(pos) + 4);
        if (pos + 8 + size > bytes.size()) return false;
        pos += 8 + uint64_t(size) + size % 2;
    }
    return pos == riffEnd && riffEnd <= bytes.size() + 1;
}

// Opens read-only and parses; the test fails when the file does not open or close.
inline void Load(WaveInfo& w, const std::string& path) {
    w.SetMode(WaveInfo::kReadOnly);
    ASSERT_TRUE(w.Open(path)) << path << ": " << w.LastError();
    w.Parse();
    EXPECT_TRUE(w.Close());
}

// Opens for writing, sets the tags, saves and closes; returns WriteInfo's result.
// Sets INAM to nameLength letters and saves while files may grow to at most `room` bytes (a full
// disk); returns WriteInfo's result, and the record's reason in `error`.
inline bool SaveOnAFullDisk(const std::string& path, size_t nameLength, uint64_t room, std::string& error) {
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    if (!w.Open(path)) {
        ADD_FAILURE() << "cannot open " << path << ": " << w.LastError();
        return false;
    }
    w.Parse();
    w.SetTag(IdOf("INAM"), std::string(nameLength, 'n'));
    bool written = true;
    {
        testsupport::FileSizeLimit full(room);
        written = w.WriteInfo();
    }
    error = w.LastError();
    w.Close();
    return written;
}

inline bool Save(const std::string& path, const std::vector<std::pair<std::string, std::string>>& tags) {
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    if (!w.Open(path)) {
        ADD_FAILURE() << "cannot open " << path << ": " << w.LastError();
        return false;
    }
    w.Parse();
    for (const auto& [id, text] : tags) w.SetTag(IdOf(id), text);
    const bool written = w.WriteInfo();
    EXPECT_TRUE(w.Close());
    return written;
}
