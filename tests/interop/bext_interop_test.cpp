// bext chunks between WaveInfo and ffmpeg: ffmpeg's read by WaveInfo, WaveInfo's read by ffprobe,
// the audio unchanged by every save.
#include <gtest/gtest.h>

#include "peers.h"
#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

using namespace interop;

namespace {

using Fields = std::vector<std::pair<BextChunk::Field, std::string>>;

// Opens the file read-write, edits the bext chunk in memory and writes it back. ASSERT_* returns
// from this function only, so after a failure here the calling test still runs its own checks on
// the path.
void SetFields(const std::string& path, const Fields& fields) {
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    w.m_readBext = true;
    ASSERT_TRUE(w.Open(path)) << w.LastError();
    w.Parse();
    // A file without bext leaves m_bext empty after Parse, and Set needs a chunk to fill. A parsed
    // chunk is edited rather than replaced.
    if (!w.m_bext) w.m_bext.emplace();
    for (const auto& [field, text] : fields) {
        std::string reason;
        ASSERT_TRUE(w.m_bext->Set(field, text, reason)) << reason;
    }
    ASSERT_TRUE(w.WriteBext()) << w.LastError();
    // Closing comes before ffprobe and ffmpeg open the same path, so that they read the finished
    // file.
    ASSERT_TRUE(w.Close());
}

std::string FfmpegWave(const testwav::TempDir& dir, const std::vector<std::string>& extra) {
    const std::string path = (dir.Path() / "take.wav").string();
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                     "sine=frequency=440:duration=0.3:sample_rate=48000"};
    // ffmpeg applies options to the file named after them, so the extra ones must stand between
    // the input and the output path.
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.push_back(path);
    Require(Run(argv), "ffmpeg");
    return path;
}

// ffprobe shows the UMID in upper-case hex.
const std::string kUmid = "060A2B340101010101010F0013000000" + std::string(32, 'A');

// ExpectFfprobeSees repeats these texts as literals, except the UMID, so a change here needs the
// same change there.
const Fields kEveryField = {
    {BextChunk::kDescription, "A morning take, \"quoted\", caf\xc3\xa9"},
    {BextChunk::kOriginator, "Field recorder"},
    {BextChunk::kOriginatorReference, "REF-0001"},
    {BextChunk::kOriginationDate, "2026-12-24"},
    {BextChunk::kOriginationTime, "06:30:15"},
    {BextChunk::kTimeReference, "1123200000"},
    {BextChunk::kUMID, kUmid},
    {BextChunk::kLoudnessValue, "-23.00"},
    {BextChunk::kCodingHistory, "A=PCM,F=48000,W=16,M=mono,T=lavfi"},
};

// ffprobe's names for what it shows of each field.
void ExpectFfprobeSees(const std::string& path) {
    const TagMap tags = FfprobeTags(path);
    // A missing tag becomes "(none)", so the comparison fails with a readable message instead of
    // at() throwing.
    auto tag = [&](const char* key) { return tags.count(key) ? tags.at(key) : "(none)"; };
    // The quotes and the two-byte é show that neither the chunk nor the JSON on the way back
    // alters the text.
    EXPECT_EQ(tag("comment"), "A morning take, \"quoted\", caf\xc3\xa9");
    EXPECT_EQ(tag("encoded_by"), "Field recorder");
    EXPECT_EQ(tag("originator_reference"), "REF-0001");
    EXPECT_EQ(tag("date"), "2026-12-24");
    EXPECT_EQ(tag("creation_time"), "06:30:15");
    EXPECT_EQ(tag("time_reference"), "1123200000");
    EXPECT_EQ(tag("umid"), "0x" + kUmid);
    EXPECT_EQ(tag("coding_history"), "A=PCM,F=48000,W=16,M=mono,T=lavfi");
}

}  // namespace

