// Reading the format fields, the chunk positions and the INFO tags.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/wav_builder.h"
#include "wave_test_helpers.h"
#include "wavemeta/wave_info.h"

using namespace testwav;


TEST(WaveReader, CommonLayoutGivesTheFieldsAndPositionsOfTheFixedHeader) {
    TempDir dir;
    const std::string audio = Audio(1000);
    const std::string list = InfoList({{"INAM", InfoText("Intro")}});
    const std::string path = dir.Write("common.wav", CommonWave(audio, list));
    WaveInfo w;
    Load(w, path);
    std::string text;
    EXPECT_EQ(w.GetTag(FourCC("INAM"), text), 1);
    EXPECT_EQ(text, "Intro");
    // Positions are those of a chunk's header and not of its payload: the RIFF header takes 12
    // bytes and the fmt chunk 24. Sizes leave the header out, as for the list below.
    EXPECT_EQ(DataPos(w), 36u);
    EXPECT_EQ(DataSize(w), 1000u);
    EXPECT_EQ(ListPos(w), 44u + 1000u);
    EXPECT_EQ(ListSize(w), list.size() - 8);
    // The RIFF size counts everything behind its own first 8 bytes, hence 36 and not 44.
    EXPECT_EQ(w.m_riffSize, 36u + 1000u + list.size());
    EXPECT_EQ(w.m_formatTag, 1);
    EXPECT_EQ(w.m_channels, 2);
    EXPECT_EQ(w.m_samplesPerSec, 44100u);
    EXPECT_EQ(w.m_avgBytesPerSec, 176400u);
    EXPECT_EQ(w.m_bitsPerSample, 16);
    EXPECT_EQ(w.m_fileName, "common.wav");
    // A tag the file lacks returns 0 and empties the text, so the "Intro" from the call above must
    // be gone. An id that is no known tag also returns 0.
    EXPECT_EQ(w.GetTag(FourCC("IART"), text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(w.GetTag(FourCC("XXXX"), text), 0);
}

// No dot is required and case does not matter, so mywav opens. c.wave ends in "ave" and is
// refused, and av is shorter than the three letters compared.
TEST(WaveReader, NameCheckLooksAtTheLastThreeLettersOnly) {
    TempDir dir;
    const std::string bytes = CommonWave(Audio(10), InfoList({{"INAM", InfoText("x")}}));
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"A.WAV", true}, {"b.Wav", true}, {"mywav", true},
                 {"c.wave", false}, {"d.mp3", false}, {"av", false}};
    for (const auto& c : cases) {
        const std::string path = dir.Write(c.name, bytes);
        WaveInfo w;
        EXPECT_EQ(w.Open(path) != nullptr, c.opens) << c.name;
    }
}

