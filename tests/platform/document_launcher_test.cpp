// LaunchDocument: the desktop's opener, detached, with the target as its one argument.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "platform/shell/document_launcher.h"
#include "tests/support/process.h"
#include "tests/support/stand_in_opener.h"

using testsupport::OpenerCall;
using testsupport::StandInOpener;

namespace {

// No child of ours is left, running or finished: nothing to wait for and no zombie.
bool NoChildLeft() {
    errno = 0;
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

}  // namespace

TEST(DocumentLauncher, EveryTargetArrivesAsExactlyOneArgument) {
    const std::string targets[] = {
        "/tmp/plain/help/help.html",
        "/tmp/with blanks/help/help.html",
        "/tmp/\"quoted\" and 'single'/help.html",
        "/tmp/a;touch /tmp/ondelle-launcher-injected;b/help.html",
        "/tmp/$(touch /tmp/ondelle-launcher-injected)`id`*?/help.html",
        "/tmp/caf\xe9 Latin-1/help.html",  // not UTF-8: the very bytes arrive
        "mailto:ondelle@hollowmere.example?Subject=[Ondelle]",
    };
    std::filesystem::remove("/tmp/ondelle-launcher-injected");
    for (const std::string& target : targets) {
        StandInOpener opener;
        LaunchDocument(target);
        const std::vector<OpenerCall> calls = opener.WaitForCalls(1);
        ASSERT_EQ(calls.size(), 1u) << target;
        EXPECT_EQ(calls[0].args, std::vector<std::string>{target});
    }
    EXPECT_FALSE(std::filesystem::exists("/tmp/ondelle-launcher-injected")) << "no shell ran the target";
}

TEST(DocumentLauncher, ReturnsAtOnceAndLeavesTheOpenerToItself) {
    StandInOpener opener;
    opener.Hold();
    LaunchDocument("/tmp/some document.html");
    // Back here while the opener is still held: the launcher did not wait for it.
    EXPECT_TRUE(NoChildLeft()) << "the opener is nobody's child of ours, and no zombie is left";
    ASSERT_TRUE(opener.WaitForStart());
    opener.Release();
    const std::vector<OpenerCall> calls = opener.WaitForCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].hold, "released") << "the opener was still running when the launcher returned";
    EXPECT_NE(calls[0].parentPid, long(getpid())) << "detached: not started as our child";
    EXPECT_TRUE(NoChildLeft());
}

TEST(DocumentLauncher, TheOpenerInheritsNoneOfOurFiles) {
    testwav::TempDir dir;
    const std::string ours = (dir.Path() / "ours.txt").string();
    const int fd = open(ours.c_str(), O_CREAT | O_WRONLY, 0600);  // no close-on-exec, as a library may leave it
    ASSERT_GE(fd, 0);
    StandInOpener opener;
    LaunchDocument("/tmp/help.html");
    const std::vector<OpenerCall> calls = opener.WaitForCalls(1);
    close(fd);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].openFiles.find(ours), std::string::npos) << calls[0].openFiles;
}

TEST(DocumentLauncher, AMissingOpenerIsSilentlyDropped) {
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    testwav::TempDir empty;
    setenv("PATH", empty.Path().c_str(), 1);
    LaunchDocument("/tmp/help.html");
    setenv("PATH", path.c_str(), 1);
    EXPECT_TRUE(NoChildLeft());
}

// The tests' own runner keeps to the same rule: a descriptor of the test's, left open, reaches no
// program it starts (a daemon holding a death test's pipe once kept that test waiting for good).
TEST(TestProcessRunner, TheProgramGetsOnlyTheStandardStreams) {
    int held[2];
    ASSERT_EQ(pipe(held), 0);  // without O_CLOEXEC, as a careless caller would leave it
    const testsupport::ProcessResult result = testsupport::Run({"sh", "-c", "ls /proc/$$/fd"});
    close(held[0]);
    close(held[1]);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, "0\n1\n2\n");
}
