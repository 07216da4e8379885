// The five display texts of a WAVE file's format fields.
#include <charconv>
#include <cstdint>
#include <string>

#include "wavemeta/wave_info.h"

namespace {

struct FormatName {
    uint16_t tag;
    const char* name;
};

// The registered WAVE format tags that have a name here.
constexpr FormatName kFormatNames[] = {
    {0x0001, "PCM"},
    {0x0002, "Microsoft ADPCM"},
    {0x0005, "IBM CVSD"},
    {0x0006, "a-law"},
    {0x0007, "u-law"},
    {0x0010, "OKI ADPCM"},
    {0x0011, "Intel DVI/IMA ADPCM"},
    {0x0012, "Videologic ADPCM"},
    {0x0013, "Sierra ADPCM"},
    {0x0014, "G.723 ADPCM"},
    {0x0015, "DSP Solutions DIGISTD"},
    {0x0016, "DSP Solutions DIGIFIX"},
    {0x0017, "Dialogic ADPCM"},
    {0x0020, "Yamaha ADPCM"},
    {0x0021, "Speech Compression"},
    {0x0022, "DSP Group Truespeech"},
    {0x0023, "Echo Speech"},
    {0x0024, "AudioFile AF36"},
    {0x0025, "Audio Processing Tech."},
    {0x0026, "AudioFile AF10"},
    {0x0030, "Dolby AC2"},
    {0x0031, "GSM 6.10"},
    {0x0033, "Antex ADPCM"},
    {0x0034, "VQL"},
    {0x0035, "DigiReal"},
    {0x0036, "DigiADPCM"},
    {0x0037, "CR10"},
    {0x0038, "VBX ADPCM"},
    {0x0039, "Crystal Semi IMA ADPCM"},
    {0x0040, "G.721 ADPCM"},
    {0x0050, "MPEG audio"},
    {0x0055, "MPEG Layer-3 audio"},
    {0x0200, "Creative ADPCM"},
    {0x0202, "Creative FastSpeech 8"},
    {0x0203, "Creative FastSpeech 10"},
    {0x0300, "FM Towns"},
    {0x1000, "Olivetti GSM"},
    {0x1001, "Olivetti ADPCM"},
    {0x1002, "Olivetti CELP"},
    {0x1003, "Olivetti SBC"},
    {0x1004, "Olivetti OPR"},
};

// Bytes per second below which the rate reads better in kilobits.
constexpr uint32_t kKilobitThreshold = 20000;

// The number, then the unit, into `out` with no string built on the way.
template <typename Number>
void AssignNumber(std::string& out, Number value, std::string_view unit = {}) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.assign(digits, end);
    out.append(unit);
}

}  // namespace

void WaveInfo::DescribeFormat() {
    m_formatName = "Unknown";
    for (const FormatName& entry : kFormatNames) {
        if (entry.tag == m_formatTag) {
            m_formatName = entry.name;
            break;
        }
    }
}

void WaveInfo::DescribeChannels() {
    m_channelsDesc = m_channels == 1 ? "Mono" : m_channels == 2 ? "Stereo" : "Unknown";
}

void WaveInfo::DescribeSampleRate() {
    // Shown as a signed number: a header that ends early reads FFFFFFFF and shows as -1.
    AssignNumber(m_sampleRateDesc, int32_t(m_samplesPerSec));
}

void WaveInfo::DescribeDataRate() {
    // Both units count 1024, not 1000.
    if (m_avgBytesPerSec < kKilobitThreshold)
        AssignNumber(m_dataRateDesc, m_avgBytesPerSec * 8 / 1024, " kbps");
    else
        AssignNumber(m_dataRateDesc, m_avgBytesPerSec / 1024, " KB/s");
}

void WaveInfo::DescribeBits() { AssignNumber(m_bitsDesc, unsigned(m_bitsPerSample)); }
