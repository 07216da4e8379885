// Writes the benchmarks' 1,000-file collection into a folder, for the process-level comparison.
// Usage: bench_make_collection DIR [COUNT]

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "wav_corpus.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s DIR [COUNT]\n", argv[0]);
        return 2;
    }
    const size_t count = argc == 3 ? std::strtoul(argv[2], nullptr, 10) : 1000;
    try {
        benchwav::WriteCollection(argv[1], count);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
