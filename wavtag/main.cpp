// wavtag: reads and writes the INFO tags of WAVE files from the command line.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "wavemeta/audio_md5.h"
#include "wavemeta/bext_chunk.h"
#include "wavemeta/wave_info.h"
#include "wavtag/core_document.h"
#include "wavtag/standard_output.h"
#include "wavtag/tag_report.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileFailed = 1;
constexpr int kExitUsage = 2;

// Files read a few at a time, each step for all of them in turn (the opens, the locks and the
// reads, then the parses, the closes and the reports), so that each finds its code and data still
// at hand from the file before: about a seventh of a run over many files.
constexpr size_t kReadBatch = 8;

const char kUsage[] =
    "usage: wavtag [--json] FILE...\n"
    "       wavtag [-s ID=TEXT | -s ID=@TEXTFILE]... [-d ID]... FILE...\n"
    "Prints the format, the INFO tags and the bext fields of WAVE files, or sets (-s) and\n"
    "removes (-d) tags and saves each file. ID is one of the four-letter INFO ids, such as\n"
    "INAM (name), IART (artist), IGNR (genre), ICOP (copyright), ISRC (source), ICMT\n"
    "(comment), or bext.FIELD, a field of the broadcast extension by its EBU name:\n"
    "Description, Originator, OriginatorReference, OriginationDate (yyyy-mm-dd),\n"
    "OriginationTime (hh:mm:ss), TimeReference (samples), Version, UMID (hex),\n"
    "LoudnessValue, LoudnessRange, MaxTruePeakLevel, MaxMomentaryLoudness,\n"
    "MaxShortTermLoudness, CodingHistory. -d bext removes the bext chunk.\n"
    "       wavtag --md5 | --md5-embed | --md5-verify FILE...\n"
    "       wavtag --csv FILE... > DOC.csv\n"
    "       wavtag --import DOC.csv [--dry-run]\n"
    "--csv writes a CORE document (CSV: FileName, the bext fields, the INFO ids), one row a\n"
    "file; --import writes its non-empty cells into each row's file (--dry-run: only say what).\n"
    "--md5 prints the MD5 of each file's audio (its data chunk's bytes) as md5sum does,\n"
    "--md5-embed stores it in the file's MD5 chunk, --md5-verify checks it against that chunk.\n"
    "-s ID=@TEXTFILE takes the text from that file's bytes, as they are (@- from standard\n"
    "input): for texts longer than a command line can hold, or that begin with @.\n"
    "A file that another program is saving is waited for up to 3 s, or WAVTAG_LOCK_WAIT seconds.\n"
    "  -h, --help     show this text and exit\n"
    "      --version  show the version and exit\n";

enum class Md5Mode { kNone, kPrint, kEmbed, kVerify };

struct Options {
    bool json = false;
    bool csv = false;
    bool dryRun = false;
    std::string importDocument;  // the path given to --import
    Md5Mode md5 = Md5Mode::kNone;
    std::vector<std::pair<uint32_t, std::string>> sets;
    std::vector<uint32_t> removals;
    std::vector<std::pair<BextChunk::Field, std::string>> bextSets;
    bool removeBext = false;
    std::vector<std::string> files;
    // How long a writer waits for another one's save.
    std::chrono::milliseconds lockWait = WaveInfo::kLockWait;
    bool EditingInfo() const { return !sets.empty() || !removals.empty(); }
    bool EditingBext() const { return !bextSets.empty() || removeBext; }
    bool Editing() const { return EditingInfo() || EditingBext(); }
};

bool IsTableId(uint32_t id) {
    for (const uint32_t known : WaveInfo::kTagIds)
        if (known == id) return true;
    return false;
}

StandardOutput& Out() {
    static StandardOutput out;
    return out;
}

// The exit status once everything is written: a failed standard output is reported and fails.
int Finish(int status) {
    if (Out().Flush()) return status;
    std::fprintf(stderr, "wavtag: cannot write to standard output: %s\n", std::strerror(Out().Error()));
    return status == kExitOk ? kExitFileFailed : status;
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "wavtag: %s\n%s", message.c_str(), kUsage);
    return kExitUsage;
}

// The whole of a file, or of standard input for "-", as bytes. A regular file's size gives the
// text its room at once, so that a long text is not held again while it grows.
bool ReadTextFile(const std::string& name, std::string& text, std::string& reason) {
    const int fd = name == "-" ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    text.clear();
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) text.reserve(size_t(st.st_size));
    char buffer[65536];
    bool failed = false;
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed = true;
            reason = std::strerror(errno);
        }
        if (got <= 0) break;
        text.append(buffer, size_t(got));
    }
    if (fd != STDIN_FILENO) ::close(fd);
    return !failed;
}

