// Files tagged by WaveInfo, read by ffprobe, exiftool, TagLib and libsndfile. Each peer's view
// after a save must be its view before, changed by exactly the tags WaveInfo set or removed, and
// the audio must decode to the same samples.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "peers.h"
#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

namespace interop {
namespace {

using testwav::Long;

std::vector<std::string> FfmpegArgs(const std::string& out, const std::vector<std::string>& metadata) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                     "sine=frequency=523:duration=0.25:sample_rate=44100", "-ac", "2"};
    for (const std::string& m : metadata) {
        argv.push_back("-metadata");
        argv.push_back(m);
    }
    if (out == "pipe:1") {
        argv.push_back("-f");
        argv.push_back("wav");
    }
    argv.push_back(out);
    return argv;
}

using SourceMaker = void (*)(const std::string& path);

// No INFO list; the data chunk is last.
void FromSox(const std::string& path) {
    Require(Run({"sox", "-R", "-D", "-n", "-r", "44100", "-c", "2", "-b", "16", path, "synth", "0.25", "sine", "440"}),
            "sox");
}

// 8-bit mono with an odd sample count: the data chunk ends in a pad byte that the list must follow.
void FromSoxOddData(const std::string& path) {
    Require(Run({"sox", "-R", "-D", "-n", "-r", "8000", "-c", "1", "-b", "8", path, "synth", "0.012375", "sine", "440"}),
            "sox");
}

// ffmpeg puts its INFO list between fmt and data, with its own ISFT, and ILNG from outside the
// table; a longer list cannot stay there.
void FromFfmpeg(const std::string& path) {
    Require(Run(FfmpegArgs(path, {"title=Old title", "language=eng", "IKEY=old keys"})), "ffmpeg");
}

// A big old list before data: the first new list fits in its room.
void FromFfmpegBigList(const std::string& path) {
    Require(Run(FfmpegArgs(path, {"title=Old title", "comment=" + Long(1200, "old comment text "),
                                  "language=eng"})),
            "ffmpeg");
}

// Written to a pipe, ffmpeg cannot go back for the sizes: RIFF and data are FFFFFFFF.
void FromFfmpegPipe(const std::string& path) {
    const ProcessResult r = Run(FfmpegArgs("pipe:1", {"title=Piped"}));
    Require(r, "ffmpeg to a pipe");
    testwav::WriteFile(path, r.out);
}

// The source's layout, checked so that a peer's change of habit does not quietly drop a case.
enum class Layout { NoInfo, OddData, InfoBeforeData, PipeSizes };

