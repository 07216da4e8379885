// Reading tags with WaveInfo against TagLib over the same 1,000 files, and what a large chunk before
// the audio costs WaveInfo. Prints the ratios after the table; exits 1 when the two libraries read
// different tags or a large chunk before the audio slows the read past the target.

#include <benchmark/benchmark.h>

#include <taglib/infotag.h>
#include <taglib/wavfile.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>
#include <unistd.h>

#include "wav_corpus.h"
#include "wavemeta/wave_info.h"

namespace {

// Four registered benchmarks time tag reads over files written into a temporary folder, but only
// after CheckSameTags has compared both libraries with the plans behind those files. RatioReporter
// picks up each benchmark's time by name while the table prints, and main asks for the same names
// afterwards to form the ratios. CostAtSize then runs outside the benchmark library, because it
// counts file reads as well as time. The ratio to TagLib is only printed; the exit code depends on
// the tag check, the chunk ratio, the read counts and whether the saves succeed.
constexpr size_t kCollectionSize = 1000;
constexpr double kBextTarget = 1.5;

// Sums over all the reads of a run. They are handed to DoNotOptimize at the end, so the compiler
// cannot drop the tag reads as unused work.
struct ReadTotals {
    size_t present = 0;
    size_t bytes = 0;
};

// The caller owns `text`, so one string serves every tag and file instead of a new one for each
// read. A failed Open or Close gives false, which ends the benchmark that called.
bool ReadWithWaveInfo(const std::string& path, std::string& text, ReadTotals& totals) {
    WaveInfo info;
    info.SetMode(WaveInfo::kReadOnly);
    if (!info.Open(path)) return false;
    info.Parse();
    for (uint32_t id : WaveInfo::kTagIds) {
        totals.present += size_t(info.GetTag(id, text));
        totals.bytes += text.size();
    }
    return info.Close();
}

// The ids are converted once, on the first call, and kept in a static, so the conversion is not
// charged to TagLib for each file.
const std::vector<TagLib::ByteVector>& TagLibIds() {
    static const std::vector<TagLib::ByteVector> ids = [] {
        std::vector<TagLib::ByteVector> out;
        for (uint32_t id : WaveInfo::kTagIds) out.emplace_back(FourCCText(id).c_str(), 4);
        return out;
    }();
    return ids;
}

// Tags only: TagLib is spared the audio properties, which WaveInfo's Parse reads anyway.
bool ReadWithTagLib(const std::string& path, ReadTotals& totals) {
    TagLib::RIFF::WAV::File file(path.c_str(), false);
    if (!file.isValid()) return false;
    const TagLib::RIFF::Info::Tag* tag = file.InfoTag();
    // No INFO tag is still a successful read; it just adds nothing to the totals.
    if (!tag) return true;
    for (const TagLib::ByteVector& id : TagLibIds()) {
        const TagLib::String text = tag->fieldText(id);
        // An absent field comes back from TagLib as an empty string, so a field that is there but
        // empty is not counted as present.
        totals.present += !text.isEmpty();
        totals.bytes += text.size();
    }
    return true;
}

// Before timing anything: both libraries must see the tags the files were written with, or the
// comparison means nothing.
bool CheckSameTags(const std::vector<std::string>& paths) {
    // Counts tag reads, not files: one file with three wrong tags adds three.
    size_t mismatches = 0;
    for (size_t i = 0; i < paths.size(); ++i) {
        // The plan is looked up by index, so paths[i] must be the file written from plan i;
        // reordering `paths` would make every comparison meaningless.
        std::map<std::string, std::string> expected;
        for (const auto& [id, text] : benchwav::CollectionPlan(i).tags) expected[id] = text;

        WaveInfo info;
        info.SetMode(WaveInfo::kReadOnly);
        if (!info.Open(paths[i])) {
            std::fprintf(stderr, "WaveInfo cannot open %s: %s\n", paths[i].c_str(), info.LastError().c_str());
            return false;
        }
        info.Parse();
        TagLib::RIFF::WAV::File file(paths[i].c_str(), false);
        // A file TagLib cannot read is not an error of its own here: its tags count as empty and
        // show up as mismatches wherever text was expected.
        const TagLib::RIFF::Info::Tag* tag = file.isValid() ? file.InfoTag() : nullptr;
        for (uint32_t id : WaveInfo::kTagIds) {
            std::string ours;
            info.GetTag(id, ours);
            // The argument true asks for UTF-8, so the comparison below is byte for byte in that
            // encoding.
            const std::string theirs = tag ? tag->fieldText(TagLib::ByteVector(FourCCText(id).c_str(), 4)).to8Bit(true) : "";
            const auto want = expected.find(FourCCText(id));
            // A tag the plan does not name is expected to be empty, so text reported for a tag
            // that was never written is a mismatch too.
            const std::string wanted = want == expected.end() ? "" : want->second;
            if (ours != wanted || theirs != wanted) {
                // Only the first five are printed, but the count goes on for the summary.
                if (++mismatches <= 5)
                    std::fprintf(stderr, "%s %s: expected \"%s\", WaveInfo \"%s\", TagLib \"%s\"\n",
                                 paths[i].c_str(), FourCCText(id).c_str(), wanted.c_str(), ours.c_str(),
                                 theirs.c_str());
            }
        }
        info.Close();
    }
    if (mismatches) std::fprintf(stderr, "%zu tag reads differ from what the files hold\n", mismatches);
    return mismatches == 0;
}

void ReadAllWithWaveInfo(benchmark::State& state, const std::vector<std::string>& paths) {
    std::string text;
    ReadTotals totals;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            if (!ReadWithWaveInfo(path, text, totals)) {
                // SkipWithError does not leave the loop by itself, hence the return. The reporter
                // ignores a run with an error, so main then prints it as not measured.
                state.SkipWithError(("WaveInfo failed on " + path).c_str());
                return;
            }
        }
    }
    benchmark::DoNotOptimize(totals);
    // An item is a file: 20 iterations over 1,000 paths make 20,000 items, which the table turns
    // into files per second.
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
}

