// The bext chunk: its field rules, and saves that never move the audio.
#include <gtest/gtest.h>

#include "wave_test_helpers.h"

using namespace testwav;

namespace {

// A bext payload of the fixed fields (Description set) and a coding history.
std::string BextPayload(const std::string& description, const std::string& history) {
    // The payload is made through Set and Bytes, so it has the form the code under test writes:
    // kFixedSize (602) bytes, then the history. "A=PCM\r\n" has 7 bytes and gives a chunk of 609,
    // and an empty history gives 602. The layouts expected below are counted from these sizes.
    BextChunk bext;
    std::string reason;
    EXPECT_TRUE(bext.Set(BextChunk::kDescription, description, reason)) << reason;
    EXPECT_TRUE(bext.Set(BextChunk::kCodingHistory, history, reason)) << reason;
    return bext.Bytes();
}

// fmt, then the chunks given, then the audio, then an INFO list.
std::string BroadcastWave(const std::string& beforeAudio, const std::string& audio) {
    // The INFO list comes out as LIST:20 in every layout below: 4 bytes for "INFO", 8 for the INAM
    // header, 7 for "Take 1" with its zero, and 1 pad byte.
    return Riff(FmtChunk() + beforeAudio + Chunk("data", audio) + InfoList({{"INAM", InfoText("Take 1")}}));
}

// What one save gave back: the result of WriteBext and the error text, which is read before Close.
struct Saved {
    bool written = false;
    std::string error;
};

// Opens for writing, applies the fields (an empty list of them removes the chunk), saves.
Saved SaveBext(const std::string& path, const std::vector<std::pair<BextChunk::Field, std::string>>& fields,
               uint64_t room = 0) {
    // m_readBext is set before Open, and m_bext then holds the file's own chunk after Parse, or
    // nothing if there is none. The edits below start from that.
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    w.m_readBext = true;
    if (!w.Open(path)) {
        // ADD_FAILURE and not ASSERT, because gtest's fatal assertions can only stand in a
        // function that returns void. The default Saved then tells the caller that nothing was
        // written.
        ADD_FAILURE() << path << ": " << w.LastError();
        return {};
    }
    w.Parse();
    if (fields.empty()) w.m_bext.reset();
    for (const auto& [field, text] : fields) {
        // Made only when the file has no chunk. An existing one is edited in place, so fields that
        // the caller does not name keep their values.
        if (!w.m_bext) w.m_bext.emplace();
        std::string reason;
        EXPECT_TRUE(w.m_bext->Set(field, text, reason)) << reason;
    }
    Saved saved;
    // A room of 0 means no limit. Otherwise it is the greatest length the whole file may reach,
    // not the bytes that may be added. The limit lives just around WriteBext, so opening, parsing
    // and closing run without it.
    if (room) {
        testsupport::FileSizeLimit full(room);
        saved.written = w.WriteBext();
    } else {
        saved.written = w.WriteBext();
    }
    saved.error = w.LastError();
    w.Close();
    return saved;
}

// Reads the chunk with a new WaveInfo, so the answer comes from the file and not from the object
// that saved it. Empty when the file has no bext chunk.
std::optional<BextChunk> ReadBext(const std::string& path) {
    WaveInfo w;
    w.m_readBext = true;
    Load(w, path);
    return w.m_bext;
}

}  // namespace