struct Source {
    const char* name;
    SourceMaker make;
    Layout layout;
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

struct Round {
    const char* name;
    std::vector<std::pair<std::string, std::string>> set;  // id, text
    std::vector<std::string> remove;
};

const std::string kLong300 = Long(300, "Ein langer Kommentar, der weit über 159 Bytes hinausgeht. ");

// First texts of odd and even length, UTF-8 with non-ASCII letters, one past 159 bytes; then all
// shorter (and one tag removed); then all longer than the first.
const std::vector<Round> kRounds = {
    {"first",
     {{"INAM", "Grüße aus Köln"},  // 17 bytes
      {"IART", "Even artist!"},    // 12 bytes
      {"ICMT", kLong300},
      {"IGNR", "Jazz"},
      {"ICOP", "(c) 2024 Someone"},
      {"IKEY", "odd"},
      {"ISBJ", "Subject, odd size"}},
     {}},
    {"shorter",
     {{"INAM", "Kö"}, {"IART", "Ab"}, {"ICMT", "c"}, {"IGNR", "Pop"}, {"ICOP", "(c)"}, {"ISBJ", "S"}},
     {"IKEY"}},
    {"longer",
     {{"INAM", "Ein viel längerer Titel — mit Umlauten äöü und ß"},
      {"IART", Long(201, "Artist and ensemble, ")},
      {"ICMT", Long(451, "A comment longer than the first one. ")},
      {"IGNR", "Progressive Rock"},
      {"ICOP", "(c) 2024 Someone Else Entirely"},
      {"IKEY", "keys; back again"},
      {"ISBJ", "Subject, now a good deal longer"}},
     {}},
};

// What each peer shows, taken together so that a round can compare before and after.
struct PeerViews {
    TagMap ffprobe;
    TagMap exiftool;
    TagMap taglib;
    std::map<int, std::string> sndfile;
};

PeerViews ViewsOf(const std::string& path) {
    return {FfprobeTags(path), ExiftoolRiffTags(path), TaglibInfoFields(path), SndfileStrings(path)};
}

// The peers' views after a round, predicted from their views before it.
PeerViews Predict(PeerViews v, const Round& round) {
    for (const auto& [id, text] : round.set) {
        const PeerKeys* k = KeysOf(id);
        v.ffprobe[k->ffprobe] = text;
        v.exiftool[k->exiftool] = text;
        v.taglib[id] = text;
        if (k->sndfile) v.sndfile[k->sndfile] = text;
    }
    for (const std::string& id : round.remove) {
        const PeerKeys* k = KeysOf(id);
        v.ffprobe.erase(k->ffprobe);
        v.exiftool.erase(k->exiftool);
        v.taglib.erase(id);
        if (k->sndfile) v.sndfile.erase(k->sndfile);
    }
    return v;
}

::testing::AssertionResult HasLayout(const std::string& path, Layout layout) {
    const RawRiff raw = WalkRaw(testwav::ReadFile(path));
    const auto lists = InfoLists(raw);
    const RawChunk* data = FindChunk(raw, "data");
    if (!data) return ::testing::AssertionFailure() << "no data chunk";
    switch (layout) {
        case Layout::NoInfo:
            if (!lists.empty()) return ::testing::AssertionFailure() << "has an INFO list";
            break;
        case Layout::OddData:
            if (!lists.empty() || data->size % 2 == 0)
                return ::testing::AssertionFailure() << "not an odd data chunk without INFO";
            break;
        case Layout::InfoBeforeData:
            if (lists.size() != 1 || lists[0]->pos > data->pos)
                return ::testing::AssertionFailure() << "no INFO list before data";
            break;
        case Layout::PipeSizes:
            if (raw.riffSize != 0xFFFFFFFF || data->size != 0xFFFFFFFF)
                return ::testing::AssertionFailure() << "RIFF and data sizes are not FFFFFFFF";
            break;
    }
    return ::testing::AssertionSuccess();
}

// What the file's bytes hold: its one INFO list's texts, its sub-chunks outside the table as they
// are stored, and the audio.
struct InFile {
    TagMap texts;
    std::vector<std::pair<std::string, std::string>> others;
    std::string audio;
};

::testing::AssertionResult ReadBytes(const std::string& path, InFile& out) {
    const RawRiff raw = WalkRaw(testwav::ReadFile(path));
    if (!raw.clean) return ::testing::AssertionFailure() << "the chunks do not end at the RIFF end";
    const auto lists = InfoLists(raw);
    if (lists.size() > 1) return ::testing::AssertionFailure() << lists.size() << " INFO lists";
    out = {};
    if (!lists.empty())
        for (const auto& [id, data] : SubChunks(*lists[0])) {
            out.texts[id] = TextOf(data);
            if (!KeysOf(id)) out.others.emplace_back(id, data);
        }
    const RawChunk* data = FindChunk(raw, "data");
    if (!data) return ::testing::AssertionFailure() << "no data chunk";
    out.audio = data->payload;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Tag(const std::string& path, const Round& round) {
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    if (!w.Open(path)) return ::testing::AssertionFailure() << "Open: " << w.LastError();
    w.Parse();
    for (const auto& [id, text] : round.set) {
        uint32_t code = 0;
        ParseFourCC(id, code);
        if (!w.SetTag(code, text)) return ::testing::AssertionFailure() << "SetTag " << id;
    }
    for (const std::string& id : round.remove) {
        uint32_t code = 0;
        ParseFourCC(id, code);
        if (!w.RemoveTag(code)) return ::testing::AssertionFailure() << "RemoveTag " << id;
    }
    bool ok = w.WriteInfo();
    const std::string writeError = w.LastError();
    ok = w.Close() && ok;
    if (!ok) return ::testing::AssertionFailure() << "WriteInfo/Close: " << writeError << " " << w.LastError();
    return ::testing::AssertionSuccess();
}

void RequireTools() {
    for (const char* tool : {"ffmpeg", "ffprobe", "exiftool", "sox"})
        if (!OnPath(tool)) FAIL() << tool << " is not on PATH (scripts/deps.sh installs it)";
}

class WaveInfoTaggedFile : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override { RequireTools(); }
};

TEST_P(WaveInfoTaggedFile, PeersReadTheTextsAndTheAudioStaysTheSame) {
    testwav::TempDir dir;
    const std::string path = (dir.Path() / "tagged.wav").string();
    GetParam().make(path);
    ASSERT_TRUE(HasLayout(path, GetParam().layout));

    const std::string md5 = FfmpegAudioMd5(path);
    const SndfileAudio samples = SndfileRead(path);
    ASSERT_TRUE(samples.opened);
    ASSERT_GT(samples.frames, 0);
    InFile source;
    ASSERT_TRUE(ReadBytes(path, source)) << "source file";
    TagMap expectedTexts = source.texts;
    PeerViews views = ViewsOf(path);

    for (const Round& round : kRounds) {
        SCOPED_TRACE(std::string("round ") + round.name);
        ASSERT_TRUE(Tag(path, round));

        for (const auto& [id, text] : round.set) expectedTexts[id] = text;
        for (const std::string& id : round.remove) expectedTexts.erase(id);
        InFile now;
        ASSERT_TRUE(ReadBytes(path, now));
        EXPECT_EQ(now.texts, expectedTexts) << "the INFO list in the file";
        EXPECT_EQ(now.others, source.others) << "sub-chunks outside the table, byte for byte";
        EXPECT_TRUE(now.audio == source.audio) << "data chunk payload changed";

        const PeerViews expected = Predict(views, round);
        views = ViewsOf(path);
        EXPECT_EQ(views.ffprobe, expected.ffprobe) << "ffprobe";
        EXPECT_EQ(views.exiftool, expected.exiftool) << "exiftool";
        EXPECT_EQ(views.taglib, expected.taglib) << "TagLib";
        EXPECT_EQ(views.sndfile, expected.sndfile) << "libsndfile";

        EXPECT_EQ(FfmpegAudioMd5(path), md5) << "ffmpeg decodes other audio";
        const SndfileAudio decoded = SndfileRead(path);
        EXPECT_EQ(decoded.frames, samples.frames);
        EXPECT_EQ(decoded.channels, samples.channels);
        EXPECT_EQ(decoded.samplerate, samples.samplerate);
        EXPECT_EQ(decoded.hash, samples.hash) << "libsndfile decodes other samples";
    }
}

const Source kSources[] = {
    {"sox", FromSox, Layout::NoInfo},
    {"sox_u8_odd_data", FromSoxOddData, Layout::OddData},
    {"ffmpeg_list_before_data", FromFfmpeg, Layout::InfoBeforeData},
    {"ffmpeg_big_list_before_data", FromFfmpegBigList, Layout::InfoBeforeData},
    {"ffmpeg_to_pipe", FromFfmpegPipe, Layout::PipeSizes},
};

INSTANTIATE_TEST_SUITE_P(Sources, WaveInfoTaggedFile, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

// A tag that WaveInfo removed must not come back when another tool saves the file next. TagLib
// walks chunks to the end of the file, not to the RIFF end, and keeps every chunk it finds.
class RemovedTag : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override { RequireTools(); }
};

TEST_P(RemovedTag, StaysGoneAfterTagLibSavesTheFile) {
    testwav::TempDir dir;
    const std::string path = (dir.Path() / "removed.wav").string();
    GetParam().make(path);
    ASSERT_TRUE(HasLayout(path, GetParam().layout));
    const std::string stale = "Subject that was removed";
    // ISBJ comes after INAM in the table, so it is the list's last sub-chunk.
    ASSERT_TRUE(Tag(path, {"add", {{"INAM", "Kept title"}, {"ISBJ", stale}}, {}}));
    ASSERT_TRUE(Tag(path, {"remove", {}, {"ISBJ"}}));
    EXPECT_FALSE(FfprobeTags(path).contains("ISBJ"));
    EXPECT_FALSE(TaglibInfoFields(path).contains("ISBJ"));
    EXPECT_FALSE(ExiftoolRiffTags(path).contains("Subject"));

    ASSERT_TRUE(TaglibSaveTitle(path, "Title by TagLib"));
    const std::string bytes = testwav::ReadFile(path);
    const RawRiff raw = WalkRaw(bytes);
    EXPECT_TRUE(raw.clean);
    for (const RawChunk& c : raw.chunks)
        EXPECT_EQ(c.payload.find(stale), std::string::npos)
            << "the removed text is back inside the RIFF data, in a top-level '" << c.id << "' chunk at " << c.pos;
    EXPECT_EQ(TaglibNamedFields(path).at("title"), "Title by TagLib");
    EXPECT_EQ(FfprobeTags(path).at("title"), "Title by TagLib");
}

INSTANTIATE_TEST_SUITE_P(Sources, RemovedTag,
                         ::testing::Values(Source{"list_last", FromSox, Layout::NoInfo},
                                           Source{"list_before_data", FromFfmpegBigList, Layout::InfoBeforeData}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every id of the table, written by WaveInfo into a file that had none, reaches each peer under
// the name that peer gives it, and nothing else appears.
TEST(InfoIdMapping, EveryTableIdReachesEachPeerUnderItsName) {
    RequireTools();
    testwav::TempDir dir;
    const std::string path = (dir.Path() / "all.wav").string();
    FromSox(path);
    const PeerViews before = ViewsOf(path);
    ASSERT_TRUE(before.ffprobe.empty());
    ASSERT_TRUE(before.taglib.empty());
    ASSERT_TRUE(before.sndfile.empty());

    Round all{"all", {}, {}};
    for (const PeerKeys& k : TableKeys()) all.set.emplace_back(k.id, std::string("text of ") + k.id);
    ASSERT_TRUE(Tag(path, all));

    const PeerViews after = ViewsOf(path);
    const PeerViews expected = Predict(before, all);
    EXPECT_EQ(after.ffprobe, expected.ffprobe);
    EXPECT_EQ(after.taglib, expected.taglib);
    EXPECT_EQ(after.sndfile, expected.sndfile);
    // exiftool's RIFF group also holds the format fields, which stay as they were.
    EXPECT_EQ(after.exiftool, expected.exiftool);

    const TagMap named = {{"title", "text of INAM"}, {"artist", "text of IART"}, {"album", "text of IPRD"},
                          {"comment", "text of ICMT"}, {"genre", "text of IGNR"}};
    EXPECT_EQ(TaglibNamedFields(path), named) << "TagLib's title(), artist(), ...";
}

}  // namespace
}  // namespace interop
