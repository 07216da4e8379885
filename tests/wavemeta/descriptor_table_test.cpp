// A reading thread may take a descriptor table of its own, so that many readers do not queue on
// the process's one table; it must then hold none of the other threads' descriptors (a pipe's
// writer kept alive there would never let its reader see the end), show them none of its own, and
// keep the standard ones.
#include <gtest/gtest.h>

#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "wave_test_helpers.h"
#include "wavemeta/wave_file.h"

using namespace testwav;

TEST(DescriptorTable, AThreadsOwnTableHoldsNoneOfTheOthersAndShowsNoneOfItsOwn) {
    TempDir dir;
    const std::string path = dir.Write("own.wav", "RIFF");
    int pipeEnds[2];
    ASSERT_EQ(pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC), 0);

    std::mutex mutex;
    std::condition_variable step;
    int stage = 0;  // 1: the thread has its table and an open file; 2: checked, the thread may end
    bool own = false;
    bool keptStderr = false;
    int fdThere = -1;
    struct stat opened {};
    std::thread reader([&] {
        own = UseOwnDescriptorTable();
        keptStderr = fcntl(STDERR_FILENO, F_GETFD) >= 0;
        fdThere = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fdThere >= 0) fstat(fdThere, &opened);
        std::unique_lock lock(mutex);
        stage = 1;
        step.notify_all();
        step.wait(lock, [&] { return stage == 2; });
        if (fdThere >= 0) close(fdThere);
    });
    std::unique_lock lock(mutex);
    step.wait(lock, [&] { return stage == 1; });

    ASSERT_TRUE(own);
    ASSERT_GE(fdThere, 0);
    struct stat here {};
    const bool sameHere = fstat(fdThere, &here) == 0 && here.st_dev == opened.st_dev && here.st_ino == opened.st_ino;
    EXPECT_FALSE(sameHere) << "the thread's open file is in the process's table";
    ASSERT_EQ(close(pipeEnds[1]), 0);
    char byte;
    EXPECT_EQ(read(pipeEnds[0], &byte, 1), 0) << "the pipe's writer lives on in the thread's table";
    EXPECT_TRUE(keptStderr) << "a stray message of the thread would find no standard error";

    stage = 2;
    step.notify_all();
    lock.unlock();
    reader.join();
    close(pipeEnds[0]);
}