TEST(BextFields, EachFieldTakesWhatEbuAllowsAndRefusesTheRest) {
    struct Case {
        BextChunk::Field field;
        std::string text;
        bool ok;
        std::string shown;  // Text() after a good one
    };
    // A UMID is written in hex, two digits a byte: 64 digits for the 32-byte form, 128 for the
    // 64-byte one.
    const std::string umid32(64, 'a'), umid64 = std::string(64, '0') + std::string(64, 'F');
    // Most limits come as a pair, the last good text and the first bad one: 256 and 257 bytes,
    // 2^64-1 and 2^64. 2024 is a leap year and 2026 is not. Some good texts come back in another
    // form: hex digits in lower case, loudness with two decimals ("-23.5" as "-23.50"). "-0.05"
    // shows that the sign survives a whole part of 0. Loudness is stored as hundredths in 16 bits,
    // so 400 would need 40000, past the greatest value of 32767.
    const Case cases[] = {
        {BextChunk::kDescription, std::string(256, 'd'), true, std::string(256, 'd')},
        {BextChunk::kDescription, std::string(257, 'd'), false, ""},
        {BextChunk::kOriginator, std::string(32, 'o'), true, std::string(32, 'o')},
        {BextChunk::kOriginator, std::string(33, 'o'), false, ""},
        {BextChunk::kOriginatorReference, std::string(33, 'r'), false, ""},
        {BextChunk::kOriginationDate, "2024-02-29", true, "2024-02-29"},
        {BextChunk::kOriginationDate, "2026-02-29", false, ""},
        {BextChunk::kOriginationDate, "2026-13-01", false, ""},
        {BextChunk::kOriginationDate, "2026/12/24", false, ""},
        {BextChunk::kOriginationDate, "26-12-24", false, ""},
        {BextChunk::kOriginationTime, "23:59:59", true, "23:59:59"},
        {BextChunk::kOriginationTime, "24:00:00", false, ""},
        {BextChunk::kOriginationTime, "12:60:00", false, ""},
        {BextChunk::kOriginationTime, "1:02:03", false, ""},
        {BextChunk::kTimeReference, "18446744073709551615", true, "18446744073709551615"},
        {BextChunk::kTimeReference, "18446744073709551616", false, ""},
        {BextChunk::kTimeReference, "-1", false, ""},
        {BextChunk::kTimeReference, "12x", false, ""},
        {BextChunk::kUMID, umid32, true, umid32},
        {BextChunk::kUMID, umid64, true, std::string(64, '0') + std::string(64, 'f')},
        {BextChunk::kUMID, std::string(63, 'a'), false, ""},
        {BextChunk::kUMID, std::string(63, 'a') + "g", false, ""},
        {BextChunk::kLoudnessValue, "-23.5", true, "-23.50"},
        {BextChunk::kLoudnessValue, "-0.05", true, "-0.05"},
        {BextChunk::kMaxTruePeakLevel, "-1.25", true, "-1.25"},
        {BextChunk::kLoudnessRange, "-23.456", false, ""},
        {BextChunk::kLoudnessRange, "400", false, ""},
        {BextChunk::kLoudnessRange, "1.", false, ""},
        {BextChunk::kCodingHistory, std::string(100000, 'h'), true, std::string(100000, 'h')},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, since one of the texts is 100000 long and would fill the failure
        // output.
        SCOPED_TRACE(std::string(BextChunk::NameOf(c.field)) + "=" + c.text.substr(0, 40));
        BextChunk bext;
        // New for each case, so that a text found in it after a refusal comes from this call.
        std::string reason;
        EXPECT_EQ(bext.Set(c.field, c.text, reason), c.ok) << reason;
        if (c.ok) {
            EXPECT_EQ(bext.Text(c.field), c.shown);
        } else {
            EXPECT_FALSE(reason.empty());
            EXPECT_EQ(bext.Bytes(), BextChunk().Bytes()) << "a refused text leaves the chunk as it was";
        }
    }
}

// Version 1 brought the UMID and version 2 the loudness values. Set raises the version to what the
// field needs and keeps a higher one, so the order in which the fields are set does not matter.
TEST(BextFields, TheVersionRisesWithTheUmidAndTheLoudnessValues) {
    std::string reason;
    BextChunk bext;
    EXPECT_EQ(bext.Version(), 0);
    ASSERT_TRUE(bext.Set(BextChunk::kUMID, std::string(64, '1'), reason));
    EXPECT_EQ(bext.Version(), 1);
    ASSERT_TRUE(bext.Set(BextChunk::kLoudnessValue, "-23", reason));
    EXPECT_EQ(bext.Version(), 2);
    ASSERT_TRUE(bext.Set(BextChunk::kUMID, std::string(64, '2'), reason));
    EXPECT_EQ(bext.Version(), 2) << "a later UMID must not take the version back";
}

