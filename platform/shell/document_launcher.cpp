#include "platform/shell/document_launcher.h"

#include <linux/close_range.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

namespace {

constexpr char kOpener[] = "xdg-open";

// The opener's full path by PATH, as the shell would find it; empty when there is none.
std::string FindOnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string_view rest = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        if (dir.empty()) dir = ".";  // an empty entry is the current folder
        std::string candidate(dir);
        candidate.append("/").append(program);
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        if (colon == std::string_view::npos) return {};
        rest.remove_prefix(colon + 1);
    }
}

}  // namespace

void LaunchDocument(std::string target) {
    // Our own fork and exec rather than the toolkit's: the target's bytes reach the opener exactly
    // (a folder name that is not UTF-8 stays the same name), and there is no shell to split it.
    const std::string opener = FindOnPath(kOpener);
    if (opener.empty()) return;
    char* const argv[] = {const_cast<char*>(opener.c_str()), target.data(), nullptr};
    // Everything the children need is made above: between fork and exec a threaded process may
    // only make async-signal-safe calls.
    const pid_t middle = fork();
    if (middle < 0) return;
    if (middle == 0) {
        // The middle process starts the opener and ends at once, so the opener belongs to init:
        // nothing of ours waits for it and it never lingers as our zombie.
        setsid();
        // Our sockets (the session bus, the sound server) and files are not the opener's to keep
        // open for as long as the browser it starts lives.
        syscall(SYS_close_range, 3U, ~0U, 0U);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        const pid_t opened = fork();
        if (opened == 0) {
            execv(argv[0], argv);
            _exit(127);
        }
        _exit(opened < 0 ? 1 : 0);
    }
    while (waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
}
