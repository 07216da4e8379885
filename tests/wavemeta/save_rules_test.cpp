// What a save keeps and where it puts the list: sub-chunks the user did not change, an empty data
// chunk at the end, bytes after the RIFF data; what a refused or failed save leaves; what reading
// and saving cost on a large file.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sys/stat.h>

#include "tests/support/wav_builder.h"
#include "wave_test_helpers.h"
#include "wavemeta/wave_info.h"

using namespace testwav;

namespace {

std::string Tags(const WaveInfo& w) {
    std::string out;
    for (const InfoEntry& row : w.m_tags)
        if (row.present) out += FourCCText(row.id) + "=" + row.text + ";";
    return out;
}

}  // namespace

// Bytes after the first zero of a known tag, and known tags with an empty text, are part of what
// the file holds: a save that changes other tags writes them back byte for byte.
TEST(SaveRules, SubChunksTheUserDidNotChangeStayByteForByte) {
    const std::string tool = std::string("Tool\0\0garbage", 13);
    const std::string emptyCop(1, '\0');
    const std::string evenName = InfoText("Name");  // size 5 as most writers store it
    const std::string before = CommonWave(
        Audio(20), InfoList({{"ISFT", tool}, {"ICOP", emptyCop}, {"INAM", evenName}, {"ICMT", ""}}));
    TempDir dir;
    const std::string path = dir.Write("kept.wav", before);
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    EXPECT_EQ(Tag(w, "ISFT"), "Tool");
    // What the tag editor does on Save: every box stored again, one of them changed.
    EXPECT_TRUE(w.SetTag(FourCC("INAM"), "Name"));
    EXPECT_TRUE(w.SetTag(FourCC("IART"), "New"));
    ASSERT_TRUE(w.WriteInfo()) << w.LastError();
    ASSERT_TRUE(w.Close());
    const std::string after = ReadFile(path);
    EXPECT_NE(after.find("ISFT" + U32(13) + tool), std::string::npos);
    EXPECT_NE(after.find("ICOP" + U32(1) + emptyCop), std::string::npos);
    EXPECT_NE(after.find("ICMT" + U32(0)), std::string::npos);
    EXPECT_NE(after.find("INAM" + U32(5) + evenName), std::string::npos) << "stored again, not changed";
    EXPECT_NE(after.find("IART" + U32(3) + "New" + std::string(1, '\0')), std::string::npos);

    // A changed text is written anew; a removed one goes, empty or not.
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    EXPECT_TRUE(w.SetTag(FourCC("ISFT"), "Other"));
    EXPECT_TRUE(w.RemoveTag(FourCC("ICOP")));
    ASSERT_TRUE(w.WriteInfo());
    ASSERT_TRUE(w.Close());
    const std::string again = ReadFile(path);
    EXPECT_EQ(again.find("garbage"), std::string::npos);
    EXPECT_EQ(again.find("ICOP"), std::string::npos);
    EXPECT_NE(again.find("ISFT" + U32(5) + "Other" + std::string(1, '\0')), std::string::npos);
}

// ffmpeg takes a data size of 0 as audio to the end of the file: a list behind an empty data
// chunk would be decoded as audio. The list goes in front of it.
TEST(SaveRules, AnEmptyDataChunkAtTheEndStaysBehindTheList) {
    const std::string fmt = FmtChunk();
    const struct {
        const char* name;
        std::string bytes;
        const char* layout;
        uint32_t dataSize = 0;
    } cases[] = {
        {"untagged", Riff(fmt + Chunk("data", "")), "fmt :16 LIST:14 data:0"},
        {"tagged after the empty data", Riff(fmt + Chunk("data", "") + InfoList({{"IART", InfoText("Old")}})),
         "fmt :16 LIST:26 data:0"},
        {"tagged before it, growing", Riff(fmt + InfoList({{"IART", InfoText("Old")}}) + Chunk("data", "")),
         "fmt :16 LIST:26 data:0"},
        // Nothing may stay behind it: what the list leaves of its room is JUNK in front of it.
        {"tagged before it, shrinking", Riff(fmt + InfoList({{"INAM", InfoText(std::string(40, 'n'))}}) + Chunk("data", "")),
         "fmt :16 LIST:14 JUNK:32 data:0"},
        {"zeros after a list behind it", Riff(fmt + Chunk("data", "") + InfoList({{"IART", InfoText("Old")}})) +
                                             std::string(300, '\0'),
         "fmt :16 LIST:26 JUNK:282 data:0"},
        // Zeros right behind it are its audio, silence, as any other bytes there would be.
        {"zeros after the empty data", Riff(fmt + Chunk("data", "")) + std::string(300, '\0'),
         "fmt :16 data:300 LIST:14", 300},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("empty.wav", c.bytes);
        ASSERT_TRUE(Save(path, {{"INAM", "x"}}));
        const std::string after = ReadFile(path);
        EXPECT_EQ(Layout(after.substr(0, RiffSize(after) + 8)), c.layout);
        EXPECT_TRUE(WalksToTheRiffEnd(after));
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), "x");
        EXPECT_EQ(DataSize(w), c.dataSize);
        if (!c.dataSize) {
            EXPECT_EQ(after.size(), RiffSize(after) + 8u) << "bytes follow the empty data chunk";
        }
        ASSERT_TRUE(Save(path, {}));
        EXPECT_EQ(ReadFile(path), after) << "a second save without changes writes the same bytes";
    }
}

