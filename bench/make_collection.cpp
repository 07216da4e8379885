// Writes the benchmarks' 1,000-file collection into a folder, for the process-level comparison.
// Usage: bench_make_collection DIR [COUNT [--short]]      (--short: at most 10 ms of audio a file)

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "wav_corpus.h"

int main(int argc, char** argv) {
    const bool shortAudio = argc == 4 && std::string(argv[3]) == "--short";
    if (argc < 2 || argc > 4 || (argc == 4 && !shortAudio)) {
        std::fprintf(stderr, "usage: %s DIR [COUNT [--short]]\n", argv[0]);
        return 2;
    }
    const size_t count = argc >= 3 ? std::strtoul(argv[2], nullptr, 10) : 1000;
    try {
        benchwav::WriteCollection(argv[1], count, shortAudio);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