TEST(BextFields, FieldsStandAtTheirEbuOffsetsAndAChangeTouchesOnlyItsOwnBytes) {
    // Every byte set, as a chunk of another writer might hold them: no field has a zero to end it.
    std::string payload(BextChunk::kFixedSize, 'x');
    // Each byte from 338 to 421 holds the low byte of its own offset, so a number read from there
    // tells where it was read. 338 is 0x152 and gives 0x52, 345 gives 0x59. The version at 346 and
    // 347 reads 0x5B5A.
    for (size_t i = 338; i < 422; ++i) payload[i] = char(i);
    payload += "A=PCM\r\n";
    BextChunk bext(payload);
    EXPECT_EQ(bext.Text(BextChunk::kOriginator), std::string(32, 'x')) << "a full field ends at its width";
    EXPECT_EQ(bext.TimeReference(), 0x5958575655545352u);  // bytes 338..345, low first
    EXPECT_EQ(bext.Version(), 0x5B5A);
    EXPECT_EQ(bext.Text(BextChunk::kCodingHistory), "A=PCM\r\n");

    std::string reason;
    ASSERT_TRUE(bext.Set(BextChunk::kOriginator, "Radio", reason));
    ASSERT_TRUE(bext.Set(BextChunk::kTimeReference, "258", reason));
    // Built by hand from the old payload, so the comparison covers the bytes that must stay as
    // well. The originator stands at 256 and is 32 wide: 5 letters and 27 zeros, which also clear
    // the old x's. 258 is 0x0102, stored as 02 01, and its string needs the explicit length
    // because of the zeros in it.
    std::string expected = payload;
    expected.replace(256, 32, "Radio" + std::string(27, '\0'));
    expected.replace(338, 8, std::string("\x02\x01\0\0\0\0\0\0", 8));
    EXPECT_EQ(bext.Bytes(), expected);

    // The same text again changes nothing, not even the bytes behind its zero.
    BextChunk again(expected.substr(0, 256) + "Radio" + std::string(1, '\0') + std::string(26, 'z') + expected.substr(288));
    // The originator here is "Radio", a zero and 26 z's. Setting the same text must not clear the
    // z's, or saving an unchanged field would alter the file.
    const std::string before = again.Bytes();
    ASSERT_TRUE(again.Set(BextChunk::kOriginator, "Radio", reason));
    EXPECT_EQ(again.Bytes(), before);
}

TEST(BextFields, AShortChunkReadsAsIfZerosFollowedIt) {
    // A payload of 5 bytes, far short of the fixed fields. Bytes() gives it back filled up to
    // kFixedSize, so a field past its end reads as empty or 0.
    const BextChunk bext(std::string("Short", 5));
    EXPECT_EQ(bext.Text(BextChunk::kDescription), "Short");
    EXPECT_EQ(bext.TimeReference(), 0u);
    EXPECT_EQ(bext.Bytes().size(), BextChunk::kFixedSize);
}

TEST(BextFields, SampleTimeAtTheFilesRate) {
    // 172800000 / 48000 is 3600 seconds, and the next is 61.5 seconds. 2^62 samples are about 26.7
    // thousand million hours; multiplying by 1000 for milliseconds before dividing would overflow
    // 64 bits. A rate of 0 gives an empty text instead of a division by zero.
    EXPECT_EQ(SampleTime(172800000, 48000), "01:00:00.000");
    EXPECT_EQ(SampleTime(44100 * 61 + 22050, 44100), "00:01:01.500");
    EXPECT_EQ(SampleTime(uint64_t(1) << 62, 48000).substr(0, 4), "2668");  // no overflow on the way
    EXPECT_EQ(SampleTime(100, 0), "");
}