// WAVTAG_LOCK_WAIT, seconds that a writer waits for another one's save instead of the usual 3;
// false for a value that is no number of seconds.
bool LockWaitFromEnvironment(std::chrono::milliseconds& wait) {
    const char* text = std::getenv("WAVTAG_LOCK_WAIT");
    if (!text || !*text) return true;
    char* end = nullptr;
    const double seconds = std::strtod(text, &end);
    if (*end || !(seconds >= 0 && seconds <= 86400)) return false;
    wait = std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
    return true;
}

// Returns -1 when the options are good, else the exit status.
int ParseOptions(int argc, char** argv, Options& options) {
    if (!LockWaitFromEnvironment(options.lockWait))
        return UsageError("WAVTAG_LOCK_WAIT is no number of seconds: " + Printable(std::getenv("WAVTAG_LOCK_WAIT")));
    bool filesOnly = false;
    options.files.reserve(size_t(argc));
    for (int i = 1; i < argc; ++i) {
        // A file's name, as most arguments are, is copied once.
        if (filesOnly || argv[i][0] != '-' || argv[i][1] == '\0') {
            options.files.emplace_back(argv[i]);
            continue;
        }
        const std::string arg = argv[i];
        if (arg == "--") {
            filesOnly = true;
        } else if (arg == "-h" || arg == "--help") {
            Out().Append(kUsage);
            return kExitOk;
        } else if (arg == "--version") {
            Out().Append("wavtag " WAVTAG_VERSION "\n");
            return kExitOk;
        } else if (arg == "--json") {
            options.json = true;
        } else if (arg == "--csv") {
            options.csv = true;
        } else if (arg == "--dry-run") {
            options.dryRun = true;
        } else if (arg == "--import") {
            if (i + 1 >= argc) return UsageError("--import needs a document");
            options.importDocument = argv[++i];
        } else if (arg == "--md5" || arg == "--md5-embed" || arg == "--md5-verify") {
            const Md5Mode mode = arg == "--md5" ? Md5Mode::kPrint : arg == "--md5-embed" ? Md5Mode::kEmbed : Md5Mode::kVerify;
            if (options.md5 != Md5Mode::kNone && options.md5 != mode)
                return UsageError("--md5, --md5-embed and --md5-verify go one at a time");
            options.md5 = mode;
        } else if (arg == "-s" || arg == "-d") {
            if (i + 1 >= argc) return UsageError(arg + " needs an argument");
            const std::string value = argv[++i];
            const std::string idText = arg == "-s" ? value.substr(0, value.find('=')) : value;
            if (arg == "-d" && value == "bext") {
                options.removeBext = true;
                continue;
            }
            if (arg == "-s" && idText.starts_with("bext.")) {
                const BextChunk::Field field = BextChunk::FieldNamed(idText.substr(5));
                if (field == BextChunk::kFieldCount) return UsageError("'" + Printable(idText) + "' is not a bext field");
                if (value.find('=') == std::string::npos) return UsageError("-s wants bext.FIELD=TEXT");
                std::string text = value.substr(idText.size() + 1);
                if (text.starts_with('@')) {
                    std::string reason;
                    if (!ReadTextFile(text.substr(1), text, reason))
                        return UsageError("cannot read the text for " + idText + " from " + Printable(text.substr(1)) +
                                          ": " + reason);
                }
                // Checked before any file is touched: a bad field is the command's fault, not a file's.
                BextChunk scratch;
                std::string reason;
                if (!scratch.Set(field, text, reason)) return UsageError(Printable(reason));
                options.bextSets.emplace_back(field, std::move(text));
                continue;
            }
            uint32_t id = 0;
            if (!ParseFourCC(idText, id)) return UsageError("'" + Printable(idText) + "' is not a four-letter INFO id");
            // Any sub-chunk can go; only the ids of the table can be written.
            if (arg == "-d") {
                options.removals.push_back(id);
                continue;
            }
            if (!IsTableId(id)) return UsageError("'" + idText + "' is not an INFO id that wavtag writes");
            if (value.find('=') == std::string::npos) return UsageError("-s wants ID=TEXT");
            std::string text = value.substr(5);
            if (text.starts_with('@')) {
                std::string reason;
                if (!ReadTextFile(text.substr(1), text, reason))
                    return UsageError("cannot read the text for " + idText + " from " + Printable(value.substr(6)) + ": " +
                                      reason);
            }
            if (text.empty()) return UsageError("empty text for " + idText + " (use -d " + idText + " to remove it)");
            // The later text of an id wins, as it would in the record: one entry for each id.
            const auto same = std::find_if(options.sets.begin(), options.sets.end(), [id](const auto& set) { return set.first == id; });
            if (same != options.sets.end())
                same->second = std::move(text);
            else
                options.sets.emplace_back(id, std::move(text));
        } else {
            return UsageError("unknown option " + Printable(arg));
        }
    }
    const int modes = int(options.json) + int(options.csv) + int(!options.importDocument.empty()) +
                      int(options.md5 != Md5Mode::kNone) + int(options.Editing());
    if (modes > 1) return UsageError("--json, --csv, --import, --md5... and -s/-d go one at a time");
    if (options.dryRun && options.importDocument.empty()) return UsageError("--dry-run goes with --import");
    if (!options.importDocument.empty()) {
        if (!options.files.empty()) return UsageError("--import takes the files from its document");
        return -1;
    }
    if (options.files.empty()) return UsageError("no file given");
    if (options.json && options.Editing()) return UsageError("--json only goes with reading");
    if (options.md5 != Md5Mode::kNone && (options.json || options.Editing()))
        return UsageError("--md5, --md5-embed and --md5-verify go with no other option");
    return -1;
}

