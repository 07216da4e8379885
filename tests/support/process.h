#pragma once
// Runs a program as a child process, the way a user's script would: an argv array and no shell,
// standard input from /dev/null, both outputs captured.

#include <string>
#include <sys/types.h>
#include <vector>

namespace testsupport {

struct ProcessResult {
    int exitCode = -1;  // 127 when the program could not be started; 128 + n for signal n
    std::string out;
    std::string err;
};

// Runs argv[0] (looked up on PATH when it holds no "/") and waits for it. Given a path (an
// existing file, such as /dev/full), standard output goes there instead of into `out`.
ProcessResult Run(const std::vector<std::string>& argv, const std::string& stdoutPath = "");
// Starts argv[0] without waiting, all three standard files on /dev/null, for runs that must
// overlap; -1 when it could not be started. WaitFor gives its exit code as Run does.
pid_t Start(const std::vector<std::string>& argv);
int WaitFor(pid_t pid);
bool OnPath(const std::string& program);
// Throws std::runtime_error, naming `what` and the child's error output, unless it exited with 0.
void Require(const ProcessResult& result, const std::string& what);

}  // namespace testsupport
