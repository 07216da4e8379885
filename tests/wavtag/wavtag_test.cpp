// The command-line program, run as a user's script would run it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "wav_builder.h"

using namespace testwav;

extern char** environ;

namespace {

struct Outcome {
    int status = -1;
    std::string out, err;
};

Outcome Wavtag(const TempDir& dir, const std::vector<std::string>& args) {
    const auto outPath = dir.Path() / "stdout.txt", errPath = dir.Path() / "stderr.txt";
    std::vector<std::string> argvText = {WAVTAG_PATH};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    Outcome run;
    if (posix_spawn(&pid, WAVTAG_PATH, &actions, nullptr, argv.data(), environ) == 0) {
        int wstatus = 0;
        waitpid(pid, &wstatus, 0);
        run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
    return run;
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
    const Outcome run = Wavtag(dir, {path});
    EXPECT_EQ(run.status, 0) << run.err;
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
    const Outcome run = Wavtag(dir, {"--json", a, missing, b});
    EXPECT_EQ(run.status, 1);
    const std::string format =
        "\"format\": \"PCM\", \"channels\": \"Stereo\", \"samplesPerSec\": \"44100\", \"dataRate\": \"172 KB/s\", "
        "\"bitsPerSample\": \"16\"";
    EXPECT_EQ(run.out, "{\"files\": [{\"path\": \"" + a + "\", \"name\": \"a.wav\", " + format +
                           ", \"tags\": {\"IART\": \"Caf\xc3\xa9\", \"INAM\": \"say \\\"hi\\\"\\\\\\u000a\"}}, "
                           "{\"path\": \"" + missing + "\", \"error\": \"cannot open: No such file or directory\"}, "
                           "{\"path\": \"" + b + "\", \"name\": \"b.wav\", " + format +
                           ", \"tags\": {\"INAM\": \"\xc3\xa9t\xc3\xa9\"}}]}\n");
    EXPECT_NE(run.err.find(missing), std::string::npos);
}

TEST(Wavtag, SetsAndRemovesTagsInEveryFile) {
    TempDir dir;
    const std::string one = dir.Write("one.wav", TaggedWave());
    const std::string two = dir.Write("two.wav", CommonWave(Audio(99)));
    Outcome run = Wavtag(dir, {"-s", "INAM=New name", "-s", "IGNR=Ambient=calm", "-d", "IART", "-d", "ITRK", one, two});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    for (const std::string& path : {one, two}) {
        run = Wavtag(dir, {path});
        EXPECT_NE(run.out.find("\nIGNR=Ambient=calm\nINAM=New name\n"), std::string::npos) << run.out;
        EXPECT_EQ(run.out.find("IART="), std::string::npos);
        EXPECT_EQ(run.out.find("ITRK="), std::string::npos);
    }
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
        const Outcome run = Wavtag(dir, args);
        EXPECT_EQ(run.status, 2) << (args.empty() ? "(no arguments)" : args[0] + " " + (args.size() > 1 ? args[1] : ""));
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
    }
    EXPECT_EQ(ReadFile(path), TaggedWave());
    EXPECT_EQ(Wavtag(dir, {"--help"}).status, 0);
}

TEST(Wavtag, FilesThatFailAreNamedWithTheReasonAndTheOthersStillSaved) {
    TempDir dir;
    const std::string good = dir.Write("good.wav", TaggedWave());
    const std::string notRiff = dir.Write("text.wav", "just some text, not audio\n");
    const std::string locked = dir.Write("locked.wav", TaggedWave());
    std::filesystem::permissions(locked, std::filesystem::perms::owner_read);
    const std::string badName = dir.Write("song.mp3", TaggedWave());
    const std::string truncated = dir.Write("cut.wav", TaggedWave().substr(0, 300));

    const Outcome edit = Wavtag(dir, {"-s", "INAM=Saved", good, notRiff, locked, badName, truncated});
    EXPECT_EQ(edit.status, 1);
    EXPECT_NE(edit.err.find(notRiff + ": not a RIFF WAVE file"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find(locked + ": write-protected"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find(badName + ": not a WAVE file name"), std::string::npos) << edit.err;
    EXPECT_NE(edit.err.find(truncated + ": its chunks cannot be walked"), std::string::npos) << edit.err;
    EXPECT_EQ(edit.err.find(good), std::string::npos);
    EXPECT_EQ(ReadFile(notRiff), "just some text, not audio\n");
    EXPECT_EQ(ReadFile(locked), TaggedWave());
    EXPECT_EQ(ReadFile(truncated), TaggedWave().substr(0, 300));
    EXPECT_NE(Wavtag(dir, {good}).out.find("INAM=Saved"), std::string::npos);

    const Outcome read = Wavtag(dir, {notRiff, good});
    EXPECT_EQ(read.status, 1);
    EXPECT_NE(read.err.find(notRiff + ": not a RIFF WAVE file"), std::string::npos);
    EXPECT_EQ(read.out.substr(0, 6 + good.size()), "File: " + good);
}