void ReadAllWithTagLib(benchmark::State& state, const std::vector<std::string>& paths) {
    ReadTotals totals;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            if (!ReadWithTagLib(path, totals)) {
                state.SkipWithError(("TagLib failed on " + path).c_str());
                return;
            }
        }
    }
    benchmark::DoNotOptimize(totals);
    state.SetItemsProcessed(state.iterations() * int64_t(paths.size()));
}

void ReadOneWithWaveInfo(benchmark::State& state, const std::string& path) {
    std::string text;
    ReadTotals totals;
    for (auto _ : state) {
        if (!ReadWithWaveInfo(path, text, totals)) {
            state.SkipWithError(("WaveInfo failed on " + path).c_str());
            return;
        }
    }
    benchmark::DoNotOptimize(totals);
}

// Keeps the console table and remembers each benchmark's median (or single) real time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_ColorTabular : OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // With repetitions the median is the figure to keep, and the single repetitions are
            // passed over; a benchmark run just once has no median, so its only run counts.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            // The key is the name given at registration, without the suffixes the table adds for
            // minimum time and repeats. The time comes in the run's own unit, so 12 ms is divided
            // by 1,000 and stored as 0.012.
            if (median || single)
                m_seconds[run.run_name.function_name] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
    }
    // Seconds per iteration, or a negative value when the benchmark did not run.
    double Seconds(const std::string& name) const {
        const auto it = m_seconds.find(name);
        return it == m_seconds.end() ? -1 : it->second;
    }

private:
    std::map<std::string, double> m_seconds;
};

// Reading and saving a file of `audioBytes` of audio (a hole: the file is sparse), tagged at its
// end: the reads the file layer made and the time, for a parse and for a save that grows the list.
struct SizedCost {
    uint64_t parseReads = 0;
    uint64_t saveReads = 0;
    double parseSeconds = 0;
    double saveSeconds = 0;
    bool ok = false;
};

