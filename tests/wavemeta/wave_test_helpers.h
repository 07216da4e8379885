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

// Opens read-only and parses; the test fails when the file does not open or close.
inline void Load(WaveInfo& w, const std::string& path) {
    w.SetMode(1);
    ASSERT_TRUE(w.Open(path)) << path << ": " << w.LastError();
    w.Parse();
    EXPECT_TRUE(w.Close());
}
