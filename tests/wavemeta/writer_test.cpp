// Writing the tag table back into the file.
#include <gtest/gtest.h>

#include "tests/support/wav_builder.h"
#include "wave_test_helpers.h"
#include "wavemeta/wave_info.h"

using namespace testwav;


// With no tags to store, the list is still written as 12 bytes: the id, a size of 4 and the type
// "INFO". That 12 is also the growth checked in the RIFF size.
TEST(InfoWriter, EmptyTableAppendsAListThatHoldsOnlyItsType) {
    TempDir dir;
    const std::string before = CommonWave(Audio(100));
    const std::string path = dir.Write("plain.wav", before);
    ASSERT_TRUE(Save(path, {}));
    const std::string after = ReadFile(path);
    // Bytes 4 to 7 hold the RIFF size, the one field in front of the new list that may change, so
    // both sides are joined from the parts around it.
    EXPECT_EQ(after.substr(0, 4) + after.substr(8, before.size() - 8), before.substr(0, 4) + before.substr(8));
    EXPECT_EQ(after.substr(before.size()), "LIST" + U32(4) + "INFO");
    EXPECT_EQ(RiffSize(after), RiffSize(before) + 12);
}

// A new text always ends in a zero, but its length decides whether the size counts it. "Pop" is
// odd, so the pad byte serves as the zero and the size stays 3, for 12 bytes in all. "Rock" is
// even, so a zero is counted to make 5 and a pad byte follows, for 14 bytes.
TEST(InfoWriter, TextsOfOddAndEvenLengthAreStoredAsTheReaderExpects) {
    TempDir dir;
    const std::string before = CommonWave(Audio(10));
    const std::string path = dir.Write("genre.wav", before);
    ASSERT_TRUE(Save(path, {{"IGNR", "Pop"}, {"INAM", "Rock"}}));
    const std::string list = ReadFile(path).substr(before.size());
    // The zeros are built with std::string(n, '\0') because a "\0" literal would be appended as an
    // empty C string and add nothing.
    const std::string pop = "IGNR" + U32(3) + "Pop" + std::string(1, '\0');
    const std::string rock = "INAM" + U32(5) + "Rock" + std::string(2, '\0');
    EXPECT_EQ(list, "LIST" + U32(4 + 12 + 14) + "INFO" + pop + rock);
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(Tag(w, "IGNR"), "Pop");
    EXPECT_EQ(Tag(w, "INAM"), "Rock");
}

// Whatever the first save had to do, the second one, with nothing changed, writes the same bytes.
TEST(InfoWriter, SavingTwiceWithoutChangesWritesTheSameBytes) {
    // The starting layouts differ in what the first save has to deal with: a list already last,
    // JUNK of 20 bytes last, JUNK of only 2 bytes last, and JUNK ahead of the format chunk with
    // nothing after the audio.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"tagged at the end", CommonWave(Audio(33), InfoList({{"INAM", InfoText("A")}}))},
        {"untagged, JUNK at the end", CommonWave(Audio(33), Chunk("JUNK", std::string(20, '\0')))},
        {"untagged, JUNK too small for the list at the end", CommonWave(Audio(34), Chunk("JUNK", std::string(2, '\0')))},
        {"JUNK in front of the file, none at the end",
         Riff(Chunk("JUNK", std::string(12, '\0')) + FmtChunk() + Chunk("data", Audio(33)))},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("twice.wav", c.bytes);
        WaveInfo w;
        w.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(w.Open(path));
        w.Parse();
        w.SetTag(FourCC("IART"), "Someone");
        ASSERT_TRUE(w.WriteInfo());
        // These values come from the record, not the file. The second WriteInfo runs without
        // another Parse, so the first one must leave the record's RIFF size and list position
        // matching what it wrote, or the second would write in the wrong place.
        const uint32_t riffAfterFirst = w.m_riffSize;
        const uint64_t listPos = ListPos(w);
        const std::string first = ReadFile(path);
        ASSERT_TRUE(w.WriteInfo());
        EXPECT_EQ(w.m_riffSize, riffAfterFirst);
        EXPECT_EQ(ListPos(w), listPos);
        ASSERT_TRUE(w.Close());
        EXPECT_EQ(ReadFile(path), first);
        EXPECT_TRUE(WalksToTheRiffEnd(first));
        // A second record, as a second run of the tag editor opens it, sees the same.
        ASSERT_TRUE(Save(path, {}));
        // Save with no tags opens and parses afresh, so this compares a save based on the file
        // alone with the earlier ones based on the record kept in memory.
        EXPECT_EQ(ReadFile(path), first);
    }
}

