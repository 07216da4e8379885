// The file operations under the stores: what a replacement keeps of the old file, and what
// counts as a file that cannot be opened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "text_file.h"
#include "wav_builder.h"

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