TEST(BextSave, FixedFieldsAndAShorterHistoryAreWrittenInPlace) {
    TempDir dir;
    const std::string audio = Audio(3000);
    const std::string original = BroadcastWave(Chunk("bext", BextPayload("Old", "A=PCM,F=44100,W=16,M=stereo\r\n")), audio);
    const std::string path = dir.Write("take.wav", original);
    // The old history has 29 bytes and the new one 7. The chunk keeps its size of 631, so nothing
    // behind it moves, and the 22 bytes left over must no longer read as history.
    ASSERT_TRUE(SaveBext(path, {{BextChunk::kDescription, "New"}, {BextChunk::kCodingHistory, "A=PCM\r\n"}}).written);

    const std::string saved = ReadFile(path);
    ASSERT_EQ(saved.size(), original.size());
    EXPECT_EQ(Layout(saved), Layout(original));
    // Where the bext payload starts: the RIFF header (12), the fmt chunk with its header (24) and
    // the bext header (8).
    const size_t payload = 12 + 24 + 8;
    // Only the description's bytes and the history's differ.
    for (size_t i = 0; i < saved.size(); ++i) {
        const bool description = i >= payload && i < payload + 256;
        // 30 bytes: the 29 of the old history and the pad byte that its odd size needs.
        const bool history = i >= payload + BextChunk::kFixedSize && i < payload + BextChunk::kFixedSize + 30;
        if (!description && !history) {
            ASSERT_EQ(saved[i], original[i]) << "byte " << i;
        }
    }
    const auto bext = ReadBext(path);
    ASSERT_TRUE(bext);
    EXPECT_EQ(bext->Text(BextChunk::kDescription), "New");
    EXPECT_EQ(bext->Text(BextChunk::kCodingHistory), "A=PCM\r\n");
}