TEST(InfoWriter, RowsAreWrittenInTableOrderAndOtherSubChunksKeptAfterThem) {
    TempDir dir;
    const std::string longText(400, 'L');
    // The length is passed because the text holds a zero in the middle; without it the string
    // would stop at "odd" and the size would be 3, not 5.
    const std::string odd = std::string("odd\0x", 5);  // an unknown sub-chunk of odd size, raw bytes
    const std::string path = dir.Write(
        "order.wav", CommonWave(Audio(20), InfoList({{"INAM", InfoText("Name")},
                                                     {"ITRK", "3"},
                                                     {"IART", InfoText("Artist")},
                                                     {"ICMT", InfoText(longText)},
                                                     {"Ixyz", odd}})));
    ASSERT_TRUE(Save(path, {{"IGNR", "Jazz"}}));
    const std::string after = ReadFile(path);
    // The list starts at 64: 36 bytes up to the data chunk, its 8-byte header and 20 bytes of
    // audio, which need no pad byte.
    const std::string list = after.substr(36 + 8 + 20);
    std::vector<std::string> ids;
    // The walk starts at 12 to skip the list's id, size and "INFO" type, then steps over each
    // sub-chunk with its pad byte. For Ixyz, size 5, that is 8 + 5 + 1 = 14 bytes.
    for (size_t pos = 12; pos + 8 <= list.size();) {
        ids.push_back(list.substr(pos, 4));
        const uint32_t size = ReadU32(list, pos + 4);
        pos += 8 + size + size % 2;
    }
    // The order comes neither from the old file, which had INAM first, nor from the order of
    // setting: IGNR was added last and lands third. Ixyz is no row of the table, so it follows the
    // rows.
    EXPECT_EQ(ids, (std::vector<std::string>{"IART", "ICMT", "IGNR", "INAM", "ITRK", "Ixyz"}));
    EXPECT_NE(list.find("ITRK" + U32(1) + "3" + std::string(1, '\0')), std::string::npos);
    // An unknown sub-chunk must come back raw, with the zero inside it and its size of 5 intact.
    // Treating it as text would cut it at that zero.
    EXPECT_NE(list.find("Ixyz" + U32(5) + odd + std::string(1, '\0')), std::string::npos);
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(Tag(w, "ICMT"), longText);
    EXPECT_EQ(Tag(w, "INAM"), "Name");
    EXPECT_EQ(Tag(w, "IGNR"), "Jazz");
}

TEST(InfoWriter, AnEmptyTextKeepsTheTagAndRemoveTagDropsIt) {
    TempDir dir;
    const std::string path = dir.Write("keep.wav", CommonWave(Audio(20), InfoList({{"IART", InfoText("Kept")},
                                                                                     {"ITRK", "5"}})));
    // Setting an empty text is no way to delete: the old "Kept" must survive the save. Only
    // RemoveTag, used below, takes a tag out.
    ASSERT_TRUE(Save(path, {{"IART", ""}}));
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(Tag(w, "IART"), "Kept");

    // Load left this record in read-only mode, so the mode has to be set again before Open or the
    // WriteInfo below would be refused.
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    EXPECT_TRUE(w.RemoveTag(FourCC("IART")));
    EXPECT_TRUE(w.RemoveTag(FourCC("ITRK")));
    // INAM was never in this file, so RemoveTag answers false: its result tells whether there was
    // something to remove.
    EXPECT_FALSE(w.RemoveTag(FourCC("INAM")));
    ASSERT_TRUE(w.WriteInfo());
    ASSERT_TRUE(w.Close());
    Load(w, path);
    std::string text;
    EXPECT_EQ(w.GetTag(FourCC("IART"), text), 0);
    EXPECT_TRUE(w.m_extraTags.empty());
}

