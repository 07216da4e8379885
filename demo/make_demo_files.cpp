// Makes the demo files that `make run` and `make demo` show: tones, a short video, written from
// nothing with the tests' RIFF builder, so that no encoder is needed to build.
//   make_demo_files FOLDER
// writes FOLDER/demo.wav (two tones, no tags: wavtag's demo adds them) and FOLDER/tracks/ with
// two tones whose INAM tag is their title, one without tags that the demo dictionary names, and
// an uncompressed AVI video whose title is its file name.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/wav_builder.h"

namespace fs = std::filesystem;

namespace {

using testwav::Chunk;
using testwav::U16;
using testwav::U32;

constexpr double kPi = 3.14159265358979323846;
constexpr uint32_t kRate = 44100;

// Stereo 16-bit PCM: the sum of the tones in each channel, faded in and out so nothing clicks.
std::string Tones(double seconds, const std::vector<double>& left, const std::vector<double>& right) {
    const uint32_t frames = uint32_t(seconds * kRate);
    std::string pcm;
    pcm.reserve(frames * 4);
    for (uint32_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        const double fade = std::min({1.0, t / 0.05, (seconds - t) / 0.3});
        for (const std::vector<double>* channel : {&left, &right}) {
            double sample = 0;
            for (double hz : *channel) sample += std::sin(2 * kPi * hz * t) / double(channel->size());
            pcm += U16(uint16_t(int16_t(std::lround(sample * fade * 0.4 * 32767))));
        }
    }
    return pcm;
}

std::string Wave(const std::string& pcm, const std::vector<std::pair<std::string, std::string>>& tags) {
    std::string chunks = testwav::FmtChunk(1, 2, kRate, kRate * 4, 4, 16) + Chunk("data", pcm);
    if (!tags.empty()) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const auto& [id, text] : tags) texts.emplace_back(id, testwav::InfoText(text));
        chunks += testwav::InfoList(texts);
    }
    return testwav::Riff(chunks);
}

// An uncompressed AVI: a square bouncing over a gradient, with a bar that grows as it plays.
std::string Video() {
    constexpr uint32_t w = 80, h = 60, fps = 10, count = 40;
    constexpr uint32_t frameBytes = w * h * 3;  // rows of 240 bytes need no padding
    std::string movi = "movi", index;
    for (uint32_t f = 0; f < count; ++f) {
        std::string pixels(frameBytes, '\0');
        const int sx = int(std::abs(int(f * 6 % 120) - 60)), sy = int(std::abs(int(f * 4 % 80) - 40));
        for (uint32_t y = 0; y < h; ++y) {
            for (uint32_t x = 0; x < w; ++x) {
                const uint32_t top = h - 1 - y;  // rows are stored bottom-up
                const bool square = int(x) >= sx && int(x) < sx + 20 && int(top) >= sy && int(top) < sy + 20;
                const bool bar = top >= h - 4 && x < (f + 1) * w / count;
                char* p = &pixels[(y * w + x) * 3];  // blue, green, red
                p[0] = char(square ? 0x34 : bar ? 0xAB : 0x41 + x);
                p[1] = char(square ? 0xB1 : bar ? 0x86 : 0x2A + top);
                p[2] = char(square ? 0xF2 : bar ? 0x2E : 0x1B);
            }
        }
        index += "00db" + U32(0x10) + U32(uint32_t(movi.size())) + U32(frameBytes);
        movi += Chunk("00db", pixels);
    }
    const std::string avih = U32(1000000 / fps) + U32(frameBytes * fps) + U32(0) + U32(0x10) + U32(count) +
                             U32(0) + U32(1) + U32(frameBytes) + U32(w) + U32(h) + std::string(16, '\0');
    const std::string strh = std::string("vids") + "DIB " + U32(0) + U16(0) + U16(0) + U32(0) + U32(1) +
                             U32(fps) + U32(0) + U32(count) + U32(frameBytes) + U32(0xFFFFFFFF) + U32(0) +
                             U16(0) + U16(0) + U16(uint16_t(w)) + U16(uint16_t(h));
    const std::string strf = U32(40) + U32(w) + U32(h) + U16(1) + U16(24) + U32(0) + U32(frameBytes) + U32(0) +
                             U32(0) + U32(0) + U32(0);
    const std::string strl = Chunk("LIST", "strl" + Chunk("strh", strh) + Chunk("strf", strf));
    const std::string hdrl = Chunk("LIST", "hdrl" + Chunk("avih", avih) + strl);
    return Chunk("RIFF", "AVI " + hdrl + Chunk("LIST", movi) + Chunk("idx1", index));
}

bool Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "make_demo_files: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_files FOLDER\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder / "tracks", error);
    if (error) {
        std::fprintf(stderr, "make_demo_files: %s: %s\n", folder.c_str(), error.message().c_str());
        return 1;
    }
    const bool ok =
        Write(folder / "demo.wav", Wave(Tones(2, {440}, {660}), {})) &&
        Write(folder / "tracks/a4.wav", Wave(Tones(4, {440}, {440}), {{"INAM", "A clear tone"}, {"IART", "Ondelle demo"}})) &&
        Write(folder / "tracks/chord.wav",
              Wave(Tones(5, {440, 554.37, 659.25}, {440, 554.37, 659.25}), {{"INAM", "A major chord"}, {"IART", "Ondelle demo"}})) &&
        Write(folder / "tracks/low hum.wav", Wave(Tones(4, {110, 165}, {110, 220}), {})) &&
        Write(folder / "tracks/bouncing square.avi", Video());
    return ok ? 0 : 1;
}
