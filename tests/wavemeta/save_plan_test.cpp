// Where a save puts what, decided from a walked layout alone: files built in memory, walked, and
// planned without a file on disk. Each write reads "pos:length", "L" for the one that holds the
// list, "s" for one that waits for a sync.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/wav_builder.h"
#include "wavemeta/info_list.h"
#include "wavemeta/save_plan.h"

using namespace testwav;

namespace {

// Bytes in memory walked as a file is (what follows the chunks read whole, as a walk for saving
// reads a short tail).
struct MemoryFile {
    // Its bytes start at file position 0, so their count is also the file's size and a position in
    // the file is an index into them.
    HeldBytes held;
    uint64_t Size() const { return held.bytes.size(); }
    uint32_t ReadU32At(uint64_t pos) const { return held.ReadU32At(pos); }
};

// Walks the bytes for the chunks, then fills in by hand what the plan needs to know of the tail:
// how many zeros follow the chunks, and the bytes from the first nonzero one on. With 30 zeros and
// a 128-byte trailer behind chunks that end at 144, tailZeros is 30 and the trailer starts at 174.
RiffLayout LayoutOf(const std::string& bytes) {
    MemoryFile file{{0, bytes}};
    RiffLayout layout;
    // EXPECT, because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns a layout.
    EXPECT_TRUE(WalkChunks(file, layout));
    // A contentEnd past the last byte is cut back to it; otherwise lead, which is at most the byte
    // count, could be smaller than end and the unsigned difference below would wrap around.
    const size_t end = size_t(std::min<uint64_t>(layout.contentEnd, bytes.size()));
    // With nothing but zeros behind the chunks, or nothing at all, the search gives npos; the
    // minimum turns that into the end of the file, which leaves an empty trailer.
    const size_t lead = std::min(bytes.find_first_not_of('\0', end), bytes.size());
    layout.tailZeros = lead - end;
    layout.trailer = bytes.substr(lead);
    layout.walkable = true;
    return layout;
}

// Lists the writes in the order the plan makes them, so a comparison checks their order as well as
// their places: "144:L20 4:4" is the list at 144 and after it the RIFF size at 4.
std::string Writes(const SavePlan& plan) {
    std::string out;
    for (size_t i = 0; i < plan.writes.size(); ++i) {
        // The length comes from the plan, not from the write's bytes: before PlaceList those lack
        // the list, and a long run of zeros is never among them. A listWrite of -1 matches no
        // index, so no write is then marked "L".
        out += (out.empty() ? "" : " ") + std::to_string(plan.writes[i].pos) + ":" +
               (int(i) == plan.listWrite ? "L" : "") + std::to_string(plan.Length(i)) +
               (plan.writes[i].syncFirst ? "s" : "");
    }
    return out;
}

const std::string kFmt = FmtChunk();  // 12 to 36; a data chunk follows at 36
// 12 bytes up to and including "INFO", 8 of the sub-chunk's header and 4 for the text with its
// zero.
const std::string kOldInfo = InfoList({{"INAM", InfoText("Old")}});  // 24 bytes

}  // namespace