std::string Reason(const WaveInfo& wave, const char* fallback) {
    return wave.LastError().empty() ? fallback : wave.LastError();
}

bool Report(const std::string& path, const std::string& reason, bool json, std::string& jsonOut) {
    // Escaped as on standard output: a name with a line feed must not pass for two messages.
    std::fprintf(stderr, "wavtag: %s: %s\n", Printable(path).c_str(), Printable(reason).c_str());
    if (json) jsonOut += JsonError(path, reason);
    return false;
}

// Reading a file is in steps, each taken for a few files in turn: the open, which takes the
// readers' lock and reads the file's head and end; the parse; the close; the report.
struct Read {
    bool opened = false;
    bool riffWave = false;
    std::string error;
};

// Returns how many of the files it took (WaveInfo::OpenForReading).
size_t StartReads(std::span<WaveInfo> waves, std::span<const std::string> paths, Read* reads) {
    for (WaveInfo& wave : waves) wave.m_readBext = true;
    const size_t taken = WaveInfo::OpenForReading(waves, paths);
    for (size_t k = 0; k < taken; ++k) {
        reads[k].opened = waves[k].m_file.IsOpen();
        reads[k].riffWave = false;
        reads[k].error.clear();
        if (!reads[k].opened) reads[k].error = Reason(waves[k], "cannot open");
    }
    return taken;
}

void ParseRead(WaveInfo& wave, Read& read) {
    if (!read.opened) return;
    wave.ParseFields();
    read.riffWave = wave.IsRiffWave();
    read.error = wave.LastError();
}

// Lists and a bext chunk of this size in all hold texts too long to keep several files' at once.
constexpr uint64_t kLongTexts = uint64_t(1) << 20;

bool HoldsLongTexts(const WaveInfo& wave) {
    uint64_t size = 0;
    for (const RiffChunk& chunk : wave.Layout().chunks)
        if (chunk.id == FourCC("LIST") || chunk.id == FourCC("bext")) size += chunk.size;
    return size >= kLongTexts;
}

// Once reported, a record's long texts go, not only when it takes its next file.
void DropTexts(WaveInfo& wave) {
    for (InfoEntry& row : wave.m_tags) std::string().swap(row.text);
    wave.m_extraTags.clear();
    wave.m_repeatedTags.clear();
    if (wave.m_bext) wave.m_bext.reset();
}

// `separate`: a report was printed before this one.
bool FinishRead(WaveInfo& wave, const Read& read, const std::string& path, const Options& options, bool separate,
                std::string& jsonOut) {
    if (!read.error.empty()) return Report(path, read.error, options.json, jsonOut);
    if (!read.riffWave) return Report(path, "not a RIFF WAVE file", options.json, jsonOut);
    if (options.json) {
        wave.DescribeAll();
        // Straight into the output: a long text is not held twice more on its way.
        Out().Append(jsonOut);
        jsonOut.clear();
        AppendJsonReport(Out(), path, wave);
        return true;
    }
    // A blank line between the reports of two files, and none for a file that failed.
    if (separate) Out().Append('\n');
    AppendPlainReport(Out(), path, wave);
    Out().EndPiece();
    return true;
}

