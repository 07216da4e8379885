#pragma once
// The WAVE files the benchmarks read, built byte by byte: a mix of the layouts found in real
// collections, each file tagged, plus a pair of files that differ only in a large chunk placed
// before the audio.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/wav_builder.h"

namespace benchwav {

using Tags = std::vector<std::pair<std::string, std::string>>;  // (INFO id, text)

struct WavePlan {
    enum class Layout {
        Common,     // fmt, data, INFO list after the data: what most editors leave
        ListFirst,  // fmt, INFO list, data: what ffmpeg writes
        Broadcast,  // extensible fmt, bext, data, INFO list after the data
        Untagged,   // the bare 44-byte header and the data
    };
    Layout layout = Layout::Common;
    uint16_t channels = 2;
    uint32_t sampleRate = 44100;
    uint32_t frames = 22050;
    size_t bextBytes = 0;  // a bext chunk of this size before the data; 0 for none
    Tags tags;
};

std::string BuildWave(const WavePlan& plan);

// The plan of file `index` of the mixed collection (deterministic).
WavePlan CollectionPlan(size_t index);
// Text that only the title of file `index` holds, so that output can be checked per file.
std::string TitleMark(size_t index);

// Writes `count` files named 0000.wav, 0001.wav, ... into dir; returns their paths in order.
// shortAudio: 10 ms of audio at most in each file, for collections too large to keep a second of each.
std::vector<std::string> WriteCollection(const std::filesystem::path& dir, size_t count, bool shortAudio = false);

// Half a second of stereo 44.1 kHz audio, tagged, in the common layout.
WavePlan CanonicalPlan();
// The same file with a 1 MiB bext chunk between the format and the audio.
WavePlan BextBeforeDataPlan();

// The tests' own helpers serve here too.
using testwav::TempDir;
using testwav::WriteFile;

}  // namespace benchwav
