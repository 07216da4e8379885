// The command-line program, run as a user's script would run it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/process.h"
#include "tests/support/wav_builder.h"
#include "wavemeta/wave_info.h"

using namespace testwav;

namespace {

using Outcome = testsupport::ProcessResult;
// In document order, so that a test sees the order of the tags too.
using Json = nlohmann::ordered_json;

// wavtag's JSON read by a real parser, which throws on text that is no JSON (invalid UTF-8
// included); a key twice in one object, which parsers take silently, throws too.
Json ParseOutput(const std::string& text) {
    std::vector<std::set<std::string>> open;
    std::string twice;
    Json doc = Json::parse(text, [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        if (event == Json::parse_event_t::object_end) open.pop_back();
        if (event == Json::parse_event_t::key && !open.back().insert(parsed.get<std::string>()).second)
            twice = parsed.get<std::string>();
        return true;
    });
    if (!twice.empty()) throw std::runtime_error("the key " + twice + " twice in one object");
    return doc;
}

Outcome Wavtag(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {WAVTAG_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    return testsupport::Run(argv);
}

std::string TaggedWave() {
    return CommonWave(Audio(400), InfoList({{"INAM", InfoText("Intro")},
                                            {"IART", InfoText("The Band")},
                                            {"ITRK", InfoText("4")}}));
}

}  // namespace

TEST(Wavtag, PrintsFormatTextsAndEveryTag) {
    TempDir dir;
    const std::string path = dir.Write("song.wav", TaggedWave());
    const Outcome run = Wavtag({path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "File: " + path + "\n"
                       "Format: PCM\nChannels: Stereo\nSamples/sec: 44100\nData rate: 172 KB/s\nBits/sample: 16\n"
                       "IART=The Band\nINAM=Intro\nITRK=4\n");
    EXPECT_EQ(run.err, "");
}

TEST(Wavtag, JsonIsOneDocumentAndAlwaysValidText) {
    TempDir dir;
    // A Latin-1 artist, a quote, a backslash and a line feed.
    const std::string a = dir.Write("a.wav", CommonWave(Audio(10), InfoList({{"IART", InfoText("Caf\xe9")},
                                                                             {"INAM", InfoText("say \"hi\"\\\n")}})));
    const std::string b = dir.Write("b.wav", CommonWave(Audio(10), InfoList({{"INAM", InfoText("\xc3\xa9t\xc3\xa9")}})));
    const std::string missing = (dir.Path() / "gone.wav").string();
    const Outcome run = Wavtag({"--json", a, missing, b});
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.out.empty());
    EXPECT_EQ(run.out.back(), '\n');
    const Json doc = ParseOutput(run.out);
    const auto file = [](const std::string& path, const std::string& name, const Json& tags) {
        return Json{{"path", path},          {"name", name},         {"format", "PCM"},
                    {"channels", "Stereo"},  {"samplesPerSec", "44100"}, {"dataRate", "172 KB/s"},
                    {"bitsPerSample", "16"}, {"tags", tags}};
    };
    EXPECT_EQ(doc, (Json{{"files", Json::array({
                        file(a, "a.wav", {{"IART", "Caf\xc3\xa9"}, {"INAM", "say \"hi\"\\\n"}}),
                        {{"path", missing}, {"error", "cannot open: No such file or directory"}},
                        file(b, "b.wav", {{"INAM", "\xc3\xa9t\xc3\xa9"}}),
                    })}}))
        << run.out;
    EXPECT_NE(run.err.find(missing), std::string::npos);
}

TEST(Wavtag, AnIdHeldMoreThanOnceKeepsEveryTextInJsonAndInLines) {
    TempDir dir;
    // Unknown ids are kept as they are, so a file can hold one twice, even under two lists.
    const std::string path = dir.Write(
        "twice.wav", CommonWave(Audio(10), InfoList({{"IXYZ", InfoText("first")}, {"INAM", InfoText("Name")},
                                                     {"IXYZ", InfoText("second")}}) +
                                               InfoList({{"IXYZ", InfoText("third")}, {"IABC", InfoText("once")}})));
    const Outcome json = Wavtag({"--json", path});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const Json doc = ParseOutput(json.out);
    EXPECT_EQ(doc["files"][0]["tags"],
              (Json{{"INAM", "Name"}, {"IXYZ", Json::array({"first", "second", "third"})}, {"IABC", "once"}}))
        << json.out;
    const Outcome lines = Wavtag({path});
    EXPECT_NE(lines.out.find("INAM=Name\nIXYZ=first\nIXYZ=second\nIXYZ=third\nIABC=once\n"), std::string::npos)
        << lines.out;
}

TEST(Wavtag, SetsAndRemovesTagsInEveryFile) {
    TempDir dir;
    const std::string one = dir.Write("one.wav", TaggedWave());
    const std::string two = dir.Write("two.wav", CommonWave(Audio(99)));
    Outcome run = Wavtag({"-s", "INAM=New name", "-s", "IGNR=Ambient=calm", "-d", "IART", "-d", "ITRK", one, two});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");
    for (const std::string& path : {one, two}) {
        run = Wavtag({path});
        EXPECT_NE(run.out.find("\nIGNR=Ambient=calm\nINAM=New name\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("IART="), std::string::npos);
        EXPECT_EQ(run.out.find("ITRK="), std::string::npos);
    }
}

TEST(Wavtag, RemovingTagsAFileDoesNotHaveLeavesItAsItWas) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"untagged.wav", CommonWave(Audio(99))},
        {"tagged.wav", TaggedWave()},
        {"odd-list.wav", Riff(FmtChunk() + InfoList({{"INAM", "odd"}}) + Chunk("data", Audio(7)))},
    };
    for (const Case& c : cases) {
        const std::string path = dir.Write(c.name, c.bytes);
        const Outcome run = Wavtag({"-d", "IGNR", "-d", "ICMT", path});
        EXPECT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
    }
    // The files are still checked: a file that is no WAVE file is named as in any edit.
    const std::string notRiff = dir.Write("text.wav", "just some text\n");
    const Outcome run = Wavtag({"-d", "IGNR", notRiff});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(notRiff + ": not a RIFF WAVE file"), std::string::npos) << run.err;
    // One removal that finds its tag is a save like any other.
    const std::string tagged = dir.Write("one.wav", TaggedWave());
    ASSERT_EQ(Wavtag({"-d", "IGNR", "-d", "ITRK", tagged}).exitCode, 0);
    EXPECT_EQ(Wavtag({tagged}).out.find("ITRK="), std::string::npos);
}

