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

namespace {

std::string U32(uint32_t v) {
    return {char(v & 0xFF), char(v >> 8 & 0xFF), char(v >> 16 & 0xFF), char(v >> 24 & 0xFF)};
}

std::string U16(uint16_t v) { return {char(v & 0xFF), char(v >> 8 & 0xFF)}; }

std::string Chunk(const std::string& id, const std::string& payload, bool pad = true) {
    std::string out = id + U32(uint32_t(payload.size())) + payload;
    if (pad && payload.size() % 2) out.push_back('\0');
    return out;
}

std::string Pcm(uint16_t channels = 2, uint32_t rate = 44100, uint16_t bits = 16) {
    const uint16_t align = uint16_t(channels * bits / 8);
    return Chunk("fmt ", U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(bits));
}

std::string Info(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string payload = "INFO";
    for (const auto& [id, data] : entries) payload += Chunk(id, data);
    return Chunk("LIST", payload);
}

std::string Z(const std::string& text) { return text + '\0'; }

std::string Audio(size_t n) {
    std::string out(n, '\0');
    for (size_t i = 0; i < n; ++i) out[i] = char(i * 37 + 11);
    return out;
}

std::string Riff(const std::string& chunks) { return "RIFF" + U32(uint32_t(chunks.size() + 4)) + "WAVE" + chunks; }

const std::vector<std::pair<std::string, std::string>> kTags = {
    {"INAM", Z("Harbour Lights")}, {"IART", Z("Mara Lind")}, {"ICRD", Z("2021")}, {"ITRK", Z("4")}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir(argv[1]);
    std::filesystem::create_directories(dir);

    const std::string canonical = Riff(Pcm() + Chunk("data", Audio(32)) + Info(kTags));
    std::string bext(602, '\0');
    bext.replace(0, 13, "Field take 3.");
    const std::string extensible =
        Chunk("fmt ", U16(0xFFFE) + U16(2) + U32(48000) + U32(192000) + U16(4) + U16(16) + U16(22) + U16(16) +
                          U32(3) + std::string("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16));
    std::string pipe = "RIFF" + U32(0xFFFFFFFF) + "WAVE" + Pcm() + "data" + U32(0xFFFFFFFF) + Audio(31);

    const std::vector<std::pair<std::string, std::string>> seeds = {
        {"canonical-tagged.wav", canonical},
        {"untagged-44-byte-header.wav", Riff(Pcm() + Chunk("data", Audio(16)))},
        {"ffmpeg-list-before-data.wav", Riff(Pcm() + Info({{"ISFT", Z("Lavf59.27.100")}}) + Chunk("data", Audio(24)))},
        {"bext-before-data.wav", Riff(Pcm() + Chunk("bext", bext) + Chunk("data", Audio(32)) + Info(kTags))},
        {"odd-data-padded.wav", Riff(Pcm(1, 8000, 8) + Chunk("data", Audio(7)) + Info(kTags))},
        {"odd-data-pad-left-out.wav", Riff(Pcm(1, 8000, 8) + Chunk("data", Audio(7), false) + Info(kTags))},
        {"odd-data-last-no-pad.wav", Riff(Pcm(1, 8000, 8) + Info(kTags) + Chunk("data", Audio(7), false))},
        {"truncated-in-data.wav", canonical.substr(0, 60)},
        {"truncated-in-list.wav", canonical.substr(0, canonical.size() - 9)},
        {"pipe-sized-data.wav", pipe},
        {"pipe-sized-data-list-first.wav",
         "RIFF" + U32(0xFFFFFFFF) + "WAVE" + Pcm() + Info({{"INAM", Z("Harbour Light")}}) + "data" + U32(0xFFFFFFFF) +
             Audio(31)},
        {"odd-list-before-data.wav",
         Riff(Pcm() + Info({{"INAM", Z("Harbour Lights, take two")}, {"ICMT", "odd size, no zero"}}) +
              Chunk("data", Audio(16)))},
        {"list-then-junk-then-data.wav",
         Riff(Pcm() + Info(kTags) + Chunk("JUNK", std::string(64, '\0')) + Chunk("data", Audio(16)))},
        {"riff-size-too-large.wav", "RIFF" + U32(4000) + canonical.substr(8)},
        {"riff-size-short-of-list.wav", "RIFF" + U32(12 + 24 + 40 - 8) + canonical.substr(8)},
        {"rifx-big-endian.wav", "RIFX" + canonical.substr(4)},
        {"info-odd-entries.wav",
         Riff(Pcm() + Chunk("data", Audio(8)) +
              Info({{"INAM", ""}, {"IART", "no zero"}, {"IART", Z("second artist")}, {"ICMT", std::string("\0late", 5)},
                    {"IXYZ", "odd"}}))},
        {"info-entry-past-list.wav",
         Riff(Pcm() + Chunk("data", Audio(8)) + Chunk("LIST", "INFO" + Z("INAM") + U32(40) + Z("short")))},
        {"adtl-list-then-info.wav",
         Riff(Pcm() + Chunk("data", Audio(8)) + Chunk("LIST", "adtl" + Chunk("labl", U32(1) + Z("cue"))) + Info(kTags))},
        {"extensible-fact.wav", Riff(extensible + Chunk("fact", U32(4)) + Chunk("data", Audio(16)) + Info(kTags))},
        {"waveformat-14-bytes.wav",
         Riff(Chunk("fmt ", U16(1) + U16(1) + U32(8000) + U32(8000) + U16(1)) + Chunk("data", Audio(4)))},
        {"no-fmt-chunk.wav", Riff(Chunk("data", Audio(8)) + Info(kTags))},
    };
    for (const auto& [name, bytes] : seeds) {
        std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
            return 1;
        }
    }
    std::printf("%zu seeds written to %s\n", seeds.size(), dir.c_str());
    return 0;
}
