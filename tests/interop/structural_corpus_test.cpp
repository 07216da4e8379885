// Every layout of the structural corpus saved with two new tags, then checked: a file that must
// refuse is byte for byte what it was; a saved one walks by the plain rules, reads back the tags
// it held plus the new ones in one list, keeps its audio byte for byte, reads so again after a
// save without changes, and ffprobe shows the tags and no more audio than before.
#include <gtest/gtest.h>

#include <map>

#include "peers.h"
#include "structural_corpus.h"
#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

namespace interop {
namespace {

// Shards that CTest runs side by side: ffprobe costs most of the time.
constexpr int kShards = 12;

const std::vector<corpus::Case>& Corpus() {
    static const std::vector<corpus::Case> cases = corpus::Structural();
    return cases;
}

std::map<std::string, std::string> TableTags(const WaveInfo& w) {
    std::map<std::string, std::string> tags;
    for (const InfoEntry& row : w.m_tags)
        if (row.present) tags[FourCCText(row.id)] = row.text;
    return tags;
}

// A peer shows exactly the expected texts among the INFO ids it names: the saved ones, and no text
// of an old list that the file's readers no longer see. (ffprobe shows two bext fields under the
// names of INFO ids: a file with a bext chunk is checked for the saved texts only.)
void ExpectShown(const char* peer, const TagMap& shown, const std::map<std::string, std::string>& expected,
                 const char* PeerKeys::*key, bool onlySaved = true) {
    for (const PeerKeys& keys : TableKeys()) {
        const char* name = keys.*key;
        const auto want = expected.find(keys.id);
        const auto got = shown.find(name);
        if (want == expected.end())
            EXPECT_TRUE(!onlySaved || got == shown.end())
                << peer << " shows " << name << "=" << got->second << ", which is not saved";
        else
            EXPECT_TRUE(got != shown.end() && got->second == want->second) << peer << "'s " << name;
    }
}

void ExpectPeersShow(const std::string& path, const std::map<std::string, std::string>& expected) {
    ExpectShown("ffprobe", FfprobeTags(path), expected, &PeerKeys::ffprobe);
    ExpectShown("exiftool", ExiftoolRiffTags(path), expected, &PeerKeys::exiftool);
    const std::map<int, std::string> strings = SndfileStrings(path);
    for (const auto& [id, text] : expected) {
        const PeerKeys* keys = KeysOf(id);
        ASSERT_NE(keys, nullptr) << id;
        if (!keys->sndfile) continue;
        const auto got = strings.find(keys->sndfile);
        EXPECT_TRUE(got != strings.end() && got->second == text) << "libsndfile's " << id;
    }
}

struct Saved {
    bool written = false;
    std::string error;
};

Saved SaveWith(const std::string& path, const std::map<std::string, std::string>& set) {
    WaveInfo w;
    w.SetMode(WaveInfo::kReadWrite);
    if (!w.Open(path)) return {false, "Open: " + w.LastError()};
    w.Parse();
    for (const auto& [id, text] : set) {
        uint32_t code = 0;
        ParseFourCC(id, code);
        w.SetTag(code, text);
    }
    Saved saved{w.WriteInfo(), w.LastError()};
    if (!w.Close() && saved.written) saved = {false, "Close: " + w.LastError()};
    return saved;
}

void Check(const corpus::Case& c, size_t index, const testwav::TempDir& dir) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.Write("corpus.wav", c.bytes);
    // Titles of odd and even length in turn.
    const std::map<std::string, std::string> set =
        !c.edit.empty() ? c.edit
                        : std::map<std::string, std::string>{{"INAM", "Saved title " + std::string(index % 2, 'x')},
                                                             {"ICMT", "Comment from the corpus"}};
    if (c.peersFindTags) {
        // What the row claims: peers read the file's tags before the save.
        SCOPED_TRACE("before the save");
        ExpectPeersShow(path, c.tags);
    }
    const Saved saved = SaveWith(path, set);
    const std::string after = testwav::ReadFile(path);
    if (c.outcome == corpus::Outcome::Refuses) {
        EXPECT_FALSE(saved.written) << "saved a file that must be refused";
        EXPECT_EQ(after, c.bytes) << "a refused save changed bytes";
        EXPECT_FALSE(saved.error.empty());
        return;
    }
    ASSERT_TRUE(saved.written) << saved.error;

    if (c.padded) {
        EXPECT_TRUE(WalkRaw(after).clean) << "does not walk by the plain rules";
    }
    WaveInfo w;
    w.SetMode(WaveInfo::kReadOnly);
    ASSERT_TRUE(w.Open(path));
    w.Parse();
    w.Close();
    std::map<std::string, std::string> expected = c.tags;
    for (const auto& [id, text] : set) expected[id] = text;
    EXPECT_EQ(TableTags(w), expected);
    EXPECT_EQ(w.Layout().infoLists.size(), 1u);
    if (c.hasData) {
        const RiffChunk* data = w.Layout().Data();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->size, c.audio.size());
        EXPECT_EQ(after.substr(size_t(data->pos) + 8, c.audio.size()), c.audio) << "the audio changed";
    }

    ASSERT_TRUE(SaveWith(path, {}).written);
    EXPECT_EQ(testwav::ReadFile(path), after) << "a save without changes changed bytes";

    // Peers read a file without pad bytes their own way; what they read of it is not ours to say,
    // unless they found its tags before the save.
    if (c.peersFindTags) ExpectPeersShow(path, expected);
    if (!c.padded || !c.hasData) return;
    const FfprobeAudio probe = FfprobeTagsAndSamples(path);
    ExpectShown("ffprobe", probe.tags, expected, &PeerKeys::ffprobe, !FindChunk(WalkRaw(after), "bext"));
    // ffprobe gives no length at all for empty audio; a list read as audio would give one.
    if (c.audio.empty())
        EXPECT_LE(probe.samples, 0) << "ffprobe reads something as audio";
    else
        EXPECT_EQ(probe.samples, (long long)(c.audio.size() / c.blockAlign)) << "ffprobe's audio length";
}

class StructuralCorpus : public ::testing::TestWithParam<int> {};

TEST_P(StructuralCorpus, SavedFilesWalkReadBackKeepTheirAudioAndReadSoForFfprobe) {
    if (!OnPath("ffprobe")) FAIL() << "ffprobe is not on PATH (scripts/deps.sh installs it)";
    testwav::TempDir dir;
    for (size_t i = size_t(GetParam()); i < Corpus().size(); i += kShards) Check(Corpus()[i], i, dir);
}

INSTANTIATE_TEST_SUITE_P(Shards, StructuralCorpus, ::testing::Range(0, kShards));

}  // namespace
}  // namespace interop
