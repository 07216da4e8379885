// The file operations under the stores: what a replacement keeps of the old file, and what
// counts as a file that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <algorithm>
#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/text_file.h"
#include "tests/support/wav_builder.h"

namespace {

namespace fs = std::filesystem;

// Each test works in a fresh current folder.
class TextFile : public ::testing::Test {
protected:
    std::string Read(const std::string& name) const { return testwav::ReadFile(m_dir.Path() / name); }
    void Write(const std::string& name, const std::string& bytes) const { m_dir.Write(name, bytes); }
    std::vector<std::string> FolderNames() const { return m_dir.Names(); }

    testwav::TempDir m_dir;
    testwav::CurrentFolder m_cwd{m_dir.Path()};
};

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    return info.st_mode & 07777;
}

TEST_F(TextFile, AReplacedFileKeepsItsModeAndANewOneFollowsTheUmask) {
    Write("kept.alb", "old");
    ::chmod("kept.alb", 0640);
    ASSERT_TRUE(ReplaceFileBytes("kept.alb", "new"));
    EXPECT_EQ(Read("kept.alb"), "new");
    EXPECT_EQ(ModeOf("kept.alb"), 0640u);

    const mode_t oldMask = ::umask(027);
    const bool created = ReplaceFileBytes("fresh.alb", "made");
    ::umask(oldMask);
    ASSERT_TRUE(created);
    EXPECT_EQ(Read("fresh.alb"), "made");
    EXPECT_EQ(ModeOf("fresh.alb"), 0640u);
}

TEST_F(TextFile, RootReplacingAnotherUsersFileLeavesItTheirs) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    Write("theirs.dic", "old");
    ASSERT_EQ(::chown("theirs.dic", 4321, 4322), 0);
    ASSERT_TRUE(ReplaceFileBytes("theirs.dic", "new"));
    struct stat info {};
    ASSERT_EQ(::stat("theirs.dic", &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 4322u);
    EXPECT_EQ(Read("theirs.dic"), "new");
}

TEST_F(TextFile, ALinkStaysALinkAndItsTargetIsReplaced) {
    fs::create_directory("elsewhere");
    Write("elsewhere/real.dic", "old");
    fs::create_symlink("elsewhere/real.dic", "default.dic");
    ASSERT_TRUE(ReplaceFileBytes("default.dic", "new"));
    EXPECT_TRUE(fs::is_symlink("default.dic"));
    EXPECT_EQ(Read("elsewhere/real.dic"), "new");
    EXPECT_EQ(FolderNames(), (std::vector<std::string>{"default.dic", "elsewhere"}));
    EXPECT_EQ(fs::directory_iterator("elsewhere")->path().filename(), "real.dic");
}

TEST_F(TextFile, TheNewFileIsWrittenInTheTargetsOwnFolder) {
    // A rename cannot cross file systems, so a new file made anywhere else fails to land there.
    struct stat here {}, shm {};
    if (::stat(".", &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "needs /dev/shm on another file system than the temporary folder";
    char pattern[] = "/dev/shm/stores-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path other = pattern;
    const bool replaced = ReplaceFileBytes((other / "default.alb").string(), "bytes");
    const std::string written = testwav::ReadFile(other / "default.alb");
    const auto namesThere = std::distance(fs::directory_iterator(other), fs::directory_iterator());
    fs::remove_all(other);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(written, "bytes");
    EXPECT_EQ(namesThere, 1);
    EXPECT_TRUE(FolderNames().empty());
}

TEST_F(TextFile, AWritableFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
    fs::create_directory("locked");
    Write("locked/default.alb", "an old album, longer than the new one\n");
    Write("locked/default.dic", "old");
    ::chmod("locked/default.dic", 0444);
    // Root may write any folder: the save runs as a user who may not write this one.
    const bool asRoot = ::geteuid() == 0;
    if (asRoot) {
        ::chmod(m_dir.Path().c_str(), 0755);  // that user's way in
        ASSERT_EQ(::chown("locked/default.alb", 65534, 65534), 0);
        ASSERT_EQ(::chown("locked/default.dic", 65534, 65534), 0);
    }
    ::chmod("locked", 0555);
    const auto save = [&](const char* name, const char* bytes) {
        if (!asRoot) return ReplaceFileBytes(name, bytes);
        const pid_t child = ::fork();
        if (child == 0) _exit(::setgid(65534) == 0 && ::setuid(65534) == 0 && ReplaceFileBytes(name, bytes) ? 0 : 1);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_TRUE(save("locked/default.alb", "new\n"));
    EXPECT_FALSE(save("locked/default.dic", "new")) << "a file that cannot be written at all";
    ::chmod("locked", 0755);
    EXPECT_EQ(Read("locked/default.alb"), "new\n");
    EXPECT_EQ(Read("locked/default.dic"), "old");
    EXPECT_EQ(ModeOf("locked/default.alb"), 0644u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator("locked")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"default.alb", "default.dic"}));
}

TEST_F(TextFile, ASaveRemovesTheNewFilesThatKilledSavesOfItsFileLeft) {
    // A process number that names no process now.
    pid_t gone = 4000000;
    while (::kill(gone, 0) == 0 || errno != ESRCH) ++gone;
    const std::string dead = ".default.alb.new-" + std::to_string(gone) + "-3";
    const std::string mine = ".default.alb.new-" + std::to_string(::getpid()) + "-77";
    const std::vector<std::string> kept = {
        ".default.alb.new-1-5",                              // a running process: its save may be under way
        ".default.dic.new-" + std::to_string(gone) + "-1",   // another file's
        ".default.alb.new-x-1", ".default.alb.new-" + std::to_string(gone), "default.alb.new-" + std::to_string(gone) + "-1",
    };
    for (const std::string& name : kept) Write(name, "kept");
    Write(dead, "half a save");
    Write(mine, "half a save");
    Write("default.alb", "old");
    ASSERT_TRUE(ReplaceFileBytes("default.alb", "new"));
    std::vector<std::string> expected = kept;
    expected.push_back("default.alb");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(), expected);
    EXPECT_EQ(Read("default.alb"), "new");
}

TEST_F(TextFile, OnlyAReadableFileOpens) {
    EXPECT_FALSE(ReadFileBytes("missing.alb").has_value());
    fs::create_directory("folder.alb");
    EXPECT_FALSE(ReadFileBytes("folder.alb").has_value());
    // Neither a FIFO with no writer (opening it would wait for one) nor a device whose reads
    // never end is a file that can be read.
    ASSERT_EQ(::mkfifo("fifo.alb", 0600), 0);
    EXPECT_FALSE(ReadFileBytes("fifo.alb").has_value());
    EXPECT_FALSE(ReadFileBytes("/dev/zero").has_value());

    // Larger than one read, so the pieces must join exactly.
    std::string big;
    for (int i = 0; big.size() < 300000; ++i) big += std::to_string(i) + "\r\n";
    Write("big.alb", big);
    EXPECT_EQ(ReadFileBytes("big.alb"), big);
    Write("empty.alb", "");
    EXPECT_EQ(ReadFileBytes("empty.alb"), std::string());
}

}  // namespace
