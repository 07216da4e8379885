/*
 * Builds WAVE files in memory from plans and writes numbered collections of them. CollectionPlan
 * turns an index into a WavePlan (layout, rate, length, tags), BuildWave turns a plan into the
 * bytes of a RIFF file, and WriteCollection runs both for each index and stores the result. The
 * choices come from a generator seeded by the index alone, so a file does not depend on its
 * neighbours or on the size of the collection.
 */
#include "wav_corpus.h"

#include <algorithm>
#include <cstdio>

namespace benchwav {
namespace {

using testwav::Chunk;
using testwav::U16;
using testwav::U32;

std::string PcmFormat(uint16_t channels, uint32_t rate) {
    const uint16_t align = uint16_t(channels * 2);
    return Chunk("fmt ", U16(1) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) + U16(16));
}

// WAVE_FORMAT_EXTENSIBLE with the PCM sub-format, as professional recorders write it.
std::string ExtensibleFormat(uint16_t channels, uint32_t rate) {
    const uint16_t align = uint16_t(channels * 2);
    // Speaker positions: front centre for mono, front left and right (0x1 | 0x2) for stereo, the
    // two channel counts CollectionPlan draws.
    const uint32_t mask = channels == 1 ? 0x4 : 0x3;
    // The length is passed because the bytes contain zeros; without it the string would stop after
    // the first byte.
    const std::string pcmGuid("\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16);
    // The 22 counts the bytes that follow it: 2 for the valid bits, 4 for the mask and 16 for the
    // GUID.
    return Chunk("fmt ", U16(0xFFFE) + U16(channels) + U32(rate) + U32(rate * align) + U16(align) +
                             U16(16) + U16(22) + U16(16) + U32(mask) + pcmGuid);
}

std::string Bext(size_t bytes) {
    // Description, originator and reference are fixed-width texts; the rest is zeros here, and
    // the coding history fills the chunk to the asked size.
    std::string payload(602, '\0');
    const std::string description = "Field recording, take 3";
    payload.replace(0, description.size(), description);
    const std::string originator = "Recorder";
    payload.replace(256, originator.size(), originator);
    std::string history = "A=PCM,F=48000,W=16,M=stereo,T=Recorder\r\n";
    while (payload.size() < bytes) payload += history;
    // Cuts off what the last history line overshot. A line is 40 bytes, so the 602 + 40 * n of
    // CollectionPlan ends on a whole line; a size under 602 is raised to the fixed part.
    payload.resize(std::max<size_t>(bytes, 602));
    return Chunk("bext", payload);
}

std::string InfoList(const Tags& tags, bool withZero) {
    std::string payload = "INFO";
    for (const auto& [id, text] : tags) payload += Chunk(id, withZero ? text + '\0' : text);
    return Chunk("LIST", payload);
}

std::string Audio(size_t bytes, uint32_t seed) {
    std::string out(bytes, '\0');
    uint32_t x = seed * 2654435761u + 1;
    // Samples are 16-bit, low byte first; with an odd size the last byte stays zero.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        x = x * 1664525u + 1013904223u;
        // Takes the better mixed high half of x, centres it on zero and quarters it: 0 to 65535
        // becomes -32768 to 32767, then -8192 to 8191.
        const int16_t sample = int16_t(int32_t(x >> 16) - 32768) / 4;
        out[i] = char(sample & 0xFF);
        out[i + 1] = char(sample >> 8 & 0xFF);
    }
    return out;
}

struct Rng {
    uint64_t state;
    uint32_t Next() {
        // Wraps modulo 2^64 by design; the upper 31 bits are returned, since the low bits of such
        // a generator repeat after short periods.
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33);
    }
    // n must not be 0.
    size_t Below(size_t n) { return Next() % n; }
    template <typename T, size_t N>
    const T& Pick(const T (&items)[N]) { return items[Below(N)]; }
};

const char* const kWords[] = {"Morning", "Rain", "Harbour", "Lights", "Slow", "Dance", "Echo",
                              "Paper", "Moon", "River", "Glass", "Window", "Cold", "Summer",
                              "Static", "Garden", "North", "Ember", "Velvet", "Signal"};
const char* const kArtists[] = {"The Quiet Hours", "Mara Lind", "Orchestre de Chambre",
                                "DJ Ocelot", "Henrik Aas Quartet", "Saltwater", "Ines",
                                "Kopernik Trio", "Low Ceiling", "A. Marchetti"};
const char* const kAlbums[] = {"Live at the Crypt", "Second Light", "Field Notes",
                               "Demos 2019", "Nocturnes", "Tape Archive Vol. 2"};
const char* const kGenres[] = {"Jazz", "Classical", "Electronic", "Folk", "Rock", "Ambient"};

}  // namespace

std::string TitleMark(size_t index) {
    char mark[32];
    std::snprintf(mark, sizeof mark, "Title-%04zu", index);
    return mark;
}