TEST(BextSave, AGrowingChunkTakesJunkRoomBeforeTheAudioOrGoesBehindIt) {
    const std::string audio = Audio(1001);  // odd: the data chunk has a pad byte
    const std::string bext = Chunk("bext", BextPayload("Take", ""));
    const std::string longHistory(300, 'h');
    struct Case {
        const char* what;
        std::string beforeAudio;
        std::vector<std::pair<BextChunk::Field, std::string>> fields;
        std::string layout;  // after the save
    };
    // Sizes leave out the 8-byte header, but room is counted with it. A new bext takes 610 bytes:
    // from JUNK:1024 (1032) that leaves 422, a JUNK:414. A 300-byte history makes it 910: the old
    // chunk and JUNK:400 give 610 + 408, which leaves 108, a JUNK:100. JUNK:606 (614) would leave
    // 4 bytes, too few for a header, so that JUNK is passed over and the chunk goes to the end.
    const Case cases[] = {
        {"a new chunk in a recorder's JUNK", Chunk("JUNK", std::string(1024, '\0')), {{BextChunk::kOriginator, "Me"}},
         "fmt :16 bext:602 JUNK:414 data:1001 LIST:20"},
        {"a new chunk that fills the JUNK exactly", Chunk("JUNK", std::string(602, '\0')), {{BextChunk::kOriginator, "Me"}},
         "fmt :16 bext:602 data:1001 LIST:20"},
        {"a longer history into the JUNK behind the chunk", bext + Chunk("JUNK", std::string(400, '\0')),
         {{BextChunk::kCodingHistory, longHistory}}, "fmt :16 bext:902 JUNK:100 data:1001 LIST:20"},
        {"a longer history into JUNK elsewhere, the old chunk JUNK", bext + Chunk("LIST", "adtl") + Chunk("JUNK", std::string(1000, '\0')),
         {{BextChunk::kCodingHistory, longHistory}}, "fmt :16 JUNK:602 LIST:4 bext:902 JUNK:90 data:1001 LIST:20"},
        {"no room: a new chunk after the last", "", {{BextChunk::kOriginator, "Me"}},
         "fmt :16 data:1001 LIST:20 bext:602"},
        {"JUNK too small for a header of its own behind it", Chunk("JUNK", std::string(606, '\0')),
         {{BextChunk::kOriginator, "Me"}}, "fmt :16 JUNK:606 data:1001 LIST:20 bext:602"},
        {"a longer history and no room: behind, the old chunk JUNK", bext, {{BextChunk::kCodingHistory, longHistory}},
         "fmt :16 JUNK:602 data:1001 LIST:20 bext:902"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string original = BroadcastWave(c.beforeAudio, audio);
        const std::string path = dir.Write("take.wav", original);
        const Saved saved = SaveBext(path, c.fields);
        ASSERT_TRUE(saved.written) << saved.error;
        const std::string bytes = ReadFile(path);
        EXPECT_EQ(Layout(bytes), c.layout);
        EXPECT_TRUE(WalksToTheRiffEnd(bytes));
        // Taken from the original, then used for both files: the data chunk must stand at the same
        // offset with the same header and audio. Players and other chunks may refer to places in
        // the audio, and moving it would mean rewriting the whole file.
        const size_t dataPos = original.find("data");
        EXPECT_EQ(bytes.find("data"), dataPos) << "the audio never moves";
        EXPECT_EQ(bytes.substr(dataPos, 8 + audio.size()), original.substr(dataPos, 8 + audio.size()));
        // The first and the last match agree, so there is no second one. The check of m_bext below
        // shows that there is one at all. An old chunk left behind under its own name would fail
        // here.
        EXPECT_EQ(bytes.find("bext"), bytes.rfind("bext")) << "one bext chunk";

        WaveInfo w;
        w.m_readBext = true;
        Load(w, path);
        ASSERT_TRUE(w.m_bext);
        for (const auto& [field, text] : c.fields) EXPECT_EQ(w.m_bext->Text(field), text);
        EXPECT_EQ(Tag(w, "INAM"), "Take 1");
        // These cases start with a chunk whose description is "Take". It must come along when the
        // chunk grows or moves, though the edit names only the history.
        if (c.beforeAudio.starts_with("bext")) {
            EXPECT_EQ(w.m_bext->Text(BextChunk::kDescription), "Take");
        }
    }
}

TEST(BextSave, RemovingTheChunkLeavesJunkOfItsSize) {
    TempDir dir;
    const std::string original = BroadcastWave(Chunk("bext", BextPayload("Gone", "A=PCM\r\n")), Audio(100));
    const std::string path = dir.Write("take.wav", original);
    ASSERT_TRUE(SaveBext(path, {}).written);
    const std::string bytes = ReadFile(path);
    // The JUNK takes over the size of the chunk, 602 + 7 = 609, so the audio stays where it was.
    EXPECT_EQ(Layout(bytes), "fmt :16 JUNK:609 data:100 LIST:20");
    EXPECT_EQ(bytes.find("Gone"), std::string::npos) << "the removed texts are zeroed";
    EXPECT_EQ(bytes.substr(0, 36), original.substr(0, 36));
    // The old chunk starts at 36, behind the RIFF header and fmt, and takes 618 bytes: 8 of
    // header, 609 of payload and 1 pad byte. All before and behind it must be unchanged.
    EXPECT_EQ(bytes.substr(36 + 618), original.substr(36 + 618));
    EXPECT_FALSE(ReadBext(path));
    // A file without one is left alone.
    ASSERT_TRUE(SaveBext(path, {}).written);
    // Removing what is not there counts as a success and writes no different byte.
    EXPECT_EQ(ReadFile(path), bytes);
}

// Readers take the first bext chunk. A save that would put the new one behind a second one, which
// readers would then find, is refused; one in place is made; a removal leaves none.
TEST(BextSave, ASecondBextChunkIsNeverTakenForTheOneSaved) {
    // Follows the first chunk directly, with no JUNK anywhere. A first chunk of 16 bytes cannot
    // grow to 602 where it is, and the only other place is the end of the file, behind this one.
    const std::string second = Chunk("bext", BextPayload("Second", ""));
    const struct {
        const char* name;
        std::string first;
        std::vector<std::pair<BextChunk::Field, std::string>> fields;  // none: the chunk removed
        bool saved;
        std::string layout;
    } cases[] = {
        {"rewritten in place", Chunk("bext", BextPayload("First", "")), {{BextChunk::kDescription, "New"}}, true,
         "fmt :16 bext:602 bext:602 data:100 LIST:20"},
        {"too short to hold it", Chunk("bext", std::string(16, '\0')), {{BextChunk::kDescription, "New"}}, false,
         "fmt :16 bext:16 bext:602 data:100 LIST:20"},
        {"removed", Chunk("bext", BextPayload("First", "")), {}, true, "fmt :16 JUNK:602 JUNK:602 data:100 LIST:20"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string original = BroadcastWave(c.first + second, Audio(100));
        const std::string path = dir.Write("two.wav", original);
        const Saved saved = SaveBext(path, c.fields);
        EXPECT_EQ(saved.written, c.saved) << saved.error;
        const std::string after = ReadFile(path);
        EXPECT_EQ(Layout(after), c.layout);
        const std::optional<BextChunk> back = ReadBext(path);
        if (!c.saved) {
            // The refusal must name its cause and come before any change to the file.
            EXPECT_NE(saved.error.find("a second bext chunk"), std::string::npos) << saved.error;
            EXPECT_EQ(after, original);
        } else if (c.fields.empty()) {
            EXPECT_FALSE(back);
            // Both chunks became JUNK, and the text of the second is zeroed too. Had only the
            // first gone, readers would now find the second.
            EXPECT_EQ(after.find("Second"), std::string::npos);
        } else {
            ASSERT_TRUE(back);
            EXPECT_EQ(back->Text(BextChunk::kDescription), "New");
        }
    }
}

// A trailer moves behind the appended chunk with the zeros before it, and is never left a multiple
// of 8 zeros behind the chunks: peers walk through 8 zeros as an empty chunk, and an old list
// there would read to them as the file's tags.
TEST(BextSave, AChunkAppendedAfterATrailerMovesTheTrailerBehindIt) {
    TempDir dir;
    // A list outside the RIFF data, which must stay outside it and out of reach of a reader that
    // walks on past the end.
    const std::string stale = InfoList({{"INAM", InfoText("Stale title")}});
    const struct {
        const char* name;
        std::string trailer;  // the bytes after the RIFF data, zeros first
        size_t zerosAfter;    // zeros before the trailer's first other byte after the save
    } cases[] = {
        {"an ID3v1 tag right behind", "TAG" + std::string(125, 'x'), 0},
        {"a list hidden by 3 zeros", std::string(3, '\0') + stale, 3},
        {"a list behind 8 zeros gets one more", std::string(8, '\0') + stale, 9},
        {"... and behind 16", std::string(16, '\0') + stale, 17},
        {"a list behind 700 zeros, which the chunk grows into", std::string(700, '\0') + stale, 90},
        {"... and one it would leave 8 zeros behind it", std::string(618, '\0') + stale, 618},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trailer is added after Riff() has counted its size, so the RIFF size does not cover
        // it. The appended chunk takes 610 bytes. 700 zeros can hold it and leave 90. 618 would
        // leave 8, a multiple of 8, so there the chunk goes in front and all 618 zeros move behind
        // it.
        const std::string original = Riff(FmtChunk() + Chunk("data", Audio(64))) + c.trailer;
        const std::string path = dir.Write("take.wav", original);
        ASSERT_TRUE(SaveBext(path, {{BextChunk::kDescription, "With trailer"}}).written);
        const std::string bytes = ReadFile(path);
        // The size field does not count "RIFF" and itself, 8 bytes together.
        const size_t riffEnd = RiffSize(bytes) + 8;
        const std::string rest = c.trailer.substr(c.trailer.find_first_not_of('\0'));
        EXPECT_EQ(bytes.substr(riffEnd), std::string(c.zerosAfter, '\0') + rest);
        EXPECT_EQ(ReadBext(path)->Text(BextChunk::kDescription), "With trailer");
        // The chunk now exists and fits in place. The zeros must not grow again either: 8 became 9
        // in the first save and must stay 9.
        ASSERT_TRUE(SaveBext(path, {{BextChunk::kDescription, "With trailer"}}).written);
        EXPECT_EQ(ReadFile(path), bytes) << "a second identical save changed the file";
    }
}

TEST(BextSave, RefusalsAndAFullDiskLeaveTheFileAsItWas) {
    TempDir dir;
    // A data chunk sized 0 as the last: whatever follows would read as its audio.
    const std::string emptyData = Riff(FmtChunk() + Chunk("data", ""));
    const std::string a = dir.Write("empty.wav", emptyData);
    const Saved refused = SaveBext(a, {{BextChunk::kDescription, "x"}});
    EXPECT_FALSE(refused.written);
    EXPECT_NE(refused.error.find("sized 0"), std::string::npos) << refused.error;
    EXPECT_EQ(ReadFile(a), emptyData);

    const std::string original = BroadcastWave("", Audio(200));
    const std::string b = dir.Write("full.wav", original);
    // The new chunk needs 610 bytes and the limit leaves 100, so the write can fail with part of
    // the chunk already in the file. The comparison below shows that such a part is taken back.
    const Saved full = SaveBext(b, {{BextChunk::kDescription, "x"}}, original.size() + 100);
    EXPECT_FALSE(full.written);
    EXPECT_FALSE(full.error.empty());
    EXPECT_EQ(ReadFile(b), original);
}

TEST(BextSave, AnInfoSaveAfterwardsKeepsTheChunk) {
    TempDir dir;
    const std::string path = dir.Write("take.wav", BroadcastWave("", Audio(200)));
    ASSERT_TRUE(SaveBext(path, {{BextChunk::kDescription, "Kept"}}).written);
    // The bext chunk was appended behind the INFO list, so the list has no free room after it. A
    // 500-byte comment makes it outgrow its 20 bytes, and it must find its place without writing
    // over the bext chunk.
    ASSERT_TRUE(Save(path, {{"ICMT", Long(500)}}));
    const std::string bytes = ReadFile(path);
    EXPECT_TRUE(WalksToTheRiffEnd(bytes));
    WaveInfo w;
    w.m_readBext = true;
    Load(w, path);
    EXPECT_EQ(Tag(w, "ICMT"), Long(500));
    EXPECT_EQ(Tag(w, "INAM"), "Take 1");
    ASSERT_TRUE(w.m_bext);
    EXPECT_EQ(w.m_bext->Text(BextChunk::kDescription), "Kept");
}

TEST(BextRead, CostsNoReadsBeyondThoseOfAPlainRead) {
    TempDir dir;
    const std::string plain = dir.Write("plain.wav", BroadcastWave("", Audio(20000)));
    const std::string broadcast =
        dir.Write("bwf.wav", BroadcastWave(Chunk("bext", BextPayload("Take", "A=PCM\r\n")), Audio(20000)));
    // Counts the reads of one load as the difference of the FileProbe counter, which runs on
    // through the whole process. Each file is compared with itself, with and without m_readBext.
    // For the plain file this shows that looking for a chunk that is not there costs no extra
    // read.
    auto readsOf = [](const std::string& path, bool bext) {
        WaveInfo w;
        w.m_readBext = bext;
        const uint64_t before = FileProbe().reads;
        Load(w, path);
        return FileProbe().reads - before;
    };
    EXPECT_EQ(readsOf(plain, true), readsOf(plain, false));
    EXPECT_EQ(readsOf(broadcast, true), readsOf(broadcast, false)) << "a bext chunk in the head block costs no read";
}

TEST(BextSave, TheJunkThatKeepsRoomForAnRf64ConversionStaysFree) {
    TempDir dir;
    // An RF64 file needs a ds64 chunk of 28 bytes as its first, and a JUNK of that size in front
    // of fmt keeps the place for it.
    const std::string original = Riff(Chunk("JUNK", std::string(28, '\0')) + FmtChunk() + Chunk("data", Audio(100)));
    const std::string path = dir.Write("take.wav", original);
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    // A small chunk is used because it would fit: 24 bytes with its header, out of the 36 of the
    // JUNK, with 12 left for a JUNK:4. A bext chunk of 610 would go to the end in any case and
    // show nothing.
    ASSERT_TRUE(w.WriteChunk(FourCC("MD5 "), std::string(16, '\x5A'))) << w.LastError();
    // Closed before the file is read back through another handle, and a failure to close fails the
    // test.
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(Layout(ReadFile(path)), "JUNK:28 fmt :16 data:100 MD5 :16");
}