SizedCost CostAtSize(const std::filesystem::path& dir, uint64_t audioBytes) {
    SizedCost cost;
    const std::string path = (dir / "sized.wav").string();
    const std::string fmt = testwav::FmtChunk();
    const std::string list = testwav::InfoList({{"INAM", testwav::InfoText("Far away")}});
    // The RIFF size covers all that follows it: 4 bytes of "WAVE", the fmt chunk, the 8-byte data
    // header, the audio and the list. Both sizes are 32-bit, so audioBytes must stay below 4 GiB
    // with room for the rest, and even, since no pad byte is written.
    const std::string head = "RIFF" + testwav::U32(uint32_t(4 + fmt.size() + 8 + audioBytes + list.size())) + "WAVE" +
                             fmt + "data" + testwav::U32(uint32_t(audioBytes));
    benchwav::WriteFile(path, head);
    std::filesystem::resize_file(path, head.size() + audioBytes);
    {
        // Append mode puts the list right behind the hole, and the scope closes the stream so that
        // the list is in the file before WaveInfo opens it.
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << list;
    }
    using Clock = std::chrono::steady_clock;
    WaveInfo info;
    info.SetMode(WaveInfo::kReadOnly);
    // The probe's count keeps running, so each phase takes the difference from a value noted
    // beforehand.
    uint64_t before = FileProbe().reads;
    auto start = Clock::now();
    if (!info.Open(path)) return cost;
    info.Parse();
    info.Close();
    cost.parseSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    cost.parseReads = FileProbe().reads - before;

    info.SetMode(WaveInfo::kReadWrite);
    if (!info.Open(path)) return cost;
    info.Parse();
    info.SetTag(FourCC("ICMT"), std::string(300, 'c'));
    // Noted only after the second Open and Parse, so the save's figures leave out the reads and
    // time of getting there.
    before = FileProbe().reads;
    start = Clock::now();
    // A failed WriteInfo skips the Close and leaves `ok` false; so do the early returns above.
    cost.ok = info.WriteInfo() && info.Close();
    cost.saveSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    cost.saveReads = FileProbe().reads - before;
    std::filesystem::remove(path);
    return cost;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has taken out the flags it knows; anything left over is refused.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

    benchwav::TempDir dir;
    const std::vector<std::string> paths = benchwav::WriteCollection(dir.Path() / "collection", kCollectionSize);
    const std::string canonical = (dir.Path() / "canonical.wav").string();
    const std::string bext = (dir.Path() / "bext-before-data.wav").string();
    benchwav::WriteFile(canonical, benchwav::BuildWave(benchwav::CanonicalPlan()));
    benchwav::WriteFile(bext, benchwav::BuildWave(benchwav::BextBeforeDataPlan()));
    if (!CheckSameTags(paths)) return 1;

    const int repetitions = 5;
    // The four names must match those passed to reporter.Seconds below, or the result reads as not
    // measured.
    benchmark::RegisterBenchmark("WaveInfo_1000_files", ReadAllWithWaveInfo, paths)
        ->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(repetitions)->ReportAggregatesOnly();
    benchmark::RegisterBenchmark("TagLib_1000_files", ReadAllWithTagLib, paths)
        ->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(repetitions)->ReportAggregatesOnly();
    benchmark::RegisterBenchmark("WaveInfo_canonical", ReadOneWithWaveInfo, canonical)
        ->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(repetitions)->ReportAggregatesOnly();
    benchmark::RegisterBenchmark("WaveInfo_bext_1MiB_before_data", ReadOneWithWaveInfo, bext)
        ->Unit(benchmark::kMicrosecond)->MinTime(0.2)->Repetitions(repetitions)->ReportAggregatesOnly();

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    const double ours = reporter.Seconds("WaveInfo_1000_files");
    const double theirs = reporter.Seconds("TagLib_1000_files");
    std::printf("\nIn-process tag reading, %zu files (medians of %d repetitions):\n", paths.size(), repetitions);
    // Seconds gives -1 for a benchmark that was filtered out or failed, so both must be positive
    // before dividing.
    if (ours > 0 && theirs > 0) {
        std::printf("  WaveInfo  %8.2f ms  (%.2f us per file)\n", ours * 1e3, ours * 1e6 / double(paths.size()));
        std::printf("  TagLib    %8.2f ms  (%.2f us per file)\n", theirs * 1e3, theirs * 1e6 / double(paths.size()));
        std::printf("  TagLib / WaveInfo = %.2fx\n", theirs / ours);
    } else {
        std::printf("  not measured (filtered out or failed)\n");
    }
    const double plain = reporter.Seconds("WaveInfo_canonical");
    const double behind = reporter.Seconds("WaveInfo_bext_1MiB_before_data");
    std::printf("A 1 MiB bext chunk before the audio:\n");
    if (plain > 0 && behind > 0) {
        const double ratio = behind / plain;
        std::printf("  canonical %.2f us, bext before data %.2f us: %.2fx (target at most %.1fx) %s\n",
                    plain * 1e6, behind * 1e6, ratio, kBextTarget, ratio <= kBextTarget ? "OK" : "OVER TARGET");
        // Exactly 1.5 still passes. A pair that was not measured leaves the status alone, so a
        // filtered run can exit 0.
        if (ratio > kBextTarget) status = 1;
    } else {
        std::printf("  not measured (filtered out or failed)\n");
    }
    // A handful of reads whatever the size; a save's time is mostly its sync.
    std::printf("Reads and saves by file size (sparse files, tagged at the end):\n");
    // The casts come before the shifts because 3 << 30 does not fit an int.
    for (const uint64_t audio : {uint64_t(1) << 20, uint64_t(100) << 20, uint64_t(3) << 30}) {
        const SizedCost cost = CostAtSize(dir.Path(), audio);
        if (!cost.ok) {
            std::printf("  %6.0f MiB: the save failed\n", double(audio) / (1 << 20));
            status = 1;
            continue;
        }
        std::printf("  %6.0f MiB: parse %llu reads %.1f us, save %llu reads %.1f us\n", double(audio) / (1 << 20),
                    static_cast<unsigned long long>(cost.parseReads), cost.parseSeconds * 1e6,
                    static_cast<unsigned long long>(cost.saveReads), cost.saveSeconds * 1e6);
        // The same limits hold from 1 MiB to 3 GiB, so reads that grow with the audio fail the
        // run; the times are printed but not judged.
        if (cost.parseReads > 2 || cost.saveReads > 6) status = 1;
    }
    return status;
}