// The order of the draws is part of the result: a draw added, removed or moved, or a word table of
// another length, changes what later draws give and so the files of the collection.
WavePlan CollectionPlan(size_t index) {
    Rng rng{index * 7919 + 17};
    WavePlan plan;
    // In every 20 files 12 are Common, 5 ListFirst, 2 Broadcast and 1 Untagged; 1,000 files give
    // 600, 250, 100 and 50.
    const size_t kind = index % 20;
    plan.layout = kind < 12   ? WavePlan::Layout::Common
                  : kind < 17 ? WavePlan::Layout::ListFirst
                  : kind < 19 ? WavePlan::Layout::Broadcast
                              : WavePlan::Layout::Untagged;
    // 44100 stands twice so that it is drawn half the time.
    static const uint32_t kRates[] = {44100, 44100, 48000, 22050};
    plan.sampleRate = rng.Pick(kRates);
    plan.channels = uint16_t(1 + rng.Below(2));
    // 0.1 s to 1 s.
    plan.frames = uint32_t(plan.sampleRate / 10 + rng.Below(plan.sampleRate * 9 / 10));
    if (plan.layout == WavePlan::Layout::Broadcast) plan.bextBytes = 602 + 40 * rng.Below(4);
    if (plan.layout == WavePlan::Layout::Untagged) return plan;

    // Titles of varied length, so that odd and even texts both occur.
    std::string title = TitleMark(index);
    for (size_t w = 0, n = 1 + rng.Below(4); w < n; ++w) title += std::string(" ") + rng.Pick(kWords);
    plan.tags.push_back({"INAM", title});
    plan.tags.push_back({"IART", rng.Pick(kArtists)});
    plan.tags.push_back({"IPRD", rng.Pick(kAlbums)});
    plan.tags.push_back({"ICRD", std::to_string(1970 + rng.Below(55))});
    plan.tags.push_back({"IGNR", rng.Pick(kGenres)});
    plan.tags.push_back({"ITRK", std::to_string(1 + rng.Below(14))});  // not a table id
    if (rng.Below(3) == 0) plan.tags.push_back({"ICMT", "Transferred from cassette, side " + std::string(1, char('A' + rng.Below(2)))});
    if (plan.layout == WavePlan::Layout::ListFirst) plan.tags.push_back({"ISFT", "Lavf59.27.100"});
    return plan;
}

std::string BuildWave(const WavePlan& plan) {
    // The frame count also seeds the noise and decides about the terminating zeros, so changing a
    // plan's length changes more than its length.
    const std::string audio = Chunk("data", Audio(size_t(plan.frames) * plan.channels * 2, plan.frames));
    // One writer in three leaves the terminating zero out of the texts.
    const bool withZero = plan.frames % 3 != 0;
    const std::string list = plan.tags.empty() ? "" : InfoList(plan.tags, withZero);
    std::string body;
    switch (plan.layout) {
        case WavePlan::Layout::Common:
        case WavePlan::Layout::Untagged:
            body = PcmFormat(plan.channels, plan.sampleRate);
            if (plan.bextBytes) body += Bext(plan.bextBytes);
            body += audio + list;
            break;
        case WavePlan::Layout::ListFirst:
            body = PcmFormat(plan.channels, plan.sampleRate) + list + audio;
            break;
        case WavePlan::Layout::Broadcast:
            body = ExtensibleFormat(plan.channels, plan.sampleRate) + Bext(plan.bextBytes) + audio + list;
            break;
    }
    // The RIFF size leaves out its own 8-byte header but counts the 4 bytes of "WAVE": a body of
    // 100 bytes gives 104 in a file of 112. It is a 32-bit field, so the body must stay under 4
    // GiB.
    return "RIFF" + U32(uint32_t(body.size() + 4)) + "WAVE" + body;
}

std::vector<std::string> WriteCollection(const std::filesystem::path& dir, size_t count, bool shortAudio) {
    std::filesystem::create_directories(dir);
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%04zu.wav", i);
        paths.push_back((dir / name).string());
        WavePlan plan = CollectionPlan(i);
        // Planned files last at least 0.1 s, so the cap applies to each of them: 441 frames at
        // 44100 Hz. The tags are already drawn and stay the same.
        if (shortAudio) plan.frames = std::min(plan.frames, plan.sampleRate / 100);
        WriteFile(paths.back(), BuildWave(plan));
    }
    return paths;
}

WavePlan CanonicalPlan() {
    WavePlan plan;
    // Half a second at 44100 Hz. The count divides by 3, so BuildWave writes these texts without
    // terminating zeros.
    plan.frames = 22050;
    plan.tags = {{"INAM", "Harbour Lights"}, {"IART", "Mara Lind"}, {"IPRD", "Second Light"},
                 {"ICRD", "2021"}, {"IGNR", "Folk"}, {"ITRK", "4"}};
    return plan;
}

WavePlan BextBeforeDataPlan() {
    WavePlan plan = CanonicalPlan();
    plan.bextBytes = 1 << 20;
    return plan;
}

}  // namespace benchwav
