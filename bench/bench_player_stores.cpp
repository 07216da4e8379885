// The album and the name dictionary at sizes a large collection reaches: a lookup must cost the
// same at 1,000 and at 100,000 entries, and loading 100,000 lines must stay well under a second.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "player/dictionary/dictionary_dlg.h"
#include "player/playlist/playlist_dlg.h"
#include "tests/support/wav_builder.h"

namespace {

constexpr int kFileLines = 100000;

std::string TrackName(int i) { return "track " + std::to_string(i) + " - take " + std::to_string(i % 7) + ".wav"; }

void Fill(CDictionaryDlg& dlg, int entries) {
    dlg.m_fileNames.RemoveAll();
    dlg.m_friendlyNames.RemoveAll();
    for (int i = 0; i < entries; ++i) {
        dlg.m_fileNames.Add(TrackName(i));
        dlg.m_friendlyNames.Add("Track " + std::to_string(i));
    }
}

// Half hits in another letter case, spread over the whole dictionary, half misses.
std::vector<std::string> Keys(int entries, int count = 1024) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) {
        std::string key = TrackName(static_cast<int>((i * 7919LL) % entries));
        if (i % 2) key = "missing " + key;
        else key[0] = 'T';
        keys.push_back(key);
    }
    return keys;
}

// Range 1 is the number of different keys looked up in turn: 1,024 keys reach into the whole
// table, which outgrows the processor's caches at 100,000 entries; 32 keys keep to a part that
// stays cached at every size, which leaves the work of the lookup itself.
void BM_LookupName(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    CDictionaryDlg dlg;
    Fill(dlg, entries);
    const std::vector<std::string> keys = Keys(entries, static_cast<int>(state.range(1)));
    benchmark::DoNotOptimize(dlg.LookupName(keys[0]));  // builds the index before the timing
    size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(dlg.LookupName(keys[next]));
        next = (next + 1) % keys.size();
    }
    state.SetComplexityN(entries);
}
BENCHMARK(BM_LookupName)->ArgsProduct({{1000, 10000, 100000}, {32, 1024}})->ArgNames({"entries", "keys"});

// A linear search, for comparison: first match wins.
void BM_LinearLookupForComparison(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    CDictionaryDlg dlg;
    Fill(dlg, entries);
    const std::vector<std::string> keys = Keys(entries);
    auto equalFolded = [](const std::string& a, const std::string& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            const char x = a[i] >= 'A' && a[i] <= 'Z' ? a[i] + 32 : a[i];
            const char y = b[i] >= 'A' && b[i] <= 'Z' ? b[i] + 32 : b[i];
            if (x != y) return false;
        }
        return true;
    };
    size_t next = 0;
    for (auto _ : state) {
        const std::string& key = keys[next];
        std::string result = key;
        for (int i = 0; i < dlg.m_fileNames.GetSize(); ++i)
            if (equalFolded(dlg.m_fileNames[i], key)) {
                result = dlg.m_friendlyNames[i];
                break;
            }
        benchmark::DoNotOptimize(result);
        next = (next + 1) % keys.size();
    }
    state.SetComplexityN(entries);
}
BENCHMARK(BM_LinearLookupForComparison)->Arg(1000)->Arg(10000)->Arg(100000)->Complexity();

void WriteLines(const char* name, int lines, std::string (*line)(int)) {
    std::ofstream out(name, std::ios::binary);
    for (int i = 0; i < lines; ++i) out << line(i) << "\r\n";
}

std::string AlbumLine(int i) {
    return "/home/listener/Music/Artist " + std::to_string(i / 1000) + "/Album " + std::to_string(i / 10) + "/" +
           TrackName(i);
}

std::string DictionaryLine(int i) { return i % 2 ? "Track " + std::to_string(i / 2) : TrackName(i / 2); }

void BM_LoadAlbum100kLines(benchmark::State& state) {
    WriteLines("default.alb", kFileLines, AlbumLine);
    CPlaylistDlg dlg;
    for (auto _ : state) {
        dlg.LoadAlbum();
        benchmark::DoNotOptimize(dlg.m_album.data());
    }
    if (dlg.GetAlbumCount() != kFileLines) state.SkipWithError("the album did not load whole");
}
BENCHMARK(BM_LoadAlbum100kLines)->Unit(benchmark::kMillisecond);

void BM_LoadDictionary100kLines(benchmark::State& state) {
    WriteLines("default.dic", kFileLines, DictionaryLine);
    CDictionaryDlg dlg;
    for (auto _ : state) {
        dlg.LoadDictionary();
        benchmark::DoNotOptimize(dlg.m_fileNames.GetSize());
    }
    if (dlg.m_fileNames.GetSize() != kFileLines / 2) state.SkipWithError("the dictionary did not load whole");
}
BENCHMARK(BM_LoadDictionary100kLines)->Unit(benchmark::kMillisecond);

// What the player pays at start-up: the load, then the first lookup, which builds the index.
void BM_LoadDictionary100kLinesAndFirstLookup(benchmark::State& state) {
    WriteLines("default.dic", kFileLines, DictionaryLine);
    CDictionaryDlg dlg;
    for (auto _ : state) {
        dlg.LoadDictionary();
        benchmark::DoNotOptimize(dlg.LookupName("TRACK 5 - take 5.wav"));
    }
    if (dlg.LookupName("TRACK 5 - take 5.wav") != "Track 5") state.SkipWithError("the lookup missed");
}
BENCHMARK(BM_LoadDictionary100kLinesAndFirstLookup)->Unit(benchmark::kMillisecond);

// Includes the syncs to disk that make the save safe.
void BM_SaveAlbum100kEntries(benchmark::State& state) {
    CPlaylistDlg dlg;
    for (int i = 0; i < kFileLines; ++i) dlg.m_album.push_back(AlbumLine(i));
    for (auto _ : state) dlg.SaveAlbum();
}
BENCHMARK(BM_SaveAlbum100kEntries)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The stores show the wait cursor, which wants an application object.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static char name[] = "bench_player_stores";
    char* qtArgv[] = {name, nullptr};
    int qtArgc = 1;
    QApplication application(qtArgc, qtArgv);

    // The data files are found in the current folder: use a folder of our own.
    const testwav::TempDir folder;
    const testwav::CurrentFolder inside(folder.Path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