// The plan places the list by its size before it is rendered: the two must agree, for every kind
// of sub-chunk.
TEST(InfoList, ItsSizeIsTheLengthRendered) {
    // The braces evaluate their members from left to right, so text.empty() is asked before the
    // text is moved away; keep this order if the call is rewritten.
    const auto row = [](const char (&id)[5], std::string text, std::optional<std::string> tail = std::nullopt) {
        return InfoEntry{text.empty() ? 0 : 1, FourCC(id), std::move(text), std::move(tail)};
    };
    // Without a stored tail, "Pop" is sized 3 and its pad byte doubles as the ending zero, while
    // "Rock" counts a zero of its own, 5, and then needs a pad byte. A stored tail follows its
    // text unchanged and is counted: "ab" with two bytes makes 4 and no pad. The other sub-chunks
    // get no ending zero, just the pad byte where their size is odd.
    const struct {
        const char* name;
        std::vector<InfoEntry> rows;
        std::vector<ExtraInfoEntry> extras;
        const char* rendered;  // after "LIST", the size and "INFO"
    } cases[] = {
        {"empty", {}, {}, ""},
        {"odd and even texts", {row("INAM", "Pop"), row("IART", "Rock")}, {}, "INAM3:Pop. IART5:Rock.."},
        {"a stored tail, odd and even", {row("ICMT", "ab", std::string("\0x", 2)), row("ISFT", "ab", std::string(1, '\0'))},
         {}, "ICMT4:ab.x ISFT3:ab.."},
        {"an empty text kept as stored", {row("ICOP", "", std::string())}, {}, "ICOP0:"},
        {"other sub-chunks, odd and even", {}, {{FourCC("ITRK"), "5"}, {FourCC("IXYZ"), "ab"}}, "ITRK1:5. IXYZ2:ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text already in the buffer shows that rendering appends. With these 6 bytes in front,
        // the list's size stands at 10, "INFO" at 14 and the first sub-chunk at 18.
        std::string out = "before";
        RenderInfoList(c.rows, c.extras, out);
        ASSERT_EQ(out.size(), 6 + InfoListSize(c.rows, c.extras));
        ASSERT_EQ(out.substr(6, 4) + out.substr(10 + 4, 4), "LISTINFO");
        // A chunk's size leaves out its own 8-byte header, so the empty list, 12 bytes long, says
        // 4.
        EXPECT_EQ(ReadU32(out, 10), out.size() - 6 - 8);
        // The sub-chunks as "id" size ":" data, zero bytes as dots.
        std::string subChunks;
        for (size_t pos = 18; pos + 8 <= out.size();) {
            const uint32_t size = ReadU32(out, pos + 4);
            // The pad byte is taken along although the size does not count it, so that one that is
            // missing or not zero shows in the comparison.
            std::string data = out.substr(pos + 8, size + size % 2);
            std::replace(data.begin(), data.end(), '\0', '.');
            subChunks += (subChunks.empty() ? "" : " ") + out.substr(pos, 4) + std::to_string(size) + ":" + data;
            pos += 8 + size + size % 2;
        }
        EXPECT_EQ(subChunks, c.rendered);
    }
}

TEST(SavePlan, WhereTheListGoesForEachLayout) {
    const std::string audio = Audio(100);  // data 36 to 144
    const struct {
        const char* name;
        std::string file;
        // The whole list with its 8-byte header, as InfoListSize counts it.
        uint64_t listSize;
        // The order keeps the chunks walkable between writes. For the 40-byte list over a 24-byte
        // one, JUNK of 16 bytes goes behind the old end at 168 and the RIFF size takes it in, and
        // then the list covers 144 to 184. An old list elsewhere turns into JUNK only after a
        // sync, when the new one is already written.
        const char* writes;
        // Where the RIFF data ends after the save; the size field at 4 holds this less 8.
        uint64_t newEnd;
        // The length of the file, which is more than newEnd where zeros or a trailer follow. A
        // list cut from 24 to 12 bytes ends the RIFF data at 156, but the file keeps its 168
        // bytes.
        uint64_t newSize;
        // True where the first write starts at or behind the old end of the chunks, so that it
        // leaves them as they were. A trailer may lie there: the write at 144 that moves one still
        // counts.
        bool firstIsBeyond;
    } cases[] = {
        {"untagged: appended", CommonWave(audio), 20, "144:L20 4:4", 164, 164, true},
        {"odd audio without its pad byte: the pad written first", Riff(kFmt + Chunk("data", Audio(99), false)), 20,
         "143:L21 4:4", 164, 164, true},
        {"a list at the end of its old length: in place", CommonWave(audio, kOldInfo), 24, "144:L24 4:4", 168, 168,
         false},
        {"a shorter list at the end: the rest JUNK, outside the RIFF size and zeroed", CommonWave(audio, kOldInfo), 12,
         "144:L24 4:4 156:8", 156, 168, false},
        {"a longer list at the end: the room grown into is JUNK first", CommonWave(audio, kOldInfo), 40,
         "168:16 4:4 144:L40 4:4", 184, 184, true},
        {"two bytes longer: a JUNK chunk behind the list makes room for a JUNK header",
         CommonWave(audio, kOldInfo), 26, "168:10 4:4 144:L34 4:4", 178, 178, true},
        {"a list before the audio with JUNK behind it: in place, the rest stays JUNK",
         Riff(kFmt + kOldInfo + Chunk("JUNK", std::string(40, '\0')) + Chunk("data", audio)), 36, "36:L72 4:4", 216,
         216, false},
        {"a list before the audio that outgrows its room: moved behind the audio, the old one JUNK",
         Riff(kFmt + kOldInfo + Chunk("data", audio)), 40, "168:L40 4:4 36:24s", 208, 208, true},
        {"two lists: the first rewritten in place, the second JUNK",
         Riff(kFmt + kOldInfo + Chunk("data", audio) + kOldInfo), 24, "36:L24 4:4 168:24s", 192, 192, false},
        {"an empty data chunk at the end stays behind the list", Riff(kFmt + Chunk("data", "")), 20,
         "44:20 4:4 36:L28 4:4", 64, 64, true},
        {"audio sized to the end of the file gets its size with the list",
         "RIFF" + U32(0xFFFFFFFF) + "WAVE" + kFmt + ChunkWithSize("data", 0xFFFFFFFF, audio), 20,
         "144:L20 40:4 4:4", 164, 164, true},
        {"a trailer moves behind the list", CommonWave(audio) + "TAG" + std::string(125, 't'), 20, "144:L148 4:4",
         164, 292, true},
        {"a trailer after zeros that the list ends before stays",
         CommonWave(audio) + std::string(30, '\0') + "TAG" + std::string(125, 't'), 20, "144:L20 4:4", 164, 302,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavePlan plan = PlanInfoSave(LayoutOf(c.file), c.listSize);
        ASSERT_FALSE(plan.Refused()) << plan.refusal;
        EXPECT_EQ(Writes(plan), c.writes);
        EXPECT_EQ(plan.newEnd, c.newEnd);
        EXPECT_EQ(plan.newSize, c.newSize);
        EXPECT_EQ(plan.firstIsBeyond, c.firstIsBeyond);
        // The size field is written even where the end does not move, as for a list rewritten at
        // its old length.
        EXPECT_TRUE(plan.riffSizeWritten);
    }
}

// What a save writes besides the list, byte for byte.
TEST(SavePlan, TheBytesAroundTheList) {
    const std::string audio = Audio(100);
    {
        SCOPED_TRACE("shrunk at the end");
        SavePlan plan = PlanInfoSave(LayoutOf(CommonWave(audio, kOldInfo)), 12);
        // Stands in for the real rendering and must append exactly as many bytes as the plan was
        // made for: 4 + 4 + 4 = 12.
        plan.PlaceList([](std::string& out) { out += "LIST" + U32(4) + "INFO"; });
        ASSERT_EQ(plan.writes.size(), 3u);
        // The old list's 24 bytes are filled to the last: 12 of list, an 8-byte JUNK header and 4
        // zeros. Until the RIFF size shrinks, the chunks still walk to the old end at 168.
        EXPECT_EQ(plan.writes[0].bytes, "LIST" + U32(4) + "INFO" + "JUNK" + U32(4) + std::string(4, '\0'));
        EXPECT_EQ(plan.writes[1].bytes, U32(156 - 8));
        EXPECT_EQ(plan.writes[2].bytes, std::string(8, '\0')) << "the JUNK header past the RIFF end zeroed";
    }
    {
        SCOPED_TRACE("appended behind odd audio that lacks its pad byte");
        SavePlan plan = PlanInfoSave(LayoutOf(Riff(kFmt + Chunk("data", Audio(99), false))), 12);
        plan.PlaceList([](std::string& out) { out += "LIST" + U32(4) + "INFO"; });
        // The plan already holds the pad byte in this write, and the list goes in behind it: 13
        // bytes from 143 on.
        EXPECT_EQ(plan.writes[0].bytes, std::string(1, '\0') + "LIST" + U32(4) + "INFO");
        EXPECT_EQ(plan.listWrite, -1) << "placed";
        EXPECT_EQ(plan.Length(0), plan.writes[0].bytes.size());
    }
    {
        SCOPED_TRACE("appended before a trailer that moves behind it");
        const std::string trailer = "TAG" + std::string(125, 't');
        SavePlan plan = PlanInfoSave(LayoutOf(CommonWave(audio) + trailer), 12);
        plan.PlaceList([](std::string& out) { out += "LIST" + U32(4) + "INFO"; });
        // Here the held bytes belong behind the list, so PlaceList puts it in front of them.
        EXPECT_EQ(plan.writes[0].bytes, "LIST" + U32(4) + "INFO" + trailer);
    }
    {
        SCOPED_TRACE("a stray pad byte behind odd audio");
        // The third argument is the byte found in the pad's place, at 36 + 8 + 99 = 143. One that
        // is not zero costs a write of its own, made before the RIFF size; a zero costs none, as
        // the last check shows.
        const SavePlan plan = PlanInfoSave(LayoutOf(Riff(kFmt + Chunk("data", Audio(99)))), 12, 0x55);
        EXPECT_EQ(Writes(plan), "144:L12 143:1 4:4");
        EXPECT_EQ(plan.writes[1].bytes, std::string(1, '\0'));
        EXPECT_EQ(Writes(PlanInfoSave(LayoutOf(Riff(kFmt + Chunk("data", Audio(99)))), 12, 0)), "144:L12 4:4");
    }
}

// A JUNK chunk's payload can be as long as the tags: a long run of its zeros is planned, not held.
TEST(SavePlan, LongRunsOfZerosAreNotHeld) {
    const std::string audio = Audio(100);
    const uint64_t grownBy = 1 << 20;
    const SavePlan grown = PlanInfoSave(LayoutOf(CommonWave(audio, kOldInfo)), 24 + grownBy);
    ASSERT_EQ(Writes(grown), "168:" + std::to_string(grownBy) + " 4:4 144:L" + std::to_string(24 + grownBy) + " 4:4");
    // Eight bytes are held for a write of 1 MiB; Size and At supply the zeros that follow.
    EXPECT_EQ(grown.writes[0].bytes, "JUNK" + U32(uint32_t(grownBy - 8)));
    EXPECT_EQ(grown.writes[0].At(8), '\0');
    EXPECT_EQ(grown.writes[0].At(grownBy - 1), '\0');

    // A trailer that moves stands behind the run.
    const std::string trailer = "TAG" + std::string(125, 't');
    const SavePlan moved = PlanInfoSave(LayoutOf(CommonWave(audio, kOldInfo) + trailer), 24 + grownBy);
    const PlannedWrite& junk = moved.writes[0];
    EXPECT_EQ(junk.Size(), grownBy + trailer.size());
    // The held bytes join header and trailer with no gap, so an index into them is not an offset
    // into the write: index 8 is the trailer's 'T', while At(8) is a zero of the run. Code that
    // carries out a plan has to go by At and Size or allow for the run.
    EXPECT_EQ(junk.bytes, "JUNK" + U32(uint32_t(grownBy - 8)) + trailer);
    EXPECT_EQ(junk.At(grownBy - 1), '\0');
    EXPECT_EQ(junk.At(grownBy), 'T');

    // Rendered into its write, the list stands before the run of the JUNK behind it.
    SavePlan shrunk = PlanInfoSave(LayoutOf(CommonWave(audio, InfoList({{"ICMT", std::string(grownBy, 'c')}}))), 12);
    shrunk.PlaceList([](std::string& out) { out += "LIST" + U32(4) + "INFO"; });
    const PlannedWrite& list = shrunk.writes[0];
    // The old list took 12 + 8 + 1 MiB bytes. The new one takes 12 and the JUNK header 8, which
    // leaves exactly 1 MiB of payload.
    EXPECT_EQ(list.bytes, "LIST" + U32(4) + "INFO" + "JUNK" + U32(uint32_t(grownBy)));
    EXPECT_EQ(list.Size(), 12 + 8 + grownBy) << "the room of the old list";
    EXPECT_EQ(list.At(20), '\0');
    EXPECT_EQ(list.At(12), 'J');
}

TEST(SavePlan, RefusalsPlanNoWrites) {
    const std::string audio = Audio(100);
    RiffLayout nearLimit = LayoutOf(CommonWave(audio));
    RiffChunk& nearLimitData = nearLimit.chunks.back();
    // The layout alone is moved up to the limit, as no bytes of that length are needed to plan.
    // Another 20 bytes would end the file at 0x10000000C, and its RIFF size, 8 less, no longer
    // fits 32 bits. All four ends move together so that the layout stays consistent.
    nearLimitData.payloadEnd = nearLimitData.end = nearLimit.contentEnd = nearLimit.fileSize = 0xFFFFFFF8;
    RiffLayout rf64Piped = LayoutOf("RIFF" + U32(0xFFFFFFFF) + "WAVE" + kFmt + ChunkWithSize("data", 0xFFFFFFFF, audio));
    // A ds64 position is enough to make the plan treat the file as RF64, though fmt stands at 12
    // here. Without it the same bytes are accepted, and the audio's size is written at 40.
    rf64Piped.ds64 = 12;
    RiffLayout bigTail = LayoutOf(CommonWave(audio) + "TAG");
    // The trailer is just 3 bytes; what brings the refusal is that the layout says its tail is not
    // known.
    bigTail.tailKnown = false;
    const struct {
        const char* name;
        RiffLayout layout;
        // The first case is 8 bytes more than 4 GiB because the list's size field leaves out the
        // header: 0x100000000 is the smallest value that does not fit it.
        uint64_t listSize;
        const char* refusal;
    } cases[] = {
        {"tags past 4 GiB", LayoutOf(CommonWave(audio)), 0x100000008, "the tags are too long for a RIFF file"},
        {"a file grown past 4 GiB", nearLimit, 20, "the file would grow past the RIFF limit of 4 GiB"},
        {"RF64 audio without a size", rf64Piped, 20, "its ds64 chunk does not give the audio's size"},
        {"a tail too long to move", bigTail, 20, "too many bytes follow the RIFF data to move them behind the tags"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavePlan plan = PlanInfoSave(c.layout, c.listSize);
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_TRUE(plan.writes.empty());
    }
}

TEST(SavePlan, WhereAChunkOfTheRecordsOwnGoes) {
    const std::string audio = Audio(100);
    const std::string bext = Chunk("bext", std::string(40, 'b'));  // 48 bytes
    const std::string junk = Chunk("JUNK", std::string(56, '\0'));  // 64 bytes
    const std::string bigJunk = Chunk("JUNK", std::string(96, '\0'));
    const struct {
        const char* name;
        std::string file;
        // No value asks for the chunk to be removed, which is not the same as an empty payload.
        std::optional<std::string> payload;
        // Unlike a list save, these plans write the RIFF size just where the end moves. In JUNK
        // the payload goes first and the header last: 20 bytes and a new JUNK header fill 44 to
        // 72, and until the write at 36 the old JUNK header still covers them.
        const char* writes;
        uint64_t newEnd;
    } cases[] = {
        {"as long as the old one or shorter: its payload in place", Riff(kFmt + bext + Chunk("data", audio)),
         std::string(30, 'n'), "44:40", 192},
        {"longer, the JUNK after it taken in: payload first, then the header", Riff(kFmt + bext + junk + Chunk("data", audio)),
         std::string(60, 'n'), "44:68 36:8", 256},
        {"no room before the audio: appended, the old one JUNK", Riff(kFmt + bext + Chunk("data", audio)),
         std::string(60, 'n'), "192:68 4:4 36:48s", 260},
        {"a new one into JUNK before the audio, the rest of it JUNK", Riff(kFmt + junk + Chunk("data", audio)),
         std::string(20, 'n'), "44:28 36:8", 208},
        {"one behind the audio moved into JUNK before it, the old one JUNK",
         Riff(kFmt + bigJunk + Chunk("data", audio) + bext), std::string(60, 'n'), "44:68 36:8 248:48s", 296},
        {"the JUNK that keeps room for a ds64 chunk stays free", Riff(Chunk("JUNK", std::string(28, '\0')) + kFmt + Chunk("data", audio)),
         std::string(20, 'n'), "180:28 4:4", 208},
        {"removed: JUNK of its size", Riff(kFmt + bext + Chunk("data", audio)), std::nullopt, "36:48", 192},
        {"removed when there is none: nothing", Riff(kFmt + Chunk("data", audio)), std::nullopt, "", 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavePlan plan = PlanChunkSave(LayoutOf(c.file), FourCC("bext"), c.payload);
        ASSERT_FALSE(plan.Refused()) << plan.refusal;
        EXPECT_EQ(Writes(plan), c.writes);
        EXPECT_EQ(plan.newEnd, c.newEnd);
        // The payload is in the plan from the start, so there is nothing left for PlaceList to
        // fill in.
        EXPECT_EQ(plan.listWrite, -1);
    }
    // A list save manages both of these layouts, by putting the empty data chunk behind the list
    // or by writing the audio's size. A save of another chunk refuses them.
    const struct {
        const char* name;
        std::string file;
        const char* refusal;
    } refused[] = {
        {"behind an empty data chunk", Riff(kFmt + Chunk("data", "")),
         "its data chunk is sized 0: a chunk behind it would read as audio"},
        {"behind audio sized to the end", "RIFF" + U32(0xFFFFFFFF) + "WAVE" + kFmt + ChunkWithSize("data", 0xFFFFFFFF, audio),
         "its audio has no size: it runs to the end of the file"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const SavePlan plan = PlanChunkSave(LayoutOf(c.file), FourCC("bext"), std::string(20, 'n'));
        EXPECT_EQ(plan.refusal, c.refusal);
        EXPECT_TRUE(plan.writes.empty());
    }
}

// A list before the audio keeps its place wherever it fits before the audio: readers that miss
// what follows audio left without its pad byte still find it. A few bytes too few for a JUNK
// header become padding of the list itself.
TEST(SavePlan, AListBeforeTheAudioStaysBeforeItWhereItFits) {
    const std::string data = Chunk("data", Audio(100));  // 108 bytes
    const struct {
        const char* name;
        std::string file;
        uint64_t listSize;
        // Whether the list has a row that can take extra bytes. With 22 bytes for a room of 24,
        // the 2 left over are too few for a JUNK header of 8, so a list that cannot be padded has
        // to move to 168.
        bool paddable;
        const char* writes;
        uint64_t padding;
    } cases[] = {
        {"2 bytes shorter than its room: padded to fill it", Riff(kFmt + kOldInfo + data), 22, true, "36:L24 4:4", 2},
        {"... unless it holds no row to pad: moved", Riff(kFmt + kOldInfo + data), 22, false, "168:L22 4:4 36:24s", 0},
        {"the JUNK in front of it is its room too", Riff(kFmt + Chunk("JUNK", std::string(16, '\0')) + kOldInfo + data),
         40, true, "36:L48 4:4", 0},
        {"... as long as the list: the old list becomes part of the JUNK behind it",
         Riff(kFmt + Chunk("JUNK", std::string(32, '\0')) + kOldInfo + data), 40, true, "36:L64 4:4", 0},
        {"JUNK apart from it before the audio", Riff(kFmt + kOldInfo + Chunk("abcd", "hello") + Chunk("JUNK", std::string(56, '\0')) + data),
         40, true, "74:L64 4:4 36:24s", 0},
        {"not the JUNK that keeps room for a ds64 chunk",
         Riff(Chunk("JUNK", std::string(28, '\0')) + kFmt + kOldInfo + data), 40, true, "204:L40 4:4 72:24s", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SavePlan plan = PlanInfoSave(LayoutOf(c.file), c.listSize, 0, c.paddable);
        ASSERT_FALSE(plan.Refused()) << plan.refusal;
        EXPECT_EQ(Writes(plan), c.writes);
        EXPECT_EQ(plan.listPadding, c.padding);
        // The plan's list size includes the padding, so the list must be rendered to that length
        // and not to the one asked for.
        EXPECT_EQ(plan.listSize, c.listSize + c.padding);
    }
}

// Peers walk on past the RIFF data through 8 zero bytes at a time (empty chunks to them): a
// trailer is never left a multiple of 8 zeros behind the chunks, where they would read it.
TEST(SavePlan, ATrailerIsLeftWhereWalksThroughZerosMissIt) {
    const std::string audio = Audio(100);
    const std::string trailer = "TAG" + std::string(125, 't');
    const std::string zeros8(8, '\0');
    const struct {
        const char* name;
        std::string file;
        uint64_t listSize;
        const char* writes;
        // In the first case the list ends at 164, and 9 zeros and the 128-byte trailer follow:
        // 301. In the second the trailer would stay at 172, 8 zeros behind the list, so it is
        // written anew behind 28.
        uint64_t newSize;
    } cases[] = {
        {"moved behind the list with one zero more", CommonWave(audio) + zeros8 + trailer, 20, "144:L157 4:4", 301},
        {"moved, not left 8 zeros behind the list", CommonWave(audio) + std::string(28, '\0') + trailer, 20,
         "144:L176 4:4", 320},
        {"a list rewritten in place: the trailer a byte further", CommonWave(audio, kOldInfo) + zeros8 + trailer, 24,
         "168:137 144:L24 4:4", 305},
        {"... and so behind a list kept before the audio",
         Riff(kFmt + kOldInfo + Chunk("data", audio)) + std::string(16, '\0') + trailer, 24, "168:145 36:L24 4:4", 313},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SavePlan plan = PlanInfoSave(LayoutOf(c.file), c.listSize);
        ASSERT_FALSE(plan.Refused()) << plan.refusal;
        EXPECT_EQ(Writes(plan), c.writes);
        EXPECT_EQ(plan.newSize, c.newSize);
        // This holds for lists rewritten in place too, because their plans move the trailer first,
        // from 168 on, before they touch the list.
        EXPECT_TRUE(plan.firstIsBeyond) << "a failed first write gives the file its old tail back";
        // Filled with 'x' up to the planned size, so that no zero of the list itself can be taken
        // for the gap before the trailer.
        plan.PlaceList([&](std::string& out) { out += "LIST" + U32(uint32_t(c.listSize - 8)) + "INFO" + std::string(size_t(c.listSize - 12), 'x'); });
        std::string after = c.file;
        after.resize(size_t(plan.newSize), '\0');
        // Carries out the plan in its order, through At so that zeros that are not held are
        // written too. They matter here: they wipe what is left of the trailer's old copy.
        for (const PlannedWrite& w : plan.writes)
            for (uint64_t i = 0; i < w.Size(); ++i) after[size_t(w.pos + i)] = w.At(i);
        const size_t at = after.find(trailer);
        ASSERT_NE(at, std::string::npos);
        // The first trailer found must also be the first thing behind the new end, so a leftover
        // piece of the old copy in front of it fails here.
        EXPECT_EQ(after.find_first_not_of('\0', size_t(plan.newEnd)), at) << "only zeros before it";
        EXPECT_NE((at - plan.newEnd) % 8, 0u);
    }
}

// A list rewritten behind odd audio whose writer left out the pad byte gets that byte in front of
// it: the list then stands where readers that keep to the pad rule look.
TEST(SavePlan, AListBehindAudioWithoutItsPadByteGivesItOne) {
    // The audio ends at 143 and the old list follows at once, up to 167. A pad byte and 40 bytes
    // of list make 41, so the new end is 184 and the room to grow into is 17 bytes.
    const SavePlan plan = PlanInfoSave(LayoutOf(Riff(kFmt + Chunk("data", Audio(99), false) + kOldInfo)), 40);
    ASSERT_FALSE(plan.Refused()) << plan.refusal;
    EXPECT_EQ(Writes(plan), "167:17 4:4 143:L41 4:4");
    // The pad byte is in the list's write before the list is placed, so the two reach the file
    // together.
    EXPECT_EQ(plan.writes[2].bytes.substr(0, 1), std::string(1, '\0'));
    EXPECT_EQ(plan.newEnd, 184u);
}

// Where the list goes behind chunks that stand behind audio without its pad byte, they go too:
// copies of them behind the old end, the list behind those, and a JUNK chunk over the old ones
// that the pad byte puts where peers look. Each write leaves a file that walks, for a save cut
// short after any of them.
TEST(SavePlan, ChunksBehindAudioWithoutItsPadByteAreTakenAlongBehindTheList) {
    const std::string id3 = Chunk("id3 ", "ID3\x03" + std::string(7, '\x01'));  // odd, padded: 167 to 187
    const std::string file = Riff(kFmt + kOldInfo + Chunk("data", Audio(99), false) + id3);
    const RiffLayout layout = LayoutOf(file);
    const ChunkSpan span = ChunksBehindUnpaddedAudio(layout);
    ASSERT_FALSE(span.Empty());
    EXPECT_EQ(span.pos, 167u);
    EXPECT_EQ(span.end, 186u);
    SavePlan plan = PlanInfoSave(layout, 40, 0, false, std::string_view(file).substr(167, 19));
    ASSERT_FALSE(plan.Refused()) << plan.refusal;
    // The copies first, beyond the old end; the JUNK header that links them in once they are on
    // disk; the pad byte and the zeros over the old chunk; the RIFF size; the old list last.
    EXPECT_EQ(Writes(plan), "187:L61 168:8s 167:1 176:12 4:4 36:24s");
    ASSERT_EQ(plan.moved.size(), 1u);
    EXPECT_EQ(plan.moved[0], (std::pair<int, uint64_t>{3, 188}));
    EXPECT_EQ(plan.newEnd, 248u);
    plan.PlaceList([](std::string& out) { out += "LIST" + U32(32) + "INFO" + std::string(28, 'x'); });

    std::string bytes = file;
    for (const PlannedWrite& w : plan.writes) {
        bytes.resize(std::max<size_t>(bytes.size(), size_t(w.pos + w.Size())), '\0');
        for (uint64_t i = 0; i < w.Size(); ++i) bytes[size_t(w.pos + i)] = w.At(i);
        MemoryFile held{{0, bytes}};
        RiffLayout walked;
        EXPECT_TRUE(WalkChunks(held, walked)) << "after the write at " << w.pos;
        // Its chunks fill the file, or what follows them lies past the RIFF data (a trailer).
        EXPECT_TRUE(walked.contentEnd == bytes.size() || walked.riffEnd <= walked.contentEnd) << "after the write at " << w.pos;
    }
    // The pad rule alone now finds every chunk, the list last.
    std::string ids;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const uint32_t size = ReadU32(bytes, pos + 4);
        ids += bytes.substr(pos, 4) + ",";
        pos += 8 + size + size % 2;
    }
    EXPECT_EQ(ids, "fmt ,JUNK,data,JUNK,id3 ,LIST,");
    EXPECT_EQ(bytes.substr(188, 20), id3);

    // Chunks larger than a save moves stay where they are, and the list goes behind them as before.
    const std::string large = Riff(kFmt + kOldInfo + Chunk("data", Audio(99), false) + Chunk("id3 ", std::string(kMaxMovedChunks, 'i')));
    EXPECT_TRUE(ChunksBehindUnpaddedAudio(LayoutOf(large)).Empty());
    EXPECT_TRUE(PlanInfoSave(LayoutOf(large), 40).moved.empty());
}
