// Where the walk finds the chunks of files that other programs read right: pad bytes that are not
// zero, RIFF sizes that end inside a header, zeros after the chunks, several INFO lists, no format
// chunk. Each case is read, and saved and read again.
#include <gtest/gtest.h>

#include "tests/support/wav_builder.h"
#include "wave_test_helpers.h"
#include "wavemeta/wave_info.h"

using namespace testwav;

namespace {

std::string WithRiffSize(std::string bytes, uint32_t size) { return bytes.replace(4, 4, U32(size)); }

}  // namespace

// An odd chunk's pad byte is taken when a chunk follows it, whatever its value; the unpadded
// position only when nothing walks from the padded one.
TEST(WalkRules, PadBytesThatLookLikeTheStartOfAnId) {
    const std::string info = InfoList({{"INAM", InfoText("Found")}});
    const std::string oddAudio = Audio(7);
    const std::string fmt = FmtChunk();
    // ICMT of odd size padded with a blank: " INA" would read as an id.
    const std::string blankPadded = "LIST" + U32(4 + 8 + 3 + 1 + 14) + "INFO" + "ICMT" + U32(3) + "abc" + " " +
                                    "INAM" + U32(6) + InfoText("Found");
    const struct {
        const char* name;
        std::string bytes;
        const char* icmt = "";
    } cases[] = {
        {"x as the pad byte of odd audio, then LIST", Riff(fmt + "data" + U32(7) + oddAudio + "x" + info)},
        {"a blank as the pad byte of an odd ICMT", CommonWave(Audio(8), blankPadded), "abc"},
        {"a zero pad byte", Riff(fmt + Chunk("data", oddAudio) + info)},
        {"no pad byte at all", Riff(fmt + Chunk("data", oddAudio, false) + info)},
        {"no pad byte before the list, in front of the data",
         Riff(fmt + Chunk("ISFT", "odd", false) + info + Chunk("data", Audio(8)))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("pad.wav", c.bytes);
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), "Found");
        EXPECT_EQ(Tag(w, "ICMT"), c.icmt);
        ASSERT_TRUE(Save(path, {{"IART", "Saved"}}));
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), "Found") << "the save kept the tags where the walk finds them";
        EXPECT_EQ(Tag(w, "ICMT"), c.icmt);
        EXPECT_EQ(Tag(w, "IART"), "Saved");
        EXPECT_EQ(w.m_extraTags.size(), 0u) << "no bogus sub-chunk";
        const std::string after = ReadFile(path);
        EXPECT_EQ(RiffSize(after), after.size() - 8);
    }
}

// The declared RIFF end bounds nothing: a chunk whose header starts before it is the file's, and
// zeros after the last chunk are free room inside and past it alike.
TEST(WalkRules, TheDeclaredRiffEndAndZerosAfterTheChunks) {
    const std::string audio = Audio(10);
    const std::string list = InfoList({{"INAM", InfoText("Kept")}});
    const std::string tagged = CommonWave(audio, list);  // fmt 12..36, data 36..54, list 54..
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    // RIFF ends inside the fmt header (sizes 5-11), inside the data header (29-35) and inside the
    // list's header (47-53).
    for (uint32_t size : {5u, 8u, 11u, 29u, 32u, 35u, 47u, 50u, 53u})
        cases.push_back({"RIFF size " + std::to_string(size), WithRiffSize(tagged, size)});
    for (size_t zeros : {1u, 3u, 5u, 7u, 8u, 9u, 13u, 16u, 100u}) {
        const std::string padded = tagged + std::string(zeros, '\0');
        cases.push_back({std::to_string(zeros) + " zeros inside the RIFF data",
                         WithRiffSize(padded, uint32_t(padded.size() - 8))});
        cases.push_back({std::to_string(zeros) + " zeros past the RIFF end", padded});
    }
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("end.wav", c.bytes);
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), "Kept");
        EXPECT_EQ(DataSize(w), audio.size());
        ASSERT_TRUE(Save(path, {{"IART", "Added"}})) << "refused";
        const std::string after = ReadFile(path);
        EXPECT_TRUE(WalksToTheRiffEnd(after));
        EXPECT_EQ(after.substr(44, audio.size()), audio);
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), "Kept");
        EXPECT_EQ(Tag(w, "IART"), "Added");
    }
}

