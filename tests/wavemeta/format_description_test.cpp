// The five display texts of the format fields.
#include <gtest/gtest.h>

#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

using namespace testwav;

namespace {

// The five texts in the order in which Describe returns them and the cases list them; both fill
// this struct by position.
struct Described {
    std::string format, channels, rate, dataRate, bits;
};

// Writes a file with the given fmt fields and an empty data chunk, parses it and returns the
// texts. They are copied after Close, so they must outlast the open file. The block size is 4
// throughout, whatever the other fields say.
Described Describe(uint16_t tag, uint16_t channels, uint32_t rate, uint32_t avg, uint16_t bits) {
    TempDir dir;
    WaveInfo w;
    w.SetMode(WaveInfo::kReadOnly);
    EXPECT_TRUE(w.Open(dir.Write("f.wav", Riff(FmtChunk(tag, channels, rate, avg, 4, bits) + Chunk("data", "")))));
    w.Parse();
    w.Close();
    return {w.m_formatName, w.m_channelsDesc, w.m_sampleRateDesc, w.m_dataRateDesc, w.m_bitsDesc};
}

}  // namespace

TEST(FormatDescription, TextsOfTheFields) {
    // The data rate changes its unit at 20000 bytes a second. Below that it is in kbps: 19999 * 8
    // / 1024 gives 156. From there on it is in KB/s: 20000 / 1024 gives 19. Both are cut, not
    // rounded. The sample rate is shown as a signed 32-bit number, so 0xFFFFFFFF reads as -1.
    // Channel counts other than 1 and 2 read as Unknown.
    const struct {
        uint16_t tag, channels;
        uint32_t rate, avg;
        uint16_t bits;
        Described expected;
    } cases[] = {
        {1, 2, 44100, 176400, 16, {"PCM", "Stereo", "44100", "172 KB/s", "16"}},
        {85, 1, 8000, 11025, 8, {"MPEG Layer-3 audio", "Mono", "8000", "86 kbps", "8"}},
        {3, 6, 48000, 8000, 32, {"Unknown", "Unknown", "48000", "62 kbps", "32"}},
        {65535, 0, 0x80000000, 16000, 65535, {"Unknown", "Unknown", "-2147483648", "125 kbps", "65535"}},
        {2, 2, 0xFFFFFFFF, 19999, 4, {"Microsoft ADPCM", "Stereo", "-1", "156 kbps", "4"}},
        {17, 1, 22050, 20000, 4, {"Intel DVI/IMA ADPCM", "Mono", "22050", "19 KB/s", "4"}},
        {0x1004, 1, 1, 88200, 0, {"Olivetti OPR", "Mono", "1", "86 KB/s", "0"}},
        {0, 1, 1, 0xFFFFFFFF, 0, {"Unknown", "Mono", "1", "4194303 KB/s", "0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        const Described d = Describe(c.tag, c.channels, c.rate, c.avg, c.bits);
        EXPECT_EQ(d.format, c.expected.format);
        EXPECT_EQ(d.channels, c.expected.channels);
        EXPECT_EQ(d.rate, c.expected.rate);
        EXPECT_EQ(d.dataRate, c.expected.dataRate);
        EXPECT_EQ(d.bits, c.expected.bits);
    }
}

TEST(FormatDescription, EveryNamedTagAndItsNeighbours) {
    const std::pair<uint16_t, const char*> names[] = {
        {1, "PCM"}, {2, "Microsoft ADPCM"}, {5, "IBM CVSD"}, {6, "a-law"}, {7, "u-law"},
        {16, "OKI ADPCM"}, {17, "Intel DVI/IMA ADPCM"}, {18, "Videologic ADPCM"}, {19, "Sierra ADPCM"},
        {20, "G.723 ADPCM"}, {21, "DSP Solutions DIGISTD"}, {22, "DSP Solutions DIGIFIX"},
        {23, "Dialogic ADPCM"}, {32, "Yamaha ADPCM"}, {33, "Speech Compression"},
        {34, "DSP Group Truespeech"}, {35, "Echo Speech"}, {36, "AudioFile AF36"},
        {37, "Audio Processing Tech."}, {38, "AudioFile AF10"}, {48, "Dolby AC2"}, {49, "GSM 6.10"},
        {51, "Antex ADPCM"}, {52, "VQL"}, {53, "DigiReal"}, {54, "DigiADPCM"}, {55, "CR10"},
        {56, "VBX ADPCM"}, {57, "Crystal Semi IMA ADPCM"}, {64, "G.721 ADPCM"}, {80, "MPEG audio"},
        {85, "MPEG Layer-3 audio"}, {512, "Creative ADPCM"}, {514, "Creative FastSpeech 8"},
        {515, "Creative FastSpeech 10"}, {768, "FM Towns"}, {4096, "Olivetti GSM"},
        {4097, "Olivetti ADPCM"}, {4098, "Olivetti CELP"}, {4099, "Olivetti SBC"}, {4100, "Olivetti OPR"},
    };
    WaveInfo w;
    // The last named tag is 4100, or 0x1004. Going on to 0x1010 covers its neighbours, and the
    // walk from 0 covers the gaps between the names.
    for (uint32_t tag = 0; tag <= 0x1010; ++tag) {
        const char* expected = "Unknown";
        for (const auto& [named, name] : names)
            if (named == tag) expected = name;
        // The tag is set directly and described without any file, so one object serves all the
        // tags. Each call must replace the name left by the one before.
        w.m_formatTag = uint16_t(tag);
        w.DescribeFormat();
        ASSERT_EQ(w.m_formatName, expected) << "tag " << tag;
    }
}