// The old list takes 50 bytes and the new one 22. The file stays at 104 bytes while the RIFF size
// drops by 28, from 96 to 68, which leaves 28 zeroed bytes behind the RIFF end.
TEST(InfoWriter, ShorterListAtTheEndKeepsTheFileLength) {
    TempDir dir;
    const std::string before =
        CommonWave(Audio(10), InfoList({{"INAM", InfoText("A rather long name")}, {"IART", InfoText("X")}}));
    const std::string path = dir.Write("shrink.wav", before);
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    w.RemoveTag(FourCC("INAM"));
    ASSERT_TRUE(w.WriteInfo());
    ASSERT_TRUE(w.Close());
    const std::string after = ReadFile(path);
    // IART went unchanged: its sub-chunk stays as the file held it (size 2, its zero counted).
    const std::string newList = "LIST" + U32(4 + 10) + "INFO" + "IART" + U32(2) + "X" + std::string(1, '\0');
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(RiffSize(after), RiffSize(before) - (InfoList({{"INAM", InfoText("A rather long name")},
                                                             {"IART", InfoText("X")}})
                                                       .size() -
                                                   newList.size()));
    // Offset 54 is the 44 bytes in front of the audio plus its 10 bytes, so the list is rewritten
    // where it stood.
    EXPECT_EQ(after.substr(54, newList.size()), newList);
    EXPECT_EQ(after.substr(54 + newList.size()), std::string(before.size() - 54 - newList.size(), '\0'))
        << "the old list's tail is zeroed, so that no tool can take a removed tag for a chunk";
    Load(w, path);
    EXPECT_EQ(Tag(w, "IART"), "X");
    EXPECT_EQ(Tag(w, "INAM"), "");

    // The zeroed tail is outside the RIFF chunk: a longer list grows over it.
    ASSERT_TRUE(Save(path, {{"INAM", "Back again and longer than it was before"}}));
    const std::string grown = ReadFile(path);
    // The grown list takes 72 bytes from offset 54, which reaches 126 and passes the old file
    // length of 104. The zeroed tail is therefore fully used up and the RIFF chunk ends with the
    // file again.
    EXPECT_EQ(RiffSize(grown), grown.size() - 8);
    Load(w, path);
    EXPECT_EQ(Tag(w, "INAM"), "Back again and longer than it was before");
    EXPECT_EQ(Tag(w, "IART"), "X");
}

// The JUNK a save leaves where a long text stood holds zeros, however long: none of the old
// text stays in the file.
TEST(InfoWriter, ALongTextReplacedLeavesOnlyZerosWhereItStood) {
    const std::string old = Long(200 * 1024, "Old words ");
    const std::string oldList = InfoList({{"ICMT", InfoText(old)}});
    const std::string fmt = FmtChunk();
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"shrunk at the end", CommonWave(Audio(10), oldList), "Short"},
        {"shrunk in place before the audio", Riff(fmt + oldList + Chunk("data", Audio(10))), "Short"},
        {"moved behind the audio", Riff(fmt + oldList + Chunk("data", Audio(10))), old + " and more"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("long.wav", c.bytes);
        // In the last case the text is 9 characters longer than the old one, so it no longer fits
        // in front of the audio and the list has to move. The other two cases rewrite it at its
        // old position.
        ASSERT_TRUE(Save(path, {{"ICMT", c.text}}));
        std::string after = ReadFile(path);
        EXPECT_TRUE(WalksToTheRiffEnd(after));
        WaveInfo w;
        Load(w, path);
        EXPECT_EQ(Tag(w, "ICMT"), c.text);
        // The new list is cut out before the search, with 8 more bytes for its header, because in
        // the last case the new text itself holds the old words. What remains is the rest of the
        // file, where no trace may be left.
        after.erase(size_t(ListPos(w)), ListSize(w) + 8);
        EXPECT_EQ(after.find("Old words"), std::string::npos) << "outside the new list";
    }
}