// Several INFO lists read as one: for an id in several lists the first list's text wins (as for
// the peers that read the first list only); within one list the later text wins. Saved as one.
TEST(WalkRules, SeveralInfoListsTheFirstListsTextWins) {
    const std::string fmt = FmtChunk();
    const struct {
        const char* name;
        std::string lists;
        const char* inam;
    } cases[] = {
        {"TagLib's duplicate_tags.wav",
         InfoList({{"INAM", InfoText("Title1")}}) + InfoList({{"INAM", InfoText("Title2")}}), "Title1"},
        {"one list, twice", InfoList({{"INAM", InfoText("first")}, {"INAM", InfoText("second")}}), "second"},
        {"an empty text in the first list is no text",
         InfoList({{"INAM", std::string(1, '\0')}}) + InfoList({{"INAM", InfoText("Later")}}), "Later"},
        {"the first list holds it twice",
         InfoList({{"INAM", InfoText("a")}, {"INAM", InfoText("b")}}) + InfoList({{"INAM", InfoText("c")}}), "b"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("lists.wav", Riff(fmt + Chunk("data", Audio(4)) + c.lists));
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), c.inam);
        ASSERT_TRUE(Save(path, {{"IGNR", "Genre"}}));
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), c.inam);
        EXPECT_EQ(Tag(w, "IGNR"), "Genre");
        EXPECT_EQ(w.Layout().infoLists.size(), 1u) << "saved as one list";
    }
}

// No format chunk at all (TagLib's invalid-chunk.wav: an "id3 " chunk and nothing else): no format,
// not the bytes where a common header would have it. A header cut short still reads its bytes.
TEST(WalkRules, AFileWithoutAFormatChunkHasNoFormat) {
    TempDir dir;
    const std::string id3 = Chunk("id3 ", "ID3\x04" + std::string(40, '\x7f'));
    WaveInfo w;
    Load(w, dir.Write("invalid-chunk.wav", Riff(id3)));
    EXPECT_EQ(w.m_formatTag, 0);
    EXPECT_EQ(w.m_channels, 0);
    EXPECT_EQ(w.m_samplesPerSec, 0u);
    EXPECT_EQ(w.m_avgBytesPerSec, 0u);
    EXPECT_EQ(w.m_bitsPerSample, 0);
    EXPECT_EQ(w.m_formatName, "Unknown");
    EXPECT_EQ(w.m_channelsDesc, "Unknown");
    EXPECT_EQ(w.m_sampleRateDesc, "0");
    EXPECT_EQ(w.m_dataRateDesc, "0 kbps");
    EXPECT_EQ(w.m_bitsDesc, "0");

    Load(w, dir.Write("data-only.wav", Riff(Chunk("data", Audio(64)) + InfoList({{"INAM", InfoText("x")}}))));
    EXPECT_EQ(w.m_samplesPerSec, 0u);
    EXPECT_EQ(Tag(w, "INAM"), "x");

    // Cut inside the format chunk's header: the fixed positions, the missing bytes FF.
    Load(w, dir.Write("cut.wav", CommonWave(Audio(8)).substr(0, 18)));
    EXPECT_EQ(w.m_samplesPerSec, 0xFFFFFFFFu);
    EXPECT_EQ(w.m_sampleRateDesc, "-1");
}

// The walk takes an id only when all four bytes are printable; they are tested all at once, so
// every byte value is tried in every position, beside neighbours at both edges of the range.
TEST(WalkRules, AnIdIsFourPrintableBytesWhereverTheOddOneStands) {
    for (const uint32_t fill : {0x20u, 0x7Eu, 0x41u}) {
        for (int position = 0; position < 4; ++position) {
            for (uint32_t value = 0; value < 256; ++value) {
                uint32_t id = fill * 0x01010101u;
                id = (id & ~(0xFFu << (8 * position))) | value << (8 * position);
                EXPECT_EQ(LooksLikeId(id), value >= 0x20 && value <= 0x7E)
                    << "byte " << value << " at " << position << " among " << fill;
            }
        }
    }
}