// An object that has read one file must not show its tags after the next open fails, be it for the
// name or for a missing file.
TEST(WaveReader, AFailedOpenEmptiesTheTable) {
    TempDir dir;
    WaveInfo w;
    Load(w, dir.Write("tagged.wav", CommonWave(Audio(10), InfoList({{"INAM", InfoText("Old")}}))));
    ASSERT_EQ(Tag(w, "INAM"), "Old");
    EXPECT_EQ(w.Open(dir.Write("x.mp3", "")), nullptr);
    // The text starts with a value so that the test can see GetTag clear it.
    std::string text = "stale";
    EXPECT_EQ(w.GetTag(FourCC("INAM"), text), 0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(w.Open((dir.Path() / "missing.wav").string()), nullptr);
    // With no file open there is nothing to close, and Close reports that.
    EXPECT_FALSE(w.Close());
}

TEST(WaveReader, OpenRefusesWhatIsNotAWritableRegularFile) {
    TempDir dir;
    const std::string bytes = CommonWave(Audio(10));
    std::filesystem::create_directory(dir.Path() / "folder.wav");
    const std::string fifo = (dir.Path() / "pipe.wav").string();
    // Opening a pipe that has no writer normally waits until one comes, so a plain open for
    // reading would hang here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string readOnly = dir.Write("locked.wav", bytes);
    std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
    const std::string writable = dir.Write("ok.wav", bytes);

    WaveInfo w;
    for (const int mode : {1, 3}) {
        w.SetMode(mode);
        EXPECT_EQ(w.Open((dir.Path() / "folder.wav").string()), nullptr) << "mode " << mode;
        EXPECT_EQ(w.Open(fifo), nullptr) << "a pipe must neither open nor block, mode " << mode;
        // The same object must open a good file right after two refusals, so a refused open may
        // leave nothing behind.
        EXPECT_NE(w.Open(writable), nullptr);
        EXPECT_TRUE(w.Close());
    }
    w.SetMode(WaveInfo::kReadOnly);
    EXPECT_NE(w.Open(readOnly), nullptr) << "reading a write-protected file is fine";
    w.Close();
    w.SetMode(WaveInfo::kReadWrite);
    // The system lets root write whatever the permission bits say, so a successful open for
    // writing proves nothing. The bits themselves have to decide.
    EXPECT_EQ(w.Open(readOnly), nullptr) << "writing one is not, even for root";
    // The name is set even though the open was refused.
    EXPECT_EQ(w.m_fileName, "locked.wav");
}

TEST(WaveReader, SubChunkTextsEndAtTheirZeroOrTheirSize) {
    TempDir dir;
    // Built by hand: sizes that count or omit the zero, a text without a zero, a repeated id,
    // an id outside the table, an empty text.
    const std::string subChunks =
        ChunkWithSize("IART", 3, std::string("Pop") + '\0') +       // odd n, size n, zero pads
        ChunkWithSize("IGNR", 5, std::string("Rock") + '\0' + '\0') + // even n, size n + 1
        Chunk("ICMT", "full") +                                       // no zero at all
        Chunk("INAM", InfoText("first")) + Chunk("INAM", InfoText("second")) +
        Chunk("ITRK", InfoText("7")) + Chunk("ICOP", std::string(1, '\0')) +
        Chunk("ISRC", std::string("ab\0cd", 5));
    const std::string path =
        dir.Write("texts.wav", CommonWave(Audio(8), Chunk("LIST", "INFO" + subChunks)));
    WaveInfo w;
    // A text ends at its first zero or at its declared size, whichever comes first. That is why
    // "ab\0cd" reads as "ab" and "full", which has no zero, is read whole. Of two INAM entries the
    // later one wins.
    Load(w, path);
    EXPECT_EQ(Tag(w, "IART"), "Pop");
    EXPECT_EQ(Tag(w, "IGNR"), "Rock");
    EXPECT_EQ(Tag(w, "ICMT"), "full");
    EXPECT_EQ(Tag(w, "INAM"), "second");
    EXPECT_EQ(Tag(w, "ISRC"), "ab");
    std::string text;
    EXPECT_EQ(w.GetTag(FourCC("ICOP"), text), 0) << "an empty text is no tag";
    // Only ITRK is kept here, as an id outside the table. Its data stays raw with its zero, unlike
    // the texts from GetTag.
    ASSERT_EQ(w.m_extraTags.size(), 1u);
    EXPECT_EQ(FourCCText(w.m_extraTags[0].id), "ITRK");
    EXPECT_EQ(w.m_extraTags[0].data, InfoText("7"));
}

TEST(WaveReader, TextsLongerThan159BytesAreReadWhole) {
    TempDir dir;
    // This is also longer than a block of 4096 bytes, so the text cannot come from a single block.
    const std::string longText(5000, 'n');
    WaveInfo w;
    Load(w, dir.Write("long.wav", CommonWave(Audio(4), InfoList({{"INAM", InfoText(longText)}}))));
    EXPECT_EQ(Tag(w, "INAM"), longText);
}

TEST(WaveReader, OddDataIsFollowedByItsPadByteThenTheList) {
    TempDir dir;
    const std::string path =
        dir.Write("odd.wav", CommonWave(Audio(7), InfoList({{"INAM", InfoText("Odd")}})));
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(DataSize(w), 7u);
    // The data chunk ends at 51, an odd position, so the list begins at 52, behind the pad byte.
    EXPECT_EQ(ListPos(w), 36u + 8 + 7 + 1);
    EXPECT_EQ(Tag(w, "INAM"), "Odd");
}

TEST(WaveReader, OddChunkWhosePadByteAWriterLeftOutIsStillWalked) {
    TempDir dir;
    const std::string audio = Audio(7);
    // Without the pad byte the list starts at 51. A walk that always rounds up to an even position
    // would begin one byte into its id and lose it.
    const std::string bytes = Riff(FmtChunk() + Chunk("data", audio, /*pad=*/false) +
                                   InfoList({{"INAM", InfoText("Unpadded")}}));
    WaveInfo w;
    Load(w, dir.Write("nopad.wav", bytes));
    EXPECT_EQ(ListPos(w), 36u + 8 + 7);
    EXPECT_EQ(Tag(w, "INAM"), "Unpadded");
}

// Layouts that a fixed 44-byte header and byte scans get wrong.
TEST(WaveReader, ChunksAreFoundByWalkingWhateverTheirOrder) {
    const std::string audio = Audio(300, 7);
    const std::string info = InfoList({{"INAM", InfoText("Found")}, {"IART", InfoText("Walker")}});
    // These values differ from those of the default fmt chunk, so the fields checked below must
    // come from this one, wherever it stands.
    const std::string fmt = FmtChunk(1, 1, 22050, 44100, 2, 16);
    const std::string bext = Chunk("bext", std::string(602, 'b'));
    const std::string fakeList = "LIST" + U32(4) + "XXXX";  // looks like a chunk inside audio
    const std::string audioWithList = Audio(40) + fakeList + Audio(40);
    // The JUNK payload looks like a data chunk of two bytes. A search for the letters would stop
    // there, while a walk steps over it by the size of the JUNK chunk.
    const std::string junkWithData = Chunk("JUNK", std::string("data") + U32(2) + "zz");
    const struct {
        const char* name;
        std::string chunks;
        std::string expectedAudio;
    } cases[] = {
        {"junk before fmt", Chunk("JUNK", std::string(28, '\0')) + fmt + Chunk("data", audio) + info, audio},
        {"bext between fmt and data", fmt + bext + Chunk("data", audio) + info, audio},
        {"fact chunk", fmt + Chunk("fact", U32(300)) + Chunk("data", audio) + info, audio},
        {"adtl list before the INFO list",
         fmt + Chunk("data", audio) + Chunk("LIST", "adtl" + Chunk("labl", U32(1) + "cue")) + info, audio},
        {"INFO list before the data, as ffmpeg writes", fmt + info + Chunk("data", audio), audio},
        {"the bytes LIST inside the audio", fmt + Chunk("data", audioWithList) + info, audioWithList},
        {"the bytes data inside an earlier chunk", fmt + junkWithData + Chunk("data", audio) + info, audio},
        {"data beyond byte 127", fmt + Chunk("JUNK", std::string(100, '\0')) + Chunk("data", audio) + info,
         audio},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Riff(c.chunks);
        WaveInfo w;
        Load(w, dir.Write("layout.wav", bytes));
        EXPECT_EQ(Tag(w, "INAM"), "Found");
        EXPECT_EQ(Tag(w, "IART"), "Walker");
        EXPECT_EQ(w.m_channels, 1);
        EXPECT_EQ(w.m_samplesPerSec, 22050u);
        EXPECT_EQ(w.m_avgBytesPerSec, 44100u);
        EXPECT_EQ(w.m_bitsPerSample, 16);
        ASSERT_EQ(DataSize(w), c.expectedAudio.size());
        // The positions found are checked against the file's own bytes, so one check fits every
        // order of chunks. The list must be the INFO one, also where an adtl list comes first.
        EXPECT_EQ(bytes.substr(size_t(DataPos(w)), 4), "data");
        EXPECT_EQ(bytes.substr(size_t(DataPos(w)) + 8, DataSize(w)), c.expectedAudio);
        EXPECT_EQ(bytes.substr(size_t(ListPos(w)), 4), "LIST");
        EXPECT_EQ(bytes.substr(size_t(ListPos(w) + 8), 4), "INFO");
    }
}

// The label's text contains the letters INAM, but a list of type adtl is not searched for tags. It
// still counts as a chunk of the layout.
TEST(WaveReader, ListOfAnotherTypeOnlyIsNoInfo) {
    TempDir dir;
    const std::string bytes =
        CommonWave(Audio(10), Chunk("LIST", "adtl" + Chunk("labl", U32(1) + "INAMx")));
    WaveInfo w;
    Load(w, dir.Write("adtl.wav", bytes));
    EXPECT_EQ(w.Layout().InfoList(), nullptr);
    ASSERT_EQ(w.Layout().chunks.size(), 3u);
    EXPECT_EQ(FourCCText(w.Layout().chunks[2].id), "LIST");
    // 36 bytes up to the data chunk, 8 of header and 10 of audio.
    EXPECT_EQ(w.Layout().chunks[2].pos, 54u);
    std::string text;
    EXPECT_EQ(w.GetTag(FourCC("INAM"), text), 0);
}

TEST(WaveReader, DataSizedToTheEndOfTheFileAsWrittenToAPipe) {
    TempDir dir;
    const std::string audio = Audio(500);
    // A writer to a pipe cannot go back to fill in the sizes, so both stay at FFFFFFFF. The list
    // comes before the data and must still be found.
    const std::string bytes = "RIFF" + U32(0xFFFFFFFF) + "WAVE" + FmtChunk() +
                              InfoList({{"INAM", InfoText("Piped")}}) + ChunkWithSize("data", 0xFFFFFFFF, audio);
    WaveInfo w;
    Load(w, dir.Write("pipe.wav", bytes));
    EXPECT_EQ(Tag(w, "INAM"), "Piped");
    // The size is given as the header states it, not cut to the 500 bytes that are there.
    EXPECT_EQ(DataSize(w), 0xFFFFFFFFu);
    EXPECT_EQ(bytes.substr(size_t(DataPos(w)), 4), "data");
}

TEST(WaveReader, ShortFilesReadMissingHeaderBytesAsFF) {
    TempDir dir;
    const std::string full = CommonWave(Audio(100));
    WaveInfo w;
    // The 28 bytes end right behind the sample rate, so that field is real and the byte rate at
    // offset 28 is the first to read as FF.
    Load(w, dir.Write("short.wav", full.substr(0, 28)));
    EXPECT_EQ(w.m_samplesPerSec, 44100u);
    EXPECT_EQ(w.m_avgBytesPerSec, 0xFFFFFFFFu);
    EXPECT_EQ(w.m_bitsPerSample, 0xFFFF);
    EXPECT_EQ(w.m_dataRateDesc, "4194303 KB/s");
    EXPECT_EQ(w.m_bitsDesc, "65535");
    // The file ends before any data chunk, and position 0 says that none was found.
    EXPECT_EQ(DataPos(w), 0u);

    // The same object is loaded again, so fields from the file before must not shine through. Here
    // even the RIFF size is missing.
    Load(w, dir.Write("tiny.wav", "RIFF"));
    EXPECT_EQ(w.m_riffSize, 0xFFFFFFFFu);
    EXPECT_EQ(w.m_sampleRateDesc, "-1");
    EXPECT_EQ(w.m_formatName, "Unknown");
    EXPECT_EQ(w.m_channelsDesc, "Unknown");
    Load(w, dir.Write("empty.wav", ""));
    EXPECT_EQ(w.m_sampleRateDesc, "-1");
}

// Sizes that point anywhere: the reader ends, and reads nothing from outside the chunk it is in.
TEST(WaveReader, DamagedSizesNeitherHangNorReadAcrossChunks) {
    const std::string fmt = FmtChunk();
    // iart defaults to an empty text, so only the case that expects one names it. The size
    // 0xFFFFFFF8 plus the 8 bytes of header is 2^32, which is 0 in 32 bits: a walk with such sums
    // would stand on the same sub-chunk forever. Texts whose size runs past their list are cut at
    // its end, and a list of 2 bytes cannot even hold its type.
    const struct {
        const char* name;
        std::string chunks;
        const char* inam;  // expected INAM, or "" for none
        const char* iart = "";
    } cases[] = {
        {"data size past the end", fmt + ChunkWithSize("data", 0x7FFFFFFF, Audio(50)), ""},
        {"list size past the end", fmt + Chunk("data", Audio(4)) +
                                       ChunkWithSize("LIST", 0xFFFFFFF0, "INFO" + Chunk("INAM", InfoText("Kept"))),
         "Kept"},
        {"sub-chunk size that wraps a 32-bit walk", fmt + Chunk("data", Audio(4)) +
                                                        Chunk("LIST", "INFO" + Chunk("INAM", InfoText("Before")) +
                                                                          ChunkWithSize("IART", 0xFFFFFFF8, "xx")),
         "Before", "xx"},
        {"sub-chunk size past its list", fmt +
                                             Chunk("LIST", "INFO" + ChunkWithSize("INAM", 1000, "Cut")) +
                                             Chunk("data", Audio(4)),
         "Cut"},
        {"zero-sized chunks", fmt + Chunk("JUNK", "") + Chunk("JUNK", "") + Chunk("data", Audio(2)), ""},
        {"list too small for its type", fmt + Chunk("data", Audio(2)) + ChunkWithSize("LIST", 2, "IN"), ""},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WaveInfo w;
        Load(w, dir.Write("damaged.wav", Riff(c.chunks)));
        EXPECT_EQ(Tag(w, "INAM"), c.inam);
        EXPECT_EQ(Tag(w, "IART"), c.iart);
    }
}

TEST(WaveReader, FormatChunkTooShortForAFieldLeavesItZero) {
    TempDir dir;
    // These fields add up to 14 bytes, two short of the 16 that include the bits per sample. Those
    // two must not be taken from the data chunk that follows.
    const std::string waveFormat = Chunk("fmt ", U16(1) + U16(1) + U32(8000) + U32(8000) + U16(1));
    WaveInfo w;
    Load(w, dir.Write("old.wav", Riff(waveFormat + Chunk("data", Audio(16)))));
    EXPECT_EQ(w.m_samplesPerSec, 8000u);
    EXPECT_EQ(w.m_bitsPerSample, 0) << "the 14-byte format has no bits per sample";
    EXPECT_EQ(DataSize(w), 16u);
}

TEST(WaveFile, LittleEndianReadsTakeBytesPastTheEndAsFF) {
    TempDir dir;
    WaveFile file;
    ASSERT_TRUE(file.Open(dir.Write("pos.wav", CommonWave(Audio(2))), false));
    EXPECT_EQ(file.ReadU32At(0), FourCC("RIFF"));
    // The 4 bytes of WAVE, the fmt chunk of 24 and the data chunk of 8 + 2. The file is thus 46
    // bytes long.
    EXPECT_EQ(file.ReadU32At(4), 4u + 24 + 10);
    EXPECT_EQ(file.ReadU16At(22), 2);
    // Bytes 44 and 45 are the audio and fill the low half; 46 and 47 lie past the end and make the
    // high half FFFF.
    EXPECT_EQ(file.ReadU32At(44), 0xFFFF0000u | uint8_t(Audio(2)[1]) << 8 | uint8_t(Audio(2)[0]))
        << "the two bytes past the end read as FF";
    EXPECT_EQ(file.ReadU32At(1 << 20), 0xFFFFFFFFu);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(file.ReadU32At(0), 0xFFFFFFFFu) << "no file open";
}

// A file opened for reading learns its size from its first reads, where they show it; what a parse
// finds must be what it finds with the size from the system (a file opened for writing), around
// every place where the file can end: before, at and after the declared end, inside the window
// read there, and for a list too long for that window.
TEST(WaveReader, TheSizeLearnedByReadingIsTheFilesSize) {
    const std::string list = InfoList({{"INAM", InfoText("End")}, {"ITRK", InfoText("3")}});
    const std::string longList = InfoList({{"ICMT", InfoText(std::string(3000, 'c'))}, {"INAM", InfoText("Long")}});
    const std::string tagged = CommonWave(Audio(20000), list);
    // Takes its bytes by value, so the tagged file that the cases share stays as it is. The RIFF
    // size stands in bytes 4 to 7.
    const auto WithRiffSize = [](std::string bytes, uint32_t size) { return bytes.replace(4, 4, U32(size)); };
    // With 20000 bytes of audio the list lies far behind the first block and has to be read at the
    // end. The block case takes 44 bytes of headers and the list off 4096, so that the file fills
    // the block exactly.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"ends at the declared end", tagged},
        {"a 128-byte trailer after it", tagged + std::string(128, 'T')},
        {"a trailer longer than the window after it", tagged + std::string(2000, 'T')},
        {"declared four bytes short", WithRiffSize(tagged, RiffSize(tagged) - 4)},
        {"cut inside the list", tagged.substr(0, tagged.size() - 5)},
        {"cut inside the audio", tagged.substr(0, 9000)},
        {"cut a byte into the window", tagged.substr(0, tagged.size() - 767)},
        {"smaller than a block", CommonWave(Audio(100), list)},
        {"exactly a block", CommonWave(Audio(4096 - 44 - list.size()), list)},
        {"a list longer than the window", CommonWave(Audio(20000), longList)},
        {"the audio last", Riff(FmtChunk() + list + Chunk("data", Audio(20001)))},
        {"sized as by a pipe", WithRiffSize(tagged, 0xFFFFFFFF)},
        {"sized 0", WithRiffSize(tagged, 0)},
        {"no RIFF header", "RIFX" + tagged.substr(4)},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("end.wav", c.bytes);
        WaveInfo reader;
        reader.SetMode(WaveInfo::kReadOnly);
        ASSERT_TRUE(reader.Open(path)) << reader.LastError();
        EXPECT_EQ(reader.m_file.Size(), c.bytes.size());
        reader.Parse();
        // The writer serves as the measure and saves nothing. Both objects parse the same bytes,
        // so any difference comes from how the size was learned.
        WaveInfo writer;
        writer.SetMode(WaveInfo::kReadWrite);
        ASSERT_TRUE(writer.Open(path)) << writer.LastError();
        writer.Parse();
        EXPECT_EQ(reader.LastError(), writer.LastError());
        EXPECT_EQ(reader.Layout().riffEnd, writer.Layout().riffEnd);
        EXPECT_EQ(reader.Layout().contentEnd, writer.Layout().contentEnd);
        // The loop below uses one index for both lists, so unequal lengths have to stop the test
        // here.
        ASSERT_EQ(reader.Layout().chunks.size(), writer.Layout().chunks.size());
        for (size_t i = 0; i < reader.Layout().chunks.size(); ++i) {
            // A chunk's end and its truncated mark depend on where the file ends, so a wrongly
            // learned size would show here first.
            EXPECT_EQ(reader.Layout().chunks[i].end, writer.Layout().chunks[i].end) << "chunk " << i;
            EXPECT_EQ(reader.Layout().chunks[i].truncated, writer.Layout().chunks[i].truncated) << "chunk " << i;
        }
        for (const char* id : {"INAM", "ITRK", "ICMT"}) {
            // Both strings start empty for each id, so a tag missing from both files compares
            // equal.
            std::string read, written;
            reader.GetTag(IdOf(id), read);
            writer.GetTag(IdOf(id), written);
            EXPECT_EQ(read, written) << id;
        }
        EXPECT_EQ(reader.m_extraTags.size(), writer.m_extraTags.size());
        reader.Close();
        writer.Close();
    }
    // The usual file costs two reads and no more: the head, and the end that holds its list.
    const std::string path = dir.Write("usual.wav", tagged);
    WaveInfo w;
    // Taken before Load, so that reads made while opening the file count among the two.
    const uint64_t before = FileProbe().reads;
    Load(w, path);
    EXPECT_EQ(FileProbe().reads - before, 2u);
    EXPECT_EQ(Tag(w, "INAM"), "End");
}

// A list sized FFFFFFFF before the audio ends where the audio's chunk begins: the audio is no tag.
TEST(WaveReader, AListSizedPastTheFileEndsAtTheNextTopLevelChunk) {
    TempDir dir;
    const std::string audio = Audio(300);
    // The list is put together by hand because its size has to be false. Its tags really end where
    // the data chunk starts.
    const std::string list = "LIST" + U32(0xFFFFFFFF) + "INFO" + Chunk("INAM", InfoText("Piped"));
    const std::string path =
        dir.Write("piped-list.wav", "RIFF" + U32(0xFFFFFFFF) + "WAVE" + FmtChunk() + list + Chunk("data", audio));
    WaveInfo w;
    Load(w, path);
    EXPECT_EQ(Tag(w, "INAM"), "Piped");
    // The message looks at the first extra tag only when the check fails, which is when there is
    // one.
    EXPECT_TRUE(w.m_extraTags.empty()) << FourCCText(w.m_extraTags[0].id) << " read as a tag";
}