// The texts of -s go into the record and, once the file is saved, back out of it for the next
// file: a long text is held once, not in the options and in the record.
void TakeTextsBack(WaveInfo& wave, Options& options) {
    for (auto& [id, text] : options.sets)
        for (InfoEntry& row : wave.m_tags)
            if (row.id == id) text = std::move(row.text);
}

bool EditOne(WaveInfo& wave, const std::string& path, Options& options) {
    std::string unused;
    wave.SetMode(WaveInfo::kReadWrite);
    wave.m_readBext = true;
    if (!wave.Open(path)) return Report(path, Reason(wave, "cannot open for writing"), false, unused);
    // Held from the read to the last write: two runs on one file then never lose an update.
    if (!wave.Lock(options.lockWait)) {
        const std::string reason = wave.LastError();
        wave.Close();
        return Report(path, reason, false, unused);
    }
    wave.Parse();
    if (options.EditingBext() && wave.IsRiffWave() && wave.LastError().empty()) {
        const bool had = wave.m_bext.has_value();
        if (options.removeBext) wave.m_bext.reset();
        std::string* history = nullptr;  // the coding history that wins, held by the record alone
        for (auto& [field, text] : options.bextSets) {
            if (!wave.m_bext) wave.m_bext.emplace();
            std::string reason;
            const bool set = wave.m_bext->Set(field, text, reason);
            if (field == BextChunk::kCodingHistory) history = set ? &text : nullptr;
        }
        if (history) std::string().swap(*history);
        const bool saved = !(had || wave.m_bext) || wave.WriteBext();
        // Given back for the next file: the record holds it as it was set (it holds no zero byte).
        if (history) *history = wave.m_bext->Text(BextChunk::kCodingHistory);
        if (!saved) {
            const std::string reason = wave.LastError();
            wave.Close();
            return Report(path, reason.empty() ? "cannot save" : reason, false, unused);
        }
        if (!options.EditingInfo()) {
            if (!wave.Close()) return Report(path, Reason(wave, "cannot save"), false, unused);
            return true;
        }
    }
    bool removedAny = false;
    for (const uint32_t id : options.removals) removedAny = wave.RemoveTag(id) || removedAny;
    // Each id once: a text moved in is found in its row (a row that held the same text already
    // kept its own, which is as good).
    for (auto& [id, text] : options.sets) wave.SetTag(id, std::move(text));
    // Removing tags the file does not have leaves it alone: a save would add an empty list.
    if (options.sets.empty() && !removedAny) {
        const bool riffWave = wave.IsRiffWave();
        const std::string readError = wave.LastError();
        const bool closed = wave.Close();
        if (!readError.empty()) return Report(path, readError, false, unused);
        if (!riffWave) return Report(path, "not a RIFF WAVE file", false, unused);
        if (!closed) return Report(path, Reason(wave, "cannot save"), false, unused);
        return true;
    }
    const bool written = wave.WriteInfo();
    const std::string writeError = wave.LastError();
    const bool closed = wave.Close();
    TakeTextsBack(wave, options);
    if (!written) return Report(path, writeError.empty() ? "cannot save" : writeError, false, unused);
    if (!closed) return Report(path, Reason(wave, "cannot save"), false, unused);
    return true;
}

// One file's audio checksum, printed, stored or checked: its line for standard output, or the
// reason it failed.
struct Md5Outcome {
    bool ok = false;
    std::string line;
};

Md5Outcome Md5One(WaveInfo& wave, const std::string& path, Md5Mode mode, std::chrono::milliseconds lockWait) {
    const bool embed = mode == Md5Mode::kEmbed;
    wave.SetMode(embed ? WaveInfo::kReadWrite : WaveInfo::kReadOnly);
    if (!wave.Open(path)) return {false, Reason(wave, "cannot open")};
    auto fail = [&](const std::string& reason) {
        wave.Close();
        return Md5Outcome{false, reason};
    };
    if (embed && !wave.Lock(lockWait)) return fail(wave.LastError());
    wave.ParseFields();
    // The audio is long to hash, and no save moves it: writers need not wait for that.
    wave.m_file.EndRead();
    if (!wave.LastError().empty()) return fail(wave.LastError());
    if (!wave.IsRiffWave()) return fail("not a RIFF WAVE file");
    Md5Digest digest;
    std::string reason;
    if (!AudioMd5(wave, digest, reason)) return fail(reason);
    if (mode == Md5Mode::kVerify) {
        Md5Digest stored;
        if (!StoredMd5(wave, stored)) return fail("it has no MD5 chunk to check against");
        wave.Close();
        if (stored != digest)
            return {false, "the audio does not match its MD5 chunk (stored " + Md5Hex(stored) + ", now " +
                               Md5Hex(digest) + ")"};
        return {true, Printable(path) + ": OK\n"};
    }
    if (embed && !wave.WriteChunk(FourCC("MD5 "), std::string(digest.begin(), digest.end())))
        return fail(Reason(wave, "cannot save"));
    if (!wave.Close() && embed) return {false, Reason(wave, "cannot save")};
    // As md5sum prints it, so that its -c can check a list of them.
    return {true, Md5Hex(digest) + "  " + Printable(path) + "\n"};
}

