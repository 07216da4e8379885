// Writes the seed inputs of the WaveInfo fuzz target: small files of the layouts real writers
// leave, and of the damage real files carry. Files already in the folder under other names (the
// inputs that found faults) are left alone.
// Usage: fuzz_make_corpus DIR

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/wav_builder.h"

namespace {

using namespace testwav;

// PCM with the data rate and block alignment that follow from the other three.
std::string Pcm(uint16_t channels = 2, uint32_t rate = 44100, uint16_t bits = 16) {
    // One frame holds a sample for each channel: 2 channels of 16 bits give 4 bytes, so 44100 Hz
    // makes 176400 bytes a second, and mono 8-bit at 8000 Hz gives 1 and 8000.
    const uint16_t align = uint16_t(channels * bits / 8);
    return FmtChunk(1, channels, rate, rate * align, align, bits);
}

// The seeds' audio: a plain ramp, so that the committed files stay what they were.
std::string Ramp(size_t n) {
    std::string out(n, '\0');
    // The values run 11, 48, 85, 122 and wrap at 256. The first zero byte comes at index 145, so
    // in the short seeds here no audio byte can be mistaken for padding.
    for (size_t i = 0; i < n; ++i) out[i] = char(i * 37 + 11);
    return out;
}

// The texts have already been through InfoText, because InfoList takes finished payloads; seeds
// that need an entry without its ending zero pass a plain string instead.
const std::vector<std::pair<std::string, std::string>> kTags = {
    {"INAM", InfoText("Harbour Lights")}, {"IART", InfoText("Mara Lind")}, {"ICRD", InfoText("2021")}, {"ITRK", InfoText("4")}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    // Missing parent folders are made too and an existing folder is accepted; a failure throws,
    // since no error_code is passed.
    std::filesystem::create_directories(dir);

    // Several seeds below cut or patch this string by offset: 12 bytes of RIFF header, 24 of fmt
    // and 40 of data put the INFO list at 76. Changing the format or the 32 audio bytes moves
    // those cuts.
    const std::string canonical = Riff(Pcm() + Chunk("data", Ramp(32)) + InfoList(kTags));
    std::string bext(602, '\0');
    // The text is exactly 13 characters long, so the payload stays at 602 bytes.
    bext.replace(0, 13, "Field take 3.");
    // The 22 counts the bytes after it: 2 + 4 + 16. The last string needs its explicit length, as
    // it would otherwise end at its first zero byte.
    const std::string extensible =
        Chunk("fmt ", U16(0xFFFE) + U16(2) + U32(48000) + U32(192000) + U16(4) + U16(16) + U16(22) + U16(16) +
                          U32(3) + std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16));
    // Joined by hand because both sizes must be the placeholder a streaming writer leaves, not the
    // real ones; the 31 audio bytes are odd and get no pad.
    std::string pipe = "RIFF" + U32(0xFFFFFFFF) + "WAVE" + Pcm() + "data" + U32(0xFFFFFFFF) + Ramp(31);

    // Each name becomes a file name, so it must be unique or a later seed overwrites an earlier
    // one. Cutting at 60 keeps 16 of the 32 audio bytes, and a RIFF size of 68 ends the RIFF data
    // at 76, just before the list.
    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"canonical-tagged.wav", canonical},
        {"untagged-44-byte-header.wav", Riff(Pcm() + Chunk("data", Ramp(16)))},
        {"ffmpeg-list-before-data.wav", Riff(Pcm() + InfoList({{"ISFT", InfoText("Lavf59.27.100")}}) + Chunk("data", Ramp(24)))},
        {"bext-before-data.wav", Riff(Pcm() + Chunk("bext", bext) + Chunk("data", Ramp(32)) + InfoList(kTags))},
        {"odd-data-padded.wav", Riff(Pcm(1, 8000, 8) + Chunk("data", Ramp(7)) + InfoList(kTags))},
        {"odd-data-pad-left-out.wav", Riff(Pcm(1, 8000, 8) + Chunk("data", Ramp(7), false) + InfoList(kTags))},
        {"odd-data-last-no-pad.wav", Riff(Pcm(1, 8000, 8) + InfoList(kTags) + Chunk("data", Ramp(7), false))},
        {"truncated-in-data.wav", canonical.substr(0, 60)},
        {"truncated-in-list.wav", canonical.substr(0, canonical.size() - 9)},
        {"pipe-sized-data.wav", pipe},
        {"pipe-sized-data-list-first.wav",
         "RIFF" + U32(0xFFFFFFFF) + "WAVE" + Pcm() + InfoList({{"INAM", InfoText("Harbour Light")}}) + "data" + U32(0xFFFFFFFF) +
             Ramp(31)},
        {"odd-list-before-data.wav",
         Riff(Pcm() + InfoList({{"INAM", InfoText("Harbour Lights, take two")}, {"ICMT", "odd size, no zero"}}) +
              Chunk("data", Ramp(16)))},
        {"list-then-junk-then-data.wav",
         Riff(Pcm() + InfoList(kTags) + Chunk("JUNK", std::string(64, '\0')) + Chunk("data", Ramp(16)))},
        {"riff-size-too-large.wav", "RIFF" + U32(4000) + canonical.substr(8)},
        {"riff-size-short-of-list.wav", "RIFF" + U32(12 + 24 + 40 - 8) + canonical.substr(8)},
        {"rifx-big-endian.wav", "RIFX" + canonical.substr(4)},
        {"info-odd-entries.wav",
         Riff(Pcm() + Chunk("data", Ramp(8)) +
              InfoList({{"INAM", ""}, {"IART", "no zero"}, {"IART", InfoText("second artist")}, {"ICMT", std::string("\0late", 5)},
                    {"IXYZ", "odd"}}))},
        {"info-entry-past-list.wav",
         Riff(Pcm() + Chunk("data", Ramp(8)) + Chunk("LIST", "INFO" + InfoText("INAM") + U32(40) + InfoText("short")))},
        {"adtl-list-then-info.wav",
         Riff(Pcm() + Chunk("data", Ramp(8)) + Chunk("LIST", "adtl" + Chunk("labl", U32(1) + InfoText("cue"))) + InfoList(kTags))},
        {"extensible-fact.wav", Riff(extensible + Chunk("fact", U32(4)) + Chunk("data", Ramp(16)) + InfoList(kTags))},
        {"waveformat-14-bytes.wav",
         Riff(Chunk("fmt ", U16(1) + U16(1) + U32(8000) + U32(8000) + U16(1)) + Chunk("data", Ramp(4)))},
        {"no-fmt-chunk.wav", Riff(Chunk("data", Ramp(8)) + InfoList(kTags))},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        // Written by length, since the bytes contain zeros.
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // A failed open leaves the stream in a failed state as well, so this one test covers it;
        // seeds written earlier stay in the folder.
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), dir.c_str());
    return 0;
}