TEST(InfoWriter, ReadOnlyModeWritesNothing) {
    TempDir dir;
    const std::string before = CommonWave(Audio(10), InfoList({{"INAM", InfoText("Same")}}));
    const std::string path = dir.Write("ro.wav", before);
    WaveInfo w;
    ASSERT_TRUE(w.Open(path));  // read-only is the default mode
    w.Parse();
    w.SetTag(FourCC("INAM"), "Changed");
    // SetTag has changed only the record; it is WriteInfo that refuses in this mode, and the
    // comparison below proves that the file kept its bytes.
    EXPECT_FALSE(w.WriteInfo());
    w.Close();
    EXPECT_EQ(ReadFile(path), before);
}

TEST(InfoWriter, RefusesFilesItCannotWalkAndLeavesThemAlone) {
    const std::string fmt = FmtChunk();
    // A declared size that overruns the file is refused, such as 5000 over 100 bytes of audio or
    // 900 over a 4-byte list. A data size of 0xFFFFFFFF is treated differently, as
    // AudioSizedToTheEndOfTheFileGetsItsRealSize shows. "LIS" leaves 3 bytes where a chunk header
    // needs 8.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"no RIFF id", "RIFX" + CommonWave(Audio(10)).substr(4)},
        {"no WAVE id", CommonWave(Audio(10)).replace(8, 4, "AVI ")},
        {"not a RIFF file at all", std::string(200, 'x')},
        {"data longer than the file", Riff(fmt + ChunkWithSize("data", 5000, Audio(100)))},
        {"list longer than the file", Riff(fmt + Chunk("data", Audio(4)) + ChunkWithSize("LIST", 900, "INFO"))},
        {"a partial chunk header", Riff(fmt + Chunk("data", Audio(4)) + "LIS")},
        {"empty file", ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("bad.wav", c.bytes);
        WaveInfo w;
        w.SetMode(WaveInfo::kReadWrite);
        // Open succeeds for every case, the empty file included. The refusal comes only from
        // WriteInfo, which must also leave a reason in LastError.
        ASSERT_TRUE(w.Open(path));
        w.Parse();
        w.SetTag(FourCC("INAM"), "Refused");
        EXPECT_FALSE(w.WriteInfo());
        EXPECT_FALSE(w.LastError().empty());
        w.Close();
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
}

// An INFO list with chunks after it: those stay byte for byte, whatever the new list's length.
TEST(InfoWriter, ListBeforeOtherChunksIsReplacedWithoutTouchingThem) {
    const std::string fmt = FmtChunk();
    const std::string audio = Audio(301, 9);
    const std::string oldList = InfoList({{"INAM", InfoText("Twelve chars")}, {"ISFT", InfoText("Lavf59")}});
    const std::string tail = Chunk("data", audio) + Chunk("id3 ", Audio(17, 3));
    const std::string before = Riff(fmt + oldList + tail);
    // The list starts at 36, right after the 12-byte RIFF header and the 24-byte format chunk.
    const size_t listPos = 12 + fmt.size();
    // The old list has size 42: 4 for the type, 22 for INAM and 16 for ISFT. Adding IART takes 20
    // more and gives 62, too long for the spot. Dropping ISFT gives 26 and frees 16 bytes, a JUNK
    // header plus 8. "Ten chars!" frees only 2, too few for a chunk header, so the list keeps size
    // 42.
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> set;
        std::vector<const char*> remove;
        const char* layout;  // chunks after the save
    } cases[] = {
        {"longer: the old list becomes JUNK and the new one goes last", {{"IART", "Some artist"}}, {},
         "fmt :16 JUNK:42 data:301 id3 :17 LIST:62"},
        {"same length: in place", {{"INAM", "Twelve CHARS"}}, {}, "fmt :16 LIST:42 data:301 id3 :17"},
        {"shorter by 8 or more: in place, the rest JUNK", {}, {"ISFT"}, "fmt :16 LIST:26 JUNK:8 data:301 id3 :17"},
        {"shorter by less than 8: in place, a text taking on the rest as zeros", {{"INAM", "Ten chars!"}}, {},
         "fmt :16 LIST:42 data:301 id3 :17"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("mid.wav", before);
        WaveInfo w;
        w.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(w.Open(path));
        w.Parse();
        for (const auto& [id, text] : c.set) ASSERT_TRUE(w.SetTag(IdOf(id), text));
        for (const char* id : c.remove) w.RemoveTag(IdOf(id));
        ASSERT_TRUE(w.WriteInfo()) << w.LastError();
        ASSERT_TRUE(w.Close());
        const std::string after = ReadFile(path);
        EXPECT_EQ(Layout(after), c.layout);
        EXPECT_EQ(RiffSize(after), after.size() - 8);
        EXPECT_EQ(after.substr(0, 4), "RIFF");
        EXPECT_EQ(after.substr(8, listPos - 8), before.substr(8, listPos - 8));
        // The id is searched together with its size, so that the match is the chunk's header. From
        // there the audio, the id3 chunk and their pad bytes are compared in one piece.
        const size_t tailPos = after.find("data" + U32(301));
        ASSERT_NE(tailPos, std::string::npos);
        EXPECT_EQ(after.substr(tailPos, tail.size()), tail);
        // Only the longer list leaves JUNK at the old position. Its whole body is checked, since
        // leftover tag bytes there would still be in the file though no longer part of a list.
        if (after.substr(listPos, 4) == "JUNK") {
            EXPECT_EQ(after.substr(listPos + 8, oldList.size() - 8), std::string(oldList.size() - 8, '\0'))
                << "no stale tags inside the JUNK chunk";
        }

        Load(w, path);
        for (const auto& [id, text] : c.set) {
            std::string read;
            w.GetTag(IdOf(id), read);
            // This also covers the text that took on spare zeros: they must not show up in what
            // GetTag returns.
            EXPECT_EQ(read, text);
        }
        EXPECT_EQ(DataSize(w), 301u);
        // The recorded position is that of the chunk's header, so the audio begins 8 bytes further
        // on.
        EXPECT_EQ(after.substr(size_t(DataPos(w)) + 8, 301), audio);
    }
}

// The old list and the JUNK chunk together span 22 + 72 = 94 bytes. The new list has size 42 and
// takes 50 of them, and the 44 left over become a JUNK header and 36 bytes, so the audio does not
// move.
TEST(InfoWriter, JunkAfterTheListIsRoomToGrowInto) {
    TempDir dir;
    const std::string fmt = FmtChunk();
    const std::string before =
        Riff(fmt + InfoList({{"INAM", InfoText("a")}}) + Chunk("JUNK", std::string(64, '\0')) + Chunk("data", Audio(50)));
    const std::string path = dir.Write("room.wav", before);
    ASSERT_TRUE(Save(path, {{"IART", "Grows into the junk"}}));
    const std::string after = ReadFile(path);
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(Layout(after), "fmt :16 LIST:42 JUNK:36 data:50");
}

// Both sizes are 0xFFFFFFFF, as a writer leaves them when it cannot seek back to fill them in. The
// data size is then taken from the file's length: 545 bytes less the 44 in front give 501.
TEST(InfoWriter, AudioSizedToTheEndOfTheFileGetsItsRealSize) {
    TempDir dir;
    const std::string audio = Audio(501);
    const std::string before = "RIFF" + U32(0xFFFFFFFF) + "WAVE" + FmtChunk() + ChunkWithSize("data", 0xFFFFFFFF, audio);
    const std::string path = dir.Write("pipe.wav", before);
    ASSERT_TRUE(Save(path, {{"INAM", "From a pipe"}}));
    const std::string after = ReadFile(path);
    EXPECT_EQ(Layout(after), "fmt :16 data:501 LIST:24");
    EXPECT_EQ(RiffSize(after), after.size() - 8);
    EXPECT_EQ(after.substr(44, 501), audio);
    // The audio ends at 44 + 501 = 545. Without a pad byte there the list would start at an odd
    // offset, and a reader that skips the pad would miss it.
    EXPECT_EQ(after[545], '\0') << "pad byte after the odd audio";
}

TEST(InfoWriter, WrongRiffSizeAndMissingPadByteAreMended) {
    TempDir dir;
    std::string before = Riff(FmtChunk() + Chunk("data", Audio(11), /*pad=*/false));
    // The declared size is far past the end of this 55-byte file, and the odd audio lacks its pad
    // byte. A save has to cope with both at once.
    before.replace(4, 4, U32(12345));
    const std::string path = dir.Write("sizes.wav", before);
    ASSERT_TRUE(Save(path, {{"INAM", "Mended"}}));
    const std::string after = ReadFile(path);
    EXPECT_EQ(Layout(after), "fmt :16 data:11 LIST:20");
    EXPECT_EQ(RiffSize(after), after.size() - 8);
    // All old bytes but the RIFF header's first 8 must be unchanged; the added pad byte comes
    // after them, at offset 55.
    EXPECT_EQ(after.substr(0, before.size()).substr(8), before.substr(8));
}

// A write that fails is reported, and an append that fails leaves the file as it was.
TEST(InfoWriter, FailedWritesAreReportedAndUndone) {
    TempDir dir;
    const std::string before = CommonWave(Audio(1000), InfoList({{"INAM", InfoText("Old")}}));
    const std::string path = dir.Write("full.wav", before);
    std::string error;
    // The list must grow past the limit.
    EXPECT_FALSE(SaveOnAFullDisk(path, 4000, before.size() + 100, error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(path), before);
}

// 64-bit positions: a list behind three gigabytes of (sparse) audio.
TEST(InfoWriter, ListBeyondTwoGigabytes) {
    TempDir dir;
    // This is 3221225472, above the largest signed 32-bit value but within the unsigned one, so a
    // position kept in a signed 32-bit type would turn negative.
    const uint32_t audioSize = 3u << 30;
    const std::string path = (dir.Path() / "big.wav").string();
    {
        std::string header = "RIFF" + U32(4 + 24 + 8 + audioSize) + "WAVE" + FmtChunk() + "data" + U32(audioSize);
        WriteFile(path, header);
        // Growing the file this way reads back as zeros and, where the file system supports sparse
        // files, takes up hardly any disk space.
        std::filesystem::resize_file(path, header.size() + audioSize);
    }
    ASSERT_TRUE(Save(path, {{"INAM", "Far away"}}));
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(Tag(w, "INAM"), "Far away");
    EXPECT_EQ(ListPos(w), 44ull + audioSize);
    // The list adds 30 bytes: 8 for its header, 4 for the type and 18 for "Far away" with its
    // counted zero, pad byte and header.
    EXPECT_EQ(w.m_riffSize, 36u + audioSize + 30);
    ASSERT_TRUE(Save(path, {{"IART", "Still there"}}));
    Load(w, path);
    EXPECT_EQ(Tag(w, "IART"), "Still there");
    // The second save adds 20 bytes for IART to the same list, which is last and so grows in
    // place.
    EXPECT_EQ(std::filesystem::file_size(path), 44ull + audioSize + 8 + 4 + 18 + 20);
}

TEST(InfoWriter, TheFileWouldPassTheRiffLimit) {
    TempDir dir;
    // The audio size is odd, so with its pad byte the file is exactly 2^32 bytes long. The RIFF
    // size still fits, but a list of 28 bytes would push it to 2^32 + 20, which would wrap to 20
    // in the 32-bit field.
    const uint32_t audioSize = 0xFFFFFFFFu - 36 - 8;
    const std::string path = (dir.Path() / "huge.wav").string();
    const std::string header = "RIFF" + U32(36 + audioSize) + "WAVE" + FmtChunk() + "data" + U32(audioSize);
    WriteFile(path, header);
    std::filesystem::resize_file(path, header.size() + audioSize + 1);
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    w.SetTag(FourCC("INAM"), "No room");
    EXPECT_FALSE(w.WriteInfo());
    w.Close();
    EXPECT_EQ(std::filesystem::file_size(path), header.size() + audioSize + 1);
}

TEST(InfoWriter, SeveralInfoListsReadAsOneAndAreSavedAsOne) {
    TempDir dir;
    const std::string before = CommonWave(Audio(2), InfoList({{"INAM", InfoText("A")}, {"IART", InfoText("First")}}) +
                                                        InfoList({{"INAM", InfoText("B")}, {"IGNR", InfoText("Later")}}));
    const std::string path = dir.Write("two.wav", before);
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(Tag(w, "INAM"), "A") << "the first list's text wins";
    EXPECT_EQ(Tag(w, "IART"), "First");
    EXPECT_EQ(Tag(w, "IGNR"), "Later");
    ASSERT_TRUE(Save(path, {{"ICMT", "A comment long enough to move the list"}}));
    const std::string after = ReadFile(path);
    // The size is 4 + 10 + 14 + 14 + 48 = 90 for INAM, IART, IGNR and ICMT. The second list's INAM
    // is dropped, as the first one's text wins.
    EXPECT_EQ(Layout(after), "fmt :16 data:2 LIST:90") << "the two lists at the end became one";
    Load(w, path);
    EXPECT_EQ(Tag(w, "INAM"), "A");
    EXPECT_EQ(Tag(w, "IART"), "First");
    EXPECT_EQ(Tag(w, "IGNR"), "Later");
    EXPECT_EQ(Tag(w, "ICMT"), "A comment long enough to move the list");

    // Lists before other chunks: the first is rewritten, the others become JUNK.
    const std::string middle = Riff(FmtChunk() + InfoList({{"INAM", InfoText("A")}}) + Chunk("data", Audio(2)) +
                                    InfoList({{"INAM", InfoText("B")}}) + Chunk("id3 ", "x"));
    const std::string middlePath = dir.Write("middle.wav", middle);
    // Even with no tag changed the save merges the lists. The later one is turned into JUNK of the
    // same size, so the chunk after it stays where it is.
    ASSERT_TRUE(Save(middlePath, {}));
    EXPECT_EQ(Layout(ReadFile(middlePath)), "fmt :16 LIST:14 data:2 JUNK:14 id3 :1");
    Load(w, middlePath);
    EXPECT_EQ(Tag(w, "INAM"), "A");

    // ffmpeg's list before the audio, another at the end: a list that fits where the first stood
    // leaves no later list behind, so removed tags stay removed and no old text shows again.
    const std::string ffmpeg =
        Riff(FmtChunk() + InfoList({{"INAM", InfoText("Old")}, {"ICMT", InfoText("Note")}}) + Chunk("data", Audio(2)) +
             InfoList({{"INAM", InfoText("Old")}, {"ICMT", InfoText("Note")}}));
    const std::string ffmpegPath = dir.Write("ffmpeg.wav", ffmpeg);
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(ffmpegPath));
    w.Parse();
    EXPECT_TRUE(w.RemoveTag(IdOf("INAM")));
    EXPECT_TRUE(w.RemoveTag(IdOf("ICMT")));
    ASSERT_TRUE(w.WriteInfo()) << w.LastError();
    ASSERT_TRUE(w.Close());
    // The emptied list takes 12 of the first list's 38 bytes, and the other 26 become JUNK of size
    // 18. The second list turns into JUNK whole; left as a list, it would bring both removed tags
    // back on the next read.
    EXPECT_EQ(Layout(ReadFile(ffmpegPath)), "fmt :16 LIST:4 JUNK:18 data:2 JUNK:30");
    Load(w, ffmpegPath);
    EXPECT_EQ(Tag(w, "INAM"), "");
    EXPECT_EQ(Tag(w, "ICMT"), "");
    ASSERT_TRUE(Save(ffmpegPath, {{"INAM", "New"}}));
    // The new list needs 24 bytes and finds them in the 38 at the first position, so the remaining
    // 14 become JUNK of size 6 and nothing behind them moves.
    EXPECT_EQ(Layout(ReadFile(ffmpegPath)), "fmt :16 LIST:16 JUNK:6 data:2 JUNK:30");
}

TEST(InfoWriter, TheRiffSizeBoundsTheWalkUnlessItHidesTheAudio) {
    TempDir dir;
    // No data chunk at all, and a list that shrinks: its zeroed tail past the RIFF end is no chunk.
    const std::string noAudio = Riff(InfoList({{"INAM", InfoText(std::string(40, 'n'))}}));
    const std::string path = dir.Write("noaudio.wav", noAudio);
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    w.SetTag(FourCC("INAM"), "short");
    ASSERT_TRUE(w.WriteInfo());
    ASSERT_TRUE(w.WriteInfo()) << "the second save walks the file the first one left";
    w.Close();
    const std::string after = ReadFile(path);
    EXPECT_EQ(after.size(), noAudio.size());
    // The terms are "WAVE", the list's header, "INFO" and the INAM sub-chunk, 30 in all. The RIFF
    // chunk thus ends at 38 of 74 bytes, and the 36 zeros behind it must not be walked as chunks
    // by the second save.
    EXPECT_EQ(RiffSize(after), 4u + 8 + 4 + 14);
    Load(w, path);
    EXPECT_EQ(Tag(w, "INAM"), "short");

    // A RIFF size that stops short of the audio: the data chunk is still found, and the save
    // mends the size.
    std::string shortRiff = CommonWave(Audio(100));
    // A size of 28 covers only "WAVE" and the format chunk, so the declared end is at 36, exactly
    // where the data chunk begins.
    shortRiff.replace(4, 4, U32(28));
    const std::string shortPath = dir.Write("short-riff.wav", shortRiff);
    Load(w, shortPath);
    EXPECT_EQ(DataSize(w), 100u);
    ASSERT_TRUE(Save(shortPath, {{"INAM", "Found"}}));
    const std::string mended = ReadFile(shortPath);
    EXPECT_EQ(Layout(mended), "fmt :16 data:100 LIST:18");
    EXPECT_EQ(RiffSize(mended), mended.size() - 8);
}

// What lies past the declared RIFF end is kept: read when it walks as chunks, never overwritten.
TEST(InfoWriter, BytesPastTheRiffEndAreNeverLost) {
    TempDir dir;
    const std::string audio = Audio(16000, 5);

    // A recorder's header never filled in: RIFF size 36, data size 0, the audio after it.
    const std::string unfilled = "RIFF" + U32(36) + "WAVE" + FmtChunk() + "data" + U32(0) + audio;
    const std::string unfilledPath = dir.Write("unfilled.wav", unfilled);
    ASSERT_TRUE(Save(unfilledPath, {{"INAM", "Recorded"}}));
    std::string after = ReadFile(unfilledPath);
    // A data size of 0 with bytes behind it is read as audio up to the end of the file, which
    // gives 16000. Taking the 0 at its word would put the list on top of the audio.
    EXPECT_EQ(Layout(after), "fmt :16 data:16000 LIST:22");
    EXPECT_EQ(after.substr(44, audio.size()), audio);
    EXPECT_EQ(RiffSize(after), after.size() - 8);

    // An INFO list after a RIFF size that stops short of it: read, and kept by the save.
    const std::string outside = CommonWave(Audio(100)) + InfoList({{"IART", InfoText("Outside artist")}});
    const std::string outsidePath = dir.Write("outside.wav", outside);
    WaveInfo w;
    Load(w, outsidePath);
    EXPECT_EQ(Tag(w, "IART"), "Outside artist");
    ASSERT_TRUE(Save(outsidePath, {{"INAM", "Inside"}}));
    Load(w, outsidePath);
    EXPECT_EQ(Tag(w, "IART"), "Outside artist");
    EXPECT_EQ(Tag(w, "INAM"), "Inside");
    after = ReadFile(outsidePath);
    // The list that began past the declared end now lies inside the RIFF chunk, which reaches the
    // end of the file.
    EXPECT_EQ(RiffSize(after), after.size() - 8);

    // Audio after a data size that was not updated: bytes past the RIFF end, kept byte for byte
    // behind the list (small enough to move).
    const std::string stale = "RIFF" + U32(36 + 100) + "WAVE" + FmtChunk() + "data" + U32(100) + audio;
    const std::string stalePath = dir.Write("stale.wav", stale);
    ASSERT_TRUE(Save(stalePath, {{"INAM", "x"}}));
    after = ReadFile(stalePath);
    // The text is cut at the RIFF end because raw audio follows, and Layout would take its bytes
    // for chunk headers. Here the data size of 100 stands, unlike the 0 above.
    EXPECT_EQ(Layout(after.substr(0, RiffSize(after) + 8)), "fmt :16 data:100 LIST:14");
    // The 22-byte list goes in at 144, so the 15900 bytes that stood there must now begin at 166.
    EXPECT_EQ(after.substr(RiffSize(after) + 8), audio.substr(100));
}