// Reading the audio is the cost, and one MD5 runs at the speed of one core: several files are
// hashed at once. What each gives is printed in the order of the files.
bool Md5All(const Options& options) {
    const size_t count = options.files.size();
    std::vector<Md5Outcome> outcomes(count);
    std::atomic<size_t> next{0};
    auto work = [&] {
        WaveInfo wave;
        for (size_t i; (i = next++) < count;) outcomes[i] = Md5One(wave, options.files[i], options.md5, options.lockWait);
    };
    const size_t threads = std::min<size_t>({count, std::max(1u, std::thread::hardware_concurrency()), 8});
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    bool allGood = true;
    std::string unused;
    for (size_t i = 0; i < count; ++i) {
        if (outcomes[i].ok)
            Out().Append(outcomes[i].line);
        else
            allGood = Report(options.files[i], outcomes[i].line, false, unused) && allGood;
    }
    return allGood;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const int status = ParseOptions(argc, argv, options); status >= 0) return Finish(status);

    if (options.md5 != Md5Mode::kNone) return Finish(Md5All(options) ? kExitOk : kExitFileFailed);
    const FailureReport report = [](const std::string& path, const std::string& reason) {
        std::string unused;
        Report(path, reason, false, unused);
    };
    if (options.csv) return Finish(ExportCore(options.files, Out(), report) ? kExitOk : kExitFileFailed);
    if (!options.importDocument.empty()) {
        std::string document, reason;
        if (!ReadTextFile(options.importDocument, document, reason))
            return Finish(UsageError("cannot read " + Printable(options.importDocument) + ": " + reason));
        const int status = ImportCore(std::move(document), options.dryRun, options.lockWait, Out(), report, reason);
        if (status == kExitUsage) return Finish(UsageError(Printable(options.importDocument) + ": " + reason));
        return Finish(status);
    }

    bool allGood = true;
    if (options.Editing()) {
        WaveInfo wave;
        for (const std::string& path : options.files) allGood = EditOne(wave, path, options) && allGood;
        return Finish(allGood ? kExitOk : kExitFileFailed);
    }
    std::string json = "{\"files\": [";
    bool printedOne = false;
    const size_t count = options.files.size();
    const size_t batch = std::min(count, kReadBatch);
    const auto waves = std::make_unique<WaveInfo[]>(batch);
    Read reads[kReadBatch];
    for (size_t first = 0; first < count;) {
        const size_t n = StartReads({waves.get(), std::min(batch, count - first)},
                                    {options.files.data() + first, std::min(batch, count - first)}, reads);
        for (size_t done = 0; done < n;) {
            // A file of long texts ends its part of the batch: the texts of several files are
            // not held at once.
            size_t end = done;
            while (end < n) {
                ParseRead(waves[end], reads[end]);
                if (HoldsLongTexts(waves[end++])) break;
            }
            for (size_t k = done; k < end; ++k) waves[k].Close();
            for (; done < end; ++done) {
                const size_t k = done;
                const size_t i = first + k;
                const std::string& path = options.files[i];
                if (options.json && i > 0) json += ", ";
                const bool read = FinishRead(waves[k], reads[k], path, options, printedOne, json);
                if (HoldsLongTexts(waves[k])) DropTexts(waves[k]);
                printedOne = printedOne || read;
                allGood = read && allGood;
                if (options.json) {
                    Out().Append(json);
                    json.clear();
                    Out().EndPiece();
                }
            }
        }
        first += n;
    }
    if (options.json) Out().Append("]}\n");
    return Finish(allGood ? kExitOk : kExitFileFailed);
}
