// Files that ffmpeg, TagLib and libsndfile tagged, read by WaveInfo. Each case first checks, in
// the file's bytes, under which INFO id the tool stored each text it was given, so that the
// mapping is observed rather than assumed; then WaveInfo must report exactly what the bytes hold.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "peers.h"
#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

namespace interop {
namespace {

// A text handed to a tool under the tool's own key, and the INFO id it is expected to land in.
struct Ask {
    // For ffmpeg this is the name given to -metadata; for TagLib a key outside the named ones is
    // taken as a four-character field id; for libsndfile it must be one of the keys in kKeys.
    std::string key;
    // The makers never read this: only the test compares it, so a wrong id here fails the test
    // without changing the file.
    std::string id;
    // UTF-8. For TagLib's "year" and "track" it must be a plain decimal number, since std::stoul
    // parses it and throws on anything else.
    std::string text;
};

// What the row expects in the fmt chunk. The test compares WaveInfo with these values as well as
// with the file's own bytes.
struct Format {
    uint16_t formatTag;
    uint16_t channels;
    uint32_t samplesPerSec;
    // Sample rate times channels times bytes per sample: 48000 * 2 * 3 = 288000 for the 24-bit
    // stereo row.
    uint32_t avgBytesPerSec;
    uint16_t bitsPerSample;
};

using Maker = std::string (*)(const testwav::TempDir&, const std::vector<Ask>&);

struct ToolCase {
    const char* name;
    // Writes a file into the given directory, tags it and returns its path. Failures are thrown,
    // which gtest reports as a failed test.
    Maker make;
    std::vector<Ask> asks;
    Format format;
    bool listBeforeData;  // where the tool put its INFO list, as observed
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ToolCase.
// Without it a failing row would be printed as raw bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* os) { *os << c.name; }

using testwav::Long;

// The first element of audio completes the "-i" that ends the fixed arguments, so it must be the
// lavfi source; the elements after it are output options such as the codec.
std::string Ffmpeg(const testwav::TempDir& dir, const std::vector<Ask>& asks, const std::vector<std::string>& audio) {
    const std::string path = (dir.Path() / "ffmpeg.wav").string();
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i"};
    argv.insert(argv.end(), audio.begin(), audio.end());
    for (const Ask& a : asks) {
        argv.push_back("-metadata");
        argv.push_back(a.key + "=" + a.text);
    }
    // ffmpeg applies options to the next file named, so the output path has to follow the metadata
    // and codec options.
    argv.push_back(path);
    Require(Run(argv), "ffmpeg");
    return path;
}

// The sine source is mono, so no "-ac" is needed: 0.2 s at 44100 Hz gives 8820 frames of 2 bytes,
// 17640 bytes of audio.
std::string FfmpegS16Mono(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Ffmpeg(dir, asks, {"sine=frequency=440:duration=0.2:sample_rate=44100", "-c:a", "pcm_s16le"});
}

std::string FfmpegS24Stereo(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Ffmpeg(dir, asks, {"sine=frequency=330:duration=0.2:sample_rate=48000", "-ac", "2", "-c:a", "pcm_s24le"});
}

std::string FfmpegF32Stereo(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Ffmpeg(dir, asks, {"sine=frequency=220:duration=0.2:sample_rate=22050", "-ac", "2", "-c:a", "pcm_f32le"});
}

// Without +bitexact ffmpeg adds its own ISFT; here every text is one the test chose.
std::string FfmpegBitexact(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Ffmpeg(dir, asks, {"sine=duration=0.1:sample_rate=8000", "-c:a", "pcm_u8", "-fflags", "+bitexact"});
}

std::string Sox(const testwav::TempDir& dir) {
    const std::string path = (dir.Path() / "sox.wav").string();
    // "-n" stands for the input, so the rate, channels and bits after it describe the output. "-R"
    // and "-D" keep the samples the same from run to run: repeatable random numbers and no dither.
    Require(Run({"sox", "-R", "-D", "-n", "-r", "8000", "-c", "2", "-b", "16", path, "synth", "0.1", "sine", "440"}), "sox");
    return path;
}

// Changes the file in place: it is opened, its INFO tag is filled in memory, and the file's bytes
// change only at save().
void TaglibTag(const std::string& path, const std::vector<Ask>& asks) {
    TagLib::RIFF::WAV::File file(path.c_str());
    if (!file.isValid()) throw std::runtime_error("TagLib cannot open " + path);
    // The tag belongs to file, so the pointer must not be used after file is gone.
    TagLib::RIFF::Info::Tag* tag = file.InfoTag();
    for (const Ask& a : asks) {
        // The encoding must be named: TagLib takes a std::string as Latin-1 by default, which
        // would store "Künstlerin" with its two-byte ü turned into two characters.
        const TagLib::String text(a.text, TagLib::String::UTF8);
        // Year and track pass through an integer, so "7" comes back as "7" but "007" would too.
        // Any other key goes to setFieldText with its first four bytes as the id, so it must have
        // at least four.
        if (a.key == "title") tag->setTitle(text);
        else if (a.key == "artist") tag->setArtist(text);
        else if (a.key == "album") tag->setAlbum(text);
        else if (a.key == "comment") tag->setComment(text);
        else if (a.key == "genre") tag->setGenre(text);
        else if (a.key == "year") tag->setYear(unsigned(std::stoul(a.text)));
        else if (a.key == "track") tag->setTrack(unsigned(std::stoul(a.text)));
        else tag->setFieldText(TagLib::ByteVector(a.key.c_str(), 4), text);
    }
    if (!file.save()) throw std::runtime_error("TagLib could not save " + path);
}

std::string TaglibOnSox(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    const std::string path = Sox(dir);
    TaglibTag(path, asks);
    return path;
}

// ffmpeg's INFO list stands between fmt and data; TagLib takes it out and appends its own list,
// with ffmpeg's texts it did not replace, after the data.
std::string TaglibOnFfmpeg(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    // This title differs from the one the row asks for, so a leftover of ffmpeg's text cannot pass
    // for TagLib's.
    const std::string path = FfmpegS16Mono(dir, {{"title", "INAM", "ffmpeg's title"}});
    TaglibTag(path, asks);
    return path;
}

std::string Sndfile(const testwav::TempDir& dir, const std::vector<Ask>& asks, int format, int channels,
                    bool stringsFirst) {
    // Looked up with at(), so a key that is not listed throws instead of setting some other
    // string.
    static const std::map<std::string, int> kKeys = {
        {"title", SF_STR_TITLE}, {"artist", SF_STR_ARTIST}, {"copyright", SF_STR_COPYRIGHT},
        {"comment", SF_STR_COMMENT}, {"genre", SF_STR_GENRE}, {"date", SF_STR_DATE},
        {"album", SF_STR_ALBUM},
    };
    const std::string path = (dir.Path() / "sndfile.wav").string();
    SF_INFO info{};
    info.samplerate = 16000;
    info.channels = channels;
    info.format = format;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    // There is no handle after a failed open, so the null argument asks libsndfile for the error
    // of the last sf_open.
    if (!f) throw std::runtime_error(std::string("sf_open: ") + sf_strerror(nullptr));
    auto setStrings = [&] {
        for (const Ask& a : asks)
            if (sf_set_string(f, kKeys.at(a.key), a.text.c_str()) != 0)
                throw std::runtime_error("sf_set_string " + a.key + ": " + sf_strerror(f));
    };
    // Strings set before the first frame go into the header, before data; later ones after it.
    if (stringsFirst) setStrings();
    // Samples are interleaved: 1600 frames are 1600 floats in mono and 3200 in stereo, 0.1 s at
    // 16000 Hz.
    std::vector<float> frames(size_t(1600) * size_t(channels));
    // Half of full scale, so the conversion to 16 bits never clips.
    for (size_t i = 0; i < frames.size(); ++i) frames[i] = float(0.5 * std::sin(double(i) * 0.05));
    // The writef form counts frames, not samples, so 1600 is right for any number of channels.
    if (sf_writef_float(f, frames.data(), 1600) != 1600) throw std::runtime_error("sf_writef_float");
    if (!stringsFirst) setStrings();
    // Closing completes the header and writes strings set after the audio, so the path may be read
    // only after this succeeds.
    if (sf_close(f) != 0) throw std::runtime_error("sf_close");
    return path;
}

std::string SndfilePcm16StringsFirst(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Sndfile(dir, asks, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, true);
}

std::string SndfilePcm16StringsLast(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Sndfile(dir, asks, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, false);
}

// Float files get fact and PEAK chunks around the data.
std::string SndfileFloatStringsLast(const testwav::TempDir& dir, const std::vector<Ask>& asks) {
    return Sndfile(dir, asks, SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1, false);
}

// Has to stand above kCases, which copies it during initialization: within one source file that
// runs from top to bottom.
const std::vector<Ask> kSndfileAsks = {
    {"title", "INAM", "Odd title"},            // 9 bytes
    {"artist", "IART", "Even artist!"},        // 12 bytes
    {"copyright", "ICOP", "(c) 2024 Somebody"},
    {"comment", "ICMT", "Zwölf Boxkämpfer jagen Viktor quer über den großen Sylter Deich"},
    {"genre", "IGNR", "Chamber"},
    {"date", "ICRD", "2024-05-06"},
    {"album", "IPRD", "Collected tones"},
};

// Give each id once per row and no empty text. The file's texts are gathered in a map by id, where
// a repeated id keeps one text, and a missing id reads as empty, so an empty text would prove
// nothing.
const ToolCase kCases[] = {
    {"ffmpeg_s16_mono", FfmpegS16Mono,
     {{"title", "INAM", "Sine at 440"},
      {"artist", "IART", "Artist two"},
      {"genre", "IGNR", "Electronic"},
      {"copyright", "ICOP", "(c) 2024 Tone Co"},
      {"comment", "ICMT", "Made by lavfi"},
      {"album", "IPRD", "Tones"},
      {"date", "ICRD", "2024"},
      // Outside the table: WaveInfo keeps them as other sub-chunks.
      {"language", "ILNG", "eng"},
      {"track", "IPRT", "3"}},
     {1, 1, 44100, 88200, 16}, true},
    {"ffmpeg_s24_stereo_extensible", FfmpegS24Stereo,
     {{"title", "INAM", "Überraschung — ½ Ton"}, {"artist", "IART", "Ångström"}},
     {0xFFFE, 2, 48000, 288000, 24}, true},
    {"ffmpeg_f32_stereo", FfmpegF32Stereo,
     {{"comment", "ICMT", Long(300)}, {"genre", "IGNR", "Drone"}},
     {0xFFFE, 2, 22050, 176400, 32}, true},
    {"ffmpeg_raw_ids_u8", FfmpegBitexact,
     {{"IKEY", "IKEY", "keys; more keys"},
      {"ISBJ", "ISBJ", "A subject"},
      {"IENG", "IENG", "Engineer"},
      {"ITCH", "ITCH", "Tech"},
      {"ISRC", "ISRC", "Source of it"},
      {"IARL", "IARL", "Archive"},
      {"IMED", "IMED", "Tape"},
      {"ISFT", "ISFT", "Hand-set software"}},
     {1, 1, 8000, 8000, 8}, true},
    {"taglib_on_sox", TaglibOnSox,
     {{"title", "INAM", "TagLib title"},
      {"artist", "IART", "Künstlerin"},
      {"album", "IPRD", "An album"},
      {"comment", "ICMT", Long(200)},
      {"genre", "IGNR", "Folk"},
      {"year", "ICRD", "1999"},
      {"track", "IPRT", "7"},
      {"ICOP", "ICOP", "(c) TagLib user"},
      {"ISBJ", "ISBJ", "odd"}},
     {1, 2, 8000, 32000, 16}, false},
    {"taglib_retags_ffmpeg_file", TaglibOnFfmpeg,
     {{"title", "INAM", "A longer title that TagLib puts in place of ffmpeg's"},
      {"artist", "IART", "Second artist"}},
     {1, 1, 44100, 88200, 16}, false},
    {"sndfile_pcm16_strings_before_data", SndfilePcm16StringsFirst, kSndfileAsks, {1, 2, 16000, 64000, 16}, true},
    {"sndfile_pcm16_strings_after_data", SndfilePcm16StringsLast, kSndfileAsks, {1, 2, 16000, 64000, 16}, false},
    {"sndfile_float_strings_after_data", SndfileFloatStringsLast,
     {{"title", "INAM", "Float"}, {"comment", "ICMT", Long(161)}},
     {3, 1, 16000, 64000, 32}, false},
};

class ToolWrittenFile : public ::testing::TestWithParam<ToolCase> {
protected:
    // A fatal failure here keeps the test body from running. Both tools are required for every
    // row, also for the libsndfile rows, which run neither.
    void SetUp() override {
        for (const char* tool : {"ffmpeg", "sox"})
            if (!OnPath(tool)) FAIL() << tool << " is not on PATH (scripts/deps.sh installs it)";
    }
};

using testwav::ReadU16;
using testwav::ReadU32;

TEST_P(ToolWrittenFile, WaveInfoReadsTheTextsAndFormatTheToolWrote) {
    const ToolCase& c = GetParam();
    testwav::TempDir dir;
    const std::string path = c.make(dir, c.asks);

    const std::string bytes = testwav::ReadFile(path);
    // The expectations below come from this separate walk of the bytes, so WaveInfo is not
    // measured against its own reading.
    const RawRiff raw = WalkRaw(bytes);
    ASSERT_TRUE(raw.clean) << "the tool's file does not walk cleanly";
    const auto lists = InfoLists(raw);
    // Fatal, because lists[0] is used from here on and is compared with the one list WaveInfo
    // reports.
    ASSERT_EQ(lists.size(), 1u);
    const auto subChunks = SubChunks(*lists[0]);
    TagMap inFile;
    for (const auto& [id, data] : subChunks) inFile[id] = TextOf(data);

    // Where the tool put each text: this is the mapping the rest relies on.
    for (const Ask& a : c.asks) EXPECT_EQ(inFile[a.id], a.text) << c.name << " key " << a.key << " -> " << a.id;

    WaveInfo w;
    w.SetMode(WaveInfo::kReadOnly);
    ASSERT_TRUE(w.Open(path)) << w.LastError();
    w.Parse();
    EXPECT_TRUE(w.IsRiffWave());
    // Nothing is checked from Parse() itself, so a recognized RIFF WAVE and a found list are the
    // signs that it worked. The pointer is dereferenced next, hence the fatal check.
    ASSERT_NE(w.Layout().InfoList(), nullptr);
    EXPECT_EQ(w.Layout().InfoList()->pos, lists[0]->pos);
    EXPECT_EQ(w.Layout().InfoList()->size, lists[0]->size);

    // Goes over the whole table, not just the row's asks: texts the tool added unasked must be
    // reported too, and ids the file lacks must come back as absent.
    for (uint32_t id : WaveInfo::kTagIds) {
        const std::string name = FourCCText(id);
        const auto it = inFile.find(name);
        const std::string expected = it == inFile.end() ? "" : it->second;
        std::string text;
        const int present = w.GetTag(id, text);
        // A sub-chunk whose text is empty counts as absent, just like one that is not there.
        EXPECT_EQ(present, expected.empty() ? 0 : 1) << name;
        EXPECT_EQ(text, expected) << name;
    }
    // Vectors rather than maps, so that order and repeated ids are compared as well.
    std::vector<std::pair<std::string, std::string>> otherInFile, otherRead;
    for (const auto& [id, data] : subChunks)
        if (!KeysOf(id)) otherInFile.emplace_back(id, data);
    // Both sides hold the raw payload, not the result of TextOf, so terminating zeros count. The
    // peers' key table and kTagIds must cover the same ids, or a sub-chunk would turn up on one
    // side only.
    for (const ExtraInfoEntry& e : w.m_extraTags) otherRead.emplace_back(FourCCText(e.id), e.data);
    EXPECT_EQ(otherRead, otherInFile) << "sub-chunks outside the table, byte for byte";

    const RawChunk* fmt = FindChunk(raw, "fmt ");
    ASSERT_NE(fmt, nullptr);
    // The last field read below is the 16-bit value at offset 14, which ends at byte 16.
    ASSERT_GE(fmt->payload.size(), 16u);
    EXPECT_EQ(w.m_formatTag, ReadU16(fmt->payload, 0));
    EXPECT_EQ(w.m_channels, ReadU16(fmt->payload, 2));
    EXPECT_EQ(w.m_samplesPerSec, ReadU32(fmt->payload, 4));
    EXPECT_EQ(w.m_avgBytesPerSec, ReadU32(fmt->payload, 8));
    EXPECT_EQ(w.m_bitsPerSample, ReadU16(fmt->payload, 14));
    // The checks above tie WaveInfo to the bytes; these tie it to the row, so a tool that starts
    // to write another format is noticed.
    EXPECT_EQ(w.m_formatTag, c.format.formatTag);
    EXPECT_EQ(w.m_channels, c.format.channels);
    EXPECT_EQ(w.m_samplesPerSec, c.format.samplesPerSec);
    EXPECT_EQ(w.m_avgBytesPerSec, c.format.avgBytesPerSec);
    EXPECT_EQ(w.m_bitsPerSample, c.format.bitsPerSample);
    EXPECT_EQ(w.m_riffSize, raw.riffSize);

    const RawChunk* data = FindChunk(raw, "data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(lists[0]->pos < data->pos, c.listBeforeData) << "the INFO list's place moved";
    ASSERT_NE(w.Layout().Data(), nullptr);
    EXPECT_EQ(w.Layout().Data()->pos, data->pos) << "the offset of the data chunk's id";
    EXPECT_EQ(w.Layout().Data()->size, data->size);
    // And the size agrees with the frame count libsndfile decodes.
    const SndfileAudio audio = SndfileRead(path);
    // The frame count is used next, and means something only if libsndfile opened the file.
    ASSERT_TRUE(audio.opened);
    // Offset 12 holds the block align, the bytes per frame. For the 16-bit stereo libsndfile rows
    // that is 1600 * 4 = 6400 bytes. The product is taken in 64 bits so that it cannot wrap.
    EXPECT_EQ(uint64_t(w.Layout().Data()->size), uint64_t(audio.frames) * ReadU16(fmt->payload, 12));
    EXPECT_TRUE(w.Close());
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Peers, ToolWrittenFile, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace interop