TEST(Wavtag, AFailedWriteToStandardOutputIsReportedAndFails) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "needs /dev/full";
    TempDir dir;
    const std::string path = dir.Write("song.wav", TaggedWave());
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{path}, {"--json", path}, {"--help"}}) {
        std::vector<std::string> argv = {WAVTAG_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        const Outcome run = testsupport::Run(argv, "/dev/full");
        EXPECT_EQ(run.exitCode, 1) << args[0];
        EXPECT_NE(run.err.find("wavtag: cannot write to standard output: No space left on device"), std::string::npos)
            << args[0] << ": " << run.err;
    }
}

TEST(Wavtag, PathsOnStandardErrorAreEscapedAsOnStandardOutput) {
    TempDir dir;
    const std::string tagged = dir.Write("line\nfeed.wav", TaggedWave());
    const std::string broken = dir.Write("bell\a\ttab.wav", "no wave");
    const std::string shownDir = dir.Path().string() + "/";
    const Outcome read = Wavtag({tagged, broken});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_EQ(read.out.substr(0, read.out.find('\n') + 1), "File: " + shownDir + "line\\x0Afeed.wav\n");
    EXPECT_EQ(read.err, "wavtag: " + shownDir + "bell\\x07\\x09tab.wav: not a RIFF WAVE file\n");

    const Outcome edit = Wavtag({"-s", "INAM=x", broken});
    EXPECT_EQ(edit.err, "wavtag: " + shownDir + "bell\\x07\\x09tab.wav: not a RIFF WAVE file\n");
    const Outcome usage = Wavtag({"-d", "I\nAMX", tagged});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err.find('\n'), usage.err.find("\nusage:")) << "one line before the usage: " << usage.err;
}