// Bytes after the RIFF data that are no chunks (an ID3v1 trailer, TagLib's "\r2345678") are kept
// byte for byte behind the list when there are few of them; only a save that would have to move
// many is refused.
TEST(SaveRules, BytesAfterTheRiffDataFollowTheList) {
    const std::string id3v1 = "TAG" + std::string(125, 'x');
    const std::string big(kMaxMovedTail, 'b');
    const struct {
        const char* name;
        std::string trailer;
        bool saved;
    } cases[] = {
        {"TagLib's 8 bytes", "\r2345678", true},
        {"an ID3v1 tag", id3v1, true},
        {"zeros, then an ID3v1 tag", std::string(40, '\0') + id3v1, true},
        {"64 KiB", big, true},
        {"64 KiB and a byte", big + "b", false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        for (const bool tagged : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (tagged ? ", tagged" : ", untagged"));
            const std::string riff = CommonWave(Audio(100), tagged ? InfoList({{"INAM", InfoText("Old")}}) : "");
            const std::string path = dir.Write("trailer.wav", riff + c.trailer);
            ASSERT_EQ(Save(path, {{"INAM", "A name longer than the old one"}}), c.saved);
            const std::string after = ReadFile(path);
            if (!c.saved) {
                EXPECT_EQ(after, riff + c.trailer);
                continue;
            }
            const size_t riffEnd = RiffSize(after) + 8;
            EXPECT_TRUE(WalksToTheRiffEnd(after));
            EXPECT_EQ(after.substr(riffEnd).find(c.trailer.substr(c.trailer.find_first_not_of('\0'))) !=
                          std::string::npos,
                      true)
                << "the trailer follows the RIFF data";
            EXPECT_EQ(after.size() - riffEnd >= c.trailer.size() - c.trailer.find_first_not_of('\0'), true);
            WaveInfo w;
            Load(w, path);
            EXPECT_EQ(Tag(w, "INAM"), "A name longer than the old one");
            ASSERT_TRUE(Save(path, {}));
            EXPECT_EQ(ReadFile(path), after) << "a second save without changes writes the same bytes";
        }
    }
}

// A long text removed from a list at the end leaves its room as zeros behind the RIFF data, more
// than a trailer can be: the text saved again goes into that room, not refused as bytes to move.
TEST(SaveRules, TheRoomALongTextLeftTakesItBack) {
    const std::string text(3 * kMaxMovedTail, 'x');
    TempDir dir;
    const std::string path = dir.Write("long.wav", CommonWave(Audio(100), InfoList({{"INAM", InfoText("Short")}})));
    ASSERT_TRUE(Save(path, {{"INAM", text}}));
    {
        WaveInfo w;
        w.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(w.Open(path));
        w.Parse();
        ASSERT_TRUE(w.RemoveTag(FourCC("INAM")));
        ASSERT_TRUE(w.WriteInfo()) << w.LastError();
        ASSERT_TRUE(w.Close());
    }
    const std::string removed = ReadFile(path);
    ASSERT_GT(removed.size(), RiffSize(removed) + 8 + text.size()) << "the room is left behind the RIFF data";
    for (const char* again : {"the text again", "a second time"}) {
        SCOPED_TRACE(again);
        ASSERT_TRUE(Save(path, {{"INAM", text}}));
        const std::string after = ReadFile(path);
        EXPECT_EQ(after.size(), removed.size()) << "the text went into its room";
        EXPECT_TRUE(WalksToTheRiffEnd(after));
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "INAM"), text);
    }
}

