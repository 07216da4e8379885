#pragma once
// What the reader and writer tests both ask of a record.

#include <gtest/gtest.h>

#include <string>

#include "wave_info.h"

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

// Opens read-only and parses; the test fails when the file does not open or close.
inline void Load(WaveInfo& w, const std::string& path) {
    w.SetMode(WaveInfo::kReadOnly);
    ASSERT_TRUE(w.Open(path)) << path << ": " << w.LastError();
    w.Parse();
    EXPECT_TRUE(w.Close());
}