TEST(Wavtag, UsageErrorsExitWith2AndTouchNothing) {
    TempDir dir;
    const std::string path = dir.Write("u.wav", TaggedWave());
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"-s", "INAM", path},
        {"-s", "INAMX=x", path},
        {"-s", "ITRK=3", path},
        {"-s", "INAM=", path},
        {"-d"},
        {"--frobnicate", path},
        {"--json", "-s", "INAM=x", path},
    };
    for (const auto& args : cases) {
        const Outcome run = Wavtag(args);
        EXPECT_EQ(run.exitCode, 2) << (args.empty() ? "(no arguments)" : args[0] + " " + (args.size() > 1 ? args[1] : ""));
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    for (const char* wait : {"soon", "-1", "2s"}) {
        const Outcome run = testsupport::Run({"env", std::string("WAVTAG_LOCK_WAIT=") + wait, WAVTAG_PATH, "-s", "INAM=x", path});
        EXPECT_EQ(run.exitCode, 2) << "WAVTAG_LOCK_WAIT=" << wait;
        EXPECT_NE(run.err.find("WAVTAG_LOCK_WAIT is no number of seconds"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFile(path), TaggedWave());
    EXPECT_EQ(Wavtag({"--help"}).exitCode, 0);
    const Outcome version = Wavtag({"--version"});
    EXPECT_EQ(version.exitCode, 0) << version.err;
    EXPECT_EQ(version.out, "wavtag 1.1\n");
}

TEST(Wavtag, FilesThatFailAreNamedWithTheReasonAndTheOthersStillSaved) {
    TempDir dir;
    const std::string good = dir.Write("good.wav", TaggedWave());
    const std::string notRiff = dir.Write("text.wav", "just some text, not audio\n");
    const std::string locked = dir.Write("locked.wav", TaggedWave());
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const std::string badName = dir.Write("song.mp3", TaggedWave());
    const std::string truncated = dir.Write("cut.wav", TaggedWave().substr(0, 300));

    const Outcome edit = Wavtag({"-s", "INAM=Saved", good, notRiff, locked, badName, truncated});
    EXPECT_EQ(edit.exitCode, 1);
    EXPECT_NE(edit.err.find(notRiff + ": not a RIFF WAVE file"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find(locked + ": write-protected"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find(badName + ": not a WAVE file name"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find(truncated + ": its chunks cannot be walked"), std::string::npos) << edit.err;
    EXPECT_EQ(edit.err.find(good), std::string::npos);
    EXPECT_EQ(ReadFile(notRiff), "just some text, not audio\n");
    EXPECT_EQ(ReadFile(locked), TaggedWave());
    EXPECT_EQ(ReadFile(truncated), TaggedWave().substr(0, 300));
    EXPECT_NE(Wavtag({good}).out.find("INAM=Saved"), std::string::npos);

    const Outcome read = Wavtag({notRiff, good});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_NE(read.err.find(notRiff + ": not a RIFF WAVE file"), std::string::npos);
    EXPECT_EQ(read.out.substr(0, 6 + good.size()), "File: " + good);
}

// Files are read a few at a time; the reports and the failures still come one per file, in the
// order given, whether a failure is the first, the last or any between, and however many files.
TEST(Wavtag, ManyFilesAreReportedInTheirOrderWithTheFailuresAmongThem) {
    TempDir dir;
    for (const size_t count : {1u, 7u, 8u, 9u, 17u, 40u}) {
        SCOPED_TRACE(count);
        std::vector<std::string> paths;
        std::string expectedOut, expectedErr;
        for (size_t i = 0; i < count; ++i) {
            const std::string n = std::to_string(i);
            const bool fails = i % 3 == 2 || i + 1 == count;
            std::string path;
            if (i % 6 == 5)
                path = (dir.Path() / ("missing-" + n + ".wav")).string();
            else if (fails)
                path = dir.Write("text-" + n + ".wav", "not audio " + n);
            else
                path = dir.Write("song-" + n + ".wav", CommonWave(Audio(40), InfoList({{"INAM", InfoText("Title " + n)}})));
            paths.push_back(path);
            if (i % 6 == 5) {
                expectedErr += "wavtag: " + path + ": cannot open: No such file or directory\n";
            } else if (fails) {
                expectedErr += "wavtag: " + path + ": not a RIFF WAVE file\n";
            } else {
                if (!expectedOut.empty()) expectedOut += "\n";
                expectedOut += "File: " + path + "\nFormat: PCM\nChannels: Stereo\nSamples/sec: 44100\n"
                               "Data rate: 172 KB/s\nBits/sample: 16\nINAM=Title " + n + "\n";
            }
        }
        const Outcome run = Wavtag(paths);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, expectedOut);
        EXPECT_EQ(run.err, expectedErr);
        const Json json = ParseOutput(Wavtag([&] {
                                          std::vector<std::string> args = {"--json"};
                                          args.insert(args.end(), paths.begin(), paths.end());
                                          return args;
                                      }())
                                          .out);
        ASSERT_EQ(json["files"].size(), count);
        for (size_t i = 0; i < count; ++i) {
            EXPECT_EQ(json["files"][i]["path"], paths[i]);
            EXPECT_EQ(json["files"][i].contains("error"), i % 3 == 2 || i + 1 == count || i % 6 == 5) << i;
        }
    }
}

// Control characters are shown as \xNN in texts of plain ASCII and in texts that must be decoded
// alike, short or long.
TEST(Wavtag, ControlCharactersAreEscapedInAnyText) {
    const struct {
        std::string text, shown;
    } cases[] = {
        {"tab\there, CR LF\r\n", "tab\\x09here, CR LF\\x0D\\x0A"},
        {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
        {"caf\xE9\tbar", "caf\xC3\xA9\\x09bar"},
        {"\xC3\xA9t\xC3\xA9\n", "\xC3\xA9t\xC3\xA9\\x0A"},
        {std::string(70000, 'x') + "\r\n", std::string(70000, 'x') + "\\x0D\\x0A"},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown.substr(0, 40));
        const std::string path = dir.Write("escaped.wav", CommonWave(Audio(40), InfoList({{"ICMT", InfoText(c.text)}})));
        const Outcome run = Wavtag({path});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("\nICMT=" + c.shown + "\n"), std::string::npos) << run.out.substr(0, 300);
    }
}

// Two runs at once on one file, as "wavtag -s A f & wavtag -s B f" starts them: each holds the
// file from its read to its save, so neither update is lost and the file always walks.
TEST(Wavtag, TwoWritersAtOnceLoseNoUpdate) {
    TempDir dir;
    const std::string path = dir.Write("shared.wav", TaggedWave());
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string n = std::to_string(round);
        // Texts that grow and shrink, so that the saves append, grow, shrink and move in turn.
        const std::string artist = "artist " + std::string(size_t(round % 7) * 9, 'a') + n;
        const std::string comment = "comment " + n + std::string(size_t(round % 5) * 13, 'c');
        const pid_t a = testsupport::Start({WAVTAG_PATH, "-s", "IART=" + artist, path});
        const pid_t b = testsupport::Start({WAVTAG_PATH, "-s", "ICMT=" + comment, path});
        ASSERT_EQ(testsupport::WaitFor(a), 0);
        ASSERT_EQ(testsupport::WaitFor(b), 0);
        const std::string out = Wavtag({path}).out;
        ASSERT_NE(out.find("IART=" + artist + "\n"), std::string::npos) << out;
        ASSERT_NE(out.find("ICMT=" + comment + "\n"), std::string::npos) << out;
        ASSERT_NE(out.find("INAM=Intro\n"), std::string::npos) << out;
        const std::string bytes = ReadFile(path);
        ASSERT_EQ(bytes.substr(44, 400), Audio(400));
    }
}

TEST(Wavtag, AFileAnotherWriterKeepsFailsWithTheReasonAndExit1) {
    TempDir dir;
    const std::string path = dir.Write("held.wav", TaggedWave());
    const std::string other = dir.Write("free.wav", TaggedWave());
    WaveInfo holder;
    holder.SetMode(WaveInfo::kReadWrite);
    ASSERT_TRUE(holder.Open(path));
    ASSERT_TRUE(holder.Lock());
    // The wait set short: the usual 3 s is WaveInfo's, and the give-up is the same.
    const auto start = std::chrono::steady_clock::now();
    const Outcome held = testsupport::Run({"env", "WAVTAG_LOCK_WAIT=0.2", WAVTAG_PATH, "-s", "INAM=Blocked", path, other});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(held.exitCode, 1);
    EXPECT_EQ(held.err, "wavtag: " + path + ": another program is saving the file (gave up after 0.2 s)\n");
    EXPECT_EQ(ReadFile(path), TaggedWave());
    EXPECT_NE(Wavtag({other}).out.find("INAM=Blocked\n"), std::string::npos) << "the other files are still saved";
    EXPECT_GE(waited, std::chrono::milliseconds(200));
    EXPECT_LT(waited, WaveInfo::kLockWait) << "the wait is the one set";

    // Open as the tag editor keeps it between drops, not saving: no wait at all.
    holder.Unlock();
    const Outcome free = Wavtag({"-s", "INAM=Free", path});
    EXPECT_EQ(free.exitCode, 0) << free.err;
    EXPECT_TRUE(holder.Close());
    EXPECT_NE(Wavtag({path}).out.find("INAM=Free\n"), std::string::npos);
}

// A real file system with no room left: a small tmpfs in a mount namespace of its own, filled
// up. A save that must grow the file is refused with the reason and leaves it byte for byte; one
// that fits where the old list stood still works.
TEST(Wavtag, OnAFullFileSystemASaveThatMustGrowIsRefusedAndOneThatFitsWorks) {
    if (!testsupport::OnPath("unshare")) GTEST_SKIP() << "needs unshare (util-linux)";
    TempDir dir;
    const std::string original = CommonWave(Audio(4000), InfoList({{"INAM", InfoText("Old name")}}));
    const std::string source = dir.Write("source.wav", original);
    const std::string mountPoint = (dir.Path() / "full").string();
    std::filesystem::create_directory(mountPoint);
    const std::string grownCopy = (dir.Path() / "grown.wav").string();
    const std::string inPlaceCopy = (dir.Path() / "in-place.wav").string();
    const char* script = R"sh(
        mount -t tmpfs -o size=64k tmpfs "$1" || exit 77
        cp "$3" "$1/take.wav"
        dd if=/dev/zero of="$1/filler" bs=1024 2>/dev/null
        "$2" -s "ICMT=$(printf '%05000d' 0)" "$1/take.wav"; echo "grow=$?"
        cp "$1/take.wav" "$4"
        "$2" -s "INAM=New name" "$1/take.wav"; echo "in-place=$?"
        cp "$1/take.wav" "$5"
    )sh";
    const Outcome run = testsupport::Run({"unshare", "--mount", "--map-root-user", "sh", "-c", script, "sh",
                                          mountPoint, WAVTAG_PATH, source, grownCopy, inPlaceCopy});
    if (run.exitCode == 77 || run.err.find("unshare:") != std::string::npos)
        GTEST_SKIP() << "cannot mount a file system here: " << run.err;
    EXPECT_NE(run.out.find("grow=1\n"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.err.find("take.wav: no room to grow the file: No space left on device"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(grownCopy), original) << "a refused save changed bytes";
    EXPECT_NE(run.out.find("in-place=0\n"), std::string::npos) << run.out << run.err;
    const std::string inPlace = ReadFile(inPlaceCopy);
    EXPECT_EQ(inPlace.size(), original.size());
    EXPECT_NE(Wavtag({inPlaceCopy}).out.find("\nINAM=New name\n"), std::string::npos);
    EXPECT_EQ(inPlace.substr(44, 4000), Audio(4000));
}

// Texts past the argument list's limit come from a file, or from standard input with @-, byte
// for byte; a file that cannot be read is a usage error that touches nothing.
TEST(Wavtag, TextFromAFileOrStandardInputHasNoLengthLimit) {
    TempDir dir;
    const std::string wave = dir.Write("long.wav", TaggedWave());
    std::string big(200 * 1024, 'b');
    big.replace(100, 5, "\xE9t\xE9\n@");  // not UTF-8, a line feed: bytes as they are
    const std::string textFile = dir.Write("text.txt", big);
    Outcome run = Wavtag({"-s", "ICMT=@" + textFile, wave});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    WaveInfo w;
    ASSERT_TRUE(w.Open(wave));
    w.Parse();
    w.Close();
    std::string text;
    w.GetTag(FourCC("ICMT"), text);
    EXPECT_EQ(text, big);

    const std::string fromStdin = dir.Write("stdin.txt", "@From standard input");
    run = testsupport::Run({"/bin/sh", "-c", "\"$0\" -s INAM=@- \"$1\" < \"$2\"", WAVTAG_PATH, wave, fromStdin});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_TRUE(w.Open(wave));
    w.Parse();
    w.Close();
    w.GetTag(FourCC("INAM"), text);
    EXPECT_EQ(text, "@From standard input");

    const std::string before = ReadFile(wave);
    run = Wavtag({"-s", "INAM=@" + dir.Path().string() + "/missing.txt", wave});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("cannot read the text for INAM from"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(wave), before);
}

// A long text that is not all UTF-8 is decoded a piece at a time: pieces cut inside a sequence
// would show its bytes as four Windows-1252 letters. The unit's nine bytes put the cuts at every
// place of it: inside the four-byte sequence, and inside a run of bytes that start no sequence.
TEST(Wavtag, ALongTextDecodesAsAShortOneDoes) {
    const std::string unit = "a\xF0\x9F\x98\x80\x80\x80\x80\xE9";
    const std::string shown = "a\xF0\x9F\x98\x80\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC\xC3\xA9";
    std::string text, expected;
    for (int i = 0; i < 40000; ++i) {
        text += unit;
        expected += shown;
    }
    TempDir dir;
    const std::string path = dir.Write("long.wav", CommonWave(Audio(40), InfoList({{"INAM", InfoText(text)}})));
    const Outcome plain = Wavtag({path});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_TRUE(plain.out.find("\nINAM=" + expected + "\n") != std::string::npos) << "the plain line";
    const Outcome json = Wavtag({"--json", path});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(ParseOutput(json.out)["files"][0]["tags"]["INAM"] == expected) << "the JSON text";
}

namespace {

// The peak memory of a run of wavtag, its output on /dev/null; -1 when it failed. Forked, not
// spawned: a child that shares this process's memory until its exec would count this process's
// peak as its own.
long PeakMemoryOf(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {WAVTAG_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv) pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDOUT_FILENO);
        ::execv(pointers[0], pointers.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss * 1024L;
}

}  // namespace

// A long text is held about once to print and export (plain, JSON, CSV), and twice to save (the
// text and the list written), into one file or several, wherever the list stands and wherever it
// goes, from the command line or a document; a save that removes the long text holds it no more
// than the read did. One byte of it is not UTF-8, so that it is shown decoded.
TEST(Wavtag, ALongTextCostsItsSizeToShowAndTwiceToSave) {
    constexpr long kText = 32L << 20;
    const auto longText = [] {
        std::string text = Long(size_t(kText));
        text[1000] = '\xE9';
        return text;
    };
    TempDir dir;
    const std::string tagged = dir.Path() / "tagged.wav", untagged = dir.Path() / "untagged.wav";
    const std::string textFile = dir.Path() / "text.txt";
    const std::string other = dir.Path() / "other.wav", third = dir.Path() / "third.wav";
    const std::string same = dir.Path() / "same.wav";
    // Read one after another: each file's text goes before the next one's comes.
    const std::string tagged2 = dir.Path() / "tagged2.wav", tagged3 = dir.Path() / "tagged3.wav";
    // The list before the audio: one that outgrows its place moves to the end and leaves JUNK as
    // long as the text behind, one that shrinks stays with JUNK as long behind it.
    const std::string moved = dir.Path() / "moved.wav", removed = dir.Path() / "removed.wav";
    const std::string sameBefore = dir.Path() / "same-before.wav";
    // A CORE document whose one cell is the text, quoted, for a file without tags.
    const std::string imported = dir.Path() / "imported.wav", document = dir.Path() / "batch.csv";
    // ... and one that would change the long text a file holds, shown by a dry run.
    const std::string retitle = dir.Path() / "retitle.csv";
    // The text with a control character in every hundred bytes, each shown escaped.
    const std::string controls = dir.Path() / "controls.wav";
    // The text as the coding history of a broadcast WAVE chunk, new in two files, then read.
    const std::string historyA = dir.Path() / "history-a.wav", historyB = dir.Path() / "history-b.wav";
    {
        const std::string text = longText();
        const std::string list = InfoList({{"INAM", InfoText(text)}});
        WriteFile(tagged, CommonWave(Audio(400), list));
        WriteFile(same, CommonWave(Audio(400), list));
        WriteFile(tagged2, CommonWave(Audio(400), InfoList({{"ICMT", InfoText(text)}})));
        WriteFile(tagged3, CommonWave(Audio(300), InfoList({{"IART", InfoText(text)}})));
        std::string spotted = text;
        for (size_t i = 50; i < spotted.size(); i += 100) spotted[i] = '\x01';
        WriteFile(controls, CommonWave(Audio(400), InfoList({{"INAM", InfoText(spotted)}})));
        for (const std::string& path : {moved, removed, sameBefore})
            WriteFile(path, Riff(FmtChunk() + list + Chunk("data", Audio(400))));
        WriteFile(untagged, CommonWave(Audio(400)));
        WriteFile(other, CommonWave(Audio(400)));
        WriteFile(third, CommonWave(Audio(400)));
        WriteFile(textFile, text);
        WriteFile(imported, CommonWave(Audio(400)));
        WriteFile(historyA, CommonWave(Audio(400)));
        WriteFile(historyB, CommonWave(Audio(400)));
        WriteFile(document, "FileName,INAM\r\n" + imported + ",\"" + text + "\"\r\n");
        std::string changed = text;
        changed.back() = '!';
        WriteFile(retitle, "FileName,INAM\r\n" + tagged + ",\"" + changed + "\"\r\n");
    }
    // Not to count the texts this process made as the child's: they go back to the system.
    ::malloc_trim(0);
    // The program itself, its buffers, the standard output's batch, and this process's pages that
    // the child has until its exec.
    constexpr long kBase = 16L << 20;
    constexpr long kOnce = kText + kText / 4 + kBase, kTwice = 2 * kText + kText / 4 + kBase;
    const struct {
        std::vector<std::string> args;
        long most;
    } runs[] = {
        {{tagged}, kOnce},
        {{"--json", tagged}, kOnce},
        {{tagged, untagged, tagged2, tagged3}, kOnce},
        {{"--json", tagged, tagged2, untagged, tagged3}, kOnce},
        {{"--csv", tagged}, kOnce},
        {{controls}, kOnce},
        {{"--import", document, "--dry-run"}, kTwice},
        {{"--import", retitle, "--dry-run"}, kTwice},
        {{"--import", document}, kTwice},
        {{"-s", "IART=x", tagged}, kTwice},
        {{"-s", "INAM=@" + textFile, untagged}, kTwice},
        {{"-s", "INAM=@" + textFile, other, third}, kTwice},
        {{"-s", "INAM=@" + textFile, same}, kTwice},
        {{"-s", "IART=x", moved}, kTwice},
        {{"-d", "INAM", removed}, kOnce},
        {{"-s", "INAM=@" + textFile, sameBefore}, kTwice},
        {{"-s", "bext.CodingHistory=@" + textFile, historyA, historyB}, kTwice},
        // Shown, and kept through a save of another field.
        {{historyA}, kOnce},
        {{"--json", historyA}, kOnce},
        {{"--csv", historyA}, kOnce},
        {{"-s", "bext.Description=x", historyB}, kTwice},
    };
    for (const auto& run : runs) {
        std::string shown;
        for (std::string arg : run.args) {
            if (const size_t at = arg.find(dir.Path().string() + "/"); at != std::string::npos)
                arg.erase(at, dir.Path().string().size() + 1);
            shown += " " + arg;
        }
        SCOPED_TRACE("wavtag" + shown);
        const long peak = PeakMemoryOf(run.args);
        ASSERT_GT(peak, 0) << "the run failed";
        EXPECT_LE(peak, run.most) << "peak memory in MiB: " << (peak >> 20);
    }
    // Each save did its work: the long text where it was set or kept, gone where it was removed.
    for (const std::string& path : {tagged, untagged, other, third, same, moved, sameBefore, removed, imported}) {
        WaveInfo w;
        ASSERT_TRUE(w.Open(path));
        w.ParseFields();
        w.Close();
        std::string saved, artist;
        w.GetTag(FourCC("INAM"), saved);
        w.GetTag(FourCC("IART"), artist);
        // Those before the audio left a long JUNK chunk where the text was.
        const RiffLayout& layout = w.Layout();
        if (path == moved || path == removed) {
            ASSERT_GE(layout.chunks.size(), 3u) << path;
            const RiffChunk& junk = layout.chunks[path == moved ? 1 : 2];
            EXPECT_TRUE(IsJunkId(junk.id) && junk.size > kText) << path;
        }
        if (path == removed) {
            EXPECT_EQ(saved, "") << path;
            continue;
        }
        EXPECT_TRUE(saved == longText()) << path << ": the saved text, " << saved.size() << " bytes";
        if (path == tagged || path == moved) {
            EXPECT_EQ(artist, "x") << path;
        }
    }
    for (const std::string& path : {historyA, historyB}) {
        WaveInfo w;
        w.m_readBext = true;
        ASSERT_TRUE(w.Open(path));
        w.ParseFields();
        w.Close();
        ASSERT_TRUE(w.m_bext.has_value()) << path;
        EXPECT_TRUE(w.m_bext->Text(BextChunk::kCodingHistory) == longText()) << path << ": the saved coding history";
        EXPECT_EQ(w.m_bext->Text(BextChunk::kDescription), path == historyB ? "x" : "") << path;
    }
}

// Reading the tags is not using the file: its access time stays where a plain read moves it.
TEST(Wavtag, ReadingTheTagsLeavesTheAccessTime) {
    TempDir dir;
    const std::string path = dir.Write("seen.wav", TaggedWave());
    const auto backdate = [&] {
        // An access time a day before the change, which any read but one that asks not moves on.
        struct stat st {};
        ::stat(path.c_str(), &st);
        const timespec times[2] = {{st.st_mtim.tv_sec - 86400, 0}, st.st_mtim};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    };
    const auto accessed = [&] {
        struct stat st {};
        ::stat(path.c_str(), &st);
        return st.st_atim.tv_sec;
    };
    backdate();
    const auto before = accessed();
    (void)ReadFile(path);
    if (accessed() == before) GTEST_SKIP() << "this file system keeps no access times";
    backdate();
    const Outcome read = Wavtag({path});
    ASSERT_EQ(read.exitCode, 0) << read.err;
    EXPECT_NE(read.out.find("INAM=Intro\n"), std::string::npos);
    EXPECT_EQ(accessed(), before);
}

// Only a file's owner may read it leaving its access time: the files of another owner are read
// all the same, the first and those after it.
TEST(Wavtag, FilesOfAnotherOwnerAreReadToo) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to read as another user";
    TempDir dir;
    ::chmod(dir.Path().c_str(), 0755);
    const std::string first = dir.Write("first.wav", TaggedWave()), second = dir.Write("second.wav", TaggedWave());
    const std::string out = (dir.Path() / "out.txt").string();
    // Readable by all whatever the umask, and the program run from here: the build folder may be
    // closed to other users.
    for (const std::string& path : {first, second}) ::chmod(path.c_str(), 0644);
    const std::string program = (dir.Path() / "wavtag").string();
    std::filesystem::copy_file(WAVTAG_PATH, program);
    ::chmod(program.c_str(), 0755);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        ::dup2(file, STDOUT_FILENO);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(126);
        ::execl(program.c_str(), program.c_str(), first.c_str(), second.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // A root folder closed to others (a bare chroot) keeps any other user from running anything.
    if (WEXITSTATUS(status) == 127) GTEST_SKIP() << "another user cannot run a program from " << dir.Path();
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string printed = ReadFile(out);
    EXPECT_NE(printed.find("File: " + first + "\n"), std::string::npos) << printed;
    EXPECT_NE(printed.find("File: " + second + "\n"), std::string::npos) << printed;
    size_t tags = 0;
    for (size_t at = printed.find("INAM=Intro\n"); at != std::string::npos; at = printed.find("INAM=Intro\n", at + 1)) ++tags;
    EXPECT_EQ(tags, 2u) << printed;
}

// An id of the table held twice is an array too, in file order, the winner among them; the
// plain lines still show the text that wins.
TEST(Wavtag, ATableIdHeldMoreThanOnceIsAnArrayInJson) {
    TempDir dir;
    const std::string path = dir.Write(
        "inam.wav", CommonWave(Audio(10), InfoList({{"INAM", InfoText("one")}, {"INAM", InfoText("two")}}) +
                                              InfoList({{"INAM", InfoText("three")}, {"IART", InfoText("once")}})));
    const Outcome json = Wavtag({"--json", path});
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(ParseOutput(json.out)["files"][0]["tags"],
              (Json{{"IART", "once"}, {"INAM", Json::array({"one", "two", "three"})}}))
        << json.out;
    EXPECT_NE(Wavtag({path}).out.find("\nIART=once\nINAM=two\n"), std::string::npos);
}

// Many distinct ids cost no more per id than a few: a quadratic grouping took seconds here.
TEST(Wavtag, JsonOfManyDistinctIdsTakesLinearTime) {
    TempDir dir;
    std::string entries = "INFO";
    for (int i = 0; i < 100000; ++i)
        entries += {char('A' + i % 26), char('A' + i / 26 % 26), char('A' + i / 676 % 26), char('0' + i / 17576), 2, 0, 0, 0, 't', 0};
    const std::string path = dir.Write("many.wav", CommonWave(Audio(10), Chunk("LIST", entries)));
    const auto start = std::chrono::steady_clock::now();
    const Outcome json = Wavtag({"--json", path});
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // Not the ordered document: its objects find a key by a linear search.
    EXPECT_EQ(nlohmann::json::parse(json.out)["files"][0]["tags"].size(), 100000u);
    EXPECT_LT(took, std::chrono::seconds(2));
}

// A path that is not UTF-8 shows readably, and its bytes come too, in a form that gives them back.
TEST(Wavtag, APathThatIsNotUtf8ComesWithItsBytes) {
    TempDir dir;
    const std::string path = dir.Write("caf\xE9.wav", TaggedWave());
    const std::string missing = (dir.Path() / "gon\xE9.wav").string();
    const Outcome json = Wavtag({"--json", path, missing});
    EXPECT_EQ(json.exitCode, 1);
    const Json doc = ParseOutput(json.out);
    for (const auto& [i, bytes] : {std::pair{0, path}, std::pair{1, missing}}) {
        const std::string hex = doc["files"][i]["pathHex"].get<std::string>();
        std::string back;
        for (size_t k = 0; k + 1 < hex.size(); k += 2) back.push_back(char(std::stoi(hex.substr(k, 2), nullptr, 16)));
        EXPECT_EQ(back, bytes);
    }
    EXPECT_FALSE(ParseOutput(Wavtag({"--json", dir.Write("plain.wav", TaggedWave())}).out)["files"][0].contains("pathHex"));
}

namespace {

std::string BroadcastWave() {
    BextChunk bext;
    std::string reason;
    bext.Set(BextChunk::kDescription, "Morning take", reason);
    bext.Set(BextChunk::kTimeReference, "2646000", reason);
    bext.Set(BextChunk::kCodingHistory, "A=PCM,F=44100\r\n", reason);
    return Riff(FmtChunk() + Chunk("bext", bext.Bytes()) + Chunk("data", Audio(400)) +
                InfoList({{"INAM", InfoText("Intro")}}));
}

}  // namespace

TEST(WavtagBext, PrintsTheFieldsAfterTheTagsAndAsAJsonObject) {
    TempDir dir;
    const std::string path = dir.Write("take.wav", BroadcastWave());
    const Outcome plain = Wavtag({path});
    EXPECT_EQ(plain.exitCode, 0) << plain.err;
    EXPECT_NE(plain.out.find("INAM=Intro\n"
                             "bext.Description=Morning take\n"
                             "bext.TimeReference=2646000 (00:01:00.000)\n"
                             "bext.Version=0\n"
                             "bext.CodingHistory=A=PCM,F=44100\\x0D\\x0A\n"),
              std::string::npos)
        << plain.out;

    const Outcome json = Wavtag({"--json", path});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    const Json file = ParseOutput(json.out)["files"][0];
    EXPECT_EQ(file["tags"], (Json{{"INAM", "Intro"}}));
    EXPECT_EQ(file["bext"], (Json{{"Description", "Morning take"},
                                  {"TimeReference", 2646000},
                                  {"TimeReferenceTime", "00:01:00.000"},
                                  {"Version", 0},
                                  {"CodingHistory", "A=PCM,F=44100\r\n"}}));
    // A file without bext has no such key.
    const Outcome none = Wavtag({"--json", dir.Write("plain.wav", TaggedWave())});
    EXPECT_FALSE(ParseOutput(none.out)["files"][0].contains("bext"));
}

TEST(WavtagBext, SetsFieldsWithInfoTagsInOneRunAndRemovesTheChunk) {
    TempDir dir;
    const std::string path = dir.Write("song.wav", TaggedWave());
    const Outcome set = Wavtag({"-s", "bext.Originator=Desk 2", "-s", "bext.LoudnessValue=-23", "-s", "ICMT=checked",
                                "-s", "bext.UMID=" + std::string(64, 'b'), path});
    ASSERT_EQ(set.exitCode, 0) << set.err;
    const Json file = ParseOutput(Wavtag({"--json", path}).out)["files"][0];
    EXPECT_EQ(file["tags"]["ICMT"], "checked");
    EXPECT_EQ(file["bext"]["Originator"], "Desk 2");
    EXPECT_EQ(file["bext"]["Version"], 2);
    EXPECT_DOUBLE_EQ(file["bext"]["LoudnessValue"].get<double>(), -23.0);
    EXPECT_EQ(file["bext"]["UMID"], std::string(64, 'b'));

    const Outcome removed = Wavtag({"-d", "bext", path});
    ASSERT_EQ(removed.exitCode, 0) << removed.err;
    const Json after = ParseOutput(Wavtag({"--json", path}).out)["files"][0];
    EXPECT_FALSE(after.contains("bext"));
    EXPECT_EQ(after["tags"]["ICMT"], "checked");
}

TEST(WavtagBext, ABadFieldIsAUsageErrorAndNoFileIsTouched) {
    TempDir dir;
    const std::string original = BroadcastWave();
    const std::string path = dir.Write("take.wav", original);
    const std::vector<std::vector<std::string>> bad = {
        {"-s", "bext.OriginationDate=24/12/2026"}, {"-s", "bext.OriginationTime=25:00:00"},
        {"-s", "bext.Originator=" + std::string(33, 'o')}, {"-s", "bext.TimeReference=soon"},
        {"-s", "bext.UMID=xyz"}, {"-s", "bext.Nonsense=1"},
    };
    for (std::vector<std::string> args : bad) {
        SCOPED_TRACE(args[1]);
        // A good change first: the bad one must stop it too.
        args.insert(args.begin(), {"-s", "bext.Description=changed"});
        args.push_back(path);
        const Outcome run = Wavtag(args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
        EXPECT_EQ(ReadFile(path), original);
    }
}

TEST(WavtagMd5, TheDigestIsOfTheDataBytesAloneAsMd5sumGivesIt) {
    TempDir dir;
    const std::string audio = Audio(200001);  // odd: the pad byte is not audio
    const std::string path = dir.Write("take.wav", CommonWave(audio, InfoList({{"INAM", InfoText("Take")}})));
    const std::string bytesOnly = dir.Write("audio.raw", audio);
    const Outcome md5sum = testsupport::Run({"md5sum", bytesOnly});
    ASSERT_EQ(md5sum.exitCode, 0);
    const std::string expected = md5sum.out.substr(0, 32);

    const Outcome run = Wavtag({"--md5", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, expected + "  " + path + "\n");
    // Tags written since do not change it: they are not audio.
    ASSERT_EQ(Wavtag({"-s", "ICMT=" + Long(3000), "-s", "bext.Description=later", path}).exitCode, 0);
    EXPECT_EQ(Wavtag({"--md5", path}).out, run.out);
}

TEST(WavtagMd5, EmbedThenVerifyNamesEachFileWhoseAudioChanged) {
    TempDir dir;
    const std::string a = dir.Write("a.wav", CommonWave(Audio(5000, 1)));
    const std::string b = dir.Write("b.wav", CommonWave(Audio(5000, 2)));
    const std::string none = dir.Write("none.wav", CommonWave(Audio(50, 3)));
    ASSERT_EQ(Wavtag({"--md5-embed", a, b}).exitCode, 0);
    // Embedding again rewrites the one chunk in place.
    const std::string once = ReadFile(a);
    ASSERT_EQ(Wavtag({"--md5-embed", a}).exitCode, 0);
    EXPECT_EQ(ReadFile(a), once);
    EXPECT_EQ(once.find("MD5 "), once.rfind("MD5 "));
    EXPECT_EQ(once.find("MD5 "), 12 + 24 + 8 + 5000) << "a new chunk behind the audio";

    const Outcome good = Wavtag({"--md5-verify", a, b});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out, a + ": OK\n" + b + ": OK\n");

    std::string changed = ReadFile(b);
    changed[12 + 24 + 8 + 2500] ^= 1;
    WriteFile(b, changed);
    const Outcome bad = Wavtag({"--md5-verify", a, b, none});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.out, a + ": OK\n");
    EXPECT_NE(bad.err.find(b + ": the audio does not match its MD5 chunk"), std::string::npos) << bad.err;
    EXPECT_NE(bad.err.find(none + ": it has no MD5 chunk"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.err.find(a + ":"), std::string::npos);
}

TEST(WavtagMd5, RefusesOtherOptionsAndFilesItCannotHash) {
    TempDir dir;
    const std::string path = dir.Write("a.wav", TaggedWave());
    EXPECT_EQ(Wavtag({"--md5", "--md5-verify", path}).exitCode, 2);
    EXPECT_EQ(Wavtag({"--md5", "-s", "INAM=x", path}).exitCode, 2);
    EXPECT_EQ(Wavtag({"--md5", "--json", path}).exitCode, 2);
    // The data chunk claims more than the file holds.
    const std::string cut = dir.Write("cut.wav", Riff(FmtChunk() + ChunkWithSize("data", 9000, Audio(100))));
    const Outcome run = Wavtag({"--md5", cut});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("past the end"), std::string::npos) << run.err;
}

namespace {

const std::string kCoreHeader =
    "FileName,Description,Originator,OriginatorReference,OriginationDate,OriginationTime,TimeReference,BextVersion,"
    "UMID,LoudnessValue,LoudnessRange,MaxTruePeakLevel,MaxMomentaryLoudness,MaxShortTermLoudness,CodingHistory";

}  // namespace

TEST(WavtagCore, ExportsOneRowAFileWithTheInfoIdsAnyFileHolds) {
    TempDir dir;
    CurrentFolder here(dir.Path());
    dir.Write("bwf.wav", BroadcastWave());
    dir.Write("song.wav", TaggedWave());
    const Outcome run = Wavtag({"--csv", "bwf.wav", "song.wav", "gone.wav"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("gone.wav"), std::string::npos);
    EXPECT_EQ(run.out, kCoreHeader + ",IART,INAM,ITRK\r\n"
                       "bwf.wav,Morning take,,,,,2646000,0,,,,,,,\"A=PCM,F=44100\r\n\",,Intro,\r\n"
                       "song.wav,,,,,,,,,,,,,,,The Band,Intro,4\r\n");
}

TEST(WavtagCore, ASpreadsheetsDocumentIsWrittenRowByRowAndBadRowsAreNamed) {
    TempDir dir;
    CurrentFolder here(dir.Path());
    const std::string bwf = BroadcastWave();
    dir.Write("a.wav", bwf);
    dir.Write("b.wav", TaggedWave());
    dir.Write("c.wav", TaggedWave());
    // As a spreadsheet saves it: a BOM, CR LF, quoted cells with commas, quotes and line ends,
    // columns in another order and one it derives.
    const std::string document =
        "\xEF\xBB\xBF" "FileName,INAM,Description,TimeReference (translated),OriginationDate,CodingHistory\r\n"
        "a.wav,,\"Take, \"\"the\"\" second\",00:01:00.000,2026-12-24,\"A=PCM\r\nA=MP3\r\n\"\r\n"
        "missing.wav,x,,,,\r\n"
        "b.wav,,,,2026-02-30,\r\n"
        "c.wav,New name,,,,\r\n";
    dir.Write("doc.csv", document);

    const Outcome dry = Wavtag({"--import", "doc.csv", "--dry-run"});
    EXPECT_EQ(dry.exitCode, 1);
    EXPECT_EQ(ReadFile(dir.Path() / "a.wav"), bwf) << "a dry run changes nothing";
    EXPECT_NE(dry.out.find("a.wav: bext.Description=Take, \"the\" second (was Morning take)\n"), std::string::npos)
        << dry.out;
    EXPECT_NE(dry.out.find("c.wav: INAM=New name (was Intro)\n"), std::string::npos) << dry.out;

    const Outcome run = Wavtag({"--import", "doc.csv"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("missing.wav: row 3: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("b.wav: row 4: OriginationDate must be a date"), std::string::npos) << run.err;
    EXPECT_EQ(ReadFile(dir.Path() / "b.wav"), TaggedWave()) << "a bad row leaves its file";

    const Json a = ParseOutput(Wavtag({"--json", "a.wav"}).out)["files"][0];
    EXPECT_EQ(a["bext"]["Description"], "Take, \"the\" second");
    EXPECT_EQ(a["bext"]["OriginationDate"], "2026-12-24");
    EXPECT_EQ(a["bext"]["CodingHistory"], "A=PCM\r\nA=MP3\r\n");
    EXPECT_EQ(a["bext"]["TimeReference"], 2646000) << "an empty or derived cell leaves the field";
    EXPECT_EQ(a["tags"]["INAM"], "Intro");
    EXPECT_EQ(ParseOutput(Wavtag({"--json", "c.wav"}).out)["files"][0]["tags"]["INAM"], "New name");
}

TEST(WavtagCore, TextsThatAreNotUtf8ComeBackByteForByte) {
    TempDir dir;
    CurrentFolder here(dir.Path());
    BextChunk bext;
    std::string reason;
    bext.Set(BextChunk::kDescription, "Caf\xe9 au lait", reason);  // Windows-1252
    const std::string original = Riff(FmtChunk() + Chunk("bext", bext.Bytes()) + Chunk("data", Audio(100)) +
                                      InfoList({{"IART", InfoText("Bj\xf6rk")}, {"INAM", InfoText("Old")}}));
    dir.Write("latin.wav", original);
    const Outcome exported = Wavtag({"--csv", "latin.wav"});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_NE(exported.out.find("Caf\xc3\xa9 au lait"), std::string::npos) << "decoded on the way out";
    dir.Write("doc.csv", exported.out);
    ASSERT_EQ(Wavtag({"--import", "doc.csv"}).exitCode, 0);
    EXPECT_EQ(ReadFile(dir.Path() / "latin.wav"), original);

    // Another cell changed: the texts not touched keep their bytes.
    std::string edited = exported.out;
    edited.replace(edited.rfind(",Old"), 4, ",New");
    dir.Write("doc.csv", edited);
    ASSERT_EQ(Wavtag({"--import", "doc.csv"}).exitCode, 0);
    const std::string saved = ReadFile(dir.Path() / "latin.wav");
    EXPECT_NE(saved.find("Caf\xe9 au lait"), std::string::npos);
    EXPECT_NE(saved.find("Bj\xf6rk"), std::string::npos);
    EXPECT_NE(saved.find("New"), std::string::npos);
}

TEST(WavtagCore, ADocumentThatCannotBeReadIsAUsageError) {
    TempDir dir;
    for (const std::string document : {"Name,INAM\r\nx.wav,y\r\n", "FileName,Colour\r\n", "FileName,\"open\r\n"}) {
        SCOPED_TRACE(document);
        const std::string path = dir.Write("doc.csv", document);
        EXPECT_EQ(Wavtag({"--import", path}).exitCode, 2);
    }
    EXPECT_EQ(Wavtag({"--import", (dir.Path() / "none.csv").string()}).exitCode, 2);
    EXPECT_EQ(Wavtag({"--csv", "--json", "a.wav"}).exitCode, 2);
    EXPECT_EQ(Wavtag({"--dry-run", "a.wav"}).exitCode, 2);
}