// Every refusal comes before the first write, whatever the file needed mending.
TEST(SaveRules, ARefusedSaveLeavesTheFileByteForByte) {
    const std::string piped =
        "RIFF" + U32(0xFFFFFFFF) + "WAVE" + FmtChunk() + ChunkWithSize("data", 0xFFFFFFFF, Audio(2001));
    const std::string unfilled = "RIFF" + U32(36) + "WAVE" + FmtChunk() + "data" + U32(0) + Audio(2001);
    TempDir dir;
    for (const std::string& before : {piped, unfilled}) {
        const std::string path = dir.Write("refused.wav", before);
        std::string error;
        EXPECT_FALSE(SaveOnAFullDisk(path, 5000, before.size() + 100, error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadFile(path), before);
    }
}

// An odd chunk whose pad byte a walk must guess: the byte after it starts no chunk that fits the
// file, so the walk takes it for the pad. A file grown past 224 bytes makes the unpadded reading
// fit instead, and every chunk after it would be lost to a reader. Both writers refuse such a save
// with the file unchanged; a save that keeps the file short enough is made.
TEST(SaveRules, ASaveThatWouldWalkOtherwiseIsRefusedByEitherWriter) {
    // "OJUt" at 43 sized 173 (0xAD and the zeros after it) fits a file of 224 bytes.
    const std::string flips = "RIFF" + U32(44) + "WAVE" + ChunkWithSize("odd ", 23, std::string(23, 'x')) + "O" +
                              "JUt\xAD" + U32(0);
    ASSERT_EQ(flips.size(), 52u);
    const struct {
        const char* name;
        std::function<bool(WaveInfo&)> save;
        bool saved;
    } cases[] = {
        {"a short name", [](WaveInfo& w) { return w.SetTag(FourCC("INAM"), "x") && w.WriteInfo(); }, true},
        {"a long name", [](WaveInfo& w) { return w.SetTag(FourCC("INAM"), std::string(200, 'n')) && w.WriteInfo(); },
         false},
        {"a bext chunk",
         [](WaveInfo& w) {
             w.m_bext.emplace();
             return w.WriteBext();
         },
         false},
        {"an MD5 chunk", [](WaveInfo& w) { return w.WriteChunk(FourCC("MD5 "), std::string(200, 'm')); }, false},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("flips.wav", flips);
        WaveInfo w;
        w.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(w.Open(path));
        w.Parse();
        EXPECT_EQ(c.save(w), c.saved) << w.LastError();
        const std::string error = w.LastError();
        ASSERT_TRUE(w.Close());
        if (c.saved) {
            WaveInfo after;
            Load(after, path);
            EXPECT_EQ(Tag(after, "INAM"), "x");
            continue;
        }
        EXPECT_EQ(error, WaveInfo::kUnplannedWalk);
        EXPECT_EQ(ReadFile(path), flips);
    }
}

// A save whose nth write fails, for every n: the file still walks, its audio is untouched, and it
// reads either the old tags or the new ones; a later save succeeds.
TEST(SaveRules, AWriteThatFailsPartWayLeavesAFileThatWalks) {
    const std::string fmt = FmtChunk();
    const std::string audio = Audio(301, 4);
    const std::string oldInfo = InfoList({{"INAM", InfoText("Old name")}, {"IART", InfoText("Old artist")}});
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<const char*> remove;
    } cases[] = {
        {"append", Riff(fmt + Chunk("data", audio)), {{"INAM", "New"}}, {}},
        {"grow at the end", Riff(fmt + Chunk("data", audio) + oldInfo), {{"ICMT", std::string(300, 'c')}}, {}},
        {"shrink at the end", Riff(fmt + Chunk("data", audio) + oldInfo), {}, {"IART"}},
        {"in place before the data", Riff(fmt + oldInfo + Chunk("JUNK", std::string(64, '\0')) + Chunk("data", audio)),
         {{"IGNR", "Jazz"}}, {}},
        {"moved from before the data", Riff(fmt + oldInfo + Chunk("data", audio)), {{"ICMT", std::string(99, 'c')}}, {}},
        {"two lists", Riff(fmt + oldInfo + Chunk("data", audio) + InfoList({{"IGNR", InfoText("Pop")}})),
         {{"ICMT", std::string(99, 'c')}}, {}},
        {"empty data at the end", Riff(fmt + oldInfo + Chunk("data", "")), {{"ICMT", std::string(99, 'c')}}, {}},
        {"a trailer that moves", Riff(fmt + Chunk("data", audio) + oldInfo) + "TAG" + std::string(125, 't'),
         {{"ICMT", std::string(99, 'c')}}, {}},
        // JUNK payloads this long are written as runs of zeros, each its own writes.
        {"a long text cut short", Riff(fmt + Chunk("data", audio) + InfoList({{"ICMT", InfoText(Long(200 * 1024))}})),
         {{"ICMT", "Short"}}, {}},
        {"a long text grown", Riff(fmt + Chunk("data", audio) + InfoList({{"ICMT", InfoText(Long(100 * 1024))}})),
         {{"ICMT", Long(300 * 1024)}}, {}},
        {"a long text moved from before the data",
         Riff(fmt + InfoList({{"ICMT", InfoText(Long(100 * 1024))}}) + Chunk("data", audio)),
         {{"ICMT", Long(200 * 1024)}}, {}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("torn.wav", c.bytes);
        WaveInfo w;
        Load(w, path);
        const std::string oldTags = Tags(w);
        const std::string audioBefore = c.bytes.substr(size_t(DataPos(w)) + 8, DataSize(w));
        std::string newTags;
        for (uint64_t n = 1;; ++n) {
            SCOPED_TRACE("write " + std::to_string(n) + " fails");
            WriteFile(path, c.bytes);
            w.SetMode(WaveInfo::kReadWrite);
            ASSERT_TRUE(w.Open(path));
            w.Parse();
            for (const auto& [id, text] : c.set) w.SetTag(IdOf(id), text);
            for (const char* id : c.remove) w.RemoveTag(IdOf(id));
            if (newTags.empty()) newTags = Tags(w);
            FileProbe().failWrite = FileProbe().writes + n;
            const bool written = w.WriteInfo();
            FileProbe().failWrite = 0;
            const std::string error = w.LastError();
            w.Close();
            const std::string after = ReadFile(path);
            EXPECT_TRUE(WalksToTheRiffEnd(after) || !WalksToTheRiffEnd(c.bytes));
            Load(w, path);
            EXPECT_TRUE(Tags(w) == oldTags || Tags(w) == newTags) << Tags(w);
            ASSERT_NE(w.Layout().Data(), nullptr);
            EXPECT_EQ(after.substr(size_t(DataPos(w)) + 8, DataSize(w)), audioBefore);
            if (written) {
                EXPECT_EQ(Tags(w), newTags);
                EXPECT_GT(n, 1u);
                break;
            }
            EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
            ASSERT_TRUE(Save(path, {})) << "a later save mends what the failed one left";
            ASSERT_LT(n, 20u);
        }
    }
}

// Reading and saving cost a handful of reads whatever the file's size, and a save reserves only
// what the file grows by: sparse files of 3 GiB, the reads counted by the file layer.
TEST(SaveRules, ReadingAndSavingALargeFileCostAHandfulOfReads) {
    const uint64_t audioSize = 3ull << 30;
    const std::string fmt = FmtChunk();
    const struct {
        const char* name;
        std::string header;  // the audio, a hole, follows
        std::string tail;
    } cases[] = {
        {"tagged at the end", "RIFF" + U32(uint32_t(36 + audioSize + 20)) + "WAVE" + fmt + "data" + U32(uint32_t(audioSize)),
         InfoList({{"INAM", InfoText("Far")}})},
        {"a header never filled in, over zeros", "RIFF" + U32(36) + "WAVE" + fmt + "data" + U32(0), ""},
        {"sized to the end of the file", "RIFF" + U32(0xFFFFFFFF) + "WAVE" + fmt + "data" + U32(0xFFFFFFFF),
         std::string(1, '\x01')},
        // The hole lies behind the RIFF data here: zeros that a save may write into.
        {"tagged, then a hole", [&] {
             const std::string list = InfoList({{"INAM", InfoText("Far")}});
             return "RIFF" + U32(uint32_t(4 + fmt.size() + 12 + list.size())) + "WAVE" + fmt + "data" + U32(4) + "abcd" + list;
         }(),
         ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.Path() / "large.wav").string();
        WriteFile(path, c.header);
        std::filesystem::resize_file(path, c.header.size() + audioSize);
        {
            std::ofstream out(path, std::ios::binary | std::ios::app);
            out << c.tail;
        }
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        const uint64_t blocksBefore = uint64_t(st.st_blocks);

        WaveInfo w;
        const uint64_t beforeRead = FileProbe().reads;
        Load(w, path);
        EXPECT_LE(FileProbe().reads - beforeRead, 2u) << "reads to parse";

        w.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(w.Open(path));
        w.Parse();
        w.SetTag(FourCC("IART"), "Someone");
        const uint64_t beforeSave = FileProbe().reads;
        ASSERT_TRUE(w.WriteInfo()) << w.LastError();
        EXPECT_LE(FileProbe().reads - beforeSave, 6u) << "reads to save";
        ASSERT_TRUE(w.Close());

        Load(w, path);
        EXPECT_EQ(Tag(w, "IART"), "Someone");
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_LT((uint64_t(st.st_blocks) - blocksBefore) * 512, 1u << 20) << "the save reserved more than it wrote";
    }
}