// Covers both ways of saving: adding a chunk and replacing one.
TEST(BextInterop, EveryFieldWrittenIsReadByFfprobeWithTheAudioUnchanged) {
    struct Case {
        const char* what;
        std::vector<std::string> ffmpegOptions;
    };
    const Case cases[] = {
        {"a file without bext: a new chunk behind the audio", {}},
        {"ffmpeg's own bext chunk, rewritten in place", {"-write_bext", "1", "-metadata", "description=Old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so each case works in its own directory.
        testwav::TempDir dir;
        const std::string path = FfmpegWave(dir, c.ffmpegOptions);
        // Taken before the save. It hashes the decoded audio, not the file's bytes, so chunks may
        // change while the sum must not.
        const std::string audio = FfmpegAudioMd5(path);
        SetFields(path, kEveryField);
        ExpectFfprobeSees(path);
        EXPECT_EQ(FfmpegAudioMd5(path), audio);
    }
}

TEST(BextInterop, FfmpegsFieldsAreReadAsItWroteThem) {
    testwav::TempDir dir;
    const std::string path = FfmpegWave(dir, {"-write_bext", "1", "-metadata", "description=From ffmpeg", "-metadata",
                                              "originator=Lavf", "-metadata", "origination_date=2020-01-02", "-metadata",
                                              "origination_time=03:04:05", "-metadata", "time_reference=4800",
                                              "-metadata", "coding_history=A=PCM"});
    WaveInfo w;
    w.m_readBext = true;
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    ASSERT_TRUE(w.m_bext);
    EXPECT_EQ(w.m_bext->Text(BextChunk::kDescription), "From ffmpeg");
    EXPECT_EQ(w.m_bext->Text(BextChunk::kOriginator), "Lavf");
    EXPECT_EQ(w.m_bext->Text(BextChunk::kOriginationDate), "2020-01-02");
    EXPECT_EQ(w.m_bext->Text(BextChunk::kOriginationTime), "03:04:05");
    // Compared as a number, while the other fields are compared as text.
    EXPECT_EQ(w.m_bext->TimeReference(), 4800u);
    EXPECT_EQ(w.m_bext->Text(BextChunk::kCodingHistory), "A=PCM");
}

// Saves twice, INFO first and bext second through a new WaveInfo, then checks that both survive
// and the file is still RF64.
TEST(Rf64Interop, FfmpegsRf64FileIsReadTaggedAndReadBackByFfprobe) {
    testwav::TempDir dir;
    // "always" forces the RF64 header, which a file this small would not otherwise need.
    const std::string path = FfmpegWave(dir, {"-rf64", "always", "-metadata", "title=Wide take"});
    const std::string audio = FfmpegAudioMd5(path);
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    w.m_readBext = true;
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    EXPECT_TRUE(w.IsRiffWave());
    EXPECT_EQ(w.m_samplesPerSec, 48000u);
    std::string title;
    w.GetTag(FourCC("INAM"), title);
    EXPECT_EQ(title, "Wide take");
    ASSERT_TRUE(w.Layout().Data());
    // pos is where the chunk's id starts, so 8 header bytes come off. Multiplying before dividing
    // keeps the integers exact: 48000 * 3 / 10 = 14400 mono samples, times 2 bytes = 28800.
    EXPECT_EQ(w.Layout().Data()->payloadEnd - w.Layout().Data()->pos - 8, 48000u * 3 / 10 * 2);
    w.SetTag(FourCC("ICMT"), testwav::Long(2000));
    ASSERT_TRUE(w.WriteInfo()) << w.LastError();
    ASSERT_TRUE(w.Close());
    SetFields(path, kEveryField);

    const std::string bytes = testwav::ReadFile(path);
    EXPECT_EQ(bytes.substr(0, 4), "RF64");
    // RF64 keeps its real size in the ds64 chunk; the 32-bit field must stay at this marker after
    // both saves.
    EXPECT_EQ(testwav::ReadU32(bytes, 4), 0xFFFFFFFFu);
    ExpectFfprobeSees(path);
    const TagMap tags = FfprobeTags(path);
    EXPECT_EQ(tags.count("title") ? tags.at("title") : "", "Wide take");
    EXPECT_EQ(FfmpegAudioMd5(path), audio);
}
